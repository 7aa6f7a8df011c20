#pragma once
// The authors' tool that checks a library catalog and writes it as the catalog JSON, with the errors that make it
// unfit and the warnings worth a look. The JSON is written even when there are errors, so the authors can see it.
// Story ids are ASCII letters of either case, digits and underscores: ids with capitals are in use.

#include "game/content/library/LibraryCatalog.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

struct BuildResult {
  bool Ok = false;
  std::string Json;
  std::string Version;
  std::vector<std::string> Errors;
  std::vector<std::string> Warnings;
};

class CatalogBuilder {
 public:
  static constexpr const char* DEFAULT_VERSION = "1.0";

  static BuildResult Build(const LibraryCatalog* catalog);
  static bool IsValidStoryId(std::string_view id);
  // True for text that starts with http:// or https://, ignoring letter case.
  static bool LooksLikeUrl(std::string_view text);

 private:
  using IdSet = std::set<std::string>;

  static std::string ResolveContentVersion(const LibraryCatalog& catalog);
  static void Validate(const LibraryCatalog& catalog, std::vector<std::string>& errors,
                       std::vector<std::string>& warnings);
  static void ValidateEntry(const std::optional<LibraryCatalogEntry>& entry, size_t index,
                            std::vector<std::string>& errors, std::vector<std::string>& warnings, IdSet& seenIds);
  static void ValidateFeatured(const LibraryCatalog& catalog, std::vector<std::string>& errors,
                               std::vector<std::string>& warnings);
  static void ValidateRails(const LibraryCatalog& catalog, std::vector<std::string>& errors,
                            std::vector<std::string>& warnings);
};

}  // namespace lorimend
