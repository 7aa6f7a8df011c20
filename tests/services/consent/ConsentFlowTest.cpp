/*
 * Takes the consent module through the three steps of its flow: the consent platform's answer, an
 * optional soft prompt and the tracking request. Steps are held open by hand, since the fake
 * platform waits for Answer() and the prompt for its dismissed completion, and the tests look at
 * log lines, events and the scene in between. TakeLines() and TakeEvents() empty their lists, so a
 * check covers only what came since the one before. Stepping frames lets the flow finish and
 * removes destroyed prompt nodes.
 */
#include "services/consent/ConsentTesting.h"
#include "services/consent/TarsidoConsentModule.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lorimend::services {
namespace {

using testing::ConsentTest;
using testing::Lines;
using testing::PromptNode;
using testing::PromptTemplate;
using testing::SoftPrompt;

using ConsentFlow = ConsentTest;

TEST_F(ConsentFlow, WithoutSettingsItIsSkipped) {
  auto module = Module(std::nullopt);
  module->InitializeAsync().Result();
  // Throws away what initialisation may have logged, so that the next check sees the lines of the
  // flow alone.
  TakeLines();
  EXPECT_TRUE(module->RunConsentFlowAsync().Succeeded());
  EXPECT_EQ(TakeLines(), Lines{"W: RunConsentFlowAsync: no ConsentFlowConfig assigned — skipping consent flow."});
  EXPECT_TRUE(platform->calls.empty());
  EXPECT_EQ(module->GdprStatus(), GdprStatus::Unknown);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ConsentFlow, AsksThePlatformThenWaitsForThePromptThenRequestsTracking) {
  ConsentFlowConfig settings = Settings();
  settings.attSoftPrePromptTemplate = PromptTemplate(true);
  settings.attTimeoutSeconds = 30;
  auto module = Module(settings);
  module->InitializeAsync().Result();
  TakeLines();

  Task<> flow = module->RunConsentFlowAsync();
  EXPECT_EQ(platform->calls, Lines{"banner 'settings-7' verbose=true PopupBottom"});
  // The prompt must not appear while the banner is still unanswered.
  EXPECT_EQ(PromptNode(), nullptr);
  EXPECT_EQ(TakeLines(), (Lines{"I: RunConsentFlowAsync: starting. Soft pre-prompt: AttPrompt.",
                                "I: RunConsentFlowAsync: step 1/3 — requesting CMP (consent platform).",
                                "I: RequestConsentPlatformAsync: delegating to bridge (settingsId='settings-7')."}));

  platform->Answer(GdprStatus::Granted, {{"maps", true}});
  EXPECT_EQ(TakeEvents(), Lines{"NotApplicable/Granted [maps+]"});
  Node* prompt = PromptNode();
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->ActiveSelf());
  // Passing frames don't end the wait; only the dismissal does.
  frames.Step(10);
  EXPECT_TRUE(flow.IsRunning());
  EXPECT_EQ(TakeLines(), (Lines{"I: RunConsentFlowAsync: step 1/3 done — GdprStatus=Granted.",
                                "I: RunConsentFlowAsync: step 2/3 — showing soft pre-prompt 'AttPrompt'."}));

