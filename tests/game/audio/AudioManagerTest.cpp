/*
 * Drives AudioManager with real clips, a local content server and stepped frames, and reads the
 * results from its audio sources, the save and the log. Music changes are faded, so most tests
 * start something, step past the fades and then look at volume or play state; others step only
 * part of the way to catch a fade in progress. Haptics are observed through log lines. The fixture
 * wires one manager by hand with an empty clip container, and tests add the sounds they need.
 */
#include "game/audio/AudioManager.h"

#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/FrameLoop.h"
#include "game/audio/AudioClipContainer.h"
#include "game/audio/HapticManager.h"
#include "game/content/Containers.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/media/R2AudioPrewarmer.h"
#include "game/content/media/R2MediaCache.h"
#include "game/state/SaveFixture.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/MediaTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace lorimend {
namespace {

using testing::MediaPath;
using testing::ReadFile;

constexpr int FRAME_LIMIT = 600;
constexpr const char* STORY = "wexborne";
// The fades have ended well after this.
constexpr double SETTLED_SECONDS = 1.5;

class AudioManagerTest : public testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    save = &Launch();
    cloud.devBaseUrl = server.BaseUrl();
    cloud.OnEnable();
    Node& root = SceneManager::Get().Active()->Root();
    cache = &root.AddChild("media").Add<R2MediaCache>();
    root.AddChild("prewarmer").Add<R2AudioPrewarmer>();
    // Created inactive, so that the sources and the clip container are in place before activation
    // starts the manager.
    Node& node = root.AddChild("Audio", false);
    audio = &node.Add<AudioManager>();
    audio->bgSource = node.AddChild("bgSource").Add<AudioSource>();
    audio->sfxSource = node.AddChild("sfxSource").Add<AudioSource>();
    audio->voiceSource = node.AddChild("voiceSource").Add<AudioSource>();
    audio->audioClips = std::make_shared<AudioClipContainer>();
    node.SetActive(true);
    frames.Step();
    tone = Load("tone.ogg");
    music = Load("music.ogg");
  }

  // The scene goes first, while the server, the cloud settings and the other fixture members its
  // components may use still exist.
  void TearDown() override {
    SceneManager::Get().UnloadAll();
    SaveFixture::TearDown();
  }

  std::shared_ptr<AudioClip> Load(const std::string& file) {
    Task<std::shared_ptr<AudioClip>> loading = AudioClip::LoadAsync(MediaPath(file));
    for (int frame = 0; frame < FRAME_LIMIT && !loading.IsDone(); ++frame) frames.Step();
    return loading.Succeeded() ? loading.Result() : nullptr;
  }

  // Publishes a media file under the address the cloud settings build for it, and registers it
  // with the cache. Cutting off the base address leaves the server path, which works because SetUp
  // pointed devBaseUrl at this server.
  void Serve(int chapter, const std::string& fileName, const std::string& mediaFile) {
    server.Serve(cloud.GetAudioUrl(STORY, static_cast<float>(chapter), fileName).substr(server.BaseUrl().size()),
                 ReadFile(MediaPath(mediaFile)));
    cache->RegisterAudio(STORY, static_cast<float>(chapter), fileName);
  }

  // Checks only that the task ended, not that it succeeded, so it also serves the test whose
  // download fails.
  void Finish(const Task<>& task) {
    for (int frame = 0; frame < FRAME_LIMIT && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.IsDone());
  }

  AudioSource& Music() { return *audio->bgSource; }

  testing::ContentServer server;
  R2CloudConfig cloud;
  R2MediaCache* cache = nullptr;
  UserDataManager* save = nullptr;
  AudioManager* audio = nullptr;
  std::shared_ptr<AudioClip> tone;
  std::shared_ptr<AudioClip> music;
  testing::LogCapture log;
};

