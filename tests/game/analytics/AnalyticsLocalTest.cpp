#include "game/analytics/AnalyticsLocal.h"

#include "AnalyticsFixture.h"
#include "engine/platform/DeviceInfo.h"
#include "game/analytics/FirstLaunchTelemetry.h"
#include "game/content/Containers.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "testing/LogCapture.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace lorimend {
namespace {

using testing::LogCapture;
using testing::Received;

// Every line of the log with its level.
class LevelledLog {
 public:
  // The sink captures this, so the object must stay at one address for as long as it is
  // registered. Lines logged before construction are not seen, which is why tests create it ahead
  // of the calls they check.
  LevelledLog()
      : _sink(Log::AddSink([this](LogLevel level, std::string_view line) { _lines.emplace_back(level, line); })) {}
  // Without the removal the log would go on calling a lambda whose object is gone.
  ~LevelledLog() { Log::RemoveSink(_sink); }
  // A copy would hold the same sink id and remove it a second time, while new lines would still go
  // to the original.
  LevelledLog(const LevelledLog&) = delete;
  LevelledLog& operator=(const LevelledLog&) = delete;

  // Searches for a substring and returns the level of the earliest match. A missing line gives
  // nullopt, which equals no level, so a comparison with an expected level also fails when nothing
  // was logged.
  std::optional<LogLevel> LevelOf(std::string_view text) const {
    for (const auto& [level, line] : _lines) {
      if (line.find(text) != std::string::npos) return level;
    }
    return std::nullopt;
  }
  // Counts lines of all levels and from all sources, so a zero shows that nothing at all was
  // logged while this object existed.
  size_t Count() const { return _lines.size(); }

 private:
  int _sink;
  std::vector<std::pair<LogLevel, std::string>> _lines;
};

// A game-metrics client that refuses every call: a fault the sandbox cannot produce.
class RefusingMetrics final : public GameMetrics {
 public:
  // Start-up and settings calls succeed quietly, so the failure appears only when something is
  // sent.
  void Initialize() override {}
  void SetEnabledEventSubmission(bool) override {}
  // The custom dimension throws as well as the two event calls, so a chapter start can meet the
  // fault before its progression is even attempted.
  void SetCustomDimension01(std::string_view) override { Refuse(); }
  void AddDesignEvent(std::string_view, std::optional<float>) override { Refuse(); }
  void AddProgressionEvent(ProgressionStatus, std::string_view, std::string_view, std::optional<int>) override {
    Refuse();
  }
  void AddResourceEvent(ResourceFlow, std::string_view, float, std::string_view, std::string_view) override {}
  void AddBusinessEvent(std::string_view, int, std::string_view, std::string_view, std::string_view) override {}
  void AddErrorEvent(MetricsErrorSeverity, std::string_view) override {}
  bool IsRemoteConfigsReady() const override { return false; }
  std::string GetRemoteConfigsValueAsString(std::string_view, std::string_view fallback) const override {
    return std::string(fallback);
  }

 private:
  // The message is part of a contract with the failing-service test, which looks for it after
  // "GameMetrics fire failed: " in the log. Change both together.
  [[noreturn]] static void Refuse() { throw std::runtime_error("queue is full"); }
};

// Refuses LogEvent and accepts everything else. Its message is expected word for word in the log
// by the failing-service test.
class RefusingProductAnalytics final : public ProductAnalytics {
 public:
  // Reports the dependencies as available, so a caller that checks them finds no reason to hold
  // events back.
  Task<DependencyStatus> CheckAndFixDependencies() override { co_return DependencyStatus::Available; }
  void SetAnalyticsCollectionEnabled(bool) override {}
  void SetConsent(std::map<ConsentType, ConsentStatus>) override {}
  void LogEvent(std::string_view, std::vector<AnalyticsParameter>) override {
    throw std::runtime_error("quota exceeded");
  }
  void SetUserProperty(std::string_view, std::string_view) override {}
  void SetUserId(std::string_view) override {}
};

// Throws from Event alone, the call that carries a finished chapter to attribution. The revenue
// and settings calls do nothing.
class RefusingAttribution final : public Attribution {
 public:
  void SetLinkHandler(std::function<void(const ResolvedLink&)>) override {}
  void Start() override {}
  void Event(std::string_view, EventParameters) override { throw std::runtime_error("session closed"); }
  void CustomRevenue(std::string_view, std::string_view, double, EventParameters) override {}
  void InAppPurchase(std::string_view, const StoreOrder&, EventParameters) override {}
  void AdRevenue(const AdRevenueReport&) override {}
  void SetCustomUserId(std::string_view) override {}
  void SetTrackingAllowed(bool) override {}
};

// Starts the services and gives the active scene the parts that events draw on: saved progress,
// balances and remote configuration. The base constructor has already loaded the "game" scene,
// which must exist before a child can be added to its root.
class AnalyticsLocalTest : public testing::AnalyticsFixture {
 protected:
  AnalyticsLocalTest() {
    StartServices();
    Node& parts = SceneManager::Get().Active()->Root().AddChild("parts");
    // These pointers do not own the parts. They are valid while the scene that holds the node is
    // alive.
    save = &parts.Add<UserDataManager>();
    currency = &parts.Add<CurrencyManager>();
    containers = &parts.Add<Containers>();
    // Events that are given no chapter or scene take them from here. Chapter 3.5 is written as
    // chapter_003_5 in parameters, and scene index 4 as scene_005, because scene numbers start at
    // one.
    save->SaveProgress(3.5f, 4);
    // The fraction is deliberate: expected events show gem_balance 12, so the balance is cut down
    // to a whole number, not rounded to 13.
    currency->SetCurrency(CurrencyType::Diamond, 12.9f);
    currency->SetCurrency(CurrencyType::Ticket, 3);
  }

