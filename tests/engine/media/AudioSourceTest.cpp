#include "engine/media/AudioSource.h"

#include "engine/media/MediaTesting.h"

#include <string>

namespace lorimend {
namespace {

using testing::AUDIBLE;
using testing::MediaPath;
using testing::MixPeak;
using testing::QUIET;

// One frame of slack: a sound started between frames is first heard in the next one.
constexpr double TIME_TOLERANCE = 1.0 / 60 + 1e-3;

class AudioSourceTest : public testing::MediaTest {
 protected:
  AudioSource& MakeSource() {
    AudioSource& source = Root().AddChild("source").Add<AudioSource>();
    return source;
  }
  static std::shared_ptr<AudioClip> Clip(const std::string& file) { return AudioClip::Load(MediaPath(file)); }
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
  source.Play();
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
    source.Play();
    frames.StepSeconds(0.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, TIME_TOLERANCE);
    EXPECT_GT(MixPeak(), AUDIBLE);
    source.Pause();
    frames.StepSeconds(0.3);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, TIME_TOLERANCE);
    EXPECT_LT(MixPeak(), QUIET);
    source.UnPause();
    frames.StepSeconds(0.2);
    EXPECT_NEAR(source.Time(), 0.7, TIME_TOLERANCE);
    source.Stop();
    EXPECT_DOUBLE_EQ(source.Time(), 0);
    source.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(AudioSourceTest, EndsAtTheEndUnlessItLoops) {
  for (const char* file : {"tone.ogg", "music.ogg"}) {
    SCOPED_TRACE(file);
    AudioSource& source = MakeSource();
    auto clip = Clip(file);
    source.SetClip(clip);
    source.SetTime(clip->Length() - 0.5);
    source.Play();
    frames.StepSeconds(0.7);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_LT(MixPeak(), QUIET);

    source.SetTime(clip->Length() - 0.5);
    source.SetLoop(true);
    source.Play();
    frames.StepSeconds(0.7);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.2, 0.05);
    source.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(AudioSourceTest, SeeksWhilePlaying) {
  for (const char* file : {"tone.wav", "music.ogg"}) {
    SCOPED_TRACE(file);
    AudioSource& source = MakeSource();
    source.SetClip(Clip(file));
    source.Play();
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
  AudioSource& source = MakeSource();
  source.SetClip(Clip("tone.wav"));
  source.SetLoop(true);
  source.Play();
  frames.Step(3);
  int full = MixPeak();
  EXPECT_GT(full, AUDIBLE);
  source.SetVolume(0.5f);
  frames.Step(3);
  EXPECT_NEAR(MixPeak(), full / 2, full / 10);
  source.SetMute(true);
  source.PlayOneShot(Clip("tone.mp3"));
  frames.Step(3);
  EXPECT_LT(MixPeak(), QUIET);
  EXPECT_EQ(source.OneShotsPlaying(), 1);
  source.SetMute(false);
  frames.Step(3);
  EXPECT_GT(MixPeak(), full * 3 / 4);
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndEndByThemselves) {
  AudioSource& source = MakeSource();
  source.SetClip(Clip("music.ogg"));
  source.Play();
  auto tone = Clip("tone.wav");
  source.PlayOneShot(tone, 0.8f);
  source.PlayOneShot(tone, 0.8f);
  frames.StepSeconds(0.5);
  EXPECT_EQ(source.OneShotsPlaying(), 2);
  EXPECT_TRUE(source.IsPlaying());
  frames.StepSeconds(0.6);
  EXPECT_EQ(source.OneShotsPlaying(), 0);
  EXPECT_TRUE(source.IsPlaying());
  // A long clip needs a source of its own.
  source.PlayOneShot(Clip("music.ogg"));
  EXPECT_EQ(source.OneShotsPlaying(), 0);
  EXPECT_TRUE(log.Contains("too long for a one-shot"));
}

TEST_F(AudioSourceTest, PlaysOnAwakeWhenEnabledWithAClip) {
  Node& node = Root().AddChild("holder", false);
  AudioSource& source = node.Add<AudioSource>();
  source.SetClip(Clip("tone.wav"));
  EXPECT_FALSE(source.IsPlaying());
  node.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  node.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace lorimend
