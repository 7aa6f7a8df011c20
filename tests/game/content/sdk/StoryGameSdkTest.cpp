/*
 * Checks the SDK's static facades and helpers, using fakes in place of the chapter loader and the
 * image provider. Calls go through StoryGameSDK to whatever is registered at that moment, and the
 * tests look at both the answer and what the fake recorded. Several tests assert the answers given
 * before anything is registered or initialised, so they need to start from an untouched SDK. Work
 * that waits for a frame, such as the bootstrap and the event bus, runs when the test steps one.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/core/Wait.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/sdk/EventBus.h"
#include "game/content/sdk/LocaleResolver.h"
#include "game/content/sdk/SdkBootstrap.h"
#include "game/content/sdk/SdkLogger.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lorimend {
namespace {

using storysdk::EventBus;
using storysdk::LocaleResolver;
using storysdk::SdkLogger;
using testing::LogCapture;
using testing::SteppedFrames;

// A loader that answers each load when the test completes it, and announces what it loads.
class FakeLoader final : public IChapterLoader {
 public:
  // A handler stays connected as long as the returned connection does. The tests emit on `ready`
  // themselves to play the part of a finished chapter.
  ScopedConnection ConnectChapterReady(ReadyHandler handler) override { return ready.Connect(std::move(handler)); }
  // The story id is recorded during the call itself, whereas the returned task stays open until
  // the test completes `answer`.
  Task<bool> LoadAsync(std::string storyId, float chapterId) override {
    loads.push_back(storyId);
    return Wait(answer);
  }
  void Unload(const std::string& storyId, float) override { unloads.push_back(storyId); }
  bool SuppressFetchingPanel() const override { return suppress; }
  void SetSuppressFetchingPanel(bool value) override { suppress = value; }

  Signal<const std::string&, float> ready;
  Completion<bool> answer;
  std::vector<std::string> loads;
  std::vector<std::string> unloads;
  bool suppress = false;

 private:
  // Static, with the completion taken by value: the coroutine keeps its own copy, which shares its
  // state with `answer`, and does not refer to the loader while suspended.
  static Task<bool> Wait(Completion<bool> answer) { co_return co_await answer; }
};

class FakeImages final : public IChapterImageProvider {
 public:
  // Returns the same sprite whatever is asked for, while the display image below is empty. The two
  // results show which of the two methods the facade called.
  std::shared_ptr<Sprite> GetPortrait(const std::string&, float, const std::string&) override { return portrait; }
  std::shared_ptr<Texture> GetDisplayImage(const std::string&, float, const std::string&) override { return {}; }
  void ClearChapter(const std::string& storyId, float) override { cleared.push_back(storyId); }

  // Compared by pointer only, so its size and content do not matter.
  std::shared_ptr<Sprite> portrait = Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 2, 2));
  std::vector<std::string> cleared;
};

class StoryGameSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("boot", [](Scene&) {});
    // Registered for the test that leaves the boot scene; the other tests never load it.
    SceneManager::Get().Register("game", [](Scene&) {});
    SceneManager::Get().LoadNow("boot");
  }
  // Looked up at each call, because the active scene changes when another one is loaded.
  Node& Root() { return SceneManager::Get().Active()->Root(); }

  SteppedFrames frames;
};

TEST_F(StoryGameSdkTest, ChapterNewsFollowsTheLoaderWhoeverComesFirst) {
  ChaptersFacade& chapters = StoryGameSDK::Chapters();
  // Without a loader the task is already finished and answers false, so a caller is not left
  // waiting.
  Task<bool> unplugged = chapters.LoadAsync("wexborne", 1);
  ASSERT_TRUE(unplugged.IsDone());
  EXPECT_FALSE(unplugged.Result());
  EXPECT_FALSE(chapters.SuppressFetchingPanel());
  // With no loader to take it, the value is dropped: the flag still reads false after the first
  // loader is registered below.
  chapters.SetSuppressFetchingPanel(true);
  chapters.Unload("wexborne", 1);

  std::vector<std::string> heard;
  // Connected to the facade before any loader exists; the facade passes on the news of whichever
  // loader is registered later.
  ScopedConnection early = chapters.OnChapterReady.Connect(
      [&](const std::string& storyId, float chapterId) { heard.push_back(storyId + ":" + std::to_string(chapterId)); });
  auto first = std::make_shared<FakeLoader>();
  chapters.RegisterLoader(first);
  first->ready.Emit("wexborne", 1);
  EXPECT_FALSE(chapters.SuppressFetchingPanel());

  auto second = std::make_shared<FakeLoader>();
  // Replaces the first loader and cuts its connection, so the first loader's news of chapter 2 is
  // not heard.
  chapters.RegisterLoader(second);
  first->ready.Emit("wexborne", 2);
  second->ready.Emit("wexborne", 3);
  early.Disconnect();
  second->ready.Emit("wexborne", 4);
  // Chapter 2 came from the replaced loader and chapter 4 after the disconnect, which leaves 1 and
  // 3. std::to_string writes a float with six decimals.
  EXPECT_EQ(heard, (std::vector<std::string>{"wexborne:1.000000", "wexborne:3.000000"}));

  Task<bool> load = chapters.LoadAsync("wexborne", 3);
  EXPECT_FALSE(load.IsDone());
  // Completing the answer finishes the facade's task within this call; no frame is needed.
  second->answer.Complete(true);
  ASSERT_TRUE(load.IsDone());
  EXPECT_TRUE(load.Result());
  chapters.Unload("wexborne", 3);
  chapters.SetSuppressFetchingPanel(true);
  EXPECT_TRUE(chapters.SuppressFetchingPanel());
  EXPECT_EQ(second->loads, std::vector<std::string>{"wexborne"});
  EXPECT_EQ(second->unloads, std::vector<std::string>{"wexborne"});
  // Loads went to the current loader alone.
  EXPECT_TRUE(first->loads.empty());
}

TEST_F(StoryGameSdkTest, ChapterImagesComeFromTheProviderWhenThereIsOne) {
  MediaFacade& media = StoryGameSDK::Media();
  EXPECT_EQ(media.GetChapterImage("wexborne", 1, "ava.png"), nullptr);
  // Without a provider this does nothing; the provider registered afterwards records just the
  // later call.
  media.InvalidateChapterImages("wexborne", 1);
  auto images = std::make_shared<FakeImages>();
  media.RegisterChapterImageProvider(images);
  EXPECT_EQ(media.GetChapterImage("wexborne", 1, "ava.png"), images->portrait);
  // The texture comes from the provider's display image, which the fake leaves empty, so null is
  // the expected answer here.
  EXPECT_EQ(media.GetChapterTexture("wexborne", 1, "ava.png"), nullptr);
  media.InvalidateChapterImages("wexborne", 1);
  EXPECT_EQ(images->cleared, std::vector<std::string>{"wexborne"});
}

TEST_F(StoryGameSdkTest, InitialisesOnceAndKeepsTheFirstConfiguration) {
  EXPECT_EQ(StoryGameSDK::ActiveLocale(), "en");
  try {
    // Throws when the SDK is not initialised, so the failure on the next line is reached only if
    // it does not.
    StoryGameSDK::SetLocale("de");
    ADD_FAILURE() << "SetLocale before InitAsync";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "StoryGameSDK not initialised.");
  }

  LogCapture log;
  // The fields are locale, timeout in seconds and verbose logging. The task is already done when
  // the call returns.
  Task<> init = StoryGameSDK::InitAsync(SdkConfig{"fr", 20, true});
  EXPECT_TRUE(init.IsDone());
  EXPECT_TRUE(StoryGameSDK::IsReady());
  EXPECT_TRUE(log.Contains("[StoryGameSDK] InitAsync complete."));
  EXPECT_EQ(StoryGameSDK::ActiveLocale(), "fr");
  EXPECT_NE(SceneManager::Get().FindNode(EventBus::NODE_NAME), nullptr);
  try {
    // The second call throws straight away rather than through its task. Its values differ in
    // locale and logging, so the checks below would reveal any that had been taken over.
    static_cast<void>(StoryGameSDK::InitAsync(SdkConfig{"de", 5, false}));
    ADD_FAILURE() << "a second InitAsync";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "StoryGameSDK.InitAsync called twice.");
  }
  EXPECT_TRUE(StoryGameSDK::IsReady());
  EXPECT_TRUE(SdkLogger::Verbose());
  EXPECT_EQ(StoryGameSDK::ActiveLocale(), "fr");

  // Clearing the locale leads to the default "en", not back to the "fr" given at initialisation.
  StoryGameSDK::SetLocale(std::nullopt);
  EXPECT_EQ(StoryGameSDK::ActiveLocale(), "en");
  StoryGameSDK::SetLocale("pt-br");
  EXPECT_EQ(StoryGameSDK::ActiveLocale(), "pt-br");
  StoryGameSDK::Shutdown();
  EXPECT_FALSE(StoryGameSDK::IsReady());
  EXPECT_EQ(StoryGameSDK::ActiveLocale(), "en");
}

TEST_F(StoryGameSdkTest, TheBootstrapInitialisesFromItsSettingsAndSurvivesTheSceneChange) {
  struct Case {
    StoryGameSdkSettings settings;
    std::string locale;
    int timeout;
  };
  // An empty locale becomes "en". Timeouts below one second, here 0 and -4, are raised to 1, while
  // 30 passes unchanged.
  for (const auto& [settings, locale, timeout] :
       {Case{{"", 0, true}, "en", 1}, {{"de", -4, false}, "de", 1}, {{"ja", 30, false}, "ja", 30}}) {
    SdkConfig config = SdkBootstrap::ConfigFrom(settings);
    EXPECT_EQ(config.Locale, locale);
    EXPECT_EQ(config.HttpTimeoutSeconds, timeout);
    EXPECT_EQ(config.VerboseLogging, settings.verboseLogging);
  }

  LogCapture log;
  // Without settings the component logs an error and leaves the SDK uninitialised, so a later
  // bootstrap can still do the work.
  Root().AddChild("unset").Add<SdkBootstrap>();
  frames.Step();
  EXPECT_TRUE(
      log.Contains("[SdkBootstrap] Settings asset not assigned — drop a StoryGameSdkSettings asset onto this "
                   "component."));
  EXPECT_FALSE(StoryGameSDK::IsReady());

  Ref<Node> first = Root().AddChild("sdk");
  // The settings are assigned after Add and before the frame, which is in time because the
  // component reads them when the frame runs.
  first->Add<SdkBootstrap>().settings = StoryGameSdkSettings{"it", 15, false};
  // Comes second, so its "es" must have no effect. It must also stay quiet: the single error
  // counted at the end belongs to the bootstrap without settings.
  Root().AddChild("again").Add<SdkBootstrap>().settings = StoryGameSdkSettings{"es", 15, false};
  frames.Step();
  EXPECT_TRUE(StoryGameSDK::IsReady());
  EXPECT_EQ(StoryGameSDK::ActiveLocale(), "it");
  SceneManager::Get().Load("game");
  frames.Step();
  // The Ref is true while its node lives, so the node has to outlast the scene it was added to.
  EXPECT_TRUE(first);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(StoryGameSdkTest, TheEventBusRunsPostedWorkOnTheMainThreadEachFrame) {
  LogCapture log;
  std::vector<std::string> ran;
  // The inner post is made while the queue is being drained. It runs in the same frame, but behind
  // everything queued before it.
  EventBus::PostToMain([&] {
    ran.push_back("first");
    EventBus::PostToMain([&] { ran.push_back("posted while draining"); });
  });
  // The exception is logged and must not stop the drain: the work from the other thread is queued
  // behind it and still runs.
  EventBus::PostToMain([] { throw std::runtime_error("subscriber broke"); });
  EventBus::PostToMain({});
  // The thread is joined before the frame, which fixes its place in the queue. Its work runs in
  // the stepped frame, so `ran` needs no lock.
  std::thread other([&] { EventBus::PostToMain([&] { ran.push_back("from another thread"); }); });
  other.join();
  // Posting never runs the work on the spot, not even when called from the main thread.
  EXPECT_TRUE(ran.empty());
  frames.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "from another thread", "posted while draining"}));
  EXPECT_TRUE(log.Contains("[StoryGameSDK] EventBus subscriber threw :: subscriber broke"));
}

// Warnings and errors pass at any setting, while "quiet" is missing from the lines. A null cause
// still leaves the separator, with nothing behind it.
TEST(SdkLogger, InformationOnlyWhenVerbose) {
  LogCapture log;
  SdkLogger::Info("quiet");
  SdkLogger::Warn("careful");
  SdkLogger::Error("broken");
  SdkLogger::Error("no cause", nullptr);
  SdkLogger::SetVerbose(true);
  SdkLogger::Info("loud");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[StoryGameSDK] careful", "[StoryGameSDK] broken",
                                                   "[StoryGameSDK] no cause :: ", "[StoryGameSDK] loud"}));
}

TEST(LocaleResolver, PicksTheActiveThenTheDefaultThenAnyText) {
  struct Case {
    std::map<std::string, std::string> map;
    std::string expected;
  };
  for (const auto& [map, expected] : {
           // The active locale is "de" and the default "en". An empty text counts as missing, so
           // the third case moves on to "Salut". With no usable text the result is empty.
           Case{{{"de", "Hallo"}, {"en", "Hello"}, {"fr", "Salut"}}, "Hallo"},
           {{{"en", "Hello"}, {"fr", "Salut"}}, "Hello"},
           {{{"de", ""}, {"en", ""}, {"fr", "Salut"}}, "Salut"},
           {{{"de", ""}, {"en", ""}}, ""},
           {{}, ""},
       }) {
    EXPECT_EQ(LocaleResolver::Resolve(map, "de", "en"), expected);
  }
}

TEST(CloudFacade, ReadsTheRegisteredSettingsAtEachCall) {
  CloudFacade& cloud = StoryGameSDK::Cloud();
  EXPECT_EQ(cloud.Cfg(), nullptr);
  EXPECT_FALSE(cloud.IsProduction());
  EXPECT_EQ(cloud.EnvironmentBaseUrl(), "");
  EXPECT_EQ(cloud.ContentRootForStory("wexborne", "1.0"), "");
  // Without a configuration the facade falls back to 30 seconds and 3 retries.
  EXPECT_EQ(cloud.RequestTimeoutSec(), 30);
  EXPECT_EQ(cloud.MaxRetries(), 3);

  // A local object: the facade hands back its address rather than a copy, so it has to live as
  // long as the calls below.
  R2CloudConfig config;
  config.prodBaseUrl = "https://live.test/lorimend";
  config.mode = R2CloudConfig::Mode::Prod;
  config.OnEnable();
  EXPECT_EQ(cloud.Cfg(), &config);
  EXPECT_TRUE(cloud.IsProduction());
  EXPECT_EQ(cloud.EnvironmentBaseUrl(), "https://live.test/lorimend/legacy/production");
  // The story id and the content version each become a folder of the path, and the mode supplies
  // the last one.
  EXPECT_EQ(cloud.ContentRootForStory("wexborne", "2.0"),
            "https://live.test/lorimend/stories/wexborne/content/2.0/production");
}

}  // namespace
}  // namespace lorimend