  // Builds a fresh configuration before setting the forks, so a second call in one test replaces
  // the earlier list instead of adding to it. Needs the Containers part that the constructor adds.
  void SetForks(std::vector<ForkConfig> forks) {
    containers->commonRemoteConfig.emplace();
    containers->commonRemoteConfig->data.forks = std::move(forks);
  }
  // Returns a reference into the save data, so a test can both plant a number of seconds and see
  // whether a call changed it.
  int& ChapterTimeSec() { return save->Data().progress.chapterTimeSec; }

  // One call and what it must send. The design text is "id", or "id=value" when a value was given.
  // The parameters are compared as raw JSON text, so their order and number format count as well
  // as their values.
  struct Case {
    const char* what;
    std::function<void()> fire;
    const char* design;
    const char* event;
    const char* parameters;
  };

  // Each case sends exactly one design event and one product-analytics event, with these values.
  void ExpectEvents(std::initializer_list<Case> cases) {
    // The counts are taken afresh for each case because the journals keep the entries of earlier
    // cases. A call that sent nothing, or sent twice, is caught by the counts even if the newest
    // entry happens to look right.
    for (const Case& c : cases) {
      const size_t designsBefore = Designs().size();
      const size_t eventsBefore = EventNames().size();
      c.fire();
      auto designs = Designs();
      auto names = EventNames();
      // These two assertions end the whole list at the first wrong count. They come before the
      // calls to back(), which is undefined on an empty vector.
      ASSERT_EQ(designs.size(), designsBefore + 1) << c.what;
      ASSERT_EQ(names.size(), eventsBefore + 1) << c.what;
      EXPECT_EQ(designs.back(), c.design) << c.what;
      EXPECT_EQ(names.back(), c.event) << c.what;
      EXPECT_EQ(Events(c.event).back(), c.parameters) << c.what;
    }
  }

