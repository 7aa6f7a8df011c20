/*
 * Runs the consent module against a fake platform bridge and compares what each call returns with
 * what the module logs and publishes. A test builds a module, starts a request and lets it finish
 * either by stepping a frame or by answering the open screen, depending on which request it is.
 * TakeLines and TakeEvents empty what they return, so a call whose result is not used discards the
 * output of the setup before the part under test. The last three tests need no fixture and cover
 * the JSON settings, the mapping of tracking status codes and the bridge registry.
 */
#include "services/consent/TarsidoConsentModule.h"

#include "services/consent/AttBridge.h"
#include "services/consent/ConsentBridgeRegistry.h"
#include "services/consent/ConsentTesting.h"
#include "testing/LogCapture.h"

#include "engine/core/Json.h"
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace lorimend::services {
namespace {

using testing::ConsentTest;
using testing::Lines;

using ConsentModule = ConsentTest;

// Before initialisation the tracking status is NotDetermined; the first InitializeAsync replaces
// it with the platform's. The second call also succeeds but adds no line, so exactly one
// "Initialized" line follows both. Taking over the status at start is not a change of consent,
// hence no event.
TEST_F(ConsentModule, InitialisationTakesThePlatformsTrackingStatusOnceAndReportsNothing) {
  auto module = Module();
  EXPECT_FALSE(module->IsReady());
  EXPECT_EQ(module->AttStatus(), AttStatus::NotDetermined);
  EXPECT_EQ(module->GdprStatus(), GdprStatus::Unknown);

  EXPECT_TRUE(module->InitializeAsync().Succeeded());
  EXPECT_TRUE(module->InitializeAsync().Succeeded());

  EXPECT_TRUE(module->IsReady());
  EXPECT_EQ(module->ModuleName(), "Consent");
  EXPECT_EQ(module->AttStatus(), AttStatus::NotApplicable);
  EXPECT_EQ(TakeLines(), (Lines{"I: Initialized. ATT=NotApplicable, GDPR=Unknown"}));
  EXPECT_TRUE(TakeEvents().empty());
}

// The answer equals the platform's status in each case, but an event needs a difference from what
// the module already holds. After initialisation it holds NotApplicable, so the request publishes
// nothing. Without initialisation it goes from NotDetermined to NotApplicable and publishes once.
// The information line needs settings with verbose logging, so the quiet case and the case without
// settings expect none.
TEST_F(ConsentModule, TheTrackingRequestAnswersAFrameLaterAndReportsOnlyAChange) {
  struct Case {
    std::optional<ConsentFlowConfig> config;
    bool initialised;
    Lines lines, events;
  };
  ConsentFlowConfig quiet = Settings();
  quiet.verboseLogging = false;
  for (const auto& [config, initialised, lines, events] : {
           Case{Settings(), true, {"I: RequestAttAsync called (timeoutSeconds=60)."}, {}},
           Case{quiet, true, {}, {}},
           Case{std::nullopt, false, {}, {"NotApplicable/Unknown []"}},
       }) {
    auto module = Module(config);
    if (initialised) module->InitializeAsync().Result();
    // Drops the "Initialized" line, so that the comparison below covers the request alone.
    TakeLines();
    Task<AttStatus> request = module->RequestAttAsync(60);
    // The request must still be running here even though no screen is involved; it finishes with
    // the next frame and not inside the call.
    EXPECT_TRUE(request.IsRunning());
    frames.Step();
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), AttStatus::NotApplicable);
    EXPECT_EQ(TakeLines(), lines);
    EXPECT_EQ(TakeEvents(), events);
  }
}

// RequestGdprAsync does not go to the bridge, so no screen is recorded even though a fake platform
// exists. The first call moves the status from Unknown to NotRequired and publishes that; the
// second finds it unchanged and publishes nothing, but still writes its line. Two calls therefore
// give two lines and one event.
TEST_F(ConsentModule, WithoutAConsentPlatformDataProtectionCountsAsNotRequired) {
  auto module = Module();
  module->InitializeAsync().Result();
  TakeLines();
  for (int call = 0; call < 2; ++call) {
    Task<GdprStatus> request = module->RequestGdprAsync();
    // The module's status is already set while the task is still running; only the task's result
    // waits for the frame.
    EXPECT_EQ(module->GdprStatus(), GdprStatus::NotRequired);
    EXPECT_TRUE(request.IsRunning());
    frames.Step();
    EXPECT_EQ(request.Result(), GdprStatus::NotRequired);
  }
  EXPECT_EQ(TakeEvents(), (Lines{"NotApplicable/NotRequired []"}));
  EXPECT_EQ(TakeLines(), (Lines(2, "I: System consent dialog not present; treating GDPR as NotRequired.")));
  EXPECT_TRUE(platform->calls.empty());
}

