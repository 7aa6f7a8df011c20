#include "engine/media/AudioSource.h"

#include "engine/core/Scheduler.h"
#include "engine/io/Workers.h"
#include "testing/MediaTesting.h"

#include <algorithm>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace lorimend {
namespace {

using testing::AUDIBLE;
using testing::FRAME_LIMIT;
using testing::MediaPath;
using testing::MixPeak;
using testing::QUIET;
using testing::SteppedFrames;

constexpr double FRAME = SteppedFrames::FRAME_SECONDS;
// One frame of slack: a sound started between frames is first heard in the next one.
constexpr double TIME_TOLERANCE = FRAME + 1e-3;
// How far the mixer's count of what was heard may stray from the frames that were mixed.
constexpr double MIX_TOLERANCE = 2e-3;

// Keeps every worker waiting until it is let go, so that a test decides when a clip's decode may run.
class HeldWorkers {
 public:
  HeldWorkers() {
    // At least as many jobs as the pool has threads; the rest queue, and any later job queues behind them.
    unsigned count = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned job = 0; job < count; ++job) _holds.push_back(Hold(_gate));
  }
  ~HeldWorkers() { Release(); }
  HeldWorkers(const HeldWorkers&) = delete;
  HeldWorkers& operator=(const HeldWorkers&) = delete;

  void Release() {
    if (!std::exchange(_released, true)) _open.set_value();
  }

 private:
  static Task<> Hold(std::shared_future<void> gate) {
    co_await Workers::Run([gate] { gate.wait(); });
  }

  std::promise<void> _open;
  std::shared_future<void> _gate = _open.get_future().share();
  bool _released = false;
  std::vector<Task<>> _holds;
};

class AudioSourceTest : public testing::MediaTest {
 protected:
  AudioSource& MakeSource(const std::string& name = "source") {
    AudioSource& source = Root().AddChild(name).Add<AudioSource>();
    return source;
  }
  std::shared_ptr<AudioClip> Clip(const std::string& file) { return Await(AudioClip::LoadAsync(MediaPath(file))); }

  // Steps until the sources are heard. Until then each one's time holds where it started; in the frame they are
  // first heard, it has moved by at most that one frame: a stream whose decoder is still filling its first buffer
  // when the frame is mixed is heard for less of it.
  void StepUntilHeard(const std::vector<AudioSource*>& sources) {
    std::vector<double> starts;
    for (AudioSource* source : sources) starts.push_back(source->Time());
    int frame = 0;
    do {
      for (size_t index = 0; index < sources.size(); ++index) EXPECT_DOUBLE_EQ(sources[index]->Time(), starts[index]);
      frames.Step();
    } while (MixPeak() < AUDIBLE && ++frame < FRAME_LIMIT);
    ASSERT_GT(MixPeak(), AUDIBLE);
    for (size_t index = 0; index < sources.size(); ++index) {
      EXPECT_GT(sources[index]->Time(), starts[index]);
      EXPECT_LE(sources[index]->Time(), starts[index] + FRAME + MIX_TOLERANCE);
    }
  }
  void PlayUntilHeard(AudioSource& source) {
    source.Play();
    StepUntilHeard({&source});
  }
};

TEST_F(AudioSourceTest, ClipsLoadWithWhatTheirFilesSay) {
  struct Case {
    const char* file;
    double length;
    int frequency, channels;
    bool streamed;
  };
  for (auto [file, length, frequency, channels, streamed] : {Case{"tone.wav", 1, 44100, 1, false},
                                                             {"tone.ogg", 1, 44100, 1, false},
                                                             {"tone.mp3", 1, 44100, 1, false},
                                                             {"music.ogg", 30, 44100, 2, true}}) {
    SCOPED_TRACE(file);
    auto clip = Clip(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), std::string(file).substr(0, std::string(file).find('.')));
    EXPECT_NEAR(clip->Length(), length, 0.05);
    EXPECT_EQ(clip->Frequency(), frequency);
    EXPECT_EQ(clip->Channels(), channels);
    EXPECT_NEAR(static_cast<double>(clip->Samples()), length * frequency, 0.05 * frequency);
    EXPECT_EQ(clip->IsStreamed(), streamed);
  }
}

