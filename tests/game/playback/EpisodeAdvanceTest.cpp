// The episode player's advance gate, scene end, branching, chapter end, pause handling and hint hands, driven
// through real scenes of a registered chapter on the stepped clock. The segments have no video, so each plays on
// the player's own clock for its length.

#include "../hud/AdvanceControlsScene.h"
#include "game/content/LibraryRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/effects/ZB_TextMotion.h"
#include "game/effects/particles/LevelEndFxSequence.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/FtuePanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/playback/video/ZB_VideoController.h"
#include "game/state/ChapterProgress.h"
#include "game/state/GamePause.h"
#include "game/state/save/AutoPlayPrefs.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/StoryCreatorData.h"
#include "testing/LogCapture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr const char* STORY = "wexborne";
constexpr float SHOT_SECONDS = 1;
// Long enough for a one-second shot to end and its scene-end stop to be armed.
constexpr double SHOT_DONE = SHOT_SECONDS + 0.5;
// Just past the next button's ready delay, for tests that let it pass before they tap.
constexpr double READY = NextButton::READY_DELAY + 0.05;
// Taken from the scene flow itself, so the checks just before and just after a jump follow a
// change of the delay.
constexpr double JUMP_WAIT = EpisodeSceneFlow::JUMP_DELAY_SECONDS;
constexpr Vec2 CONTINUE_AT{540, 400};

// Describes one scene for ChapterOf, with at most one segment. The setters change the object and
// return it, so calls chain as in Scene("A").Lasting(30).Looping(). On a temporary the returned
// reference lasts only to the end of the full expression, so copy the result, as the scene lists
// and Case tables do.
struct SceneSpec {
  std::string id;
  std::string nextSceneId;
  // Zero means no jump to another chapter. It is a float because branch chapters can have ids such
  // as 2.5.
  float nextChapterId = 0;
  // A scene without segments has nothing to play and ends as it is entered.
  bool empty = false;
  bool startsByItself = true;
  bool loops = false;
  float seconds = SHOT_SECONDS;
  std::vector<StoryClip> beats;

  SceneSpec& Next(std::string sceneId) {
    nextSceneId = std::move(sceneId);
    return *this;
  }
  SceneSpec& NextChapter(float chapter) {
    nextChapterId = chapter;
    return *this;
  }
  SceneSpec& Empty() {
    empty = true;
    return *this;
  }
  SceneSpec& WaitsForItsStartTap() {
    startsByItself = false;
    return *this;
  }
  SceneSpec& Looping() {
    loops = true;
    return *this;
  }
  SceneSpec& Lasting(float shotSeconds) {
    seconds = shotSeconds;
    return *this;
  }
  SceneSpec& With(StoryClip beat) {
    beats.push_back(std::move(beat));
    return *this;
  }
};

SceneSpec Scene(std::string id) {
  SceneSpec spec;
  spec.id = std::move(id);
  return spec;
}

// Turns the specs into chapter data in the same order, so a scene's place in the list is the index
// that CurrentSceneIndex is compared with. The result can still be changed before it is
// registered, which the choice tests use to add variables and clips.
std::shared_ptr<StoryCreatorData> ChapterOf(const std::vector<SceneSpec>& specs) {
  auto chapter = std::make_shared<StoryCreatorData>();
  for (const SceneSpec& spec : specs) {
    StoryScene& scene = chapter->scenes.emplace_back();
    scene.id = spec.id;
    scene.name = spec.id;
    scene.nextSceneId = spec.nextSceneId;
    scene.nextChapterId = spec.nextChapterId;
    // An empty scene keeps its id and its links but gets no segment, so its length, loop and beats
    // have no effect.
    if (spec.empty) continue;
    VideoSegment& shot = scene.segments.emplace_back();
    shot.name = spec.id + "-shot";
    shot.dur = spec.seconds;
    shot.videoAutoStart = spec.startsByItself;
    shot.isLoop = spec.loops;
    shot.clips = spec.beats;
  }
  return chapter;
}

StoryClip Line(std::string id, std::string text) {
  StoryClip beat;
  beat.id = std::move(id);
  beat.contentType = ContentType::Dialogue;
  beat.text = std::move(text);
  return beat;
}

// Works on its own copy of the beat, so it can wrap Line directly.
StoryClip Later(StoryClip beat, float start) {
  beat.start = start;
  return beat;
}

// What AddPlayer should assign. The continue button and its group are separate switches so that a
// test can leave out just one of them.
struct PlayerSetup {
  bool autoPlay = false;
  bool continueControl = true;
  bool continueGroup = true;
  bool firstTimeHint = false;
};