using PlatformCall = std::function<Task<GdprStatus>(TarsidoConsentModule&)>;
// The two ways to open a platform screen, held as values so that a table of cases can run the same
// checks through either of them.
const PlatformCall BANNER = [](TarsidoConsentModule& module) { return module.RequestConsentPlatformAsync(); };
const PlatformCall SETTINGS = [](TarsidoConsentModule& module) { return module.ShowConsentSettingsAsync(); };

// Both entry points give up before reaching the platform, and the returned task is done at once,
// without a frame step. Missing settings are logged as a warning and a missing bridge as an error,
// each naming the method that was called. The result is the untouched status, Unknown.
TEST_F(ConsentModule, WithoutSettingsOrBridgeThePlatformIsNotAskedAndNothingChanges) {
  struct Case {
    PlatformCall call;
    bool withSettings, withBridge;
    Lines lines;
  };
  for (const auto& [call, withSettings, withBridge, lines] : {
           Case{BANNER,
                false,
                true,
                {"W: RequestConsentPlatformAsync: no ConsentFlowConfig assigned. No popup will show."}},
           Case{SETTINGS,
                false,
                true,
                {"W: ShowConsentSettingsAsync: no ConsentFlowConfig assigned. No popup will show."}},
           Case{BANNER,
                true,
                false,
                {"E: RequestConsentPlatformAsync: the consent platform bridge is not registered. Define "
                 "TARSIDO_SDK_HAS_CONSENT_PLATFORM in the build to include it. No popup will show."}},
           Case{SETTINGS,
                true,
                false,
                {"E: ShowConsentSettingsAsync: the consent platform bridge is not registered. Define "
                 "TARSIDO_SDK_HAS_CONSENT_PLATFORM in the build to include it. No popup will show."}},
       }) {
    // The registry is shared by all modules, so each case sets it anew. Registering null takes the
    // bridge away.
    ConsentBridgeRegistry::RegisterPlatformBridge(withBridge ? platform : nullptr);
    auto module = Module(withSettings ? std::optional(Settings()) : std::nullopt);
    Task<GdprStatus> request = call(*module);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), GdprStatus::Unknown);
    EXPECT_EQ(TakeLines(), lines);
    EXPECT_EQ(module->AttStatus(), AttStatus::NotDetermined);
    EXPECT_EQ(module->GdprStatus(), GdprStatus::Unknown);
  }
  EXPECT_TRUE(platform->calls.empty());
  EXPECT_TRUE(TakeEvents().empty());
}

// An empty settings id does not stop the call: the platform is still asked, with '' as the id. The
// warning takes the place of the delegating line and appears although that case has verbose
// logging off, so the flag does not silence warnings.
TEST_F(ConsentModule, BothScreensGoToThePlatformWithTheSettingsAnEmptyIdWithAWarning) {
  ConsentFlowConfig sheet = Settings();
  sheet.bannerLayout = ConsentBannerLayout::Sheet;
  ConsentFlowConfig anonymous;
  anonymous.verboseLogging = false;
  struct Case {
    PlatformCall call;
    ConsentFlowConfig config;
    std::string platformCall;
    Lines lines;
  };
  for (const auto& [call, config, platformCall, lines] : {
           Case{BANNER,
                sheet,
                "banner 'settings-7' verbose=true Sheet",
                {"I: RequestConsentPlatformAsync: delegating to bridge (settingsId='settings-7')."}},
           Case{SETTINGS,
                Settings(),
                "settings 'settings-7' verbose=true PopupBottom",
                {"I: ShowConsentSettingsAsync: delegating to bridge (settingsId='settings-7')."}},
           Case{BANNER,
                anonymous,
                "banner '' verbose=false PopupBottom",
                {"W: RequestConsentPlatformAsync: ConsentSettingsId is empty. No popup will show unless the "
                 "consent platform's scene object carries a settings id or ruleset id."}},
       }) {
    auto module = Module(config);
    Task<GdprStatus> request = call(*module);
    EXPECT_EQ(platform->calls, Lines{platformCall});
    EXPECT_EQ(TakeLines(), lines);
    // The task follows the screen: it runs until the test answers, then finishes inside Answer
    // without a frame step.
    EXPECT_TRUE(request.IsRunning());
    platform->Answer(GdprStatus::Denied);
    EXPECT_EQ(request.Result(), GdprStatus::Denied);
    EXPECT_EQ(module->GdprStatus(), GdprStatus::Denied);
    // One fake serves all cases, and each compares the whole call list with a single entry.
    platform->calls.clear();
  }
}

