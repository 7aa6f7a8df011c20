/*
 * Drives the auto-play controller through whole countdowns on stepped frames and checks when its
 * armed continuation runs and how many game pause requests stay open. A test arms the controller,
 * steps time or taps the toggle through the scene's pointer input, and then reads a counter that
 * the continuation raises. The delay follows the reading speed in the save, so tests that rely on
 * exact timing set the speed before arming. Pause requests are counted globally in GamePause, so a
 * request left open by one holder shows in the count of another.
 */
#include "AdvanceControlsScene.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "game/audio/AudioClipContainer.h"
#include "game/audio/AudioManager.h"
#include "game/state/GameManager.h"
#include "game/state/GamePause.h"
#include "game/state/save/AutoPlayPrefs.h"
#include "testing/MediaTesting.h"

#include <cmath>

namespace lorimend {
namespace {

constexpr float DELAY_TOLERANCE = 1e-4f;
// A frame past a delay, since the continuation fires on the first frame after it ran out.
constexpr double FRAME_SLACK = 2.0 / 60;

class AutoPlayControllerTest : public testing::AdvanceControlsScene {
 protected:
  void SetUp() override {
    AdvanceControlsScene::SetUp();
    Node& node = SceneManager::Get().Active()->Root().AddChild("GameManager");
    node.Add<GameManager>();
  }

  AutoPlayController& Visible() {
    AutoPlayController& autoPlay = AddAutoPlay();
    autoPlay.SetVisible(true);
    return autoPlay;
  }
  // Writes the live save data directly; ComputeDelay picks the new value up on its next call, with
  // no signal to the controller.
  void SetReadingSpeed(float speed) { save->Data().audioHapticSettings.ReadingSpeed = speed; }

  // The audio manager with voices of one second and of half a minute ready to play.
  AudioManager& AddAudio() {
    // Added inactive so that the sources and the clip container are in place before the manager is
    // switched on.
    Node& node = SceneManager::Get().Active()->Root().AddChild("Audio", false);
    auto& audio = node.Add<AudioManager>();
    audio.bgSource = node.AddChild("bgSource").Add<AudioSource>();
    audio.sfxSource = node.AddChild("sfxSource").Add<AudioSource>();
    audio.voiceSource = node.AddChild("voiceSource").Add<AudioSource>();
    audio.audioClips = std::make_shared<AudioClipContainer>();
    node.SetActive(true);
    shortVoice = Load("tone.ogg");
    longVoice = Load("music.ogg");
    return audio;
  }
  std::shared_ptr<AudioClip> Load(const char* file) {
    Task<std::shared_ptr<AudioClip>> loading = AudioClip::LoadAsync(testing::MediaPath(file));
    // Loading finishes over frames, so the clock has to be stepped for it; the limit keeps a load
    // that never ends from hanging the test.
    for (int frame = 0; frame < LOAD_FRAME_LIMIT && !loading.IsDone(); ++frame) frames.Step();
    return loading.Result();
  }