  UserDataManager* save = nullptr;
  CurrencyManager* currency = nullptr;
  Containers* containers = nullptr;
};

TEST_F(AnalyticsLocalTest, PlayEventsSendTheirIdsAndParameters) {
  // Several cases sit on an edge. Scene indexes gain one, so 0 is scene_001 and the -1 given to
  // "next" is scene_000, while a choice with -1 reports "unknown". A next scene of -1 reads
  // "choice" when the scene has a choice and "none" otherwise. Mission progress is held to 0 to
  // 100, so 130 becomes 100 and -3 becomes 0, but the change of -5 passes through unaltered.
  ExpectEvents({
      {"scene with a next scene", [] { AnalyticsLocal::SceneStart(2, 0, false, 1, "intro", "hall", "", 0); },
       "scene_started:s1:chapter_02:scene_001", "scene_started",
       R"({"story_id":"s1","chapter":"chapter_002","scene":"scene_001","has_choice":0,"choice_set":0,)"
       R"("choice_set_id":"none","choice_id":"","next_scene":"scene_002","scene_name":"intro","next_scene_name":"hall"})"},
      {"scene with a choice", [] { AnalyticsLocal::SceneStart(2, 3, true, -1, "pick", "", "c7", 3); },
       "scene_started:s1:chapter_02:scene_004", "scene_started",
       R"({"story_id":"s1","chapter":"chapter_002","scene":"scene_004","has_choice":1,"choice_set":3,)"
       R"("choice_set_id":"choice_set_03","choice_id":"c7","next_scene":"choice","scene_name":"pick","next_scene_name":""})"},
      {"last scene", [] { AnalyticsLocal::SceneStart(2, 5, false, -1, "end", "", "", 0); },
       "scene_started:s1:chapter_02:scene_006", "scene_started",
       R"({"story_id":"s1","chapter":"chapter_002","scene":"scene_006","has_choice":0,"choice_set":0,)"
       R"("choice_set_id":"none","choice_id":"","next_scene":"none","scene_name":"end","next_scene_name":""})"},
      {"next", [] { AnalyticsLocal::NextPressed(1.5f, -1); }, "next_pressed:s1:chapter_01_5:scene_000=1",
       "next_pressed", R"({"story_id":"s1","chapter":"chapter_001_5","scene":"scene_000"})"},
      {"auto-play", [] { AnalyticsLocal::AutoPlayPressed(1, 2, ""); },
       "autoplay_pressed:s1:chapter_01:scene_003:toggle=1", "autoplay_pressed",
       R"({"story_id":"s1","chapter":"chapter_001","scene":"scene_003","action":"toggle"})"},
      {"fast-forward", [] { AnalyticsLocal::FastForwardPressed(1, 0); },
       "fastforward_pressed:s1:chapter_01:scene_001=1", "fastforward_pressed",
       R"({"story_id":"s1","chapter":"chapter_001","scene":"scene_001"})"},
      {"replay", [] { AnalyticsLocal::ChapterReplay(4); }, "chapter_replayed:s1:chapter_04", "chapter_replayed",
       R"({"story_id":"s1","chapter":"chapter_004","gem_balance":12,"ticket_balance":3})"},
      {"choice", [] { AnalyticsLocal::ChoiceSelected(2, 1, 2, "", 3, -1, ""); },
       "s1:level_002:Choice_1:Selected_choice_2:free=1", "choice_selected",
       R"({"story_id":"s1","chapter":"chapter_002","choice_index":"choice_001","selected_option":"option_002",)"
       R"("choice_type":"free","total_options":3,"scene":"unknown","scene_name":""})"},
      {"mission start", [] { AnalyticsLocal::MissionStarted("", 2, 0); }, "mission_started:s1:chapter_02:unknown=1",
       "mission_started", R"({"mission_id":"unknown","story_id":"s1","chapter":"chapter_002","scene":"scene_001"})"},
      {"mission progress", [] { AnalyticsLocal::MissionProgress("m1", 2, 0, -5, 130); },
       "mission_progress:s1:chapter_02:m1=100", "mission_progress",
       R"({"mission_id":"m1","story_id":"s1","chapter":"chapter_002","scene":"scene_001","progress_pct":100,)"
       R"("delta_pct":-5})"},
      {"mission complete", [] { AnalyticsLocal::MissionCompleted("m1", 2, 0, -3); },
       "mission_completed:s1:chapter_02:m1=0", "mission_completed",
       R"({"mission_id":"m1","story_id":"s1","chapter":"chapter_002","scene":"scene_001","progress_pct":0})"},
      {"timer start", [] { AnalyticsLocal::TimerStarted(2, 600); }, "timer_started:s1:chapter_02=600", "timer_started",
       R"({"story_id":"s1","chapter":"chapter_002","cooldown_sec":600})"},
      {"timer end", [] { AnalyticsLocal::TimerEnded(2, ""); }, "timer_ended:s1:chapter_02:unknown=1", "timer_ended",
       R"({"story_id":"s1","chapter":"chapter_002","method":"unknown"})"},
  });
}

// None of these calls names a chapter, so 3.5 and scene_005 must come from the progress saved by
// the fixture. The balances are the ones passed in, not those held by CurrencyManager: gems earned
// reports 17 while the manager holds 12.
TEST_F(AnalyticsLocalTest, EconomyEventsTakeTheSavedChapter) {
  // The value for spent tickets is the difference of the two balances, 5 - 3 = 2, and both
  // balances travel as parameters. Earned tickets carry no story or chapter, and their capped flag
  // is the text "true", not a JSON boolean. A purchase of diamondpack1 gets a display name,
  // Diamond Pack 1, whose lower-case form with underscores goes into the design id.
  ExpectEvents({
      {"gems earned", [] { AnalyticsLocal::GemEarn("rv_side_gems", 5, 17); },
       "gem_earned:s1:level_003_5:rv_side_gems=5", "gem_earned",
       R"({"source":"rv_side_gems","amount":5,"balance_after":17,"story_id":"s1","chapter":"chapter_003_5"})"},
      {"gems spent", [] { AnalyticsLocal::GemSpend("premium_choice", 2, 10); },
       "gem_spent:s1:level_003_5:premium_choice=2", "gem_spent",
       R"({"source":"premium_choice","amount":2,"balance_after":10,"story_id":"s1","chapter":"chapter_003_5"})"},
      {"tickets spent", [] { AnalyticsLocal::TicketSpend("", 5, 3); }, "ticket_spend:s1:level_003_5:unknown=2",
       "ticket_spend", R"({"story_id":"s1","chapter":"chapter_003_5","tickets_before":5,"tickets_after":3})"},
      {"tickets earned", [] { AnalyticsLocal::TicketEarn("time_refill", 1, 5, true); }, "ticket_earn:time_refill=1",
       "ticket_earn", R"({"source":"time_refill","amount":1,"balance_after":5,"capped":"true"})"},
      {"shop", [] { AnalyticsLocal::ShopOpened(); }, "shop_opened:s1:chapter_03_5:scene_005=1", "shop_opened",
       R"({"story_id":"s1","chapter":"chapter_003_5","scene":"scene_005"})"},
      {"out of gems", [] { AnalyticsLocal::OutOfGemsShown(); }, "out_of_gems_shown:s1:chapter_03_5:scene_005=1",
       "out_of_gems_shown", R"({"story_id":"s1","chapter":"chapter_003_5","scene":"scene_005"})"},
      {"stat gate", [] { AnalyticsLocal::NotEnoughStatsShown(""); }, "NotEnoughStats:s1:level_003_5:unknown:Show=1",
       "not_enough_stats_shown", R"({"story_id":"s1","chapter":"chapter_003_5","stat":"unknown"})"},
      {"purchase", [] { AnalyticsLocal::IapPurchased("diamondpack1", "", 4.5); }, "iap_purchased:s1:diamond_pack_1=4.5",
       "iap_purchased",
       R"({"story_id":"s1","chapter":"chapter_003_5","pack_name":"Diamond Pack 1","pack_id":"diamondpack1",)"
       R"("store_id":"","price_usd":4.5})"},
  });
}

// Most of these events must work early in a launch, so blank names get a fallback that differs by
// event: MainGameScene for loading, bottom for banners, unknown for an interstitial. A blank error
// code stays blank.
TEST_F(AnalyticsLocalTest, StartUpDownloadSessionSettingsAndAdEventsSendTheirIdsAndParameters) {
  // The outcome of service start-up has two spellings, ok in the design id and success in the
  // parameters, though a failure is fail in both. Times since opening are 0 because the stepped
  // clock is not advanced. Download events are given no boot count and report 1, unaffected by the
  // 2 passed to the crash case. The interstitial counts itself, hence 1.
  ExpectEvents({
      {"crashed", [] { AnalyticsLocal::PreviousSessionCrashed(2, "", "", 1500); }, "previous_session_crashed:unknown",
       "previous_session_crashed",
       R"({"game_boot_count":2,"last_screen":"unknown","last_event":"unknown","previous_session_duration_ms":1500})"},
      {"loading start", [] { AnalyticsLocal::LoadingStart(1, ""); }, "loading_start", "loading_start",
       R"({"game_boot_count":1,"scene_name":"MainGameScene"})"},
      {"services failed", [] { AnalyticsLocal::SdkInitComplete(1, 800, 120, false); }, "sdk_init_complete:fail=800",
       "sdk_init_complete",
       R"({"game_boot_count":1,"total_init_time_ms":800,"remote_config_time_ms":120,"status":"fail"})"},
      {"services up", [] { AnalyticsLocal::SdkInitComplete(1, 800, 120, true); }, "sdk_init_complete:ok=800",
       "sdk_init_complete",
       R"({"game_boot_count":1,"total_init_time_ms":800,"remote_config_time_ms":120,"status":"success"})"},
      {"loading complete", [] { AnalyticsLocal::LoadingComplete(1, 2500, 900, ""); }, "loading_complete=2500",
       "loading_complete",
       R"({"game_boot_count":1,"total_loading_time_ms":2500,"boot_phase_time_ms":900,"scene_name":"MainGameScene"})"},
      {"first screen", [] { AnalyticsLocal::FirstScreenShown(1, ""); }, "first_screen_shown:chapter=0",
       "first_screen_shown", R"({"game_boot_count":1,"screen_name":"chapter","total_boot_time_ms":0})"},
      {"start-up error", [] { AnalyticsLocal::StartupError(1, "", "", 2); }, "startup_error:unknown", "startup_error",
       R"({"game_boot_count":1,"error_stage":"unknown","error_code":"","story_id":"s1","chapter":"chapter_002",)"
       R"("time_since_open_ms":0})"},
      {"download start", [] { AnalyticsLocal::ChapterDownloadStart(2); }, "chapter_download_start:s1:chapter_02",
       "chapter_download_start", R"({"story_id":"s1","chapter":"chapter_002","game_boot_count":1})"},
      {"download complete", [] { AnalyticsLocal::ChapterDownloadComplete(2, 1200, 4096); },
       "chapter_download_complete:s1:chapter_02=1200", "chapter_download_complete",
       R"({"story_id":"s1","chapter":"chapter_002","download_time_ms":1200,"size_bytes":4096,"game_boot_count":1})"},
      {"unzip complete", [] { AnalyticsLocal::ChapterUnzipComplete(2, 300); },
       "chapter_unzip_complete:s1:chapter_02=300", "chapter_unzip_complete",
       R"({"story_id":"s1","chapter":"chapter_002","unzip_time_ms":300,"game_boot_count":1})"},
      {"background", [] { AnalyticsLocal::AppBackground(1, ""); }, "app_background:unknown", "app_background",
       R"({"game_boot_count":1,"current_screen":"unknown","last_event":"none","banner_was_shown":0,)"
       R"("time_since_open_ms":0})"},
      {"foreground", [] { AnalyticsLocal::AppForeground(1, 4000, "chapter_2"); }, "app_foreground:chapter_2=4000",
       "app_foreground", R"({"game_boot_count":1,"background_duration_ms":4000,"current_screen":"chapter_2"})"},
      {"sound on", [] { AnalyticsLocal::SoundToggled(true); }, "sound_toggled:s1:chapter_03_5:scene_005:on",
       "sound_toggled", R"({"story_id":"s1","chapter":"chapter_003_5","scene":"scene_005","state":"on"})"},
      {"haptics off", [] { AnalyticsLocal::HapticToggled(false); }, "haptic_toggled:s1:chapter_03_5:scene_005:off",
       "haptic_toggled", R"({"story_id":"s1","chapter":"chapter_003_5","scene":"scene_005","state":"off"})"},
      {"rate later", [] { AnalyticsLocal::RateUsClicked(false); }, "rate_us_clicked:s1:chapter_03_5:close",
       "rate_us_clicked", R"({"story_id":"s1","chapter":"chapter_003_5","scene":"scene_005","action":"close"})"},
      {"banner request", [] { AnalyticsLocal::BannerAdRequest(""); }, "banner_ad_request:bottom", "banner_ad_request",
       R"({"game_boot_count":1,"placement":"bottom"})"},
      {"banner loaded", [] { AnalyticsLocal::BannerAdLoaded("", 350); }, "banner_ad_loaded:bottom=350",
       "banner_ad_loaded", R"({"game_boot_count":1,"placement":"bottom","banner_load_time_ms":350})"},
      {"banner failed", [] { AnalyticsLocal::BannerAdFailed("", "NoFill"); }, "banner_ad_failed:bottom",
       "banner_ad_failed", R"({"game_boot_count":1,"placement":"bottom","error_code":"NoFill"})"},
      {"interstitial", [] { AnalyticsLocal::InterstitialShown(""); }, "interstitial_shown:unknown",
       "interstitial_shown", R"({"game_boot_count":1,"placement":"unknown","interstitial_count":1})"},
  });
}

// Design ids keep boots 1 and 2 apart and merge later ones, so boot 7 becomes boot_3plus. The
// parameters still hold the exact count.
TEST_F(AnalyticsLocalTest, AppOpenBucketsTheBootCount) {
  // The first element spells out std::pair so that the element type of the list can be deduced.
  // The bare braces after it could not supply one.
  for (auto [boot, id] : {std::pair{1, "app_open:boot_1"}, {2, "app_open:boot_2"}, {7, "app_open:boot_3plus"}}) {
    AnalyticsLocal::AppOpen(boot, boot == 1);
    EXPECT_EQ(Designs().back(), id);
  }
  // The newest entry belongs to the last round, boot 7, which was sent with first-open false.
  auto opened = Journal(SandboxProductAnalytics::FILE_NAME, "LogEvent").back().details.Get("parameters");
  EXPECT_EQ(opened->Get("game_boot_count")->AsInt(), 7);
  EXPECT_EQ(opened->Get("is_first_open")->AsInt(), 0);
  EXPECT_EQ(opened->Get("network_type")->AsString(), "wifi");
  // The dashboards split launches by device, so the model is the machine's own name, never left blank.
  EXPECT_EQ(opened->Get("device_model")->AsString(), DeviceInfo::Model());
  // The comparison with DeviceInfo::Model() would also pass if both sides were empty, so blankness
  // is ruled out separately.
  EXPECT_NE(opened->Get("device_model")->AsString(), "");
  // Compares the full list of keys in order, so an added, dropped or moved parameter fails the
  // test.
  EXPECT_EQ(opened->Keys(), (std::vector<std::string>{"game_boot_count", "is_first_open", "app_version", "device_model",
                                                      "os_version", "network_type"}));
}

// The level is the point here: a crash, low memory, a start-up error and a failed banner are
// warnings, while a shown banner and earned tickets are information. The texts are searched for as
// written, including the capital in capped=False, which differs from the lower-case form in the
// event parameters.
TEST_F(AnalyticsLocalTest, FailuresAndCrashesAreWarningsAndTheRestInformation) {
  LevelledLog log;
  AnalyticsLocal::PreviousSessionCrashed(2, "chapter_2", "scene_started", 10);
  AnalyticsLocal::LowMemory(2, "chapter_2");
  AnalyticsLocal::StartupError(2, "chapter_download", "404", 2);
  AnalyticsLocal::BannerAdFailed("bottom", "NoFill");
  AnalyticsLocal::BannerAdShow("bottom");
  AnalyticsLocal::TicketEarn("time_refill", 1, 5, false);

  EXPECT_EQ(log.LevelOf("[AnalyticsLocal] previous_session_crashed boot=2 last_screen=chapter_2 "
                        "last_event=scene_started prev_dur=10ms"),
            LogLevel::Warning);
  EXPECT_EQ(log.LevelOf("[AnalyticsLocal] low_memory boot=2 screen=chapter_2"), LogLevel::Warning);
  EXPECT_EQ(log.LevelOf("[AnalyticsLocal] startup_error stage=chapter_download code=404 chapter=2 boot=2 t=0ms"),
            LogLevel::Warning);
  EXPECT_EQ(log.LevelOf("[AnalyticsLocal] banner_ad_failed placement=bottom error=NoFill"), LogLevel::Warning);
  EXPECT_EQ(log.LevelOf("[AnalyticsLocal] banner_ad_show placement=bottom"), LogLevel::Info);
  EXPECT_EQ(log.LevelOf("[AnalyticsLocal] ticket_earn time_refill +1 balance=5 capped=False"), LogLevel::Info);
  EXPECT_EQ(Events("low_memory").size(), 1u);
}

// Each call has one argument that makes the event meaningless: a scene index of -1, an amount of
// zero or less, a blank source or pack, or a ticket balance that did not fall, as with 3 to 3 and
// 3 to 5. Such a call must leave no trace at all.
TEST_F(AnalyticsLocalTest, GuardedCallsSendAndLogNothing) {
  LevelledLog log;
  AnalyticsLocal::SceneStart(2, -1, true, 3, "x", "y", "c", 1);
  AnalyticsLocal::GemEarn("rv_shop_gems", 0, 10);
  AnalyticsLocal::GemEarn("", 5, 10);
  AnalyticsLocal::GemSpend("premium_choice", -2, 10);
  AnalyticsLocal::GemSpend("", 2, 10);
  AnalyticsLocal::TicketSpend("chapter_entry", 3, 3);
  AnalyticsLocal::TicketSpend("chapter_entry", 3, 5);
  AnalyticsLocal::TicketEarn("time_refill", 0, 5, true);
  AnalyticsLocal::TicketEarn("", 1, 5, true);
  AnalyticsLocal::RvWatched("");
  AnalyticsLocal::IapPurchased("", "store.id", 1.99);

  EXPECT_EQ(log.Count(), 0u);
  EXPECT_TRUE(EventNames().empty());
  EXPECT_TRUE(Designs().empty());
  // Silence in the journals is not enough. A rejected call must also leave the last-event name and
  // the watched-video count alone, because later events would report them.
  EXPECT_EQ(AnalyticsLocal::LastEvent(), "none");
  EXPECT_EQ(FirstLaunchTelemetry::RvCount(), 0);
}

// A completed chapter's score is its time in seconds, taken from the clock only when that chapter
// was started fresh and is still the one being timed. In other cases the seconds in the save are
// used. The four blocks each try one of these paths.
TEST_F(AnalyticsLocalTest, AFreshChapterIsTimedFromItsStartAndAResumedOneIsNot) {
  // The leftover 17 seconds must be wiped by the fresh start, or a later completion that falls
  // back to the save would report them.
  ChapterTimeSec() = 17;
  AnalyticsLocal::ChapterStart(3, true);
  EXPECT_EQ(ChapterTimeSec(), 0);
  EXPECT_EQ(AnalyticsLocal::LastEvent(), "chapter_started");
  frames.Clock().Advance(90);
  AnalyticsLocal::ChapterComplete(3);

  // A resumed chapter is not timed, so the 30 seconds that pass do not count. Its score is the
  // saved value, which the fresh start of chapter 3 had set to 0.
  AnalyticsLocal::ChapterStart(4, false);
  frames.Clock().Advance(30);
  AnalyticsLocal::ChapterComplete(4);

  // Completing chapter 6 while 5 is being timed gives 0 and also ends the timing. The later
  // completion of 5 therefore reports 0 and not 30.
  AnalyticsLocal::ChapterStart(5, true);
  AnalyticsLocal::ChapterComplete(6);
  frames.Clock().Advance(30);
  AnalyticsLocal::ChapterComplete(5);

  // Chapter 7 was never started, so its score is the saved 42.
  ChapterTimeSec() = 42;
  AnalyticsLocal::ChapterComplete(7);

  std::vector<std::string> completed;
  // The score is read as JSON text so that the absence of one on a start shows up as null. The
  // expected list has two starts for five completions, because a resumed chapter records no start.
  for (const Received& progression : Progressions()) {
    completed.push_back(progression.Text("status") + " " + progression.Text("progression02") + " " +
                        progression.Json("score"));
  }
  EXPECT_EQ(completed,
            (std::vector<std::string>{"Start chapter_03 null", "Complete chapter_03 90", "Complete chapter_04 0",
                                      "Start chapter_05 null", "Complete chapter_06 0", "Complete chapter_05 0",
                                      "Complete chapter_07 42"}));
  // The first completion is chapter 3. Its 90 seconds appear twice, as time_spent_sec and as 90000
  // in level_duration_ms.
  EXPECT_EQ(Events("chapter_completed").front(),
            R"({"story_id":"s1","chapter":"chapter_003","time_spent_sec":90,"gem_balance":12,"ticket_balance":3,)"
            R"("level_duration_ms":90000,"game_boot_count":1,"interstitial_count":0,"rv_count":0})");
  auto attributed = Journal(SandboxAttribution::FILE_NAME, "Event");
  // Five completions were made and two fresh starts. The count of five shows that starts are not
  // passed on to attribution, which also gets just three of the nine parameters.
  ASSERT_EQ(attributed.size(), 5u);
  EXPECT_EQ(attributed.front().Text("name"), "chapter_completed");
  EXPECT_EQ(attributed.front().Json("attributes"), R"({"story_id":"s1","chapter":"chapter_003","time_spent_sec":90})");
}

// Resuming must not look like a new start: no event, no change of the last-event name, and the
// saved 17 seconds stay in place.
TEST_F(AnalyticsLocalTest, AResumedChapterOnlySetsTheCustomDimension) {
  ChapterTimeSec() = 17;
  AnalyticsLocal::ChapterStart(2, false);
  // With the active story cleared, the next event must not send the dimension again. The size
  // check below expects the one value from the resumed chapter and no second, blank one.
  LibraryRouter::SetActiveStoryId(std::string());
  AnalyticsLocal::SoundToggled(true);

  auto dimensions = Journal(SandboxGameMetrics::FILE_NAME, "SetCustomDimension01");
  ASSERT_EQ(dimensions.size(), 1u);
  EXPECT_EQ(dimensions[0].Text("value"), "s1");
  EXPECT_TRUE(Events("chapter_started").empty());
  EXPECT_EQ(AnalyticsLocal::LastEvent(), "none");
  EXPECT_EQ(ChapterTimeSec(), 17);
}

// Watched videos, a shown banner and an interstitial are counted during the launch, and later
// events carry the totals. Two videos, one banner and one interstitial are sent first, so the
// chapter start must report 2, 1 and 1.
TEST_F(AnalyticsLocalTest, LaunchCountersRideOnLaterEvents) {
  LogCapture log;
  AnalyticsLocal::RvWatched("rv_choice_unlock");
  AnalyticsLocal::RvWatched("rv_shop_gems");
  AnalyticsLocal::BannerAdShow("");
  AnalyticsLocal::InterstitialShown("chapter_end");
  AnalyticsLocal::ChapterStart(3, true);
  AnalyticsLocal::AppBackground(1, "chapter_3");

  EXPECT_EQ(FirstLaunchTelemetry::RvCount(), 2);
  EXPECT_EQ(FirstLaunchTelemetry::InterstitialCount(), 1);
  // A video is counted before its own event is built, so the second one already says rv_count 2.
  EXPECT_EQ(Events("rv_watched").back(),
            R"({"source":"rv_shop_gems","story_id":"s1","chapter":"chapter_003_5","rv_count":2})");
  // Index 1 is the second video. Its design value is 1, one per video, unlike the running total in
  // the parameters.
  EXPECT_EQ(Designs()[1], "rv_watched:s1:level_003_5:rv_shop_gems=1");
  EXPECT_TRUE(log.Contains("[AnalyticsLocal] rv_watched placement=rv_shop_gems story=s1 chapter=3.5 rv_count=2"));
  EXPECT_TRUE(log.Contains(
      "[AnalyticsLocal] chapter_started story=s1 chapter=3 gem=12 ticket=3 boot=1 banner=True int=1 rv=2"));
  EXPECT_EQ(Events("chapter_started").back(),
            R"({"story_id":"s1","chapter":"chapter_003","ticket_balance":3,"gem_balance":12,"game_boot_count":1,)"
            R"("banner_was_shown":1,"interstitial_count":1,"rv_count":2,"time_since_open_ms":0})");
  // The last event is the chapter start, which is how the background event can tell what the
  // player did before leaving.
  EXPECT_EQ(Events("app_background").back(),
            R"({"game_boot_count":1,"current_screen":"chapter_3","last_event":"chapter_started",)"
            R"("banner_was_shown":1,"time_since_open_ms":0})");
}

// Each round makes one service throw and checks that the error is logged, that the exception does
// not reach the caller, and that the other two services still get their events.
TEST_F(AnalyticsLocalTest, AFailingServiceIsLoggedAndTheOthersStillReceiveTheEvent) {
  // The install step swaps in the failing client, line is the log text it must cause, and the
  // flags say which sandbox journals should still grow.
  struct Case {
    std::function<void()> install;
    std::string line;
    bool metricsReached, productReached, attributionReached;
  };
  for (const auto& [install, line, metricsReached, productReached, attributionReached] : {
           // Naming Case on the first element lets the type of the list be deduced. The other
           // elements can then use bare braces.
           Case{[] { Vendor<GameMetrics>::Install(std::make_shared<RefusingMetrics>()); },
                "[AnalyticsLocal] GameMetrics fire failed: queue is full", false, true, true},
           {[] { Vendor<ProductAnalytics>::Install(std::make_shared<RefusingProductAnalytics>()); },
            "[AnalyticsLocal] ProductAnalytics fire failed: quota exceeded", true, false, true},
           {[] { Vendor<Attribution>::Install(std::make_shared<RefusingAttribution>()); },
            "[AnalyticsLocal] Attribution fire failed: session closed", true, true, false},
       }) {
    SCOPED_TRACE(line);
    // Puts all three sandbox clients back before one is replaced, otherwise the failing client of
    // the previous round would still be installed. The fixture's destructor takes out the one left
    // by the last round.
    Vendor<GameMetrics>::Install(metrics);
    Vendor<ProductAnalytics>::Install(product);
    Vendor<Attribution>::Install(attribution);
    install();
    // Chapter starts and completions are recorded as progressions and a press of next as a design
    // event, so the two lists must be added to account for all three calls.
    auto metricsCalls = [this] { return Designs().size() + Progressions().size(); };
    // The sandbox journals carry over from round to round, so the checks below work with the
    // growth since this point.
    const size_t calls = metricsCalls();
    const size_t events = EventNames().size();
    const size_t attributions = Journal(SandboxAttribution::FILE_NAME, "Event").size();
    LogCapture log;
    // Of these three, one goes to attribution as well.
    AnalyticsLocal::ChapterStart(3, true);
    AnalyticsLocal::ChapterComplete(3);
    AnalyticsLocal::NextPressed(3, 0);

    EXPECT_TRUE(log.Contains(line));
    EXPECT_EQ(metricsCalls() - calls, metricsReached ? 3u : 0u);
    EXPECT_EQ(EventNames().size() - events, productReached ? 3u : 0u);
    // The single attribution event is the chapter completion.
    EXPECT_EQ(Journal(SandboxAttribution::FILE_NAME, "Event").size() - attributions, attributionReached ? 1u : 0u);
  }
}

// Separates two cases that both show nothing at first: an event sent before start-up is delivered
// later, while one sent without consent is lost for good.
TEST_F(AnalyticsLocalTest, EventsBeforeTheServicesStartAreHeldAndEventsWithoutConsentAreDropped) {
  // The fixture has already started its own clients, so fresh ones that have not been started are
  // needed to reach the waiting state.
  metrics = std::make_shared<SandboxGameMetrics>(GameMetricsSandboxSettings{});
  product = std::make_shared<SandboxProductAnalytics>(ProductAnalyticsSandboxSettings{});
  Vendor<GameMetrics>::Install(metrics);
  Vendor<ProductAnalytics>::Install(product);
  AnalyticsLocal::LoadingStart(1, "");
  EXPECT_TRUE(EventNames().empty());

  // Starting must come before consent is denied. The held event is then delivered while sending is
  // still allowed.
  StartServices();
  product->SetConsent({{ConsentType::AnalyticsStorage, ConsentStatus::Denied}});
  metrics->SetEnabledEventSubmission(false);
  AnalyticsLocal::ShopOpened();
  // Granting consent again does not bring the shop event back. The lists below hold the event from
  // before the start and the one sent after the grant, with nothing in between.
  product->SetConsent({{ConsentType::AnalyticsStorage, ConsentStatus::Granted}});
  metrics->SetEnabledEventSubmission(true);
  AnalyticsLocal::OutOfGemsShown();

  EXPECT_EQ(EventNames(), (std::vector<std::string>{"loading_start", "out_of_gems_shown"}));
  EXPECT_EQ(Designs(), (std::vector<std::string>{"loading_start", "out_of_gems_shown:s1:chapter_03_5:scene_005=1"}));
}

using AnalyticsWithoutGameParts = testing::AnalyticsFixture;

// Uses the base fixture, whose scene has no save, currency or containers parts. Events must still
// go out, with level_000, scene_001 and balances of 0 in place of real values.
TEST_F(AnalyticsWithoutGameParts, EventsFallBackToChapterZeroAndNoBalances) {
  // The base fixture installs the services without starting them, so events would be held back
  // without this call.
  StartServices();
  AnalyticsLocal::GemEarn("rv_shop_gems", 3, 3);
  AnalyticsLocal::ShopOpened();
  AnalyticsLocal::ChapterStart(2, true);
  AnalyticsLocal::ForkChapterStart(2);
  // The chapter start is missing from this list because it goes out as a progression, and the fork
  // call because there is no configuration to look forks up in.
  EXPECT_EQ(Designs(), (std::vector<std::string>{"gem_earned:s1:level_000:rv_shop_gems=3",
                                                 "shop_opened:s1:chapter_00:scene_001=1"}));
  EXPECT_EQ(Events("chapter_started").back(),
            R"({"story_id":"s1","chapter":"chapter_002","ticket_balance":0,"gem_balance":0,"game_boot_count":1,)"
            R"("banner_was_shown":0,"interstitial_count":0,"rv_count":0,"time_since_open_ms":0})");
}

class AnalyticsForkTest : public AnalyticsLocalTest {
 protected:
  // One fork, f1: it opens at chapter 5 and joins again at 9, with path A through chapters 6 and 7
  // and path B through chapter 8. The base constructor must have run first, since it adds the
  // Containers part that this fills.
  AnalyticsForkTest() { SetForks({{"f1", 5, 9, {{"A", {6, 7}}, {"B", {8}}}}}); }