PlayerSetup AutoPlay(bool on) {
  PlayerSetup setup;
  setup.autoPlay = on;
  return setup;
}

// Adds an episode player with its controls to the inherited scene. The raw pointers below refer to
// scene nodes and components that the fixture does not own: AddPlayer sets them, and after Reset
// they are stale until AddPlayer runs again.
class EpisodeAdvanceTest : public testing::AdvanceControlsScene {
 protected:
  void SetUp() override {
    AdvanceControlsScene::SetUp();
    LibraryRouter::SetActiveStoryId(STORY);
    // Without a first-time hint panel the scene end would warn on every test.
    save->Data().firstTime.autoPlayFtueShown = true;
    save->Data().firstTime.voiceOverFtueShown = true;
    // Counts chapter ends for the whole test. Reset sets the count back to zero but keeps the
    // connection.
    endedWatch = ZB_EpisodePlayer::OnEpisodeEnded.Connect([this](float) { ++ended; });
  }
  void TearDown() override {
    // Registered chapters are shared between tests, so one left behind could be found by the next
    // test.
    RemoteEpisodeRegistry::Clear();
    AdvanceControlsScene::TearDown();
  }

  // Builds the player on an inactive node, assigns its controls and activates it last, so that it
  // starts fully wired. Call it once per case, with a Reset before the next one.
  ZB_EpisodePlayer& AddPlayer(const PlayerSetup& setup = {}) {
    // Set before the player exists, so its first stop already follows the chosen mode.
    AutoPlayPrefs::SetAutoPlayEnabled(setup.autoPlay);
    next = &AddNextButton();
    // The next button's own hint is used up, so that only the idle hint shows hands.
    next->handMaxShowCount = 0;
    autoPlay = &AddAutoPlay();
    Node& node = SceneManager::Get().Active()->Root().AddChild("EpisodePlayer", false);
    playerNode = &node;
    variables = &node.AddChild("Variables").Add<ZB_VariableSystem>();
    auto& player = node.Add<ZB_EpisodePlayer>();
    player.nextButton = next;
    player.autoPlayController = autoPlay;
    player.variableSystem = variables;
    Node& continueRoot = canvasNode->AddChild("chapterEndContinueGroup");
    // The position is moved back by half the button's size so that CONTINUE_AT falls inside the
    // button.
    continueRoot.Place({0, 0}, BUTTON_SIZE, CONTINUE_AT - BUTTON_SIZE / 2.f);
    continueRoot.Add<Image>();
    continueGroup = &continueRoot.Add<CanvasGroup>();
    // The group's node exists in any case; only the player's pointer is left unset. That way
    // ContinueShown still has a group to read.
    if (setup.continueGroup) player.chapterEndContinueGroup = continueGroup;
    if (setup.continueControl) player.chapterEndContinueButton = &continueRoot.Add<Button>();
    continueLabel = &continueRoot.AddChild("text").Add<Label>();
    continueLabel->SetText("Continue");
    player.handTutorial = &canvasNode->AddChild("handTutorial", false);
    player.handTutorialAutoPlay = &canvasNode->AddChild("handTutorialAutoPlay", false);
    // Undoes the flag from SetUp, or the hint would count as already shown. One panel serves as
    // both first-time hints.
    if (setup.firstTimeHint) {
      save->Data().firstTime.autoPlayFtueShown = false;
      Node& hint = canvasNode->AddChild("autoPlayFtue");
      player.autoPlayFtue = &hint.Add<FtuePanel>();
      player.voiceOverFtue = player.autoPlayFtue;
    }
    node.SetActive(true);
    return player;
  }

  // Registers the chapter before playing it, so that it is found without a download, then runs one
  // frame to let the first scene begin.
  void Play(ZB_EpisodePlayer& player, const std::vector<SceneSpec>& scenes, float chapter = 1) {
    RemoteEpisodeRegistry::Register(STORY, chapter, ChapterOf(scenes));
    player.PlayEpisode(chapter);
    frames.Step();
  }

  // A control counts as shown only if it can be seen and also used; a visible group that takes no
  // taps does not.
  static bool Shown(const CanvasGroup& group) { return group.Alpha() > 0 && group.Interactable(); }
  bool NextShown() const { return Shown(*next->canvasGroup); }
  bool AutoPlayShown() const { return Shown(*autoPlay->canvasGroup); }
  bool ContinueShown() const { return Shown(*continueGroup); }