// One module goes through all the cases, so each expectation depends on the answer before it and
// the order of the rows matters. The second row answers Granted again with ads switched from false
// to true: the status is the same, so neither the event nor the signal fires. The third and fourth
// rows change the status and report once each.
TEST_F(ConsentModule, APlatformAnswerIsReportedOnceWhenItChangesTheConsent) {
  auto module = Module();
  module->InitializeAsync().Result();
  int raised = 0;
  auto connection = module->ConsentChanged().Connect([&raised] { ++raised; });
  struct Case {
    PlatformCall call;
    GdprStatus answer;
    std::vector<GdprServiceConsent> consents;
    Lines events;
  };
  for (const auto& [call, answer, consents, events] : {
           Case{BANNER, GdprStatus::Granted, {{"maps", true}, {"ads", false}}, {"NotApplicable/Granted [maps+ ads-]"}},
           Case{SETTINGS, GdprStatus::Granted, {{"maps", true}, {"ads", true}}, {}},
           Case{SETTINGS, GdprStatus::Denied, {{"maps", false}}, {"NotApplicable/Denied [maps-]"}},
           Case{BANNER, GdprStatus::NotRequired, {}, {"NotApplicable/NotRequired []"}},
       }) {
    raised = 0;
    Task<GdprStatus> request = call(*module);
    platform->Answer(answer, consents);
    EXPECT_EQ(request.Result(), answer);
    EXPECT_EQ(module->GdprStatus(), answer);
    EXPECT_EQ(TakeEvents(), events);
    // The module's own signal and the bus event go together, so the signal count is the number of
    // events expected for the row, 0 or 1.
    EXPECT_EQ(raised, static_cast<int>(events.size()));
  }
}

// Unknown as the platform's answer means that no choice was made. The module then keeps its
// earlier status and also returns it, so the caller gets Granted and not the Unknown the platform
// gave.
TEST_F(ConsentModule, AScreenClosedWithoutAChoiceKeepsTheAnswerGiven) {
  auto module = Module();
  Task<GdprStatus> first = module->RequestConsentPlatformAsync();
  platform->Answer(GdprStatus::Granted, {{"maps", true}});
  // Discards the event of the first grant; the final check then speaks only for the two screens
  // closed without a choice.
  TakeEvents();
  for (const PlatformCall& call : {SETTINGS, BANNER}) {
    Task<GdprStatus> closed = call(*module);
    platform->Answer(GdprStatus::Unknown);
    EXPECT_EQ(closed.Result(), GdprStatus::Granted);
    EXPECT_EQ(module->GdprStatus(), GdprStatus::Granted);
  }
  EXPECT_TRUE(TakeEvents().empty());
}

// Listeners run in the order they connected, inside the request call itself, which is why "before"
// is heard without a frame step. The exception ends the round, so "after" is not called, but the
// bus event is still published and the request still completes.
TEST_F(ConsentModule, AThrowingListenerIsLoggedAndTheListenersAfterItMissThatChange) {
  auto module = Module();
  Lines heard;
  auto before = module->ConsentChanged().Connect([&heard] { heard.push_back("before"); });
  auto thrower = module->ConsentChanged().Connect([] { throw std::runtime_error("listener broke"); });
  auto after = module->ConsentChanged().Connect([&heard] { heard.push_back("after"); });
  TakeLines();

  Task<GdprStatus> request = module->RequestGdprAsync();
  EXPECT_EQ(heard, Lines{"before"});
  EXPECT_EQ(TakeEvents(), Lines{"NotDetermined/NotRequired []"});
  Lines lines = TakeLines();
  // One line says that the system dialog is not present, the other reports the exception.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].starts_with("E: ConsentChanged subscriber threw: ")) << lines[1];
  EXPECT_NE(lines[1].find("listener broke"), std::string::npos) << lines[1];
  frames.Step();
  EXPECT_EQ(request.Result(), GdprStatus::NotRequired);
}

