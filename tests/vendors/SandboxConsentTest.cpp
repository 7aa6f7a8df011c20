/*
 * Checks the sandbox consent platform from first launch to stored answer. Launch builds a platform
 * on the test's data folder and records which of its two callbacks ran; the tests then open a
 * layer, tap its buttons and compare the answer with what a later launch or Stored reports. Since
 * launches in one test share the folder, an answer saved by one is there for the next.
 */
#include "SandboxFixture.h"
#include "vendors/sandbox/SandboxConsent.h"

#include <optional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

class SandboxConsentTest : public testing::SandboxFixture {
 protected:
  std::unique_ptr<SandboxConsent> Launch(ConsentSandboxSettings settings = {}) {
    auto consent = std::make_unique<SandboxConsent>(settings);
    // Emptied first, so that a result from an earlier launch cannot pass for this one's.
    ready.reset();
    error.reset();
    consent->Initialize([this](ConsentReadyStatus status) { ready = status; },
                        [this](std::string text) { error = text; });
    frames.Step(2);
    return consent;
  }

  static ConsentBannerSettings FirstLayer() { return {ConsentFirstLayerStyle{}, std::nullopt, ""}; }
  // Keeps only the flags, in the order of the services, so that position 2 here is the service
  // behind consentSwitch2.
  static std::vector<bool> Granted(const std::vector<ServiceConsent>& consents) {
    std::vector<bool> granted;
    for (const auto& consent : consents) granted.push_back(consent.granted);
    return granted;
  }

  // Each of these stays empty until its callback has run, which is how the tests tell no answer
  // from a negative one.
  std::optional<ConsentReadyStatus> ready;
  std::optional<std::string> error;
  std::optional<ConsentResponse> answer;
};

TEST_F(SandboxConsentTest, AFirstLaunchAsksAndNothingIsGrantedUntilAnswered) {
  auto consent = Launch();
  ASSERT_TRUE(ready);
  EXPECT_TRUE(ready->shouldCollectConsent);
  EXPECT_TRUE(ready->consents.empty());
  EXPECT_TRUE(consent->IsInitialized());
}

TEST_F(SandboxConsentTest, AnswersOfEitherLayerPersistAcrossLaunches) {
  struct Case {
    std::vector<std::string> taps;
    ConsentInteraction interaction;
    std::vector<bool> granted;
  };
  // In the granular case switch 2 is tapped once and ends on, while switch 4 is tapped twice and
  // ends off again, which leaves only the third flag true.
  for (const auto& [taps, interaction, granted] : {
           Case{{"consentAcceptAllButton"}, ConsentInteraction::AcceptAll, {true, true, true, true, true}},
           Case{{"consentDenyAllButton"}, ConsentInteraction::DenyAll, {false, false, false, false, false}},
           Case{{"consentMoreButton", "consentSwitch2", "consentSwitch4", "consentSwitch4", "consentSaveButton"},
                ConsentInteraction::Granular,
                {false, false, true, false, false}},
       }) {
    // The loop shares one data folder, so without this the answer of the case before would be
    // found and the launch would not be a first one.
    std::filesystem::remove(SandboxFile(SandboxConsent::FILE_NAME));
    auto consent = Launch();
    answer.reset();
    consent->ShowFirstLayer(FirstLayer(), [this](ConsentResponse response) { answer = response; });
    frames.Step();
    for (const std::string& tap : taps) Tap(tap);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->interaction, interaction);
    EXPECT_EQ(Granted(answer->consents), granted);
    EXPECT_FALSE(Shown("consentSaveButton"));

    auto relaunched = Launch();
    ASSERT_TRUE(ready);
    EXPECT_FALSE(ready->shouldCollectConsent);
    EXPECT_EQ(Granted(ready->consents), granted);
  }
}

TEST_F(SandboxConsentTest, TheSecondLayerStartsFromTheStoredAnswersAndClosesWithoutChangingThem) {
  auto consent = Launch();
  consent->ShowFirstLayer(FirstLayer(), [this](ConsentResponse response) { answer = response; });
  frames.Step();
  Tap("consentMoreButton");
  Tap("consentSwitch0");
  Tap("consentSaveButton");

  // Forgets the first layer's answer, so the check below can only be met by the second layer's
  // callback.
  answer.reset();
  consent->ShowSecondLayer({std::nullopt, ConsentSecondLayerStyle{true}, ""},
                           [this](ConsentResponse response) { answer = response; });
  frames.Step();
  Tap("consentSwitch1");
  Tap("consentCloseButton");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->interaction, ConsentInteraction::NoInteraction);
  // Switch 0 was saved and stays on; switch 1 was tapped but the layer was closed without saving,
  // so its change is not stored.
  EXPECT_EQ(Granted(consent->Stored().consents), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(SandboxConsentTest, SettingsMakeConsentUnneededOrTheStartFail) {
  ConsentSandboxSettings notRequired, failing;
  notRequired.consentRequired = false;
  failing.failInitialization = true;
  EXPECT_FALSE(Launch(notRequired)->IsSupported());
  // This launch empties ready again, so the check below speaks of the failing start and not of the
  // launch before it.
  auto consent = Launch(failing);
  EXPECT_FALSE(ready);
  EXPECT_TRUE(error);
  EXPECT_FALSE(consent->IsInitialized());
}

}  // namespace
}  // namespace lorimend
