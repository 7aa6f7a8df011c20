/*
 * Answers text lookups through an index from key to position in the entries, built on the first
 * lookup that needs it. Each lookup tries the requested language, then EN_US, then FallbackOrKey.
 */
#include "game/locale/CommonLocalization.h"

namespace lorimend {
namespace {

const std::string* FirstText(const CommonLocEntry& entry, LanguageCode language) {
  for (const CommonLocTranslation& translation : entry.translations) {
    // Empty values are passed over, so a blank translation counts as missing and a later filled
    // one for the same language is still found.
    if (translation.language == language && !translation.value.empty()) return &translation.value;
  }
  return nullptr;
}

std::string FallbackOrKey(std::string_view key, std::string_view fallback) {
  return std::string(fallback.empty() ? key : fallback);
}

}  // namespace

void CommonLocalizationSO::RebuildLookup() const {
  _entryLookup.emplace();
  for (size_t index = 0; index < entries.size(); ++index) {
    if (!entries[index].key.empty()) (*_entryLookup)[entries[index].key] = index;
  }
}

std::string CommonLocalizationSO::Get(std::string_view key, LanguageCode language, std::string_view fallback) const {
  if (key.empty()) return std::string(fallback);
  if (!_entryLookup) RebuildLookup();
  auto found = _entryLookup->find(key);
  // Positions outlive a change to the entries, so one past the end of a shortened list is treated
  // as an unknown key.
  if (found == _entryLookup->end() || found->second >= entries.size()) return FallbackOrKey(key, fallback);
  const CommonLocEntry& entry = entries[found->second];
  if (const std::string* text = FirstText(entry, language)) return *text;
  if (const std::string* text = FirstText(entry, LanguageCode::EN_US)) return *text;
  return FallbackOrKey(key, fallback);
}

}  // namespace lorimend