  // Resumes the flow on the spot: the lines of step 3 are there before another frame has run. Only
  // the end of the flow takes one more frame.
  prompt->Get<SoftPrompt>()->dismissed.Complete();
  EXPECT_EQ(TakeLines(), (Lines{"I: RunConsentFlowAsync: step 2/3 done — soft pre-prompt dismissed.",
                                "I: RunConsentFlowAsync: step 3/3 — requesting ATT.",
                                "I: RequestAttAsync called (timeoutSeconds=30)."}));
  frames.Step();
  EXPECT_TRUE(flow.Succeeded());
  EXPECT_EQ(PromptNode(), nullptr);
  EXPECT_EQ(TakeLines(), Lines{"I: RunConsentFlowAsync: complete. AttStatus=NotApplicable, GdprStatus=Granted."});
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ConsentFlow, WithoutAPromptToWaitForTrackingIsRequestedInTheSameFrame) {
  struct Case {
    std::optional<ConsentPrePromptTemplate> prompt;
    std::string warning;
  };
  for (const auto& [prompt, warning] : {
           Case{std::nullopt,
                "W: RunConsentFlowAsync: step 2/3 — no AttSoftPrePromptTemplate assigned; ATT will be requested "
                "without a soft pre-prompt screen."},
           Case{PromptTemplate(false),
                "W: RunConsentFlowAsync: step 2/3 — soft pre-prompt 'AttPrompt' has no IConsentPrePrompt component; "
                "destroying it without waiting."},
       }) {
    ConsentFlowConfig settings = Settings();
    settings.attSoftPrePromptTemplate = prompt;
    // Silences the info lines, so the warning is the only line left to compare.
    settings.verboseLogging = false;
    auto module = Module(settings);
    Task<> flow = module->RunConsentFlowAsync();
    platform->Answer(GdprStatus::Denied);
    EXPECT_EQ(TakeLines(), Lines{warning});
    if (prompt) {
      ASSERT_NE(PromptNode(), nullptr);
      // Destruction is deferred: right after the answer the node still exists, switched off and
      // marked, and it is gone after the next frame.
      EXPECT_TRUE(PromptNode()->IsDestroying());
      EXPECT_FALSE(PromptNode()->ActiveSelf());
    }
    frames.Step();
    EXPECT_TRUE(flow.Succeeded());
    EXPECT_EQ(PromptNode(), nullptr);
    // The module wasn't initialised here, so tracking starts at NotDetermined and the request's
    // change to NotApplicable raises a second event. After InitializeAsync(), as in the tests
    // above and below, it is NotApplicable from the start and the answer's event is the only one.
    EXPECT_EQ(TakeEvents(), (Lines{"NotDetermined/Denied []", "NotApplicable/Denied []"}));
  }
}

TEST_F(ConsentFlow, ABannerNeverClosedKeepsItWaitingAndALaterAnswerStillCounts) {
  auto module = Module();
  module->InitializeAsync().Result();
  Task<> flow = module->RunConsentFlowAsync();
  std::weak_ptr<TarsidoConsentModule> held = module;
  module.reset();
  // One second beyond maxFlowTimeoutSeconds the flow still runs, so that setting doesn't cut off
  // an open banner. The pending flow also keeps the module alive after the test has let go of it.
  frames.StepSeconds(Settings().maxFlowTimeoutSeconds + 1);
  EXPECT_TRUE(flow.IsRunning());
  ASSERT_FALSE(held.expired());

  platform->Answer(GdprStatus::Granted);
  EXPECT_EQ(TakeEvents(), Lines{"NotApplicable/Granted []"});
  EXPECT_EQ(held.lock()->GdprStatus(), GdprStatus::Granted);
  frames.Step();
  EXPECT_TRUE(flow.Succeeded());
}

TEST_F(ConsentFlow, APromptThatFailsIsTakenAwayAndFailsTheFlow) {
  ConsentFlowConfig settings = Settings();
  // The second argument makes the prompt throw once it has been dismissed.
  settings.attSoftPrePromptTemplate = PromptTemplate(true, true);
  auto module = Module(settings);
  Task<> flow = module->RunConsentFlowAsync();
  platform->Answer(GdprStatus::Granted);
  ASSERT_NE(PromptNode(), nullptr);
  PromptNode()->Get<SoftPrompt>()->dismissed.Complete();
  EXPECT_TRUE(flow.Failed());
  EXPECT_THROW(flow.Result(), std::runtime_error);
  frames.Step();
  EXPECT_EQ(PromptNode(), nullptr);
  // Tracking was never requested: a request would have changed the status to NotApplicable, as in
  // the tests above.
  EXPECT_EQ(module->AttStatus(), AttStatus::NotDetermined);
}

}  // namespace
}  // namespace lorimend::services
