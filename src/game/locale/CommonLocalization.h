#pragma once
// The interface's common texts by key and language. The shipped table (the "common_texts" settings section) is
// replaced in memory by the common text bundle from the content server; a language without its own text shows the
// English (United States) one, and a key without any text shows the caller's fallback, else the key itself.

#include "game/locale/LanguageCode.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

struct CommonLocTranslation {
  LanguageCode language = LanguageCode::EN_US;
  std::string value;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("language", language);
    v("value", value);
  }
};

struct CommonLocEntry {
  std::string key;
  std::vector<CommonLocTranslation> translations;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("key", key);
    v("translations", translations);
  }
};

// The common texts as they travel.
struct CommonLocalizationDto {
  std::vector<CommonLocEntry> entries;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("entries", entries);
  }
};

class CommonLocalizationSO {
 public:
  static constexpr const char* SETTINGS_SECTION = "common_texts";

  std::vector<CommonLocEntry> entries;

  // An empty key answers the fallback as given, even when that is empty.
  std::string Get(std::string_view key, LanguageCode language, std::string_view fallback) const;
  // Call after entries was replaced. Keys compare exactly; a later entry with a key wins.
  void RebuildLookup() const;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("entries", entries);
  }

 private:
  mutable std::optional<std::map<std::string, size_t, std::less<>>> _entryLookup;
};

}  // namespace lorimend