  // Ends the player and its controls, for the next case of a table.
  void Reset() {
    // The frame after the two Destroy calls lets the old nodes go before a new canvas is made. The
    // save is not reset, so flags, variables and picks stored there carry over to the next case.
    playerNode->Destroy();
    canvasNode->Destroy();
    frames.Step();
    RemoteEpisodeRegistry::Clear();
    ended = 0;
    canvasNode = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvasNode->Stretch();
    canvasNode->Add<Canvas>();
  }

  Node* playerNode = nullptr;
  NextButton* next = nullptr;
  AutoPlayController* autoPlay = nullptr;
  ZB_VariableSystem* variables = nullptr;
  CanvasGroup* continueGroup = nullptr;
  Label* continueLabel = nullptr;
  int ended = 0;
  ScopedConnection endedWatch;
};

TEST_F(EpisodeAdvanceTest, EachStopArmsExactlyTheControlOfTheAdvanceMode) {
  for (bool autoPlayOn : {false, true}) {
    ZB_EpisodePlayer& player = AddPlayer(AutoPlay(autoPlayOn));
    Play(player, {Scene("A"), Scene("B")});
    frames.StepSeconds(SHOT_DONE);
    EXPECT_EQ(NextShown(), !autoPlayOn) << autoPlayOn;
    EXPECT_EQ(AutoPlayShown(), autoPlayOn) << autoPlayOn;
    EXPECT_FALSE(ContinueShown()) << autoPlayOn;
    EXPECT_EQ(next->IsAwaitingTap(), !autoPlayOn) << autoPlayOn;
    EXPECT_EQ(autoPlay->IsAwaitingContinue(), autoPlayOn) << autoPlayOn;
    // Auto-play does not move on from a scene end by itself.
    frames.StepSeconds(SHOT_DONE);
    EXPECT_EQ(player.CurrentSceneIndex(), 0) << autoPlayOn;
    // At a scene end in auto-play the toggle is also the control that continues, so the tap goes
    // to its place on the screen.
    Tap(autoPlayOn ? TOGGLE_AT : NEXT_AT);
    EXPECT_EQ(player.CurrentSceneIndex(), 1) << autoPlayOn;
    Reset();
  }
}

TEST_F(EpisodeAdvanceTest, TheLastSceneEndWaitsForTheContinueButtonAlone) {
  // Auto-play is on to show that even then the last scene does not use the toggle.
  ZB_EpisodePlayer& player = AddPlayer(AutoPlay(true));
  Play(player, {Scene("A")});
  frames.StepSeconds(SHOT_DONE);
  EXPECT_TRUE(ContinueShown());
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(AutoPlayShown());
  // Its label waves to draw the eye.
  frames.StepSeconds(EpisodeAdvanceGate::CONTINUE_WAVE_INITIAL_DELAY + 0.1);
  ZB_TextMotion* wave = continueLabel->GetNode().Get<ZB_TextMotion>();
  // Stops the test here if the label has no motion, since the lines below use the pointer.
  ASSERT_NE(wave, nullptr);
  EXPECT_TRUE(wave->IsAnimating());
  // Neither half a minute of waiting nor a tap on the toggle may end the chapter.
  frames.StepSeconds(30);
  Tap(TOGGLE_AT);
  EXPECT_EQ(ended, 0);
  Tap(CONTINUE_AT);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(ContinueShown());
  EXPECT_FALSE(wave->IsAnimating());
  // The save already says that the end panel is up, so the ending is stored as soon as the tap is
  // taken.
  EXPECT_EQ(Stored().progress.lastUiState, LastUiState::OnEndPanel);
}

TEST_F(EpisodeAdvanceTest, OnlyTheChaptersLastSceneEndPlaysTheChapterEndSequence) {
  Node& celebration = SceneManager::Get().Active()->Root().AddChild("celebration");
  celebration.AddChild("burst");
  auto& sequence = celebration.Add<LevelEndFxSequence>();
  // Long enough to be seen playing however late in the frame the scene ended.
  sequence.childEnableDelay = sequence.childActiveDuration = 10;
  ZB_EpisodePlayer& player = AddPlayer();
  Play(player, {Scene("A"), Scene("B")});
  frames.StepSeconds(SHOT_DONE);
  ASSERT_TRUE(next->IsAwaitingTap());
  EXPECT_FALSE(sequence.IsPlaying());
  // The button already waits for a tap here, but the test also lets its ready delay pass before
  // tapping.
  frames.StepSeconds(READY);
  Tap(NEXT_AT);
  ASSERT_EQ(player.CurrentSceneIndex(), 1);
  frames.StepSeconds(SHOT_DONE);
  EXPECT_TRUE(sequence.IsPlaying());
  EXPECT_EQ(ended, 0) << "the sequence plays before the chapter-end tap";
}