// Trims of 0 and 0, or an end of 500 with no start, play the whole clip. The 0.02 s between 5 and
// 5.02 are too short to loop, so the start moves back to 4.97, which leaves 0.05 s.
TEST_F(AudioManagerTest, TrimsChooseBetweenTheWholeClipAndALoopingSegment) {
  struct Case {
    float trimStart, trimEnd;
    bool segment;
    double startsAt;
  };
  for (auto [trimStart, trimEnd, segment, startsAt] :
       {Case{0, 0, false, 0}, {0, 500, false, 0}, {5, 5.02f, true, 4.97}, {2, 3, true, 2}}) {
    SCOPED_TRACE(fmt::format("{}..{}", trimStart, trimEnd));
    // Each case starts from silence, so no fade or track of the case before is left over.
    audio->StopChapterMusic();
    frames.StepSeconds(SETTLED_SECONDS);
    audio->PlayChapterMusic(music, 1, trimStart, trimEnd);
    EXPECT_EQ(audio->IsChapterMusicSegmentActive(), segment);
    EXPECT_NEAR(Music().Time(), startsAt, 1e-3);
    // 2.7 seconds are longer than either segment, so the position has wrapped at least once when
    // it is checked.
    frames.StepSeconds(SETTLED_SECONDS + 1.2);
    EXPECT_TRUE(Music().IsPlaying());
    if (segment) {
      EXPECT_GE(Music().Time(), startsAt - 0.06);
      EXPECT_LE(Music().Time(), std::max<double>(trimEnd, startsAt + 0.05) + 0.02);
    }
    EXPECT_NEAR(Music().Volume(), 1, 1e-3);
  }
}

// An end trim of 0 with a start of 0.5 means a segment up to the clip's end. There the source
// could stop by itself before the manager sends it back to the start.
TEST_F(AudioManagerTest, ASegmentThatReachesTheClipsEndNeverRunsOut) {
  audio->PlayChapterMusic(tone, 1, 0.5f, 0);
  for (int frame = 0; frame < FRAME_LIMIT && Music().Time() < 0.9; ++frame) frames.Step();

  // A long frame, as loading something big gives one, carries the play position past the clip's end.
  constexpr float HITCH_SECONDS = 0.15f;
  // The clock and the frame get the same long step by hand, because a normal step is too short.
  // From at least 0.9 it takes the position to 1.05 or beyond.
  frames.Clock().Advance(HITCH_SECONDS);
  FrameLoop::Get().RunFrame(HITCH_SECONDS);
  frames.StepSeconds(2);

  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_GE(Music().Time(), 0.44);
}

// Both requests are made before any frame runs, so the first is already outdated when its download
// ends. Its clip must be thrown away even though it loaded properly.
TEST_F(AudioManagerTest, DownloadedMusicPlaysAndANewerRequestMakesAnOlderOneStale) {
  Serve(1, "one.ogg", "tone.ogg");
  Serve(2, "two.ogg", "music.ogg");

  Task<> first = audio->PlayChapterMusic(STORY, 1, "one.ogg", 0.5f, 0, 0);
  Task<> second = audio->PlayChapterMusic(STORY, 2, "two.ogg", 0.5f, 0, 0);
  Finish(first);
  Finish(second);

  EXPECT_TRUE(log.Contains("[BGM] chapter changed during download — discarding stale clip: one.ogg"));
  ASSERT_TRUE(audio->ChapterMusicClip());
  EXPECT_EQ(audio->ChapterMusicClip()->Name(), "two");
  frames.StepSeconds(SETTLED_SECONDS);
  EXPECT_NEAR(Music().Volume(), 0.5f, 1e-3);

  // Only the volume differs from the request before, so the loaded clip is used again.
  Finish(audio->PlayChapterMusic(STORY, 2, "two.ogg", 1, 0, 0));
  EXPECT_TRUE(log.Contains("[BGM] same track already loaded — re-applying without re-download."));
}

