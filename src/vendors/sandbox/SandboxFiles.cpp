/*
 * Joins the sandbox folder's name to the persistent folder afresh on each call.
 */
#include "vendors/sandbox/SandboxFiles.h"

#include "engine/io/Folders.h"

namespace lorimend {

namespace {
constexpr const char* FOLDER_NAME = "sandbox";
}  // namespace

std::filesystem::path SandboxFiles::Folder() { return Folders::Get().Persistent() / FOLDER_NAME; }

}  // namespace lorimend