TEST_F(EpisodeAdvanceTest, AHalfAssignedContinueControlLeavesTheLastSceneToTheNextButton) {
  // Each pair says whether the button and the group are assigned, so both halves are tried.
  for (auto [button, group] : {std::pair{true, false}, std::pair{false, true}}) {
    // The capture must start before AddPlayer, because the warning is already expected when that
    // call returns.
    testing::LogCapture log;
    PlayerSetup setup;
    setup.continueControl = button;
    setup.continueGroup = group;
    ZB_EpisodePlayer& player = AddPlayer(setup);
    EXPECT_TRUE(log.Contains("Chapter-end continue is half-assigned"));
    Play(player, {Scene("A")});
    frames.StepSeconds(SHOT_DONE);
    EXPECT_TRUE(next->IsAwaitingTap());
    // With the continue control unusable, the next button takes over, and its tap ends the chapter
    // instead of moving to another scene.
    Tap(NEXT_AT);
    EXPECT_EQ(ended, 1);
    Reset();
  }
}

TEST_F(EpisodeAdvanceTest, SwitchingAutoPlayMovesAPendingStopToTheOtherControl) {
  ZB_EpisodePlayer& player = AddPlayer();
  // Scene A waits for a tap before its segment starts, so the first stop is a segment start and
  // not a scene end.
  Play(player, {Scene("A").WaitsForItsStartTap(), Scene("B")});
  frames.StepSeconds(READY);
  ASSERT_TRUE(next->IsAwaitingTap());
  AutoPlayPrefs::SetAutoPlayEnabled(true);
  EXPECT_FALSE(NextShown());
  // A segment start runs on a timer in auto-play, while the scene end below waits for the player.
  // IsArmed shows the first kind of stop, IsAwaitingContinue the second.
  EXPECT_TRUE(autoPlay->IsArmed());
  // The auto-play timer starts the segment; its shot then ends and waits at the scene end.
  frames.StepSeconds(autoPlay->ComputeDelay(AdvanceKind::StartSegment) + SHOT_DONE);
  EXPECT_TRUE(autoPlay->IsAwaitingContinue());
  AutoPlayPrefs::SetAutoPlayEnabled(false);
  EXPECT_FALSE(AutoPlayShown());
  frames.StepSeconds(READY);
  // The pending scene end came back to the next button with the switch, so one tap there is enough
  // to move on.
  Tap(NEXT_AT);
  EXPECT_EQ(player.CurrentSceneIndex(), 1);
}

TEST_F(EpisodeAdvanceTest, AutoPlayWaitsLongerForLongerLinesAtTheReadingSpeed) {
  struct Case {
    float speed;
    size_t characters;
    double delay;
  };
  // A larger ReadingSpeed lengthens the wait: 60 characters at 0 take 1.95 seconds, but only 20
  // characters at 0.5 take 2.35. Each delay is checked within a tenth of a second either way, so
  // the first case must still be armed at 2.25 and finished by 2.45.
  for (auto [speed, characters, delay] : {Case{0.5f, 20, 2.35}, Case{0, 60, 1.95}, Case{1, 400, 12}}) {
    save->Data().audioHapticSettings.ReadingSpeed = speed;
    ZB_EpisodePlayer& player = AddPlayer(AutoPlay(true));
    // The 30-second shot outlasts the longest delay in the table, so its end cannot interfere with
    // the line's timer.
    Play(player, {Scene("A").Lasting(30).With(Line("hello", std::string(characters, 'a')))});
    frames.Step();
    EXPECT_EQ(player.CurrentBeatDisplayText().size(), characters);
    frames.StepSeconds(delay - 0.1);
    EXPECT_TRUE(autoPlay->IsArmed()) << speed;
    frames.StepSeconds(0.2);
    EXPECT_FALSE(autoPlay->IsArmed()) << speed;
    Reset();
  }
}

