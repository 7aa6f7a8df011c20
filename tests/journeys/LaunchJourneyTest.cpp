#include "app/Application.h"
#include "app/PlaytestDriver.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/boot/BootLoadingProgress.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/save/UserDataManager.h"
#include "journeys/StoryJourney.h"
#include "testing/ContentServer.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace lorimend {
namespace {

constexpr double PLAY_LIMIT_SECONDS = 120;
constexpr double STEP_SECONDS = 0.25;
constexpr const char* PROBE = "/common.json";

// One launch of the game, stepped, against the fixture story on a loopback server of the test's own.
class LaunchJourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto tree = testing::ReadPublishedTree(LORIMEND_FIXTURE_CONTENT);
    testing::ChooseServedStory(folder.Path(), tree);
    for (const auto& [path, body] : tree) server.Serve(path, body);
  }
  void TearDown() override { Close(); }

  void Launch() {
    Options options;
    options.dataDir = folder.Path();
    options.contentUrl = server.BaseUrl();
    application.emplace(options, Application::Clocking::Stepped);
    ASSERT_EQ(application->Start(), std::nullopt);
    driver.emplace(*application);
  }
  void Close() {
    driver.reset();
    if (application) application->Shutdown();
    application.reset();
  }
  // Steps until the opening video of a loaded chapter is on screen.
  bool PlayUntilTheVideo() {
    for (double waited = 0; waited < PLAY_LIMIT_SECONDS; waited += STEP_SECONDS) {
      if (videoPlaying) return true;
      driver->Step(STEP_SECONDS);
    }
    return false;
  }
  static ZB_EpisodePlayer* Decision() { return DependencyResolver::Resolve<ZB_EpisodePlayer>(); }
  // The content requests, without the connectivity probes that run all along.
  std::vector<std::string> ContentRequests() const {
    std::vector<std::string> requests = server.Requests();
    std::erase(requests, std::string(PROBE));
    return requests;
  }

  // Runs the driver program until the opening video has had time to play, then quits; its log.
  std::string LaunchProgram(const std::string& name) {
    const std::filesystem::path log = folder.Path() / (name + ".log");
    const std::string command = "printf 'step 60\\nquit\\n' | " + std::string(LORIMEND_PLAYTEST_PROGRAM) +
                                " --data-dir " + folder.Path().string() + " --content-url " + server.BaseUrl() +
                                " >/dev/null 2>" + log.string();
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
    return Files::Read(log).value_or("");
  }
  std::optional<GameData> SavedGame() const {
    Preferences store(folder.Path() / "persistent" / Preferences::FILE_NAME);
    return ParseJson<GameData>(store.GetString(UserDataManager::SAVE_KEY));
  }

  testing::TempFolder folder;
  testing::ContentServer server;
  std::optional<Application> application;
  std::optional<PlaytestDriver> driver;
  bool videoPlaying = false;
  ScopedConnection videoWatch = ZB_EpisodePlayer::OnVideoPlaying.Connect([this](float) { videoPlaying = true; });
};

TEST_F(LaunchJourneyTest, AFirstLaunchGoesFromTheOverlayToTheFirstChaptersVideo) {
  Launch();
  EXPECT_NE(BootLoadingProgress::Instance(), nullptr);
  ASSERT_TRUE(PlayUntilTheVideo());
  EXPECT_EQ(SceneManager::Get().Active()->Name(), LibraryBootPrep::GAME_SCENE);
  ASSERT_NE(Decision(), nullptr);
  ASSERT_NE(Decision()->Chapter(), nullptr);
  EXPECT_EQ(Decision()->CurrentChapter(), 1);
  driver->Step(1);
  EXPECT_EQ(BootLoadingProgress::Instance(), nullptr);

  const std::string chapter = "/stories/wexborne/content/1.0/development/chapter_001/";
  std::vector<std::string> requests = ContentRequests();
  for (auto& request : requests) request = request.substr(0, request.find('?'));
  // The remote configuration and the common texts come first, while the consent card still holds the service
  // modules; then the pipeline loads the manifest and starts the story's theme; the chapter load forgets the manifest
  // and fetches it again, then the package.
  const std::string manifest = "/stories/wexborne/content/1.0/development/pathrouter_internal.json";
  EXPECT_EQ(requests, (std::vector<std::string>{"/remote_config.json", "/common.json", manifest,
                                                "/themes/wexborne/theme.zip", manifest, chapter + "chapter_001.zip"}));
}

TEST_F(LaunchJourneyTest, StartingOfflineWaitsOnTheNoInternetPanelAndGoesOnWhenTheNetworkReturns) {
  Launch();
  driver->SetNetwork(false);
  driver->Step(60);
  ASSERT_TRUE(UIManager::HasInstance());
  EXPECT_TRUE(UIManager::Instance().IsPanelActive<NoInternet>());
  EXPECT_FALSE(videoPlaying);
  driver->SetNetwork(true);
  ASSERT_TRUE(PlayUntilTheVideo());
  EXPECT_NE(Decision()->Chapter(), nullptr);
  driver->Step(2);
  EXPECT_FALSE(UIManager::Instance().IsPanelActive<NoInternet>());
}

// Each launch is a process of its own, as a relaunch on a device is: the driver program on the same data folder.
TEST_F(LaunchJourneyTest, ARelaunchReachesTheSameChapterWithoutANewStarterGrant) {
  const std::string loaded = "[R2ChapterLoader] Chapter 1 (story=wexborne) loaded";
  const std::string grant = "[UserDataManager] first-time GRANT";
  std::string first = LaunchProgram("first");
  EXPECT_NE(first.find(loaded), std::string::npos);
  EXPECT_NE(first.find(grant), std::string::npos);
  std::optional<GameData> afterFirst = SavedGame();
  ASSERT_TRUE(afterFirst);

  std::string second = LaunchProgram("second");
  EXPECT_NE(second.find(loaded), std::string::npos);
  EXPECT_EQ(second.find(grant), std::string::npos);
  std::optional<GameData> afterSecond = SavedGame();
  ASSERT_TRUE(afterSecond);
  EXPECT_EQ(afterSecond->currency.diamond, afterFirst->currency.diamond);
  EXPECT_EQ(afterSecond->currency.ticket, afterFirst->currency.ticket);
  EXPECT_EQ(afterSecond->progress.lastEpisode, 1);
  EXPECT_EQ(afterSecond->firstTime.launchCount, afterFirst->firstTime.launchCount + 1);
}

}  // namespace
}  // namespace lorimend
