#pragma once
// The shipped settings: every JSON file of the settings folder, each a section under its file name ("sandbox.json"
// is the section "sandbox"), with an optional merge patch over the whole set ({"sandbox": {"ads": {...}}}). Sections
// are read into plain records by their field lists. Loaded once at start, before anything reads them.

#include "engine/core/Json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class Settings {
 public:
  // Reads the folder's files. A file that is not a JSON object is an error naming it; a missing folder holds none.
  static bool Load(const std::filesystem::path& folder, std::string* error);
  // Applies a merge patch over every section; the patch must be a JSON object.
  static bool ApplyPatch(const JsonValue& patch, std::string* error);
  // Replaces everything, for tests.
  static void Install(JsonValue sections);

  static std::optional<JsonValue> Section(std::string_view name);
  // Reads a section into a record; false when the section is absent. Problems in it are logged and the record
  // keeps its defaults where they are.
  template <typename T>
  static bool Read(std::string_view name, T& record) {
    auto section = Section(name);
    if (!section) return false;
    std::string error;
    if (!FromJsonValue(*section, record, &error)) LogProblem(name, error);
    return true;
  }

 private:
  static void LogProblem(std::string_view name, const std::string& error);
};

}  // namespace lorimend