TEST_F(EpisodeAdvanceTest, ASceneEndWaitsForATapOnlyWhenThePlayerAsksForIt) {
  for (bool pauseNeeded : {true, false}) {
    ZB_EpisodePlayer& player = AddPlayer();
    // Set before Play, so it already holds for the first scene end.
    player.IsSceneEndPauseNeeded = pauseNeeded;
    Play(player, {Scene("A"), Scene("B")});
    frames.StepSeconds(SHOT_DONE);
    // Without the pause, scene A ends after one second and B has been playing for about half a
    // second by now.
    EXPECT_EQ(player.CurrentSceneIndex(), pauseNeeded ? 0 : 1) << pauseNeeded;
    // The last scene waits in any case.
    frames.StepSeconds(SHOT_DONE);
    EXPECT_EQ(ended, 0) << pauseNeeded;
    Reset();
  }
}

TEST_F(EpisodeAdvanceTest, TheNextSceneFollowsTheScenesIdsAndChapterJumps) {
  struct Case {
    const char* name;
    SceneSpec first;
    int expectedScene;
    float pendingChapter;
    std::string pendingScene;
  };
  // An expected scene of -1 means that the chapter ends instead. An unknown id does not fall back
  // to the next scene in the list: A leads to Z, which does not exist, so B is not played.
  for (const auto& [name, first, expectedScene, pendingChapter, pendingScene] :
       {Case{"in order", Scene("A"), 1, 0, ""}, Case{"by id", Scene("A").Next("C"), 2, 0, ""},
        Case{"unknown id", Scene("A").Next("Z"), -1, 0, ""},
        Case{"to a branch chapter", Scene("A").Next("X").NextChapter(2.5f), -1, 2.5f, "X"}}) {
    ZB_EpisodePlayer& player = AddPlayer();
    player.IsSceneEndPauseNeeded = false;
    // B and C last 30 seconds, so whichever scene was entered is still playing when its index is
    // read.
    Play(player, {first, Scene("B").Lasting(30), Scene("C").Lasting(30)});
    frames.StepSeconds(SHOT_DONE);
    // The chapter's last scene waits for its tap even so.
    if (expectedScene < 0) player.FireAdvance();
    if (expectedScene >= 0) {
      EXPECT_EQ(player.CurrentSceneIndex(), expectedScene) << name;
      EXPECT_EQ(ended, 0) << name;
    } else {
      // Nothing to go on with ends the chapter; a chapter jump is left to the chapter-end panel.
      EXPECT_EQ(ended, 1) << name;
      // For the plain ending both pending values stay at zero and empty. For the branch they hold
      // 2.5 and X, ready to be picked up after the end.
      EXPECT_EQ(player.PendingNextChapterId(), pendingChapter) << name;
      EXPECT_EQ(player.PendingNextChapterScene(), pendingScene) << name;
    }
    Reset();
  }
}

TEST_F(EpisodeAdvanceTest, OnlyACycleOfScenesWithNothingToPlayEndsTheChapter) {
  struct Case {
    const char* name;
    std::vector<SceneSpec> scenes;
    bool cycles;
  };
  // An empty scene passes straight on to the next, so two that point at each other would go round
  // without playing anything. One playable scene in the circle is enough to make it a valid loop.
  for (const auto& [name, scenes, cycles] :
       {Case{"empty scenes", {Scene("A").Next("B").Empty(), Scene("B").Next("A").Empty()}, true},
        Case{"a scene that leads to itself", {Scene("X").Next("X")}, false},
        Case{"through an empty scene", {Scene("X").Next("E"), Scene("E").Next("X").Empty()}, false}}) {
    testing::LogCapture log;
    ZB_EpisodePlayer& player = AddPlayer();
    player.IsSceneEndPauseNeeded = false;
    Play(player, scenes);
    // In 4.5 seconds a one-second scene comes round several times, enough to show that repeating
    // it does not end the chapter.
    frames.StepSeconds(3 * SHOT_DONE);
    EXPECT_EQ(ended, cycles ? 1 : 0) << name;
    EXPECT_EQ(log.Contains("comes round again"), cycles) << name;
    if (!cycles) EXPECT_EQ(player.CurrentSceneIndex(), 0) << name;
    Reset();
  }
}