  static constexpr int LOAD_FRAME_LIMIT = 600;
  static constexpr double VOICE_SECONDS = 1;
  std::shared_ptr<AudioClip> shortVoice;
  std::shared_ptr<AudioClip> longVoice;
};

TEST_F(AutoPlayControllerTest, AStopWithoutTextWaitsTheGateDelayOfTheReadingSpeed) {
  struct Case {
    float speed;
    AdvanceKind kind;
    float expected;
  };
  AutoPlayController& autoPlay = Visible();
  // Reading speed 0 is the quickest; a speed saved outside its range is clamped before use.
  for (auto [speed, kind, expected] : {Case{0, AdvanceKind::StartSegment, 0.6f}, Case{1, AdvanceKind::Scene, 1.6f},
                                       Case{0.5f, AdvanceKind::Beat, 1.1f}, Case{1.7f, AdvanceKind::StartSegment, 1.6f},
                                       Case{-3, AdvanceKind::Beat, 0.6f}}) {
    // The expected values follow 0.6 + speed once the speed is held to 0..1: 0.5 gives 1.1, 1.7
    // counts as 1 and gives 1.6, -3 counts as 0 and gives 0.6. The kind of stop makes no
    // difference among these cases.
    SetReadingSpeed(speed);
    EXPECT_NEAR(autoPlay.ComputeDelay(kind), expected, DELAY_TOLERANCE) << speed;
  }
}

TEST_F(AutoPlayControllerTest, TheArmedContinuationFiresOnceWhenTheDelayRunsOut) {
  AutoPlayController& autoPlay = Visible();
  SetReadingSpeed(0);
  int fired = 0;
  autoPlay.ArmAdvance(AdvanceKind::StartSegment, [&fired] { ++fired; });
  // At speed 0 the delay is 0.6, so this stops near 0.57 and the next step reaches about 0.63,
  // either side of the moment it fires.
  frames.StepSeconds(autoPlay.ComputeDelay(AdvanceKind::StartSegment) - FRAME_SLACK);
  EXPECT_EQ(fired, 0);
  frames.StepSeconds(2 * FRAME_SLACK);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(autoPlay.IsArmed());
  frames.StepSeconds(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(AutoPlayControllerTest, PausingHoldsTheCountdownAndOneGamePauseUntilResumed) {
  AutoPlayController& autoPlay = Visible();
  SetReadingSpeed(0);
  int fired = 0;
  autoPlay.ArmAdvance(AdvanceKind::StartSegment, [&fired] { ++fired; });
  frames.StepSeconds(0.3);
  Tap(TOGGLE_AT);
  EXPECT_TRUE(autoPlay.IsPaused());
  EXPECT_TRUE(autoPlay.IsWaitingForTap());
  EXPECT_EQ(GamePause::Requests(), 1);
  frames.StepSeconds(5);
  EXPECT_EQ(fired, 0);
  Tap(TOGGLE_AT);
  EXPECT_EQ(GamePause::Requests(), 0);
  // The countdown goes on from where it stood.
  frames.StepSeconds(0.2);
  // About 0.5 of the 0.6 seconds are used up: 0.3 before the pause and 0.2 after it.
  EXPECT_EQ(fired, 0);
  frames.StepSeconds(0.1 + FRAME_SLACK);
  EXPECT_EQ(fired, 1);
}

TEST_F(AutoPlayControllerTest, EveryWayOutOfAPauseReleasesTheGamePauseOnce) {
  struct Case {
    const char* name;
    void (*leave)(AutoPlayController&);
    bool destroys;
  };
  for (const auto& [name, leave, destroys] :
       {Case{"hidden", [](AutoPlayController& a) { a.SetVisible(false); }, false},
        Case{"reset", [](AutoPlayController& a) { a.ResetState(); }, false},
        Case{"scene end", [](AutoPlayController& a) { a.ArmSceneEnd([] {}); }, false},
        Case{"destroyed", [](AutoPlayController& a) { a.GetNode().Destroy(); }, true}}) {
    // Another holder's request shows a second release.
    GamePause::Hold other;
    // Requests stand at 1 with this hold, 2 once the toggle pauses, and 1 again on leaving; a
    // second release by the controller would take this one away and show 0.
    other.Take();
    AutoPlayController& autoPlay = Visible();
    autoPlay.ArmAdvance(AdvanceKind::Beat, [] {});
    Tap(TOGGLE_AT);
    ASSERT_EQ(GamePause::Requests(), 2) << name;
    leave(autoPlay);
    frames.Step();
    EXPECT_EQ(GamePause::Requests(), 1) << name;
    // The controller is gone once its node was destroyed, so the reference must not be used again.
    if (destroys) continue;
    autoPlay.ResetState();
    autoPlay.SetVisible(false);
    EXPECT_EQ(GamePause::Requests(), 1) << name;
    autoPlay.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(AutoPlayControllerTest, TheGamePauseFreezesTheCountdown) {
  AutoPlayController& autoPlay = Visible();
  SetReadingSpeed(0);
  int fired = 0;
  autoPlay.ArmAdvance(AdvanceKind::StartSegment, [&fired] { ++fired; });
  GamePause::Pause();
  frames.StepSeconds(3);
  EXPECT_EQ(fired, 0);
  GamePause::Resume();
  frames.StepSeconds(autoPlay.ComputeDelay(AdvanceKind::StartSegment) + FRAME_SLACK);
  EXPECT_EQ(fired, 1);
}

TEST_F(AutoPlayControllerTest, AVoiceLineStillPlayingHoldsTheAdvanceForAWhile) {
  struct Case {
    const char* name;
    float speed;
    bool longLine;
    double firesAfter;
  };
  AudioManager& audio = AddAudio();
  AutoPlayController& autoPlay = Visible();
  // At speed 0 the delay is 0.6 but the short line lasts 1 second, so the advance waits for 1. At
  // speed 1 the delay of 1.6 outlasts the line. The long line would hold it for half a minute, so
  // voiceGraceMax caps the extra wait after the 0.6.
  for (auto [name, speed, longLine, firesAfter] :
       {Case{"until the line ends", 0, false, VOICE_SECONDS}, Case{"a line over in time adds nothing", 1, false, 1.6},
        Case{"at most the grace", 0, true, 0.6 + autoPlay.voiceGraceMax}}) {
    SetReadingSpeed(speed);
    int fired = 0;
    audio.PlayVoice(longLine ? longVoice : shortVoice, 1, 0);
    autoPlay.ArmAdvance(AdvanceKind::StartSegment, [&fired] { ++fired; });
    frames.StepSeconds(firesAfter - 0.1);
    EXPECT_EQ(fired, 0) << name;
    frames.StepSeconds(0.2);
    EXPECT_EQ(fired, 1) << name;
    audio.StopVoice();
  }
}

TEST_F(AutoPlayControllerTest, ASceneEndWaitsForTheToggleAndAnnouncesThePress) {
  AutoPlayController& autoPlay = Visible();
  int fired = 0;
  int announced = 0;
  // Declared after both counters, so it is destroyed before them; the handler keeps references to
  // them.
  ScopedConnection watch = AutoPlayController::TogglePressed.Connect([&] {
    // Raised before the tap takes effect.
    EXPECT_EQ(fired, 0);
    ++announced;
  });
  autoPlay.ArmSceneEnd([&fired] { ++fired; });
  EXPECT_TRUE(autoPlay.IsWaitingForTap());
  // Many times the longest reading delay of 1.6 seconds, to show that a scene end does not count
  // down.
  frames.StepSeconds(30);
  EXPECT_EQ(fired, 0);
  Tap(TOGGLE_AT);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(announced, 1);
  EXPECT_FALSE(autoPlay.IsWaitingForTap());
  EXPECT_FALSE(autoPlay.IsPaused());
}

TEST_F(AutoPlayControllerTest, FastForwardSkipsACountdownAndIsInertOtherwise) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the counter is handed in as
    // an argument.
    void (*prepare)(AutoPlayController&, int& fired);
    int expected;
  };
  for (const auto& [name, prepare, expected] :
       {Case{"counting",
             [](AutoPlayController& a, int& fired) { a.ArmAdvance(AdvanceKind::Beat, [&fired] { ++fired; }); }, 1},
        Case{"nothing armed", [](AutoPlayController&, int&) {}, 0},
        Case{"paused",
             [](AutoPlayController& a, int& fired) {
               a.ArmAdvance(AdvanceKind::Beat, [&fired] { ++fired; });
               a.OnTogglePressed();
             },
             0},
        Case{"scene end", [](AutoPlayController& a, int& fired) { a.ArmSceneEnd([&fired] { ++fired; }); }, 0},
        Case{"hidden",
             [](AutoPlayController& a, int& fired) {
               a.ArmAdvance(AdvanceKind::Beat, [&fired] { ++fired; });
               a.SetVisible(false);
             },
             0}}) {
    AutoPlayController& autoPlay = Visible();
    int fired = 0;
    prepare(autoPlay, fired);
    frames.Step();
    EXPECT_EQ(autoPlay.fastForwardActive->ActiveSelf(), expected == 1) << name;
    autoPlay.OnFastForwardPressed();
    EXPECT_EQ(fired, expected) << name;
    // The continuation refers to this round's counter, so the controller goes before the counter
    // does.
    autoPlay.GetNode().Destroy();
    frames.Step();
  }
}

}  // namespace
}  // namespace lorimend
