#pragma once
// Wexborne's confidence: one story meter between a minimum and a maximum, moved by authored rules that map single
// choices of the story's conversations to whole-number changes. The value lives in the save document as a tracker
// value, so it survives relaunches, and every confidence bar of the scene shows it. Within one conversation the
// shown value runs ahead of the stored one (display nudges) so that small changes read on the bar; a new
// conversation brings the bars back to the stored value. Without rules it stays inert on its defaults.
// Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class ConfidenceBarController;
class ConfidenceScreenFeedback;
struct StoryClip;
struct StoryCreatorData;

struct WexborneConfidenceOptionRule {
  int choiceEntryId = 0;
  int delta = 0;

  template <typename V>
  void Fields(V& v) {
    v("choiceEntryId", choiceEntryId);
    v("delta", delta);
  }
};

// The gate and scene ids say where the choice sits, for authors; the tracker reads only the options.
struct WexborneConfidenceGateRule {
  int gateEntryId = 0;
  std::string sceneId;
  std::vector<WexborneConfidenceOptionRule> options;

  template <typename V>
  void Fields(V& v) {
    v("gateEntryId", gateEntryId);
    v("sceneId", sceneId);
    v("options", options);
  }
};

struct WexborneConfidenceEpisodeRule {
  // Episodes with a blank title are ignored.
  std::string conversationTitle;
  std::vector<WexborneConfidenceGateRule> gates;

  template <typename V>
  void Fields(V& v) {
    v("conversationTitle", conversationTitle);
    v("gates", gates);
  }
};

struct WexborneConfidenceRules {
  int version = 0;
  // Blank means the tracker's fallback key.
  std::string storageKey;
  float defaultConfidence = 0;
  float minConfidence = 0;
  float maxConfidence = 0;
  // Required: rules without the list count as unreadable.
  std::optional<std::vector<WexborneConfidenceEpisodeRule>> episodes;

  template <typename V>
  void Fields(V& v) {
    v("version", version);
    v("storageKey", storageKey);
    v("defaultConfidence", defaultConfidence);
    v("minConfidence", minConfidence);
    v("maxConfidence", maxConfidence);
    v("episodes", episodes);
  }
};

class ConfidenceTracker final : public Component {
 public:
  // Under the game's assets, with ".json" added.
  static constexpr std::string_view DEFAULT_RULES_RESOURCE_PATH = "WexborneConfidence/wexborne_confidence_rules";
  static constexpr std::string_view FALLBACK_STORAGE_KEY = "wexborne_confidence_value";
  static constexpr float FALLBACK_MIN_CONFIDENCE = 0;
  static constexpr float FALLBACK_MAX_CONFIDENCE = 100;
  static constexpr float FALLBACK_DEFAULT_CONFIDENCE = 40;
  static constexpr float MIN_SWEEP_STEP_SECONDS = 0.05f;
  // A choice's entry id is its beat's number times this, plus the option's number.
  static constexpr int ENTRIES_PER_CHOICE = 100;

  std::vector<Ref<ConfidenceBarController>> confidenceBars;
  bool autoDiscoverBars = true;
  // Rules text used in place of the built-in resource.
  std::optional<std::string> rulesJsonOverride;
  bool inflateEpisodeDisplayNudges = true;
  float displayNudgeMultiplier = 4;
  float minimumDisplayNudgeMagnitude = 4;
  Ref<ConfidenceScreenFeedback> screenFeedback;
  bool autoCreateScreenFeedback = true;
  int debugDelta = 10;
  float debugLowValue = 15;
  float debugMidValue = 50;
  float debugHighValue = 85;
  float debugSequenceStepDelay = 0.75f;
  bool debugAnimateBars = true;

  // Moves the stored value by delta and the shown value by the nudge, within the bounds; the bars animate.
  void ApplyDelta(int delta);
  void SetConfidence(float value, bool syncDisplayedValue, bool animateBars);
  void ResetConfidence();
  // The rule for this choice of the conversation, if one was authored.
  std::optional<int> TryGetDelta(std::string_view conversationTitle, int choiceEntryId) const;
  // A new conversation brings the shown value back to the stored one.
  void NotifyConversationContext(std::string_view conversationTitle);

  // The conversation a chapter is told in, as the rules name it: "EP" and the chapter's number ("EP1", "EP2.5").
  static std::string ConversationTitleOf(float chapterId);
  // How the rules name an option of a choice beat: the beat's number among the chapter's choices in story order
  // (scenes, segments, beats), from 1, times ENTRIES_PER_CHOICE, plus the option's number from 1. The second option
  // of the chapter's first choice is 102. None for a beat that is not one of the chapter's choices.
  static std::optional<int> ChoiceEntryIdOf(const StoryCreatorData& chapter, const StoryClip& choice, int optionIndex);
  // A picked option: the chapter's conversation becomes the current one, and the option's rule, when one was
  // authored, moves confidence.
  void ApplyChoice(const StoryCreatorData& chapter, const StoryClip& choice, int optionIndex);

  float CurrentConfidence() const { return _currentConfidence; }
  float DisplayedConfidence() const { return _displayedConfidence; }
  float MinConfidence() const;
  float MaxConfidence() const;
  float DefaultConfidence() const;
  std::string StorageKey() const;
  const std::optional<WexborneConfidenceRules>& LoadedRules() const { return _loadedRules; }
  const std::string& ActiveEpisodeKey() const { return _activeEpisodeKey; }

  // ---- Developer commands
  void DebugApplyDeltaUp();
  void DebugApplyDeltaDown();
  void DebugSetLow();
  void DebugSetMid();
  void DebugSetHigh();
  void DebugSetConfidence(float value);
  void DebugRefreshBars();
  void DebugPlayFullSweep();
  void DebugStopSweep();

 protected:
  void OnCreate() override;

 private:
  struct KeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };

  void LoadRules();
  float LoadSavedValue() const;
  void SaveValue() const;
  void UpdateBars(bool animate);
  // Keeps the value inside the bounds, also when the rules give a minimum above their maximum.
  float ClampToBounds(float value) const;
  Task<> DebugSweep();

  std::map<std::string, int, KeyLess> _deltaByChoiceKey;
  std::optional<WexborneConfidenceRules> _loadedRules;
  std::string _activeEpisodeKey;
  float _currentConfidence = FALLBACK_DEFAULT_CONFIDENCE;
  float _displayedConfidence = FALLBACK_DEFAULT_CONFIDENCE;
  TaskHandle _debugSequence;
};

}  // namespace lorimend
