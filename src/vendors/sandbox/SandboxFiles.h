#pragma once
// The folder of the sandbox services' files: persistent/sandbox/, so what they keep outlives a wiped save.

#include <filesystem>

namespace lorimend {

class SandboxFiles {
 public:
  static std::filesystem::path Folder();
};

}  // namespace lorimend