TEST_F(EpisodeAdvanceTest, APickedOptionPaysOnceAndJumpsToItsSceneAfterAMoment) {
  ZB_EpisodePlayer& player = AddPlayer();
  StoryClip choice;
  choice.id = "door";
  choice.contentType = ContentType::Choice;
  ChoiceOption& option = choice.AddOption("Open it");
  VarDelta raise;
  raise.varId = "courage";
  raise.delta = 2;
  option.varDeltas = {raise};
  option.toSceneId = "C";
  // The chapter is built here and not through Play because the variable and the choice must be
  // added before it is registered.
  auto chapter = ChapterOf({Scene("A").Lasting(30), Scene("B"), Scene("C").Lasting(30)});
  StoryVariable& courage = chapter->variables.emplace_back();
  courage.id = "courage";
  courage.name = "Courage";
  courage.startVal = 1;
  chapter->scenes[0].segments[0].clips.push_back(choice);
  RemoteEpisodeRegistry::Register(STORY, 1, chapter);
  player.PlayEpisode(1);
  frames.Step();
  // The pick uses the clip and option of the chapter that the player holds, not the local choice.
  const StoryClip& shown = player.Chapter()->scenes[0].segments[0].clips[0];
  player.OnChoicePicked(shown, shown.options[0]);
  // The variable starts at 1 and the option adds 2. The change is there at once, before the jump.
  EXPECT_EQ(variables->Get("Courage"), 3);
  // The next beats show what the pick changed.
  EXPECT_TRUE(variables->DrainVisualOutcomes().has_value());
  frames.StepSeconds(JUMP_WAIT - 0.1);
  EXPECT_EQ(player.CurrentSceneIndex(), 0);
  frames.StepSeconds(0.2);
  EXPECT_EQ(player.CurrentSceneIndex(), 2);
  // The same option picked again, as after a resume, pays nothing more and shows nothing more.
  player.OnChoicePicked(shown, shown.options[0]);
  EXPECT_EQ(variables->Get("Courage"), 3);
  EXPECT_FALSE(variables->HasPendingVisualOutcomes());
  // The key names the clip's id and the option's index, here door and 0. It marks the option as
  // paid, so a changed format would no longer match picks already stored in a save.
  EXPECT_EQ(EpisodeSceneFlow::AppliedKey(&shown, shown.options[0]), "opt:door:0");
}

TEST_F(EpisodeAdvanceTest, APickQueuesAsItsPriceOnlyWhatTheHandlerCharged) {
  struct Case {
    float cost;
    bool rewarded;
    std::optional<float> shown;
  };
  // A price of 2.5 is queued as 2, and 0.5 leaves no whole unit, so nothing is queued. A negative
  // price and a rewarded option queue nothing either, the latter even with a cost of 3.
  for (const auto& [cost, rewarded, shown] :
       {Case{3, false, 3.f}, Case{2.5f, false, 2.f}, Case{0.5f, false, {}}, Case{-2, false, {}}, Case{3, true, {}}}) {
    ZB_EpisodePlayer& player = AddPlayer();
    StoryClip choice;
    // A pick counts once per option for the whole save, so each case has its own choice.
    choice.id = "price" + std::to_string(cost) + (rewarded ? "rv" : "");
    choice.contentType = ContentType::Choice;
    ChoiceOption& option = choice.AddOption("Pay");
    option.isRv = rewarded;
    option.varCosts = {{"courage", cost}};
    auto chapter = ChapterOf({Scene("A").Lasting(30)});
    StoryVariable& courage = chapter->variables.emplace_back();
    courage.id = "courage";
    courage.name = "Courage";
    chapter->scenes[0].segments[0].clips.push_back(choice);
    RemoteEpisodeRegistry::Register(STORY, 1, chapter);
    player.PlayEpisode(1);
    frames.Step();
    const StoryClip& offered = player.Chapter()->scenes[0].segments[0].clips[0];
    player.OnChoicePicked(offered, offered.options[0]);
    const std::optional<std::vector<VarDelta>> queued = variables->DrainVisualCosts();
    // This has to stop the test on a mismatch, because the checks below read the queued list.
    ASSERT_EQ(queued.has_value(), shown.has_value()) << cost << " " << rewarded;
    if (shown) {
      ASSERT_EQ(queued->size(), 1U);
      EXPECT_EQ(queued->front().varId, "courage");
      EXPECT_EQ(queued->front().delta, *shown);
    }
    Reset();
  }
}