  // Keeps the design ids that begin with fork_, in the order sent, so a test can compare the whole
  // sequence of fork events without naming other events.
  std::vector<std::string> ForkEvents() const {
    std::vector<std::string> sent;
    for (const std::string& id : Designs()) {
      if (id.starts_with("fork_")) sent.push_back(id);
    }
    return sent;
  }
};

// At the fork a pick is a selection. On a path it is a switch or a continue, judged by whether the
// target lies on the path of the current chapter. Reaching the joining chapter reports the path
// remembered until then.
TEST_F(AnalyticsForkTest, PathsAreFollowedFromTheForkToWhereTheyJoin) {
  // The target 8.5 counts as chapter 8, which places it on path B.
  AnalyticsLocal::ForkChoicePicked(5, 8.5f, false);
  // Chapter 6 is inside a path, not where the paths join, so this start sends no fork event.
  AnalyticsLocal::ForkChapterStart(6);
  AnalyticsLocal::ForkChoicePicked(6, 8, true);
  // From chapter 6 to 7 stays on A, so it is a continue. It does not change the remembered path:
  // the join below still reports B, from the switch.
  AnalyticsLocal::ForkChoicePicked(6, 7, false);
  AnalyticsLocal::ForkChapterStart(9);
  // The first arrival forgets the remembered path, so a second start of chapter 9 is still
  // reported but with the path unknown.
  AnalyticsLocal::ForkChapterStart(9);

  EXPECT_EQ(ForkEvents(), (std::vector<std::string>{
                              "fork_selected:s1:f1:B=1",
                              "fork_switch:s1:f1:switch:B=1",
                              "fork_switch:s1:f1:continue:A=1",
                              "fork_converged:s1:f1:B=1",
                              "fork_converged:s1:f1:unknown=1",
                          }));
  EXPECT_EQ(Events("fork_selected").front(),
            R"({"story_id":"s1","fork_id":"f1","chapter":"chapter_005","chosen_path":"B","target_chapter":8})");
  EXPECT_EQ(Events("fork_switch").front(),
            R"({"story_id":"s1","fork_id":"f1","chapter":"chapter_006","from_path":"A","to_path":"B",)"
            R"("action":"switch","used_rv":1})");
}

// From chapter 6 on path A, the targets 7, 8 and 8 include two that lead to B, yet one offer is
// sent for the whole group. Targets 6 and 7 both stay on A and send nothing, and chapter 3 lies
// outside the fork, so the same mixed group is silent there.
TEST_F(AnalyticsForkTest, OneOfferIsReportedForAGroupThatLeadsToAnotherPath) {
  const std::vector<float> mixed{7, 8, 8};
  const std::vector<float> staying{6, 7};
  AnalyticsLocal::ForkChoiceOffered(6, mixed);
  AnalyticsLocal::ForkChoiceOffered(6, staying);
  AnalyticsLocal::ForkChoiceOffered(3, mixed);

  EXPECT_EQ(ForkEvents(), (std::vector<std::string>{"fork_switch_offered:s1:f1:A=1"}));
  EXPECT_EQ(Events("fork_switch_offered").front(),
            R"({"story_id":"s1","fork_id":"f1","chapter":"chapter_006","current_path":"A","other_path":"B"})");
}

// Replaces the fork set by the constructor with an empty list, then repeats the kinds of call that
// do send events in the tests above: a pick at 5, an offer at 6 and a start at 9.
TEST_F(AnalyticsForkTest, WithAnEmptyForkListNoForkEventIsSent) {
  SetForks({});
  AnalyticsLocal::ForkChoicePicked(5, 8, false);
  AnalyticsLocal::ForkChoiceOffered(6, std::vector<float>{8});
  AnalyticsLocal::ForkChapterStart(9);
  EXPECT_TRUE(ForkEvents().empty());
}

}  // namespace
}  // namespace lorimend
