/*
 * Turns a picked story option into a change of one saved number and of what the confidence bars
 * show. Start-up reads the JSON rules into a table keyed by conversation and choice entry. A pick
 * then runs from ApplyChoice through the conversation check and the table lookup to ApplyDelta,
 * which clamps, saves and updates the bars. Two numbers move side by side: the current one is
 * saved, the displayed one goes to the bars. Developer commands that set a value take the same
 * path, so they change the player's save too.
 */
#include "game/stats/ConfidenceTracker.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/confidence/ConfidenceBarController.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "game/playback/EpisodeScriptRegistry.h"
#include "game/state/save/UserDataManager.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"
#include "story/StoryScene.h"
#include "story/VideoSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lorimend {
namespace {

constexpr std::string_view RULES_EXTENSION = ".json";
constexpr std::string_view BLANKS = " \t\r\n\f\v";
constexpr std::string_view PROLOGUE = "PROLOGUE";
constexpr std::string_view EPISODE_PREFIX = "EP";
// Chapter numbers as the rest of the program writes them: "0.####".
constexpr int CHAPTER_DECIMALS = 4;

// Changes only a to z and leaves other bytes alone, so the result does not depend on the locale.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), [](char c) { return AsciiUpper(c); });
  return result;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) { return AsciiUpper(a) == AsciiUpper(b); }

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(BLANKS);
  // Text of blanks alone has no first character to keep, and substr would throw on npos. The
  // returned view points into the caller's text.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

std::string ChoiceKey(std::string_view conversationTitle, int choiceEntryId) {
  return FormatText("{0}:{1}", {conversationTitle, choiceEntryId});
}

// The conversation a title names: the prologue, or an episode ("EP3") in upper case; anything else names none.
std::string NormalizeConversation(std::string_view title) {
  const std::string_view trimmed = Trim(title);
  if (trimmed.empty()) return {};
  if (SameIgnoringCase(trimmed, PROLOGUE)) return std::string(PROLOGUE);
  // substr shortens its count to the text's length, so a one-letter title simply compares unequal.
  if (SameIgnoringCase(trimmed.substr(0, EPISODE_PREFIX.size()), EPISODE_PREFIX)) return AsciiUpper(trimmed);
  return {};
}

std::optional<std::string> ReadBuiltInRules() {
  std::string path(ConfidenceTracker::DEFAULT_RULES_RESOURCE_PATH);
  path += RULES_EXTENSION;
  return Files::Read(Folders::Get().Assets() / path);
}

}  // namespace

// Orders keys without regard to letter case, so rules written for "ep1" are found by a lookup for
// "EP1".
bool ConfidenceTracker::KeyLess::operator()(std::string_view a, std::string_view b) const {
  return AsciiUpper(a) < AsciiUpper(b);
}

void ConfidenceTracker::OnCreate() {
  if (autoDiscoverBars) {
    confidenceBars.clear();
    for (ConfidenceBarController* bar : SceneManager::Get().FindAll<ConfidenceBarController>(true)) {
      confidenceBars.emplace_back(bar);
    }
  }
  // The rules come before the saved value, because the storage key, default and bounds used to
  // read it are taken from them.
  LoadRules();
  if (!screenFeedback && autoCreateScreenFeedback) screenFeedback = &GetNode().GetOrAdd<ConfidenceScreenFeedback>();
  _currentConfidence = _displayedConfidence = LoadSavedValue();
  UpdateBars(false);
  // A tracker the registry already holds keeps its place.
  if (EpisodeScriptRegistry* registry = EpisodeScriptRegistry::Instance(); registry && !registry->confidenceTracker) {
    registry->confidenceTracker = this;
  }
  DependencyResolver::Register(*this);
}

// ---- Rules