// A request must not take over the track, volume or trims until its clip has loaded. It must not
// count as the loaded track either, or the retry would be skipped.
TEST_F(AudioManagerTest, AFailedLoadLeavesTheTrackAndItsTrimsAsTheyWereAndTheSameRequestLoadsAgain) {
  audio->PlayChapterMusic(music, 1, 0, 0);
  frames.StepSeconds(SETTLED_SECONDS);

  Finish(audio->PlayChapterMusic(STORY, 2, "missing.ogg", 0.5f, 2, 3));
  // Switching music off and on restarts it from the remembered settings, which would reveal the
  // volume 0.5 or the trims 2 to 3 of the failed request.
  audio->SetMusicEnabled(false);
  audio->SetMusicEnabled(true);
  frames.StepSeconds(SETTLED_SECONDS);

  EXPECT_EQ(audio->ChapterMusicClip(), music);
  EXPECT_FALSE(audio->IsChapterMusicSegmentActive());
  EXPECT_NEAR(Music().Volume(), 1, 1e-3);
  EXPECT_TRUE(log.Contains("[BGM] chapter music load FAILED (download or decode returned null): missing.ogg"));

  Serve(2, "missing.ogg", "tone.ogg");
  Finish(audio->PlayChapterMusic(STORY, 2, "missing.ogg", 0.5f, 0, 0));
  ASSERT_TRUE(audio->ChapterMusicClip());
  EXPECT_EQ(audio->ChapterMusicClip()->Name(), "missing");
}

// Stopping and unducking both move the music volume. The unduck comes 0.3 s into the stop fade; if
// it took over that fade, the music would rise again and never stop.
TEST_F(AudioManagerTest, AnUnduckDuringTheStopFadeDoesNotBringTheMusicBack) {
  audio->PlayChapterMusic(music, 1, 0, 0);
  audio->DuckMusic(0.5f);
  frames.StepSeconds(SETTLED_SECONDS);

  audio->StopChapterMusic();
  frames.StepSeconds(0.3);
  audio->UnduckMusic();
  frames.StepSeconds(SETTLED_SECONDS);

  EXPECT_FALSE(Music().IsPlaying());
}

// The switch comes 0.3 s into the change from one track to the other, and the rest of the swap
// must not start the new track. Switching on again plays the newer clip, so the swap itself is not
// forgotten.
TEST_F(AudioManagerTest, MusicSwitchedOffDuringASwapStaysOff) {
  audio->PlayChapterMusic(music, 1, 0, 0);
  frames.StepSeconds(SETTLED_SECONDS);
  audio->PlayChapterMusic(tone, 1, 0, 0);
  frames.StepSeconds(0.3);

  audio->SetMusicEnabled(false);
  frames.StepSeconds(SETTLED_SECONDS);

  EXPECT_FALSE(Music().IsPlaying());
  audio->SetMusicEnabled(true);
  frames.StepSeconds(SETTLED_SECONDS);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), tone);
}

TEST_F(AudioManagerTest, DuckLevelsFallBackToTheAuthoredLevel) {
  struct Case {
    float authored;
    bool levelGiven;
    float level;
    float heard;
  };
  audio->PlayChapterMusic(music, 0.8f, 0, 0);
  for (auto [authored, levelGiven, level, heard] :
       {Case{0.4f, true, 0, 0.4f}, {0, false, 0, 0.35f}, {0.4f, true, 0.6f, 0.6f}, {0.4f, true, 3, 1}}) {
    // Ends the duck of the case before, so that each level is applied from an unducked state.
    audio->UnduckMusic();
    audio->bgmDuckLevel = authored;
    levelGiven ? audio->DuckMusic(level) : audio->DuckMusic();
    frames.StepSeconds(SETTLED_SECONDS);
    EXPECT_NEAR(Music().Volume(), 0.8f * heard, 1e-3) << authored << " " << level;
  }
}

TEST_F(AudioManagerTest, AVoiceDucksTheMusicUntilItEndsAndVoiceOverOffPlaysNothing) {
  audio->PlayChapterMusic(music, 1, 0, 0);
  audio->bgmDuckLevel = 0.5f;
  // The duck level 0 falls back to bgmDuckLevel, hence the 0.5 expected below.
  audio->PlayVoice(tone, 1, 0);
  frames.StepSeconds(0.5);
  EXPECT_TRUE(audio->IsVoicePlaying());
  EXPECT_NEAR(Music().Volume(), 0.5f, 1e-3);
  // A paused voice has not ended, so the music stays ducked for as long as the pause lasts.
  audio->PauseVoice();
  frames.StepSeconds(SETTLED_SECONDS);
  EXPECT_NEAR(Music().Volume(), 0.5f, 1e-3);
  audio->ResumeVoice();
  frames.StepSeconds(SETTLED_SECONDS);
  EXPECT_FALSE(audio->IsVoicePlaying());
  EXPECT_NEAR(Music().Volume(), 1, 1e-3);

  audio->SetVoiceOverEnabled(false);
  // With voice-over off, the request must not duck either: no voice would end and bring the music
  // back up.
  audio->PlayVoice(tone, 1, 0.2f);
  frames.Step();
  EXPECT_FALSE(audio->IsVoicePlaying());
  EXPECT_NEAR(Music().Volume(), 1, 1e-3);
}

