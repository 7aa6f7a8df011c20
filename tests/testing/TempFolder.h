/*
 * Ties a uniquely named folder under the system's temporary directory to an object's lifetime, and
 * adds helpers that read and write whole files as bytes.
 */
#pragma once
// A fresh folder for one test, deleted with everything in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lorimend::testing {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the unique name over the six X's, so it needs a buffer it can change.
    std::string pattern = (std::filesystem::temp_directory_path() / "lorimend-test-XXXXXX").string();
    _path = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
  // Replaces earlier content; the temporary stream closes at the end of the statement, so the file
  // can be read straight after.
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace lorimend::testing