TEST_F(EpisodeAdvanceTest, AJumpToAnotherChapterKeepsTheFirstOriginAndWaitsForTheNetworkWhenItCannotLoad) {
  ZB_EpisodePlayer& player = AddPlayer();
  Play(player, {Scene("A").Lasting(30), Scene("B").Lasting(30)}, 1);
  RemoteEpisodeRegistry::Register(STORY, 2, ChapterOf({Scene("P").Lasting(30), Scene("Q").Lasting(30)}));
  ChoiceOption toTwo;
  toTwo.toChapterId = 2;
  toTwo.toSceneId = "Q";
  // An empty clip is enough here, since the target chapter and scene come from the option.
  player.OnChoicePicked(StoryClip(), toTwo);
  frames.StepSeconds(JUMP_WAIT + 0.1);
  EXPECT_EQ(player.CurrentChapter(), 2);
  // Q is the second scene of chapter 2, so the jump enters at the named scene and not at the
  // start.
  EXPECT_EQ(player.CurrentSceneIndex(), 1);
  EXPECT_TRUE(save->IsInBranch());
  // The origin is the chapter where the branch began. The second jump starts from chapter 2, and
  // the origin must still be 1 afterwards, not 2.
  EXPECT_EQ(save->BranchOriginEpisode(), 1);

  // Chapter 7 is neither registered nor anywhere to load from.
  ChoiceOption toSeven;
  toSeven.toChapterId = 7;
  player.OnChoicePicked(StoryClip(), toSeven);
  frames.StepSeconds(JUMP_WAIT + 0.5);
  EXPECT_EQ(save->BranchOriginEpisode(), 1);
  EXPECT_TRUE(player.IsWaitingForInternet());
  // The player already counts as being in chapter 7 while it waits, although nothing of it is
  // loaded.
  EXPECT_EQ(player.CurrentChapter(), 7);
}

TEST_F(EpisodeAdvanceTest, AChapterEndsOnceAndTheEndPanelsTriggersClearThePlayer) {
  ZB_EpisodePlayer& player = AddPlayer();
  int started = 0;
  ScopedConnection startWatch = ZB_EpisodePlayer::OnEpisodeStarted.Connect([&started](float) { ++started; });
  Play(player, {Scene("A")});
  frames.StepSeconds(SHOT_DONE);
  player.FireAdvance();
  // The second call comes after the chapter has ended and must not raise the signal again.
  player.FireAdvance();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(AutoPlayShown());
  // Emitted directly, so no end panel is needed: the player itself listens to this signal.
  EpisodeEndPanel::OnReplayTriggered.Emit();
  EXPECT_FALSE(next->IsAwaitingTap());
  // A replay finds its chapter still registered and starts it again at once, and it can end again.
  player.PlayEpisode(1);
  // One start came from Play and one from the replay, so the replay did not wait for a frame.
  EXPECT_EQ(started, 2);
  EXPECT_EQ(player.CurrentSceneIndex(), 0);
  frames.StepSeconds(SHOT_DONE);
  Tap(CONTINUE_AT);
  EXPECT_EQ(ended, 2);
}

TEST_F(EpisodeAdvanceTest, TheStoryStandsStillWhileTheGameIsPausedAndTheBackgroundSavesPlayTime) {
  ZB_EpisodePlayer& player = AddPlayer();
  Play(player, {Scene("A").Lasting(20), Scene("B")});
  const int before = save->GetActiveChapterTimeSec();
  frames.StepSeconds(9.7);
  SceneManager::Get().NotifyPause(true);
  // Play time is counted in whole seconds, so 9.7 gives 9. Going to the background is what writes
  // it to the save.
  EXPECT_EQ(save->GetActiveChapterTimeSec(), before + 9);
  SceneManager::Get().NotifyPause(false);
  GamePause::Pause();
  // Twenty seconds would be more than enough to end the shot if the story's clock kept running.
  frames.StepSeconds(20);
  EXPECT_FALSE(next->IsAwaitingTap());
  GamePause::Resume();
  // 9.7 seconds were played before the pause, and 10.3 more complete the 20-second shot. Had the
  // pause counted, the scene end would have come long before.
  frames.StepSeconds(10.3 + READY);
  EXPECT_TRUE(next->IsAwaitingTap());
  EXPECT_EQ(player.CurrentSceneIndex(), 0);
}

