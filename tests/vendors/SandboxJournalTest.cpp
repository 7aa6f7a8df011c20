/*
 * Checks the journals in which the sandbox analytics and attribution services write their events,
 * one JSON object to a line. Events logged before a service starts are held in memory, written
 * when it starts, or dropped when its switch is off. The tests log events around starts and switch
 * changes, then read the file back through Written and compare names in order. Objects built in
 * one test share its data folder, so a switch left off by one reaches the next.
 */
#include "SandboxFixture.h"
#include "engine/core/Json.h"
#include "testing/TempFolder.h"
#include "vendors/sandbox/SandboxAnalytics.h"
#include "vendors/sandbox/SandboxAttribution.h"

#include <sstream>
#include <string>
#include <vector>

namespace lorimend {
namespace {

class SandboxJournalTest : public testing::SandboxFixture {
 protected:
  // The value at key of each line's details.
  std::vector<std::string> Written(const char* fileName, const char* key) const {
    std::vector<std::string> values;
    std::istringstream lines(testing::ReadFile(SandboxFile(fileName)));
    for (std::string line; std::getline(lines, line);) {
      auto entry = JsonValue::Parse(line);
      EXPECT_TRUE(entry) << line;
      // Where the value cannot be read as a string a question mark takes its place, so the number
      // and order of the lines still show in a failed comparison.
      if (entry) values.push_back(entry->Get("details")->Get(key)->AsString().value_or("?"));
    }
    return values;
  }
};

TEST_F(SandboxJournalTest, EachServiceHoldsUntilStartedAndDropsWhileItsSwitchIsOff) {
  SandboxAppEvents appEvents({});
  SandboxProductAnalytics product({});
  SandboxGameMetrics metrics({});
  appEvents.LogAppEvent("held", std::nullopt, {{"value", 3}});
  product.LogEvent("held", {{"n", int64_t{1}}});
  metrics.AddDesignEvent("held");
  // Held events exist in memory only; no file appears before the start.
  EXPECT_FALSE(std::filesystem::exists(SandboxFile(SandboxAppEvents::FILE_NAME)));

  // Each service starts in its own way: one needs two frames after the call, one starts through
  // its dependency check, whose result is not used here, and one through a plain call.
  appEvents.Initialize({});
  frames.Step(2);
  std::ignore = product.CheckAndFixDependencies();
  metrics.Initialize();
  // The services are already running here, so an event logged while the switch is off is lost for
  // good: turning the switch on again does not bring it back.
  appEvents.SetAutoLogAppEventsEnabled(false);
  product.SetConsent({{ConsentType::AnalyticsStorage, ConsentStatus::Denied}});
  metrics.SetEnabledEventSubmission(false);
  appEvents.LogAppEvent("dropped", std::nullopt, {});
  product.LogEvent("dropped");
  metrics.AddDesignEvent("dropped");
  appEvents.SetAutoLogAppEventsEnabled(true);
  product.SetConsent({{ConsentType::AnalyticsStorage, ConsentStatus::Granted}});
  product.SetAnalyticsCollectionEnabled(true);
  metrics.SetEnabledEventSubmission(true);
  appEvents.LogAppEvent("kept", 1.5f, {});
  product.LogEvent("kept");
  metrics.AddDesignEvent("kept", 2);

  EXPECT_EQ(Written(SandboxAppEvents::FILE_NAME, "name"), (std::vector<std::string>{"held", "kept"}));
  EXPECT_EQ(Written(SandboxProductAnalytics::FILE_NAME, "name"), (std::vector<std::string>{"held", "kept"}));
  EXPECT_EQ(Written(SandboxGameMetrics::FILE_NAME, "eventId"), (std::vector<std::string>{"held", "kept"}));
}

TEST_F(SandboxJournalTest, ASwitchLeftOffDropsWhatIsHeldAtTheNextLaunch) {
  {
    // The inner scope ends these objects before the next ones are built, so the switches can reach
    // the second launch only through the data folder. None of the three is started here.
    SandboxAppEvents appEvents({});
    SandboxProductAnalytics product({});
    SandboxGameMetrics metrics({});
    appEvents.SetAutoLogAppEventsEnabled(false);
    product.SetConsent({{ConsentType::AnalyticsStorage, ConsentStatus::Denied}});
    metrics.SetEnabledEventSubmission(false);
  }
  SandboxAppEvents appEvents({});
  SandboxProductAnalytics product({});
  SandboxGameMetrics metrics({});
  // Held under a switch still off from the last launch, so the start discards it; turning the
  // switch on afterwards saves only later events.
  appEvents.LogAppEvent("before", std::nullopt, {});
  product.LogEvent("before");
  metrics.AddDesignEvent("before");
  appEvents.Initialize({});
  frames.Step(2);
  std::ignore = product.CheckAndFixDependencies();
  // Consent is still denied at this point, and turning collection on must not be enough to write
  // the held event.
  product.SetAnalyticsCollectionEnabled(true);
  metrics.Initialize();
  appEvents.SetAutoLogAppEventsEnabled(true);
  product.SetConsent({{ConsentType::AnalyticsStorage, ConsentStatus::Granted}});
  metrics.SetEnabledEventSubmission(true);
  appEvents.LogAppEvent("after", std::nullopt, {});
  product.LogEvent("after");
  metrics.AddDesignEvent("after");

  EXPECT_EQ(Written(SandboxAppEvents::FILE_NAME, "name"), std::vector<std::string>{"after"});
  EXPECT_EQ(Written(SandboxProductAnalytics::FILE_NAME, "name"), std::vector<std::string>{"after"});
  EXPECT_EQ(Written(SandboxGameMetrics::FILE_NAME, "eventId"), std::vector<std::string>{"after"});
}

TEST_F(SandboxJournalTest, AnUnreadableSwitchIsSetAsideAndCollectionStaysOn) {
  // No service has run in this fresh folder yet, so the test creates the sandbox folder before it
  // plants the file.
  std::filesystem::create_directories(SandboxFile("").parent_path());
  testing::WriteFile(SandboxFile("game_metrics.switch.json"), "{ not json");
  SandboxGameMetrics metrics({});
  // A switch that cannot be parsed counts as on, and the bad file is kept under a new name instead
  // of being overwritten.
  EXPECT_TRUE(metrics.Journal().Collecting());
  EXPECT_TRUE(std::filesystem::exists(SandboxFile("game_metrics.switch.json.unreadable")));
}

TEST_F(SandboxJournalTest, HoldingNothingBeforeStartDropsEveryEarlyEvent) {
  AttributionSandboxSettings settings;
  // Zero is a real limit here and does not mean unlimited: both early events are dropped and only
  // the one after the start is written.
  settings.journal = {.maxFileBytes = 2000, .maxHeldEvents = 0};
  SandboxAttribution attribution(settings);
  attribution.Event("early0");
  attribution.Event("early1");
  EXPECT_EQ(attribution.Journal().HeldCount(), 0u);
  attribution.Start();
  attribution.Event("late");
  EXPECT_EQ(Written(SandboxAttribution::FILE_NAME, "name"), std::vector<std::string>{"late"});
}

TEST_F(SandboxJournalTest, HeldEventsAndTheFileStayWithinTheirLimits) {
  AttributionSandboxSettings settings;
  settings.journal = {.maxFileBytes = 2000, .maxHeldEvents = 3};
  SandboxAttribution attribution(settings);
  // Five events meet a limit of three, so the oldest two, early0 and early1, give way and early2
  // to early4 remain.
  for (int index = 0; index < 5; ++index) attribution.Event("early" + std::to_string(index));
  EXPECT_EQ(attribution.Journal().HeldCount(), 3u);
  attribution.Start();
  EXPECT_EQ(Written(SandboxAttribution::FILE_NAME, "name"), (std::vector<std::string>{"early2", "early3", "early4"}));

  // A hundred more events would outgrow 2000 bytes, so old lines have to go. The newest must
  // survive, and more than five must remain, so trimming may not empty the file down to its last
  // few lines.
  for (int index = 0; index < 100; ++index) attribution.Event("late" + std::to_string(index));
  auto names = Written(SandboxAttribution::FILE_NAME, "name");
  EXPECT_LE(std::filesystem::file_size(SandboxFile(SandboxAttribution::FILE_NAME)), 2000u);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "late99");
  EXPECT_GT(names.size(), 5u);
}

TEST_F(SandboxJournalTest, AnInjectedDeepLinkReachesTheHandlerOnceStarted) {
  AttributionSandboxSettings settings;
  settings.deepLink =
      SandboxDeepLink{"https://example.test/open?utm_campaign=spring%20sale&utm_source=ad&flag", "story_id=s1", true};
  SandboxAttribution attribution(settings);
  std::vector<ResolvedLink> links;
  attribution.SetLinkHandler([&](const ResolvedLink& link) { links.push_back(link); });
  // Two seconds without a start show that the link waits for Start and not merely for its delay.
  frames.StepSeconds(2);
  EXPECT_TRUE(links.empty());
  attribution.Start();
  frames.StepSeconds(settings.linkDelaySeconds + 0.1);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].passthrough, "story_id=s1");
  EXPECT_TRUE(links[0].isDeferred);
  // Values stay percent-encoded as they stood in the link, and a parameter without an equals sign
  // still gets an entry. The map sorts by key, so the order in the link does not matter.
  EXPECT_EQ(links[0].urlParameters, (std::map<std::string, std::string>{
                                        {"flag", ""}, {"utm_campaign", "spring%20sale"}, {"utm_source", "ad"}}));
}

}  // namespace
}  // namespace lorimend
