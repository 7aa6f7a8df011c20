/*
 * Drives the consent bridge against the sandbox platform from the request through taps on its
 * buttons to the answer, and checks both ways out: the status of the task and the update callback.
 * Launch() puts a new platform into the global vendor slot, Request() or Settings() opens a screen
 * and steps two frames, and Tap() then makes the choice. The platform stores the answer in a file
 * that outlives a launch, so a test that needs the banner again has to remove that file first.
 */
#include "services/consent/ConsentPlatformBridge.h"

#include "services/core/modules/ModuleEnums.h"
#include "testing/LogCapture.h"
#include "vendors/SandboxFixture.h"
#include "vendors/Vendors.h"
#include "vendors/sandbox/SandboxConsent.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using Reports = std::vector<std::string>;

// The bridge over the sandbox's consent platform, with every update it reports written down as "Granted [+-+++]".
class ConsentPlatformBridgeTest : public lorimend::testing::SandboxFixture {
 protected:
  // The vendor slot is global, so it is emptied to keep this test's platform from serving the next
  // one.
  void TearDown() override { Vendor<ConsentPlatform>::Install(nullptr); }

  // Acts as a new start of the program: a fresh platform object that knows only what was stored.
  // The reference is good for as long as the slot holds this platform, that is, until the next
  // Install().
  SandboxConsent& Launch(ConsentSandboxSettings settings = {}) {
    auto platform = std::make_shared<SandboxConsent>(std::move(settings));
    Vendor<ConsentPlatform>::Install(platform);
    return *platform;
  }
  // Writes one sign per service in the order reported: five services of which only the second is
  // granted give "Granted [-+---]", and no services give empty brackets. The callback captures the
  // fixture, so it must not be called after the test.
  IUsercentricsBridge::UpdateCallback Recorder() {
    return [this](GdprStatus status, const std::vector<GdprServiceConsent>& consents) {
      std::string granted;
      for (const GdprServiceConsent& consent : consents) granted += consent.granted ? '+' : '-';
      reports.push_back(fmt::format("{} [{}]", NameOf(status), granted));
    };
  }
  Task<GdprStatus> Settings() {
    Task<GdprStatus> shown = bridge.ShowSettingsAsync("", Recorder(), true, UsercentricsBannerLayout::Sheet);
    // The frames pass before the test looks for buttons. The task may still be waiting for a tap
    // when it is returned.
    frames.Step(2);
    return shown;
  }
  Task<GdprStatus> Request(std::string settingsId = "") {
    Task<GdprStatus> asked =
        bridge.RequestAsync(std::move(settingsId), Recorder(), true, UsercentricsBannerLayout::PopupBottom);
    frames.Step(2);
    return asked;
  }

  ConsentPlatformBridge bridge;
  Reports reports;
};

TEST_F(ConsentPlatformBridgeTest, ThePlayersAnswerBecomesOneStatusWithEveryServiceConsent) {
  struct Case {
    std::vector<std::string> taps;
    GdprStatus status;
    std::string report;
  };
  // One granted service is enough for Granted: consentSwitch1 turns on the second of the five, as
  // the switches count from 0. Saving without touching a switch gives Denied, because they start
  // switched off.
  for (const auto& [taps, status, report] :
       {Case{{"consentAcceptAllButton"}, GdprStatus::Granted, "Granted [+++++]"},
        Case{{"consentDenyAllButton"}, GdprStatus::Denied, "Denied [-----]"},
        Case{{"consentMoreButton", "consentSwitch1", "consentSaveButton"}, GdprStatus::Granted, "Granted [-+---]"},
        Case{{"consentMoreButton", "consentSaveButton"}, GdprStatus::Denied, "Denied [-----]"}}) {
    SCOPED_TRACE(report);
    // Without this, the answer stored by the previous case would decide and no banner would come
    // up for the taps.
    std::filesystem::remove(SandboxFile(SandboxConsent::FILE_NAME));
    reports.clear();
    Launch();
    Task<GdprStatus> asked = Request();
    for (const std::string& button : taps) Tap(button);
    // Stops the test here if the taps didn't finish the request, before Result() is read from a
    // task that is still waiting.
    ASSERT_TRUE(asked.IsDone());
    EXPECT_EQ(asked.Result(), status);
    EXPECT_EQ(reports, Reports{report});

    // At the next launch the stored answer decides, without a banner.
    reports.clear();
    Launch();
    Task<GdprStatus> again = Request();
    EXPECT_FALSE(Shown("consentAcceptAllButton"));
    EXPECT_EQ(again.Result(), status);
    EXPECT_EQ(reports, Reports{report});
  }
}

TEST_F(ConsentPlatformBridgeTest, APlatformThatDoesNotServeTheDeviceAnswersNotRequiredAtOnce) {
  ConsentSandboxSettings settings;
  settings.consentRequired = false;
  Launch(settings);
  for (bool settingsScreen : {false, true}) {
    // Calls the bridge directly, since Request() and Settings() step frames and would hide an
    // answer that comes late.
    Task<GdprStatus> asked = settingsScreen
                                 ? bridge.ShowSettingsAsync("", Recorder(), false, UsercentricsBannerLayout::Full)
                                 : bridge.RequestAsync("", Recorder(), false, UsercentricsBannerLayout::Full);
    EXPECT_EQ(asked.Result(), GdprStatus::NotRequired);
  }
  EXPECT_EQ(reports, (Reports{"NotRequired []", "NotRequired []"}));
}

