/*
 * Keeps one process-wide JSON object of sections, which Load replaces, ApplyPatch changes in place
 * and Section reads. Load has to come before ApplyPatch, as it discards whatever was there.
 * Nothing here locks, so a change must not overlap with a read on another thread.
 */
#include "engine/io/Settings.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <algorithm>
#include <vector>

namespace lorimend {
namespace {

JsonValue& Sections() {
  static JsonValue sections = JsonValue::Object();
  return sections;
}

}  // namespace

bool Settings::Load(const std::filesystem::path& folder, std::string* error) {
  // Built aside and moved in only at the end, so a bad file leaves the earlier sections as they
  // were.
  JsonValue sections = JsonValue::Object();
  std::error_code failure;
  if (!std::filesystem::is_directory(folder, failure)) {
    Sections() = std::move(sections);
    return true;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    // Subfolders are not entered, and the extension must match in case.
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the same bad file the one reported each time.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    auto text = Files::Read(file);
    std::string problem;
    auto section = text ? JsonValue::Parse(*text, &problem) : std::nullopt;
    if (!section || !section->IsObject()) {
      if (error) *error = file.filename().string() + ": " + (problem.empty() ? "expected a JSON object" : problem);
      return false;
    }
    sections.Set(file.stem().string(), std::move(*section));
  }
  Sections() = std::move(sections);
  return true;
}

bool Settings::ApplyPatch(const JsonValue& patch, std::string* error) {
  if (!patch.IsObject()) {
    if (error) *error = "expected a JSON object of sections";
    return false;
  }
  Sections().MergePatch(patch);
  return true;
}

void Settings::Install(JsonValue sections) { Sections() = std::move(sections); }

std::optional<JsonValue> Settings::Section(std::string_view name) { return Sections().Get(name); }

void Settings::LogProblem(std::string_view name, const std::string& error) {
  Log::Error("[Settings] {}: {}", name, error);
}

}  // namespace lorimend