void ConfidenceTracker::LoadRules() {
  // Old rules are dropped first, so a load that fails leaves the fallback bounds, default and key
  // with an empty table.
  _deltaByChoiceKey.clear();
  _loadedRules.reset();
  // An override that is set but blank still wins over the built-in rules, and the tracker then
  // stays inert.
  const std::optional<std::string> text = rulesJsonOverride ? rulesJsonOverride : ReadBuiltInRules();
  if (!text || IsBlank(*text)) {
    Log::Warning("[ConfidenceTracker] Wexborne confidence rules JSON is missing. Tracker will stay inert.");
    return;
  }
  std::string error;
  std::optional<WexborneConfidenceRules> rules = ParseJson<WexborneConfidenceRules>(*text, &error);
  // An empty episode list passes: the bounds, default and key of the rules apply, but no choice
  // moves the value.
  if (!rules || !rules->episodes) {
    Log::Warning("[ConfidenceTracker] Failed to parse Wexborne confidence rules JSON. Tracker will stay inert.");
    return;
  }
  if (rules->minConfidence > rules->maxConfidence) {
    Log::Warning(
        "[ConfidenceTracker] Wexborne confidence rules give a minimum of {} above the maximum of {}; the "
        "two bounds are taken the other way round.",
        rules->minConfidence, rules->maxConfidence);
  }
  for (const WexborneConfidenceEpisodeRule& episode : *rules->episodes) {
    if (IsBlank(episode.conversationTitle)) continue;
    for (const WexborneConfidenceGateRule& gate : episode.gates) {
      for (const WexborneConfidenceOptionRule& option : gate.options) {
        // The gate is not part of the key, so entry ids are shared by all gates of an episode.
        // When a title and entry id occur twice, the later rule replaces the earlier one.
        _deltaByChoiceKey.insert_or_assign(ChoiceKey(episode.conversationTitle, option.choiceEntryId), option.delta);
      }
    }
  }
  _loadedRules = std::move(rules);
}

std::optional<int> ConfidenceTracker::TryGetDelta(std::string_view conversationTitle, int choiceEntryId) const {
  auto found = _deltaByChoiceKey.find(ChoiceKey(conversationTitle, choiceEntryId));
  if (found == _deltaByChoiceKey.end()) return std::nullopt;
  return found->second;
}

// ---- Bounds and storage

float ConfidenceTracker::MinConfidence() const {
  if (!_loadedRules) return FALLBACK_MIN_CONFIDENCE;
  // Bounds given as 100 and 0 still yield 0 here and 100 from MaxConfidence, which keeps the low
  // bound at or under the high one, as std::clamp requires.
  return std::min(_loadedRules->minConfidence, _loadedRules->maxConfidence);
}

float ConfidenceTracker::MaxConfidence() const {
  if (!_loadedRules) return FALLBACK_MAX_CONFIDENCE;
  return std::max(_loadedRules->minConfidence, _loadedRules->maxConfidence);
}

float ConfidenceTracker::DefaultConfidence() const {
  return _loadedRules ? _loadedRules->defaultConfidence : FALLBACK_DEFAULT_CONFIDENCE;
}

std::string ConfidenceTracker::StorageKey() const {
  if (_loadedRules && !IsBlank(_loadedRules->storageKey)) return _loadedRules->storageKey;
  return std::string(FALLBACK_STORAGE_KEY);
}

float ConfidenceTracker::ClampToBounds(float value) const {
  return std::clamp(value, MinConfidence(), MaxConfidence());
}

// Without a save manager the default is used. Clamping also covers a default or a stored value
// that lies outside the current bounds.
float ConfidenceTracker::LoadSavedValue() const {
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  const float value = save ? save->GetTrackerValue(StorageKey(), DefaultConfidence()) : DefaultConfidence();
  return ClampToBounds(value);
}

void ConfidenceTracker::SaveValue() const {
  if (auto* save = DependencyResolver::Resolve<UserDataManager>())
    save->SetTrackerValue(StorageKey(), _currentConfidence);
}

// ---- Changes

void ConfidenceTracker::ApplyDelta(int delta) {
  _currentConfidence = ClampToBounds(_currentConfidence + static_cast<float>(delta));
  SaveValue();
  float shownChange = static_cast<float>(delta);
  if (delta != 0 && inflateEpisodeDisplayNudges) {
    // From 40 stored and 40 shown, a delta of 3 with the default settings stores 43 and shows 52,
    // as the nudge is max(4, 4 * 3) = 12. A delta of 1 nudges by 4. The magnitude is worked out
    // unsigned and takes the delta's sign afterwards.
    const float magnitude = std::max(minimumDisplayNudgeMagnitude, displayNudgeMultiplier * std::abs(shownChange));
    shownChange = delta > 0 ? magnitude : -magnitude;
  }
  _displayedConfidence = ClampToBounds(_displayedConfidence + shownChange);
  UpdateBars(true);
}

void ConfidenceTracker::SetConfidence(float value, bool syncDisplayedValue, bool animateBars) {
  _currentConfidence = ClampToBounds(value);
  // Without the sync the bars keep their earlier shown value, although the stored one has changed.
  if (syncDisplayedValue) _displayedConfidence = _currentConfidence;
  SaveValue();
  UpdateBars(animateBars);
}

void ConfidenceTracker::ResetConfidence() { SetConfidence(DefaultConfidence(), true, true); }

