/*
 * Runs R2AudioPrewarmer against a local server and checks that a sound file ends up as a decoded
 * clip on its receiver, or leaves the receiver alone and logs why. The fixture puts the prewarmer
 * and the media cache into one scene. A file has to go through Serve first, which both publishes
 * it and registers it with the cache. Downloads and decoding finish on later frames, so tests step
 * until a result or a log line shows up.
 */
#include "engine/io/Folders.h"
#include "engine/media/AudioClip.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/media/R2AudioPrewarmer.h"
#include "game/content/media/R2MediaCache.h"
#include "story/StoryClip.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lorimend {
namespace {

using testing::ContentServer;
using testing::LogCapture;
using testing::ReadFile;
using testing::SteppedFrames;
using testing::TempFolder;

constexpr int MAX_FRAMES = 600;
constexpr const char* STORY = "wexborne";
constexpr float CHAPTER = 3;

class R2AudioPrewarmerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folders::Install(Folders::Resolve(FolderOptions{temp.Path(), std::nullopt}));
    config.devBaseUrl = server.BaseUrl();
    config.OnEnable();
    SceneManager::Get().Register("game", [](Scene&) {});
    SceneManager::Get().LoadNow("game");
    Node& root = SceneManager::Get().Active()->Root();
    cache = &root.AddChild("media").Add<R2MediaCache>();
    prewarmer = &root.AddChild("audio").Add<R2AudioPrewarmer>();
  }

  // The address is taken from the settings, so the file is served where the cache will ask for it.
  // A status such as 404 makes the download fail.
  void Serve(const std::string& fileName, std::string body, int status = 200) {
    server.Serve(config.GetAudioUrl(STORY, CHAPTER, fileName).substr(server.BaseUrl().size()), std::move(body), status);
    cache->RegisterAudio(STORY, CHAPTER, fileName);
  }

  // Gives up silently once the frames are used up, so the caller has to check the condition again
  // afterwards.
  void StepUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < MAX_FRAMES && !done(); ++frame) frames.Step();
  }

  SteppedFrames frames;
  TempFolder temp;
  ContentServer server;
  R2CloudConfig config;
  R2MediaCache* cache = nullptr;
  R2AudioPrewarmer* prewarmer = nullptr;
};

TEST_F(R2AudioPrewarmerTest, ABeatGetsItsDecodedClipAndKeepsOneItAlreadyHas) {
  Serve("Tone.WAV", ReadFile(std::string(LORIMEND_TEST_MEDIA) + "/tone.wav"));
  auto beat = std::make_shared<StoryClip>();
  prewarmer->Prewarm(STORY, CHAPTER, beat, "Tone.WAV");
  StepUntil([&] { return beat->audioClip != nullptr; });
  ASSERT_NE(beat->audioClip, nullptr);
  EXPECT_GT(beat->audioClip->Length(), 0);

  std::shared_ptr<AudioClip> first = beat->audioClip;
  // This file is never served. The beat already has a clip, and the frames that follow give an
  // unwanted replacement time to show.
  prewarmer->Prewarm(STORY, CHAPTER, beat, "Other.wav");
  frames.Step(5);
  EXPECT_EQ(beat->audioClip, first);
}

// Three ways to fail: a body that can't be decoded, a download that is refused and an empty name.
// The voice callback must not be called at all, not even with null.
TEST_F(R2AudioPrewarmerTest, FailuresLeaveTheReceiverWithoutAClipAndSayWhy) {
  LogCapture log;
  Serve("noise.ogg", "no sound here");
  Serve("gone.mp3", "missing", 404);
  auto beat = std::make_shared<StoryClip>();
  bool voiced = false;
  prewarmer->Prewarm(STORY, CHAPTER, beat, "noise.ogg");
  prewarmer->PrewarmVoice(STORY, CHAPTER, "gone.mp3", [&voiced](std::shared_ptr<AudioClip>) { voiced = true; });
  Task<std::shared_ptr<AudioClip>> empty = R2AudioPrewarmer::LoadClipAsync(STORY, CHAPTER, "");
  // An empty name is turned down at once, without a single frame being stepped.
  ASSERT_TRUE(empty.IsDone());
  EXPECT_EQ(empty.Result(), nullptr);
  // Failures change nothing on the receivers, so the log is the only thing to wait for.
  StepUntil([&] { return log.Contains("audio prewarm failed: noise.ogg") && log.Contains("voice download failed"); });

  EXPECT_EQ(beat->audioClip, nullptr);
  EXPECT_FALSE(voiced);
  EXPECT_TRUE(log.Contains("[R2AudioPrewarmer] decode failed for noise.ogg"));
  EXPECT_TRUE(log.Contains("[R2AudioPrewarmer] voice download failed: gone.mp3"));
  EXPECT_TRUE(log.Contains("[BGM] LoadClipAsync aborted — mediaCache=True fileName=''."));
}

// Case is ignored, and a name with an unlisted extension or none falls back to Mpeg.
TEST_F(R2AudioPrewarmerTest, TheExtensionNamesTheDecoder) {
  struct Case {
    const char* fileName;
    R2AudioPrewarmer::AudioType type;
  };
  for (auto [fileName, type] :
       {Case{"a.WAV", R2AudioPrewarmer::AudioType::Wav}, Case{"b.ogg", R2AudioPrewarmer::AudioType::OggVorbis},
        Case{"c.m4a", R2AudioPrewarmer::AudioType::Mpeg}, Case{"", R2AudioPrewarmer::AudioType::Mpeg}}) {
    EXPECT_EQ(R2AudioPrewarmer::GuessAudioType(fileName), type) << fileName;
  }
}

}  // namespace
}  // namespace lorimend
