/*
 * Settles the language at start, then serves lookups that read it anew on each call. OnCreate
 * takes it from the save or the device, and OnStart reads the save again in case it now names
 * another. Common texts come from the table held here, story texts from a chapter reached through
 * the two static hooks, and a lookup that finds nothing gives way to the fallback. Changes are
 * announced only once the new state is in place, so a handler that reads back gets the new values.
 */
#include "game/locale/LocalizationManager.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/io/Settings.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/content/LibraryRouter.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "game/state/save/UserDataManager.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"
#include "story/StoryVariable.h"

namespace lorimend {
namespace {

LanguageCode DeviceLanguage() { return LanguageFromDeviceTag(DeviceInfo::Language()); }

}  // namespace

// Each table is read into a local and moved in only when the read succeeds, so a failed read
// leaves the earlier table, or its absence, as it was.
void LocalizationManager::UseShippedTables() {
  LanguageDefinitions definitions;
  if (Settings::Read(LanguageDefinitions::SETTINGS_SECTION, definitions)) languageDefinitions = std::move(definitions);
  CommonLocalizationSO texts;
  if (Settings::Read(CommonLocalizationSO::SETTINGS_SECTION, texts)) commonLocalization = std::move(texts);
}

// A saved name that parses wins. An empty or unknown one gives way to the device's language, which
// is written back. The field is assigned directly, so nothing is announced at this stage.
void LocalizationManager::OnCreate() {
  DependencyResolver::Register(*this);
  SceneManager::Get().KeepAcrossScenes(GetNode());
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  std::string saved = save ? save->Language() : std::string();
  if (auto parsed = ParseLanguageName(saved)) {
    _language = *parsed;
    return;
  }
  _language = DeviceLanguage();
  if (save) save->SetLanguage(LanguageName(_language));
}

// Covers a save that appeared or changed after OnCreate. An empty one receives the current
// language; a different one goes through SetLanguage, so that the SDK and the listeners hear of
// it; a name that does not parse changes nothing.
void LocalizationManager::OnStart() {
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  if (!save) return;
  std::string saved = save->Language();
  if (saved.empty()) {
    save->SetLanguage(LanguageName(_language));
    return;
  }
  if (auto parsed = ParseLanguageName(saved); parsed && *parsed != _language) SetLanguage(*parsed);
}

std::string LocalizationManager::CurrentLanguageDisplayName() const {
  return languageDefinitions ? languageDefinitions->GetDisplayName(_language) : LanguageName(_language);
}

bool LocalizationManager::IsRtl() const { return languageDefinitions && languageDefinitions->IsRtl(_language); }

std::optional<std::string> LocalizationManager::CurrentFontOverride() const {
  return languageDefinitions ? languageDefinitions->GetFont(_language) : std::nullopt;
}

// Asks both hooks on every call, so the answer follows the player from chapter to chapter. An
// unset hook, no current chapter, an unloaded one and one without translations all give null.
std::shared_ptr<StoryLocalizationData> LocalizationManager::ActiveLocData() const {
  std::optional<float> chapterId = currentChapterId ? currentChapterId() : std::nullopt;
  if (!chapterId || !findLoadedChapter) return nullptr;
  std::string storyId = LibraryRouter::ActiveStoryIdOrEmpty();
  std::shared_ptr<StoryCreatorData> chapter = findLoadedChapter(storyId, *chapterId);
  return chapter ? chapter->localization : nullptr;
}

void LocalizationManager::SetLanguage(LanguageCode code) {
  if (code == _language) return;
  // Set before the calls below, because the SDK's locale code and the handlers' lookups are
  // derived from this field.
  _language = code;
  if (auto* save = DependencyResolver::Resolve<UserDataManager>()) save->SetLanguage(LanguageName(code));
  if (StoryGameSDK::IsReady()) {
    // A failing SDK call must not skip the announcement, or labels would keep the old language
    // while the save holds the new one.
    try {
      StoryGameSDK::SetLocale(CurrentLanguageBackendCode());
    } catch (...) {
      Log::Warning("[Loc] SDK SetLocale failed: {}", DescribeError(std::current_exception()));
    }
  }
  RaiseLanguageChanged();
}

std::string LocalizationManager::GetCommon(std::string_view key, std::string_view fallback) const {
  if (commonLocalization) return commonLocalization->Get(key, _language, fallback);
  // Without a table, the key "Mission" with an empty fallback shows as "Mission".
  return std::string(fallback.empty() ? key : fallback);
}

std::string LocalizationManager::GetField(std::string_view clipId, std::string_view field,
                                          std::string_view fallback) const {
  // Tested first, so English never asks for the chapter.
  if (IsEnglish(_language)) return std::string(fallback);
  std::shared_ptr<StoryLocalizationData> translations = ActiveLocData();
  if (!translations) return std::string(fallback);
  std::optional<std::string> text = translations->GetTranslation(clipId, field, CurrentLanguageBackendCode());
  return text && !text->empty() ? *text : std::string(fallback);
}

std::string LocalizationManager::GetText(const StoryClip* clip) const {
  return clip ? GetField(clip->id, TranslationKeys::TEXT, clip->text) : std::string();
}

std::string LocalizationManager::GetTitle(const StoryClip* clip) const {
  return clip ? GetField(clip->id, TranslationKeys::TITLE, clip->title) : std::string();
}

std::string LocalizationManager::GetOptionLabel(const StoryClip* clip, int index) const {
  // With three options, 0 to 2 are valid; -1 and 3 give empty text.
  if (!clip || index < 0 || static_cast<size_t>(index) >= clip->options.size()) return {};
  return GetField(clip->id, TranslationKeys::OptionField(static_cast<size_t>(index)), clip->options[index].label);
}

std::string LocalizationManager::GetVariableName(const StoryVariable* variable) const {
  if (!variable) return {};
  // A variable is not a clip, so an id derived from its own stands in for the clip id in the same
  // lookup.
  return GetField(TranslationKeys::VariableClipId(variable->id), TranslationKeys::NAME, variable->name);
}

std::string LocalizationManager::GetChapterLabel(const StoryCreatorData& chapter, std::string_view field,
                                                 std::string_view fallback) const {
  // Unlike GetField, this does not return early for English, so a chapter's table can supply its
  // English labels too.
  if (!chapter.localization) return std::string(fallback);
  std::optional<std::string> text =
      chapter.localization->GetTranslation(TranslationKeys::CHAPTER, field, CurrentLanguageBackendCode());
  return text && !text->empty() ? *text : std::string(fallback);
}

void LocalizationManager::ApplyTextSettings(Label* label, bool useFontOverride) const {
  if (!label) return;
  label->SetRightToLeft(IsRtl());
  // A language without its own font gives the label back its own, which an earlier language may have replaced.
  // The label shapes again, and is drawn again, after either change.
  if (useFontOverride) label->SetFontOverride(CurrentFontOverride());
}

std::vector<LanguageEntry> LocalizationManager::GetSupportedLanguages() const {
  return languageDefinitions ? languageDefinitions->languages : std::vector<LanguageEntry>{};
}

void LocalizationManager::ApplyCommonLocalization(const std::vector<CommonLocEntry>& entries) {
  if (entries.empty() || !commonLocalization) return;
  // The lookup is rebuilt before the announcement, because handlers may ask for texts at once.
  commonLocalization->entries = entries;
  commonLocalization->RebuildLookup();
  RaiseLanguageChanged();
}

ScopedConnection LocalizationManager::OnLanguageChanged(std::function<void()> handler) {
  // The catch sits inside each connected wrapper, so an exception ends there and never reaches
  // Emit. The caller must keep the returned connection for as long as it wants to listen.
  return _languageChanged.Connect([handler = std::move(handler)] {
    try {
      handler();
    } catch (...) {
      Log::Warning("[Loc] OnLanguageChanged handler threw: {}", DescribeError(std::current_exception()));
    }
  });
}

void LocalizationManager::RaiseLanguageChanged() { _languageChanged.Emit(); }

}  // namespace lorimend
