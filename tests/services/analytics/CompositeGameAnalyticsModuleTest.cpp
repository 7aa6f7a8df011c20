/*
 * Checks how CompositeGameAnalyticsModule passes level, resource, design and error reports to the
 * product analytics and game metrics backends, each of which words them in its own way. Start
 * registers the composite with the SDK and steps one frame; the tests then report through the
 * TarsidoGame::GameAnalytics facade or on the composite itself, and compare journals. The
 * progression backends do not start the metrics service, so its reports are held until something
 * else does, and a test has to start it before reading that journal.
 */
#include "services/analytics/CompositeGameAnalyticsModule.h"

#include "services/analytics/GameMetricsAnalyticsModule.h"
#include "services/analytics/GameMetricsProgressionModule.h"
#include "services/analytics/ProductAnalyticsProgressionModule.h"
#include "services/analytics/SandboxServices.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/TarsidoSDK.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lorimend::services {
namespace {

using testing::Lines;

// Fails every call, as a service client can.
class BrokenProgression final : public IGameAnalyticsModule {
 public:
  // The composite's error lines begin with this name. TutorialStart is the one report that throws,
  // so tests use it to provoke an error.
  std::string ModuleName() const override { return "Broken"; }
  bool IsReady() const override { return false; }
  Task<> InitializeAsync() override { throw std::runtime_error("no init"); }
  void Shutdown() override { throw std::runtime_error("no shutdown"); }
  void TutorialStart() override { throw std::runtime_error("no tutorial"); }
  void TutorialComplete() override {}
  void LevelStart(int, std::string_view, std::optional<std::string_view>) override {}
  void LevelComplete(int, int, std::string_view, std::optional<std::string_view>) override {}
  void LevelFailed(int, std::string_view, std::string_view, std::optional<std::string_view>) override {}
  void ResourceAcquired(std::string_view, std::string_view, double, std::string_view, std::string_view) override {}
  void ResourceSpent(std::string_view, std::string_view, double, std::string_view, std::string_view) override {}
  void DesignEvent(std::string_view, double) override {}
  void ErrorEvent(ErrorSeverity, std::string_view) override {}
};

// Adds the progression composite to the sandbox services. No consent module takes part in these
// tests.
class ProgressionAnalytics : public testing::SandboxServicesTest {
 protected:
  // A broken backend is placed between the two real ones, so the metrics backend behind it shows
  // whether reports get past an exception.
  std::shared_ptr<CompositeGameAnalyticsModule> Start(const std::shared_ptr<IGameAnalyticsModule>& broken = nullptr) {
    std::vector<std::shared_ptr<IGameAnalyticsModule>> backends{std::make_shared<ProductAnalyticsProgressionModule>()};
    if (broken) backends.push_back(broken);
    backends.push_back(std::make_shared<GameMetricsProgressionModule>());
    auto progression = std::make_shared<CompositeGameAnalyticsModule>(std::move(backends));
    TarsidoSDK::Register(progression);
    Task<> initialised = TarsidoSDK::InitializeAsync();
    frames.Step();
    EXPECT_TRUE(initialised.Succeeded());
    EXPECT_TRUE(progression->IsReady());
    return progression;
  }
};

TEST_F(ProgressionAnalytics, ReportsReachBothServicesInTheirVocabularies) {
  auto progression = Start();
  progression->TutorialStart();
  // Without a level name each service builds its own: level_7 for ProductAnalytics, and level007
  // for GameMetrics. The empty world stays empty in the first and becomes world01 in the second.
  TarsidoGame::GameAnalytics::LevelStart(7, "", std::nullopt);
  // Completing level 10 sends ProductAnalytics a second event, level_end_10, after the general
  // level_end. Level 4 on the next line gets no such extra, and GameMetrics has one entry for each
  // of them.
  TarsidoGame::GameAnalytics::LevelComplete(10, 250, "w", "L");
  TarsidoGame::GameAnalytics::LevelComplete(4, 1, "w", "L4");
  TarsidoGame::GameAnalytics::LevelFailed(5, "", "", std::nullopt);
  // ProductAnalytics turns the colons into underscores, giving IAP_Purchase_pack1, while
  // GameMetrics keeps them. The zero is sent as a value of 0.0, unlike the tutorial's design
  // event, whose value is null.
  TarsidoGame::GameAnalytics::DesignEvent("IAP:Purchase:pack1", 0);
  // The empty item fields stay empty in ProductAnalytics. GameMetrics fills them in: the type
  // becomes "item" and the id falls back to the sink, "shop".
  TarsidoGame::GameAnalytics::ResourceSpent("diamond", "shop", 5, "", "");
  TarsidoGame::GameAnalytics::ResourceAcquired("coin", "quest", 2.5, "bag", "b1");
  // A severity outside the named values must not be lost. ProductAnalytics writes the number as
  // text, "7", and GameMetrics sends 4; the Warning on the next line is sent as 3.
  TarsidoGame::GameAnalytics::ErrorEvent(static_cast<ErrorSeverity>(7), "boom");
  TarsidoGame::GameAnalytics::ErrorEvent(ErrorSeverity::Warning, "");

  EXPECT_EQ(
      Journal(SandboxProductAnalytics::FILE_NAME),
      (Lines{
          R"(LogEvent {"name":"tutorial_begin","parameters":{}})",
          R"(LogEvent {"name":"level_start","parameters":{"level_name":"level_7","world":"","level":7}})",
          R"(LogEvent {"name":"level_end","parameters":{"level_name":"L","world":"w","level":10,"score":250,"success":1}})",
          R"(LogEvent {"name":"level_end_10","parameters":{"level_name":"L"}})",
          R"(LogEvent {"name":"level_end","parameters":{"level_name":"L4","world":"w","level":4,"score":1,"success":1}})",
          R"(LogEvent {"name":"level_end","parameters":{"level_name":"level_5","world":"","level":5,"success":0,"fail_reason":""}})",
          R"(LogEvent {"name":"IAP_Purchase_pack1","parameters":{"value":0.0}})",
          R"(LogEvent {"name":"resource_spent","parameters":{"currency":"diamond","sink":"shop","amount":5.0,"item_type":"","item_id":""}})",
          R"(LogEvent {"name":"resource_acquired","parameters":{"currency":"coin","source":"quest","amount":2.5,"item_type":"bag","item_id":"b1"}})",
          R"(LogEvent {"name":"error_event","parameters":{"severity":"7","message":"boom"}})",
          R"(LogEvent {"name":"error_event","parameters":{"severity":"Warning","message":""}})",
      }));

  // Nothing has started the metrics service yet: it holds the reports until the analytics backend starts it.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "persistent" / "sandbox" / SandboxGameMetrics::FILE_NAME));
  // Starting the analytics backend starts the shared metrics client, which then writes the held
  // reports in the order they were made. Null means that there is no consent module to ask.
  GameMetricsAnalyticsModule starter(nullptr);
  EXPECT_TRUE(starter.InitializeAsync().Succeeded());
  EXPECT_EQ(
      Journal(SandboxGameMetrics::FILE_NAME),
      (Lines{
          R"(AddDesignEvent {"eventId":"Tutorial:Start","value":null})",
          R"(AddProgressionEvent {"status":"Start","progression01":"world01","progression02":"level007","score":null})",
          R"(AddProgressionEvent {"status":"Complete","progression01":"w","progression02":"L","score":250})",
          R"(AddProgressionEvent {"status":"Complete","progression01":"w","progression02":"L4","score":1})",
          R"(AddProgressionEvent {"status":"Fail","progression01":"world01","progression02":"level005","score":null})",
          R"(AddDesignEvent {"eventId":"IAP:Purchase:pack1","value":0.0})",
          R"(AddResourceEvent {"flow":"Sink","currency":"diamond","amount":5.0,"itemType":"item","itemId":"shop"})",
          R"(AddResourceEvent {"flow":"Source","currency":"coin","amount":2.5,"itemType":"bag","itemId":"b1"})",
          R"(AddErrorEvent {"severity":4,"message":"boom"})",
          R"(AddErrorEvent {"severity":3,"message":""})",
      }));
}

TEST_F(ProgressionAnalytics, ABackendThatThrowsIsLoggedAndTheOthersStillReceive) {
  auto progression = Start(std::make_shared<BrokenProgression>());
  EXPECT_EQ(TakeLines("GameAnalytics"), (Lines{"E: Broken init failed: no init"}));
  progression->TutorialStart();
  // Starts the client directly, since this test has no analytics backend to do it. Without this
  // the tutorial report would stay held and the metrics journal would have no line.
  gameMetrics->Initialize();
  EXPECT_EQ(Journal(SandboxProductAnalytics::FILE_NAME).size(), 1U);
  EXPECT_EQ(Journal(SandboxGameMetrics::FILE_NAME).size(), 1U);
  TarsidoSDK::Shutdown();
  EXPECT_EQ(TakeLines("GameAnalytics"),
            (Lines{"E: Broken threw: no tutorial", "E: Broken shutdown threw: no shutdown"}));
  EXPECT_FALSE(progression->IsReady());
  // After the shutdown the composite must ignore reports. The metrics service is running by now,
  // so a forwarded report would raise the count.
  progression->TutorialStart();
  EXPECT_EQ(Journal(SandboxGameMetrics::FILE_NAME).size(), 1U);
}

TEST_F(ProgressionAnalytics, WithoutItsDependenciesTheProductBackendDropsEverything) {
  SandboxSettings settings;
  settings.productAnalytics.failInitialization = true;
  Launch(settings);
  auto progression = Start();
  EXPECT_EQ(TakeLines("ProductAnalytics.Progression"),
            (Lines{"W: Product analytics dependencies not available: UnavailableMissing"}));
  progression->LevelStart(1, "w", "one");
  // The two counts tell dropping from waiting. The product backend gave up its reports, so nothing
  // is held, while the metrics service has not been started and still holds the level start.
  EXPECT_EQ(productAnalytics->Journal().HeldCount(), 0U);
  EXPECT_EQ(gameMetrics->Journal().HeldCount(), 1U);
}

}  // namespace
}  // namespace lorimend::services
