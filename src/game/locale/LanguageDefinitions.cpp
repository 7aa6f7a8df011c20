/*
 * Serves language settings from an authored list through a map from code to list position, built
 * on first use. The other getters go through Get and supply their own answer when there is no
 * entry.
 */
#include "game/locale/LanguageDefinitions.h"

namespace lorimend {

void LanguageDefinitions::RebuildLookup() const {
  _lookup.emplace();
  for (size_t index = 0; index < languages.size(); ++index) (*_lookup)[languages[index].code] = index;
}

// The pointer refers into the languages vector, so it must not be kept across a change to that
// list.
const LanguageEntry* LanguageDefinitions::Get(LanguageCode code) const {
  if (!_lookup) RebuildLookup();
  auto found = _lookup->find(code);
  if (found == _lookup->end() || found->second >= languages.size()) return nullptr;
  return &languages[found->second];
}

std::string LanguageDefinitions::GetDisplayName(LanguageCode code) const {
  const LanguageEntry* entry = Get(code);
  return entry && !entry->displayName.empty() ? entry->displayName : LanguageName(code);
}

bool LanguageDefinitions::IsRtl(LanguageCode code) const {
  const LanguageEntry* entry = Get(code);
  return entry && entry->isRtl;
}

std::optional<std::string> LanguageDefinitions::GetFont(LanguageCode code) const {
  const LanguageEntry* entry = Get(code);
  // An empty family name counts as no override, just like an absent one.
  if (!entry || !entry->fontOverride || entry->fontOverride->empty()) return std::nullopt;
  return entry->fontOverride;
}

}  // namespace lorimend