TEST_F(EpisodeAdvanceTest, AfterAGamePauseTheVideoGoesOnUnlessTheStoryHoldsItStill) {
  struct Case {
    const char* name;
    SceneSpec first;
    bool stillAfterResume;
  };
  const Case cases[] = {
      {"nothing holds the story", Scene("A").Lasting(30), false},
      {"a segment waits for its start tap", Scene("A").Lasting(30).WaitsForItsStartTap(), true},
      {"a line waits over a shot", Scene("A").Lasting(30).With(Line("a", "Wait.")), true},
      // A loop plays on under a waiting line; a pause must not leave it frozen until the tap.
      {"a line waits over a loop",
       Scene("A").Lasting(30).Looping().With(Line("a", "Wait.")).With(Later(Line("b", "And then?"), 20)), false},
  };
  for (const Case& each : cases) {
    ZB_EpisodePlayer& player = AddPlayer();
    auto& video = playerNode->AddChild("Video").Add<ZB_VideoController>();
    // Assigned before Play, so the first scene already has the video controller.
    player.videoController = &video;
    Play(player, {each.first, Scene("B")});
    frames.Step();
    GamePause::Pause();
    // Each case must pause the video here, or the check after the resume would prove nothing.
    EXPECT_TRUE(video.IsExplicitlyPaused()) << each.name;
    GamePause::Resume();
    // Resuming lifts the pause only when the story itself has no reason to hold the picture.
    EXPECT_EQ(video.IsExplicitlyPaused(), each.stillAfterResume) << each.name;
    Reset();
  }
}

TEST_F(EpisodeAdvanceTest, AHandPointsAtTheWaitingControlAfterTheIdleTime) {
  for (bool autoPlayOn : {false, true}) {
    ZB_EpisodePlayer& player = AddPlayer(AutoPlay(autoPlayOn));
    Play(player, {Scene("A"), Scene("B").Lasting(30)});
    // The shot ends after one second of the 1.5, so the control has waited half a second less than
    // the idle time at this point. The next step takes the wait one second past it.
    frames.StepSeconds(SHOT_DONE + EpisodeHints::DEFAULT_IDLE_HAND_SECONDS - 1);
    EXPECT_FALSE(player.handTutorial->ActiveSelf()) << autoPlayOn;
    EXPECT_FALSE(player.handTutorialAutoPlay->ActiveSelf()) << autoPlayOn;
    frames.StepSeconds(1.5);
    EXPECT_EQ(player.handTutorial->ActiveSelf(), !autoPlayOn) << autoPlayOn;
    EXPECT_EQ(player.handTutorialAutoPlay->ActiveSelf(), autoPlayOn) << autoPlayOn;
    // Using the control hides its hand, and the 30-second scene B brings no new stop that could
    // show one again.
    Tap(autoPlayOn ? TOGGLE_AT : NEXT_AT);
    frames.Step();
    EXPECT_FALSE(player.handTutorial->ActiveSelf()) << autoPlayOn;
    EXPECT_FALSE(player.handTutorialAutoPlay->ActiveSelf()) << autoPlayOn;
    Reset();
  }
}

TEST_F(EpisodeAdvanceTest, TheBlockingFirstTimeHintGivesWayToTheNextButton) {
  PlayerSetup setup;
  setup.firstTimeHint = true;
  ZB_EpisodePlayer& player = AddPlayer(setup);
  Play(player, {Scene("A"), Scene("B").Lasting(30)});
  frames.StepSeconds(SHOT_DONE);
  ASSERT_TRUE(FtuePanel::BlockingVisible());
  // The flag is set once the hint is on screen, not when it is closed, so it counts as shown even
  // if the player leaves now.
  EXPECT_TRUE(save->Data().firstTime.autoPlayFtueShown);
  // No hand over a first-time hint, for the whole wait.
  frames.StepSeconds(EpisodeHints::DEFAULT_IDLE_HAND_SECONDS + 1);
  EXPECT_FALSE(player.handTutorial->ActiveSelf());
  // The tap reaches the next button while the hint is up: it closes the hint and moves the story
  // on in one go.
  Tap(NEXT_AT);
  EXPECT_FALSE(FtuePanel::BlockingVisible());
  EXPECT_FALSE(GamePause::IsPaused());
  EXPECT_EQ(player.CurrentSceneIndex(), 1);
}

// Any blocking first-time hint listens to the auto-play toggle itself, whether or not a player knows of it.
TEST_F(EpisodeAdvanceTest, ABlockingFirstTimeHintGivesWayToTheAutoPlayToggle) {
  // No episode player is added, so the hint has to react to the signal by itself.
  auto& hint = SceneManager::Get().Active()->Root().AddChild("hint").Add<FtuePanel>();
  hint.Show();
  ASSERT_TRUE(FtuePanel::BlockingVisible());
  AutoPlayController::TogglePressed.Emit();
  EXPECT_FALSE(hint.IsShown());
  EXPECT_FALSE(FtuePanel::BlockingVisible());
  // A pause left behind by the hint would keep the story's clock still after the hint is gone.
  EXPECT_FALSE(GamePause::IsPaused());
}

}  // namespace
}  // namespace lorimend