void ConfidenceTracker::NotifyConversationContext(std::string_view conversationTitle) {
  std::string key = NormalizeConversation(conversationTitle);
  // An unrecognised title leaves the current conversation in place, and a repeated one returns
  // early so that the nudges gathered in it stay on the bars.
  if (key.empty() || SameIgnoringCase(key, _activeEpisodeKey)) return;
  _activeEpisodeKey = std::move(key);
  _displayedConfidence = _currentConfidence;
  UpdateBars(false);
}

std::string ConfidenceTracker::ConversationTitleOf(float chapterId) {
  return std::string(EPISODE_PREFIX) + OptionalDecimalsText(chapterId, CHAPTER_DECIMALS);
}

std::optional<int> ConfidenceTracker::ChoiceEntryIdOf(const StoryCreatorData& chapter, const StoryClip& choice,
                                                      int optionIndex) {
  if (optionIndex < 0 || optionIndex >= static_cast<int>(choice.options.size())) return std::nullopt;
  int number = 0;
  for (const StoryScene& scene : chapter.scenes) {
    for (const VideoSegment& segment : scene.segments) {
      for (const StoryClip& clip : segment.clips) {
        if (clip.contentType != ContentType::Choice) continue;
        ++number;
        // The id comparison lets a copy of the beat match as well as the beat itself. Beats with
        // an empty id match by address alone.
        if (&clip == &choice || (!clip.id.empty() && clip.id == choice.id)) {
          // The first option of the third choice gives 3 * 100 + 0 + 1 = 301. Ids stay distinct up
          // to 100 options per choice.
          return number * ENTRIES_PER_CHOICE + optionIndex + 1;
        }
      }
    }
  }
  return std::nullopt;
}

void ConfidenceTracker::ApplyChoice(const StoryCreatorData& chapter, const StoryClip& choice, int optionIndex) {
  const std::string title = ConversationTitleOf(chapter.chapterId);
  // This must run before the delta is applied: a new conversation resets the shown value, which
  // would wipe out the nudge. It takes effect even when the option has no rule.
  NotifyConversationContext(title);
  const std::optional<int> entry = ChoiceEntryIdOf(chapter, choice, optionIndex);
  if (!entry) return;
  if (const std::optional<int> delta = TryGetDelta(title, *entry)) ApplyDelta(*delta);
}

void ConfidenceTracker::UpdateBars(bool animate) {
  const float value = ClampToBounds(_displayedConfidence);
  const std::string key = StorageKey();
  // Walking backwards lets a bar that no longer exists be erased without shifting those still to
  // be visited.
  for (size_t index = confidenceBars.size(); index-- > 0;) {
    ConfidenceBarController* bar = confidenceBars[index].Get();
    if (!bar) {
      confidenceBars.erase(confidenceBars.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    bar->SetStorageKey(key, false);
    bar->SetFillProgress(value, animate, false);
  }
}

// ---- Developer commands

void ConfidenceTracker::DebugApplyDeltaUp() { ApplyDelta(std::abs(debugDelta)); }
void ConfidenceTracker::DebugApplyDeltaDown() { ApplyDelta(-std::abs(debugDelta)); }
void ConfidenceTracker::DebugSetLow() { DebugSetConfidence(debugLowValue); }
void ConfidenceTracker::DebugSetMid() { DebugSetConfidence(debugMidValue); }
void ConfidenceTracker::DebugSetHigh() { DebugSetConfidence(debugHighValue); }
void ConfidenceTracker::DebugSetConfidence(float value) { SetConfidence(value, true, debugAnimateBars); }
void ConfidenceTracker::DebugRefreshBars() { UpdateBars(debugAnimateBars); }

void ConfidenceTracker::DebugPlayFullSweep() {
  // Stopping the earlier sweep first keeps two of them from setting values in turn.
  DebugStopSweep();
  _debugSequence = Run(DebugSweep());
}

void ConfidenceTracker::DebugStopSweep() {
  _debugSequence.Stop();
  _debugSequence = {};
}

// With the fallback bounds and default settings this steps through 0, 15, 50, 85 and 100, then
// ends on 40. Each step is saved, and the value held before the sweep is not brought back.
Task<> ConfidenceTracker::DebugSweep() {
  // A zero or negative step delay is raised to the minimum.
  const double delay = std::max(debugSequenceStepDelay, MIN_SWEEP_STEP_SECONDS);
  for (float value : {MinConfidence(), debugLowValue, debugMidValue, debugHighValue, MaxConfidence()}) {
    DebugSetConfidence(value);
    co_await Seconds(delay);
  }
  DebugSetConfidence(DefaultConfidence());
  _debugSequence = {};
}

}  // namespace lorimend