// The second switch to off and the switch of haptics to their present value, on, change nothing
// and so announce nothing.
TEST_F(AudioManagerTest, TogglesAreSavedAndAnnouncedOnlyWhenTheyChange) {
  std::vector<std::string> heard;
  // The signals are static and the handlers refer to the local list. Declared after it, the
  // connections are closed before the list is destroyed.
  ScopedConnection sound =
      AudioManager::OnSoundEnabledChanged.Connect([&](bool on) { heard.push_back(fmt::format("sound {}", on)); });
  ScopedConnection haptics =
      AudioManager::OnHapticsEnabledChanged.Connect([&](bool on) { heard.push_back(fmt::format("haptics {}", on)); });

  audio->SetSoundEnabled(false);
  audio->SetSoundEnabled(false);
  audio->SetHapticsEnabled(true);

  EXPECT_EQ(heard, (std::vector<std::string>{"sound false"}));
  EXPECT_TRUE(audio->sfxSource->Mute());
  EXPECT_FALSE(Stored().audioHapticSettings.IsSoundEnabled);
}

// Switching sound off silences the click but not its haptic. With sound on, an effect that is not
// played brings no haptic: the null clip fires none.
TEST_F(AudioManagerTest, EffectsFireTheirHapticsAsTheTogglesAllow) {
  audio->audioClips->progressionSound = {tone};
  audio->SetSoundEnabled(false);
  audio->PlayButtonClick(1, HapticCue::Success);
  EXPECT_TRUE(log.Contains("[Haptics] fired cue=Success"));

  audio->SetSoundEnabled(true);
  audio->PlayProgressionSound(1, HapticCue::Warning);
  frames.StepSeconds(0.05);
  // Only 0.05 s after the first, this sound is dropped together with its haptic, so one sound is
  // playing and no Failure cue is logged.
  audio->PlayProgressionSound(1, HapticCue::Failure);
  EXPECT_EQ(audio->sfxSource->OneShotsPlaying(), 1);
  EXPECT_FALSE(log.Contains("cue=Failure"));

  audio->PlaySfx(nullptr, 1, HapticCue::HeavyImpact);
  EXPECT_FALSE(log.Contains("cue=HeavyImpact"));

  audio->PlayHapticLight();
  EXPECT_TRUE(log.Contains("[Haptics] preset RigidImpact"));

  audio->SetHapticsEnabled(false);
  audio->PlayHaptic(HapticCue::Success);
  // The None cue has its own message even while haptics are off, and is not reported as disabled.
  audio->PlayHaptic(HapticCue::None);
  EXPECT_TRUE(log.Contains("[Haptics] skipped disabled cue=Success"));
  EXPECT_TRUE(log.Contains("[Haptics] skipped cue=None"));
}

TEST_F(AudioManagerTest, EachCueAndDirectTouchPlaysItsPreset) {
  struct Case {
    std::function<void()> play;
    const char* preset;
  };
  // Wraps a cue in a call without arguments, so cues and the two static touch functions fit in one
  // table.
  auto cue = [this](HapticCue hapticCue) { return [this, hapticCue] { audio->PlayHaptic(hapticCue); }; };
  for (const auto& [play, preset] : {Case{cue(HapticCue::Selection), "Selection"},
                                     {cue(HapticCue::LightImpact), "LightImpact"},
                                     {cue(HapticCue::MediumImpact), "MediumImpact"},
                                     {cue(HapticCue::HeavyImpact), "HeavyImpact"},
                                     {cue(HapticCue::RigidImpact), "RigidImpact"},
                                     {cue(HapticCue::SoftImpact), "SoftImpact"},
                                     {cue(HapticCue::Success), "Success"},
                                     {cue(HapticCue::Warning), "Warning"},
                                     {cue(HapticCue::Failure), "Failure"},
                                     {HapticManager::HeartHapticTouch, "MediumImpact"},
                                     {HapticManager::SoftHapticTap, "LightImpact"}}) {
    play();
    // The preset must be the last line logged, after any other message the call writes.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back(), fmt::format("[Haptics] preset {} (no haptic device)", preset));
  }
}