TEST_F(AudioSourceTest, FilesThatAreNotSoundFailToLoadWithAReason) {
  for (const char* file : {"empty.wav", "truncated.ogg", "random.mp3", "missing.wav", "counted.mp4"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Clip(file), nullptr);
    EXPECT_TRUE(log.Contains(file));
  }
  EXPECT_EQ(log.Errors().size(), 5u);
}

TEST_F(AudioSourceTest, ACutOffFilePlaysWhatItHoldsAndEnds) {
  auto clip = Clip("cut.ogg");
  ASSERT_NE(clip, nullptr);
  AudioSource& source = MakeSource();
  source.SetClip(clip);
  PlayUntilHeard(source);
  frames.StepSeconds(0.1);
  EXPECT_TRUE(source.IsPlaying());
  frames.StepSeconds(clip->Length() + 0.5);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlaysAndKeepsTimeByTheSteppedClock) {
  for (const char* file : {"tone.wav", "tone.mp3", "music.ogg"}) {
    SCOPED_TRACE(file);
    AudioSource& source = MakeSource();
    source.SetClip(Clip(file));
    PlayUntilHeard(source);
    frames.StepSeconds(0.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), FRAME + 0.5, TIME_TOLERANCE);
    EXPECT_GT(MixPeak(), AUDIBLE);
    source.Pause();
    double paused = source.Time();
    frames.StepSeconds(0.3);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), paused, TIME_TOLERANCE);
    EXPECT_LT(MixPeak(), QUIET);
    source.UnPause();
    frames.StepSeconds(0.2);
    EXPECT_NEAR(source.Time(), paused + 0.2, TIME_TOLERANCE);
    source.Stop();
    EXPECT_DOUBLE_EQ(source.Time(), 0);
    source.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(AudioSourceTest, AFirstPlaySoundsOnceTheOneDecodeIsDoneAndItsTimeStartsThen) {
  auto clip = Clip("tone.ogg");
  AudioSource& first = MakeSource("first");
  AudioSource& second = MakeSource("second");
  first.SetClip(clip);
  second.SetClip(clip);
  first.SetTime(0.25);
  HeldWorkers held;
  first.Play();
  second.Play();
  frames.Step(5);
  // Waiting for its sound counts as playing.
  EXPECT_TRUE(first.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_LT(MixPeak(), QUIET);
  held.Release();
  // Both wait for the same decode and start in the same frame, each from where it was asked to.
  StepUntilHeard({&first, &second});
  frames.StepSeconds(0.5);
  EXPECT_NEAR(first.Time(), 0.25 + FRAME + 0.5, MIX_TOLERANCE);
  EXPECT_NEAR(second.Time(), FRAME + 0.5, MIX_TOLERANCE);

  // Decoded once for good: another source starts at once, with nothing to wait for.
  frames.StepSeconds(0.5);
  AudioSource& third = MakeSource("third");
  third.SetClip(clip);
  third.Play();
  EXPECT_EQ(Scheduler::Get().BusyCount(), 0);
  frames.Step();
  EXPECT_NEAR(third.Time(), FRAME, MIX_TOLERANCE);
  EXPECT_GT(MixPeak(), AUDIBLE);
}

TEST_F(AudioSourceTest, PausedOrSeekedBeforeItIsHeardAClipStartsWhereItWasSet) {
  for (const char* file : {"tone.wav", "music.ogg"}) {
    SCOPED_TRACE(file);
    AudioSource& source = MakeSource();
    source.SetClip(Clip(file));
    HeldWorkers held;
    source.Play();
    source.Pause();
    frames.StepSeconds(0.3);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0);
    EXPECT_LT(MixPeak(), QUIET);
    source.SetTime(0.4);
    source.UnPause();
    held.Release();
    StepUntilHeard({&source});
    frames.StepSeconds(0.2);
    EXPECT_NEAR(source.Time(), 0.4 + FRAME + 0.2, TIME_TOLERANCE);
    source.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(AudioSourceTest, NothingIsHeardFromASourceStoppedOrDestroyedBeforeItsClipIsDecoded) {
  auto clip = Clip("tone.mp3");
  AudioSource& stopped = MakeSource("stopped");
  AudioSource& destroyed = MakeSource("destroyed");
  {
    HeldWorkers held;
    for (AudioSource* source : {&stopped, &destroyed}) {
      source->SetClip(clip);
      source->Play();
      source->PlayOneShot(clip);
    }
    EXPECT_EQ(stopped.OneShotsPlaying(), 1);
    stopped.Stop();
    destroyed.GetNode().Destroy();
    frames.Step();
  }
  for (int frame = 0; frame < FRAME_LIMIT && Scheduler::Get().BusyCount() > 0; ++frame) frames.Step();
  frames.StepSeconds(0.2);
  EXPECT_FALSE(stopped.IsPlaying());
  EXPECT_EQ(stopped.OneShotsPlaying(), 0);
  EXPECT_LT(MixPeak(), QUIET);
}

TEST_F(AudioSourceTest, EndsAtTheEndUnlessItLoops) {
  for (const char* file : {"tone.ogg", "music.ogg"}) {
    SCOPED_TRACE(file);
    AudioSource& source = MakeSource();
    auto clip = Clip(file);
    source.SetClip(clip);
    source.SetTime(clip->Length() - 0.5);
    PlayUntilHeard(source);
    frames.StepSeconds(0.7);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_LT(MixPeak(), QUIET);

    source.SetTime(clip->Length() - 0.5);
    source.SetLoop(true);
    PlayUntilHeard(source);
    frames.StepSeconds(0.7);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), FRAME + 0.2, 0.05);
    source.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(AudioSourceTest, SeeksWhilePlaying) {
  for (const char* file : {"tone.wav", "music.ogg"}) {
    SCOPED_TRACE(file);
    AudioSource& source = MakeSource();
    source.SetClip(Clip(file));
    PlayUntilHeard(source);
    frames.StepSeconds(0.2);
    source.SetTime(0.6);
    frames.StepSeconds(0.1);
    EXPECT_NEAR(source.Time(), 0.7, 2 * TIME_TOLERANCE);
    EXPECT_TRUE(source.IsPlaying());
    source.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(AudioSourceTest, VolumeAndMuteGovernTheClipAndItsOneShots) {
  auto tone = Clip("tone.wav");
  auto shot = Clip("tone.mp3");
  AudioSource& source = MakeSource();
  source.SetClip(tone);
  source.SetLoop(true);
  PlayUntilHeard(source);
  frames.Step(3);
  int full = MixPeak();
  EXPECT_GT(full, AUDIBLE);
  source.SetVolume(0.5f);
  frames.Step(3);
  EXPECT_NEAR(MixPeak(), full / 2, full / 10);
  source.SetMute(true);
  source.PlayOneShot(shot);
  frames.Step(3);
  EXPECT_LT(MixPeak(), QUIET);
  EXPECT_EQ(source.OneShotsPlaying(), 1);
  source.SetMute(false);
  // The one-shot alone, at the source's volume.
  source.Pause();
  frames.Step(3);
  EXPECT_NEAR(MixPeak(), full / 2, full / 10);
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndEndByThemselves) {
  auto music = Clip("music.ogg");
  auto tone = Clip("tone.wav");
  AudioSource& source = MakeSource();
  source.SetClip(music);
  PlayUntilHeard(source);
  {
    // A one-shot whose clip is not decoded yet counts from the call, and starts with the decode.
    HeldWorkers held;
    source.PlayOneShot(tone, 0.8f);
    source.PlayOneShot(tone, 0.8f);
    frames.Step();
    EXPECT_EQ(source.OneShotsPlaying(), 2);
  }
  for (int frame = 0; frame < FRAME_LIMIT && Scheduler::Get().BusyCount() > 0; ++frame) frames.Step();
  frames.StepSeconds(0.5);
  EXPECT_EQ(source.OneShotsPlaying(), 2);
  EXPECT_TRUE(source.IsPlaying());
  frames.StepSeconds(0.6);
  EXPECT_EQ(source.OneShotsPlaying(), 0);
  EXPECT_TRUE(source.IsPlaying());
  // A long clip needs a source of its own.
  source.PlayOneShot(music);
  EXPECT_EQ(source.OneShotsPlaying(), 0);
  EXPECT_TRUE(log.Contains("too long for a one-shot"));
}

TEST_F(AudioSourceTest, PlaysOnAwakeWhenEnabledWithAClip) {
  auto clip = Clip("tone.wav");
  Node& node = Root().AddChild("holder", false);
  AudioSource& source = node.Add<AudioSource>();
  source.SetClip(clip);
  EXPECT_FALSE(source.IsPlaying());
  node.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  node.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace lorimend