TEST_F(ConsentPlatformBridgeTest, TheGivenSettingsIdIsTakenOnlyByAPlatformWithoutOne) {
  struct Case {
    std::string own;
    std::string given;
    std::string used;
  };
  // An id the platform already has wins: fake-settings-own stays in use although
  // fake-settings-given is passed in.
  for (const auto& [own, given, used] : {Case{"", "fake-settings-given", "fake-settings-given"},
                                         Case{"fake-settings-own", "fake-settings-given", "fake-settings-own"}}) {
    std::filesystem::remove(SandboxFile(SandboxConsent::FILE_NAME));
    ConsentSandboxSettings settings;
    settings.settingsId = own;
    SandboxConsent& platform = Launch(settings);
    Task<GdprStatus> asked = Request(given);
    EXPECT_EQ(platform.SettingsId(), used);
    Tap("consentAcceptAllButton");
    EXPECT_TRUE(asked.IsDone());
  }
}

TEST_F(ConsentPlatformBridgeTest, APlatformWithoutAnyIdShowsNothingAndAnswersUnknown) {
  ConsentSandboxSettings settings;
  settings.settingsId.clear();
  Launch(settings);
  Task<GdprStatus> asked = Request();
  // Unknown and not NotRequired, because consent may be needed but nobody could be asked. The
  // callback reports it all the same, without any services.
  EXPECT_EQ(asked.Result(), GdprStatus::Unknown);
  EXPECT_FALSE(Shown("consentAcceptAllButton"));
  EXPECT_EQ(reports, Reports{"Unknown []"});
}

TEST_F(ConsentPlatformBridgeTest, TheSettingsScreenChangesTheAnswerGivenOnTheBanner) {
  Launch();
  Task<GdprStatus> asked = Request();
  Tap("consentAcceptAllButton");
  ASSERT_EQ(asked.Result(), GdprStatus::Granted);

  // No new launch in between: the same platform, already holding an answer, opens its screen
  // again, and the new choice replaces the old one for all five services.
  Task<GdprStatus> changed = bridge.ShowSettingsAsync("", Recorder(), true, UsercentricsBannerLayout::Sheet);
  frames.Step(2);
  Tap("consentDenyAllButton");
  EXPECT_EQ(changed.Result(), GdprStatus::Denied);
  EXPECT_EQ(reports, (Reports{"Granted [+++++]", "Denied [-----]"}));
}

TEST_F(ConsentPlatformBridgeTest, APlatformThatIsMissingOrCannotStartEndsTheRequestWithALine) {
  struct Case {
    const char* name;
    bool installed;
    GdprStatus status;
    std::string line;
    bool isError;
  };
  // A platform that isn't in the build is an ordinary case: NotRequired and no error. One that is
  // there but can't start leaves the question open: Unknown, with exactly one error line.
  for (const auto& [name, installed, status, line, isError] : std::initializer_list<Case>{
           {"missing", false, GdprStatus::NotRequired,
            "[Tarsido.Consent] Consent platform: the platform is missing from this build. No popup will show.", false},
           {"failing", true, GdprStatus::Unknown,
            "[Tarsido.Consent] Consent platform: initialisation failed: The consent platform could not start (sandbox "
            "setting). No popup will show.",
            true},
       }) {
    for (bool settingsScreen : {false, true}) {
      SCOPED_TRACE(fmt::format("{} {}", name, settingsScreen ? "settings screen" : "banner"));
      // The pass before may have left a platform in the slot, and the missing case must find none.
      Vendor<ConsentPlatform>::Install(nullptr);
      ConsentSandboxSettings settings;
      settings.failInitialization = true;
      if (installed) Launch(settings);
      reports.clear();
      // Created anew in each pass, so that the error count covers this pass alone.
      lorimend::testing::LogCapture log;
      Task<GdprStatus> asked = settingsScreen ? Settings() : Request();
      EXPECT_EQ(asked.Result(), status);
      // The callback is called even when nothing can be shown, with the same status as the task,
      // so a caller that listens only to updates isn't left waiting.
      EXPECT_EQ(reports, Reports{fmt::format("{} []", NameOf(status))});
      EXPECT_TRUE(log.Contains(line));
      EXPECT_EQ(log.Errors().size(), isError ? 1U : 0U);
      EXPECT_FALSE(Shown("consentAcceptAllButton"));
    }
  }
}

TEST_F(ConsentPlatformBridgeTest, TheSettingsScreenStartsThePlatformFirstAndClosingItGivesNoNewAnswer) {
  SandboxConsent& platform = Launch();
  ASSERT_FALSE(platform.IsInitialized());
  Task<GdprStatus> shown = Settings();
  // The settings screen starts the platform itself; no banner request has to come first.
  EXPECT_TRUE(platform.IsInitialized());
  Tap("consentAcceptAllButton");
  EXPECT_EQ(shown.Result(), GdprStatus::Granted);

  lorimend::testing::LogCapture log;
  Task<GdprStatus> closed = Settings();
  Tap("consentCloseButton");
  EXPECT_EQ(closed.Result(), GdprStatus::Unknown);
  // Closing without a choice reports Unknown, yet still lists the five consents given earlier. A
  // receiver must therefore read Unknown as "no new answer" and not as a withdrawal.
  EXPECT_EQ(reports, (Reports{"Granted [+++++]", "Unknown [+++++]"}));
  EXPECT_TRUE(
      log.Contains("[Tarsido.Consent] Consent platform: unexpected user interaction NoInteraction; no new GDPR "
                   "answer, the earlier one is kept."));
}

}  // namespace
}  // namespace lorimend::services
