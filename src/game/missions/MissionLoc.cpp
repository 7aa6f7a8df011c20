/*
 * Finds a mission's name among the translations held in its state, and fills those translations
 * from a chapter. Capture records the clip id and empties the list, Refresh repeats the copy
 * later, and both go through CopyFrom, which finds the chapter's entry by that clip id. Name needs
 * no chapter, only the state and the current language.
 */
#include "game/missions/MissionLoc.h"

#include "engine/core/DependencyResolver.h"
#include "game/locale/LocalizationManager.h"
#include "game/state/MissionState.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"

#include <algorithm>
#include <cctype>

namespace lorimend {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The parameters are unsigned because std::tolower is undefined for negative characters, which
  // bytes outside ASCII can be.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

LocalizationManager* MissionLoc::Loc() { return DependencyResolver::Resolve<LocalizationManager>(); }

std::string MissionLoc::Name(const MissionState* state) {
  if (!state) return {};
  if (LocalizationManager* loc = Loc()) {
    const std::string code = loc->CurrentLanguageBackendCode();
    if (!code.empty()) {
      for (const TranslationItem& item : state->nameTranslations) {
        // An item without text is passed over, so a blank translation falls back to the authored
        // name.
        if (!item.text.empty() && EqualsIgnoringCase(item.langCode, code)) return item.text;
      }
    }
  }
  return state->missionName;
}

void MissionLoc::Capture(MissionState* state, std::string_view clipId, const StoryCreatorData* chapter) {
  if (!state) return;
  state->nameClipId = std::string(clipId);
  // CopyFrom leaves the list alone when it finds nothing, so without this the names of an earlier
  // clip would stay.
  state->nameTranslations.clear();
  CopyFrom(*state, chapter);
}

void MissionLoc::Refresh(MissionState* state, const StoryCreatorData* chapter) {
  if (!state || !state->active || state->nameClipId.empty()) return;
  CopyFrom(*state, chapter);
}

void MissionLoc::CopyFrom(MissionState& state, const StoryCreatorData* chapter) {
  if (!chapter || !chapter->localization || state.nameClipId.empty()) return;
  const std::vector<TranslationEntry>& entries = chapter->localization->entries;
  auto entry = std::ranges::find_if(entries, [&](const TranslationEntry& e) {
    return e.clipId == state.nameClipId && e.field == TranslationKeys::MISSION_NAME;
  });
  if (entry == entries.end()) return;
  std::vector<TranslationItem> copied;
  for (const TranslationItem& item : entry->translations) {
    if (!item.langCode.empty() && !item.text.empty()) copied.push_back(item);
  }
  // A chapter that carries no text for the name keeps the translations an earlier chapter gave.
  if (!copied.empty()) state.nameTranslations = std::move(copied);
}

}  // namespace lorimend