// The saved setting has to reach the source when the manager starts, with no toggle call in the
// new session. Only the effects source is wired, as nothing else is checked.
TEST_F(AudioManagerTest, TheEffectsPlayerStartsMutedWhenTheSavedSoundToggleIsOff) {
  audio->SetSoundEnabled(false);
  Relaunch();
  Node& node = SceneManager::Get().Active()->Root().AddChild("Audio", false);
  auto& relaunched = node.Add<AudioManager>();
  relaunched.sfxSource = node.AddChild("sfxSource").Add<AudioSource>();
  node.SetActive(true);
  frames.Step();

  EXPECT_TRUE(relaunched.sfxSource->Mute());
}

TEST_F(AudioManagerTest, VoiceOverSwitchedOffStopsTheVoiceAndUnducks) {
  audio->PlayChapterMusic(music, 1, 0, 0);
  // The longer music clip serves as the voice, because the tone would have ended before the
  // switch. The ASSERT below confirms that the duck is really in place.
  audio->PlayVoice(music, 1, 0.5f);
  frames.StepSeconds(SETTLED_SECONDS);
  ASSERT_NEAR(Music().Volume(), 0.5f, 1e-3);

  audio->SetVoiceOverEnabled(false);
  frames.StepSeconds(SETTLED_SECONDS);

  EXPECT_FALSE(audio->IsVoicePlaying());
  EXPECT_NEAR(Music().Volume(), 1, 1e-3);
}

// No frame runs between the switches and the checks, so a fade-out or a delayed restart would
// fail. The position returns to the segment start at 2, not to where it stopped.
TEST_F(AudioManagerTest, MusicSwitchedOffStopsAtOnceAndComesBackFromTheSegmentStart) {
  audio->PlayChapterMusic(music, 1, 2, 3);
  frames.StepSeconds(SETTLED_SECONDS);

  audio->SetMusicEnabled(false);
  EXPECT_FALSE(Music().IsPlaying());

  audio->SetMusicEnabled(true);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_NEAR(Music().Time(), 2, 1e-3);
}

// The holder is added first, so that the managers find its container. They share the container
// itself while it is still empty, and the sounds loaded later therefore reach all of them.
TEST_F(AudioManagerTest, EveryAudioManagerSharesTheBootHoldersInterfaceSounds) {
  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  Node& root = SceneManager::Get().Active()->Root();
  auto& holder = root.AddChild("Holder").Add<Containers>();
  auto& first = root.AddChild("First").Add<AudioManager>();
  auto& second = root.AddChild("Second").Add<AudioManager>();

  ASSERT_TRUE(holder.audioClips);
  EXPECT_EQ(first.audioClips, holder.audioClips);
  EXPECT_EQ(second.audioClips, holder.audioClips);
  for (int frame = 0; frame < FRAME_LIMIT && holder.audioClips->buttonClick.empty(); ++frame) frames.Step();
  EXPECT_FALSE(holder.audioClips->buttonClick.empty());
}

// nextButtonClick is never set here. With no ordinary click either, nothing plays and the call is
// harmless.
TEST_F(AudioManagerTest, TheNextButtonFallsBackToTheOrdinaryClick) {
  audio->PlayNextButtonClick(HapticCue::None);
  EXPECT_EQ(audio->sfxSource->OneShotsPlaying(), 0);

  audio->audioClips->buttonClick = {tone};
  audio->PlayNextButtonClick(HapticCue::None);
  EXPECT_EQ(audio->sfxSource->OneShotsPlaying(), 1);
}

}  // namespace
}  // namespace lorimend