// Shutdown is final for this object: a later InitializeAsync succeeds but does not make it ready
// again. Requests still work and still publish on the bus, while the dropped listener stays
// silent. The event shows NotApplicable because the tracking status read before the shutdown is
// kept.
TEST_F(ConsentModule, ShutdownDropsTheListenersAndReadiness) {
  auto module = Module();
  module->InitializeAsync().Result();
  int raised = 0;
  module->ConsentChanged().Connect([&raised] { ++raised; }).Release();
  module->Shutdown();
  EXPECT_FALSE(module->IsReady());
  EXPECT_TRUE(module->InitializeAsync().Succeeded());
  EXPECT_FALSE(module->IsReady());
  Task<GdprStatus> request = module->RequestGdprAsync();
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(TakeEvents(), Lines{"NotApplicable/NotRequired []"});
  frames.Step();
  EXPECT_EQ(request.Result(), GdprStatus::NotRequired);
}

TEST_F(ConsentModule, ThePrivacyPolicyOpensOnlyAnAddressThatIsThere) {
  lorimend::testing::LogCapture log;
  // A program that cannot be started makes each attempt to open an address visible as a log line,
  // without opening a browser. An empty address must leave no such line.
  UrlOpener::SetProgram("/nonexistent/opener");
  auto module = Module();
  module->ShowPrivacyPolicy("");
  EXPECT_FALSE(log.Contains("/nonexistent/opener"));
  module->ShowPrivacyPolicy("https://example.com/privacy");
  EXPECT_TRUE(log.Contains("cannot start /nonexistent/opener"));
}

// Enumerations are given as numbers: 0 reads as SystemDialog and 3 as PopupCenter. The last three
// checks cover keys missing from the text.
TEST(ConsentFlowSettings, AbsentKeysKeepTheirDefaults) {
  std::string error;
  auto config = ParseJson<ConsentFlowConfig>(
      R"({"cmp": 0, "consentSettingsId": "abc", "bannerLayout": 3, "attTimeoutSeconds": 5})", &error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->cmp, CmpKind::SystemDialog);
  EXPECT_EQ(config->consentSettingsId, "abc");
  EXPECT_EQ(config->bannerLayout, ConsentBannerLayout::PopupCenter);
  EXPECT_EQ(config->attTimeoutSeconds, 5);
  EXPECT_EQ(config->maxFlowTimeoutSeconds, 120);
  EXPECT_TRUE(config->verboseLogging);
  EXPECT_FALSE(config->attSoftPrePromptTemplate);
}

// Codes 0 to 3 have a status of their own. Everything else tried here, including the negative -1
// and the out of range 17, becomes NotApplicable.
TEST(ConsentAttBridge, MapsThePlatformsStatusCodes) {
  struct Case {
    int raw;
    AttStatus status;
  };
  for (auto [raw, status] :
       {Case{0, AttStatus::NotDetermined}, Case{1, AttStatus::Restricted}, Case{2, AttStatus::Denied},
        Case{3, AttStatus::Authorized}, Case{4, AttStatus::NotApplicable}, Case{-1, AttStatus::NotApplicable},
        Case{17, AttStatus::NotApplicable}}) {
    EXPECT_EQ(AttBridge::MapStatus(raw), status) << raw;
  }
  // Where these tests run, both calls answer NotApplicable, the value the module tests above
  // expect after initialisation.
  EXPECT_EQ(AttBridge::GetStatus(), AttStatus::NotApplicable);
  EXPECT_EQ(AttBridge::Request(), AttStatus::NotApplicable);
}

TEST(ConsentBridgeRegistry, ALaterRegistrationReplacesTheEarlierOne) {
  // The registry is process-wide, so this holds only while no earlier test has left a bridge
  // registered.
  EXPECT_EQ(ConsentBridgeRegistry::PlatformBridge(), nullptr);
  auto first = std::make_shared<testing::FakeConsentPlatform>();
  auto second = std::make_shared<testing::FakeConsentPlatform>();
  ConsentBridgeRegistry::RegisterPlatformBridge(first);
  ConsentBridgeRegistry::RegisterPlatformBridge(second);
  EXPECT_EQ(ConsentBridgeRegistry::PlatformBridge(), second);
}

}  // namespace
}  // namespace lorimend::services
