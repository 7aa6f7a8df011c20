#pragma once
// The languages the settings list offers, in the order shown, with each one's display name, reading direction and
// the font family that replaces a label's own for it. Authored data (the "languages" settings section); a later
// entry for a code that is already listed wins the lookups, while the list itself shows both.

#include "game/locale/LanguageCode.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

struct LanguageEntry {
  LanguageCode code = LanguageCode::EN_US;
  std::string displayName;
  bool isRtl = false;
  // A font family, for scripts the default family draws poorly.
  std::optional<std::string> fontOverride;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("code", code);
    v("displayName", displayName);
    v("isRtl", isRtl);
    v("fontOverride", fontOverride);
  }
};

class LanguageDefinitions {
 public:
  static constexpr const char* SETTINGS_SECTION = "languages";

  std::vector<LanguageEntry> languages;

  const LanguageEntry* Get(LanguageCode code) const;
  // The entry's display name, or the code's name ("PT_BR") when it has none.
  std::string GetDisplayName(LanguageCode code) const;
  bool IsRtl(LanguageCode code) const;
  std::optional<std::string> GetFont(LanguageCode code) const;
  static std::string ToBackendCode(LanguageCode code) { return LanguageBackendCode(code); }
  // Call after languages was replaced.
  void RebuildLookup() const;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("languages", languages);
  }

 private:
  mutable std::optional<std::map<LanguageCode, size_t>> _lookup;
};

}  // namespace lorimend
