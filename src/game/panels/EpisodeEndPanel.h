#pragma once
// The panel shown when a chapter ends and the story goes on: the finished chapter's number, title and description,
// a card for the next chapter with a play-next button priced in tickets, a replay of the finished chapter behind a
// rewarded advertisement, a settings button and the story's progress ladder. Playing on spends the tickets, moves
// the saved resume point to the paid chapter, shows the fetching overlay and hands the chapter to the episode
// player; the panel then hides itself.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "game/panels/UIPanel.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Button;
class Label;
class LocalizationManager;
class Node;
class ProgressLadder;
class ZB_TextMotion;
struct ChapterProgress;
struct StoryCreatorData;

class EpisodeEndPanel : public UIPanel {
 public:
  static constexpr int ZenbrookSeasonOneChapterCount = 11;
  static constexpr int ZenbrookSeasonTwoFirstChapter = 12;
  static constexpr int ZenbrookSeasonTwoChapterCount = 10;
  static constexpr int ZenbrookTotalChapterCount = 21;

  static constexpr std::string_view REPLAY_PLACEMENT = "rv_chapter_replay";
  static constexpr std::string_view TITLE_LABEL_PATH = "Title/Label";

  // Raised when the panel starts the next chapter, before the player is asked to play it.
  static inline Signal<> OnNextChapterTriggered;
  // Raised when the panel starts a replay, before the player is asked to play it.
  static inline Signal<> OnReplayTriggered;

  Ref<Label> currentChapterNumberText;
  Ref<Label> currentChapterTitleText;
  Ref<Label> currentChapterDescriptionText;
  Ref<Button> replayButton;
  Ref<Node> nextChapterCard;
  Ref<Label> nextChapterNumberText;
  Ref<Label> nextChapterTitleText;
  Ref<Label> nextChapterDescriptionText;
  Ref<Button> playNextButton;
  Ref<Node> playNextLabelRect;
  Ref<Node> playNextCostRoot;
  Ref<Label> ticketCostText;
  Ref<Node> seasonOneProgressLadderPanel;
  Ref<Node> seasonTwoProgressLadderPanel;
  Ref<ProgressLadder> seasonOneProgressLadder;
  Ref<ProgressLadder> seasonTwoProgressLadder;
  bool debugUseSeasonTwo = false;
  int debugCompletedChapter = 1;
  bool debugAnimateProgress = true;
  Ref<Button> settingsButton;

  // The replay button: a rewarded advertisement, and on its completion the finished chapter again.
  void Replay();
  void OnPlayNextClicked();
  void OpenSettings();
  // Shop shortcuts for the panel's authored buttons: the shop, scrolled to its diamond or its ticket packs.
  void OpenShopGems();
  void OpenShopTickets();
  void PlayPanelHaptic(const Button* button);

  void RefreshUI();
  void RestartTextAnimations();
  void StopTextAnimations();

  // The chapter after the current one: the branch's named chapter, else current + 1, else the next whole chapter
  // of the manifest after the current one.
  float NextChapterId() const;
  bool HasNext() const { return _hasNext; }
  bool PlayNextInFlight() const { return _playNextInFlight; }
  // 1 without a configuration view, 0 for a free chapter, else the configured price.
  static int NextChapterTicketCost(float nextChapter);
  static bool IsZenbrookStory(std::string_view storyId);
  static int ResolveCompletedChapterOrdinal(std::string_view storyId, float current, int total);

  // Authoring previews of the two ladders.
  void DebugPreviewSeasonOne();
  void DebugPreviewSeasonTwo();
  void DebugPreviewProgress();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr float CASCADE_SPEED_MULTIPLIER = 5;
  static constexpr float CASCADE_CHARACTERS_PER_SECOND = 64;
  static constexpr float CASCADE_INITIAL_VISIBLE_FRACTION = 0;
  static constexpr float CASCADE_SHORT_PAUSE_MULTIPLIER = 2.2f;
  static constexpr float CASCADE_LONG_PAUSE_MULTIPLIER = 4.5f;
  static constexpr float CASCADE_POP_DURATION = 0.46f;
  static constexpr float CASCADE_INITIAL_DELAY = 0.12f;
  static constexpr float CASCADE_SECTION_GAP = 0.12f;
  static constexpr float BUTTON_WAVE_DURATION = 1.25f;
  static constexpr float BUTTON_WAVE_AMPLITUDE_EM = 0.09f;
  static constexpr float BUTTON_WAVE_LOOP_DELAY = 1.1f;
  static constexpr float REPLAY_WAVE_FIRST_DELAY = 0.8f;
  static constexpr float PLAY_NEXT_WAVE_FIRST_DELAY = 1.1f;

  void SetPlayNextCost(bool visible, int cost);
  void RefreshProgressLadder(const std::string& storyId, float current);
  void GoToNextChapter();
  // Where a relaunch resumes once the next chapter is paid for, so that it is not charged again; saved with the spend.
  static void MoveResumePointTo(ChapterProgress& progress, float chapter, const std::string& startScene);
  // The index of a branch's start scene in the chapter when the chapter is at hand, else its first scene: the
  // player saves the right scene once the chapter is loaded.
  static int StartSceneIndex(const std::string& storyId, float chapter, const std::string& startScene);
  Task<> ReplayFlow(float replayChapter);
  void DoReplay(float replayEp);
  std::string LocalizedField(const StoryCreatorData* chapter, std::string_view key, const std::string& fallback);
  void SetLabel(Label* label, const std::string& text);
  LocalizationManager* Loc();
  void PreviewLadder(bool seasonTwo);
  Task<> RevealTexts(std::vector<Ref<Label>> targets);

  bool _hasNext = false;
  bool _playNextInFlight = false;
  Ref<LocalizationManager> _loc;
  bool _locSubscribed = false;
  bool _configSubscribed = false;
  ScopedConnection _locConnection;
  ScopedConnection _configConnection;
  float _paidNextLabelAnchoredX = 0;
  float _paidNextLabelSizeDeltaX = 0;
  TaskHandle _textCascadeRoutine;
  std::vector<Ref<ZB_TextMotion>> _textMotions;
};

}  // namespace lorimend
