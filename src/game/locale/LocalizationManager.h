#pragma once
// Holds the player's language and answers every text lookup: the interface's common texts by key, and the story
// texts of the chapter the episode player is on, whose English form is the authored one. It tells labels which way
// the language reads and which font replaces their own, and announces every change of language or of the common
// texts so that visible labels refresh. A persistent component of the boot scene, registered for the rest to find;
// the language lives in the save and reaches the story SDK as its locale. Main thread only.

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "game/locale/CommonLocalization.h"
#include "game/locale/LanguageCode.h"
#include "game/locale/LanguageDefinitions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Label;
struct StoryClip;
struct StoryCreatorData;
struct StoryLocalizationData;
struct StoryVariable;

class LocalizationManager final : public Component {
 public:
  // Set by the scene before the manager wakes; either may be absent.
  std::optional<LanguageDefinitions> languageDefinitions;
  std::optional<CommonLocalizationSO> commonLocalization;

  // The chapter id the episode player is on; none without a player. Filled by the playback layer.
  static inline std::function<std::optional<float>()> currentChapterId;
  // A loaded chapter of a story; null when it is not loaded. Filled by the content loader.
  static inline std::function<std::shared_ptr<StoryCreatorData>(const std::string& storyId, float chapterId)>
      findLoadedChapter;

  // Both tables from the shipped settings.
  void UseShippedTables();

  LanguageCode CurrentCode() const { return _language; }
  std::string CurrentLanguageBackendCode() const { return LanguageBackendCode(_language); }
  std::string CurrentLanguageDisplayName() const;
  bool IsRtl() const;
  std::optional<std::string> CurrentFontOverride() const;
  // The translations of the chapter the episode player is on.
  std::shared_ptr<StoryLocalizationData> ActiveLocData() const;

  // Stores the language and tells the story SDK; nothing for the current one.
  void SetLanguage(LanguageCode code);
  // The current language's text, else the English (United States) one, else the fallback, else the key.
  std::string GetCommon(std::string_view key, std::string_view fallback) const;
  // The chapter's translation; the authored text (the fallback) for English, without translations, or when the
  // translation is empty.
  std::string GetField(std::string_view clipId, std::string_view field, std::string_view fallback) const;
  std::string GetText(const StoryClip* clip) const;
  std::string GetTitle(const StoryClip* clip) const;
  // Empty for an index outside the options.
  std::string GetOptionLabel(const StoryClip* clip, int index) const;
  std::string GetVariableName(const StoryVariable* variable) const;
  // One of a chapter's own labels (its number, title, end-card texts) in the current language, from that chapter's
  // translations, which need not be the chapter playing; the fallback when it has none or an empty one.
  std::string GetChapterLabel(const StoryCreatorData& chapter, std::string_view field, std::string_view fallback) const;
  // Reading direction and, when asked, the language's font, or the label's own when the language has none.
  void ApplyTextSettings(Label* label, bool useFontOverride) const;
  std::vector<LanguageEntry> GetSupportedLanguages() const;
  // Replaces the common texts in memory (the shipped table is not written); nothing for an empty list.
  void ApplyCommonLocalization(const std::vector<CommonLocEntry>& entries);

  // Raised after the language or the common texts change. Each handler runs on its own: one that fails is logged
  // and the others still run.
  [[nodiscard]] ScopedConnection OnLanguageChanged(std::function<void()> handler);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void RaiseLanguageChanged();

  LanguageCode _language = LanguageCode::EN_US;
  Signal<> _languageChanged;
};

}  // namespace lorimend
