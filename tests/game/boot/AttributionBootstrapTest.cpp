/*
 * Steps AttributionBootstrap through its two waits, first for the SDK and then for a deep link,
 * and measures how long it takes to complete. The story id of a link ends up in
 * FeaturedStoryResolver, which the tests fill, clear and read directly. Both the ready state and
 * the stored story are reached through static calls, so what is set before the component is added
 * decides which waits it goes through.
 */
#include "game/boot/AttributionBootstrap.h"
#include "game/content/library/FeaturedStoryResolver.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "game/panels/PanelScene.h"
#include "services/core/modules/ModuleRecords.h"
#include "testing/LogCapture.h"

namespace lorimend {
namespace {

constexpr const char* ORGANIC = "[AttributionBootstrap] no deep link after 8s — continuing (organic).";

class AttributionBootstrapTest : public testing::PanelScene {
 protected:
  AttributionBootstrap& AddBootstrap() {
    auto& bootstrap = canvasNode->AddChild("AttributionBootstrap").Add<AttributionBootstrap>();
    AttributionBootstrap::Completed.Connect(bootstrap, [this] { ++completions; });
    return bootstrap;
  }
  // Seconds until the pipeline completes, stepping at most this long.
  double SecondsToComplete(double limit) {
    double waited = 0;
    for (; waited < limit && !AttributionBootstrap::IsComplete(); waited += frames.FRAME_SECONDS) frames.Step();
    return waited;
  }

  int completions = 0;
  testing::LogCapture log;
};

// An empty story parameter counts as missing and falls back to the passthrough, which is trimmed:
// " lighthouse " is stored as "lighthouse".
TEST_F(AttributionBootstrapTest, TheLinksStoryIdWinsOverItsPassthroughAndALinkWithNeitherIsIgnored) {
  struct Case {
    std::optional<services::ParameterValue> storyParameter;
    std::string passthrough;
    std::string expected;
  };
  for (const auto& [parameter, passthrough, expected] :
       {Case{services::ParameterValue("harbour"), "other", "harbour"}, Case{std::nullopt, " lighthouse ", "lighthouse"},
        Case{services::ParameterValue(""), "fallback", "fallback"}, Case{std::nullopt, "", ""}}) {
    // Cleared for each case. Otherwise the last link, which carries no story, would seem to have
    // stored the "fallback" of the case before.
    FeaturedStoryResolver::SetDeepLinkStoryId(std::nullopt);
    services::DeepLinkData link;
    link.passthrough = passthrough;
    if (parameter) link.raw.Set(AttributionBootstrap::STORY_ID_KEY, *parameter);
    AttributionBootstrap::OnDeepLinkResolved(link);
    EXPECT_EQ(FeaturedStoryResolver::DeepLinkStoryId(), expected) << passthrough;
  }
}

// The SDK is ready from the start, so the whole time measured is the 8 second link wait.
TEST_F(AttributionBootstrapTest, WithoutALinkItCompletesAfterTheSdkAndTheDeepLinkWait) {
  StoryGameSDK::SetReady(true);
  AddBootstrap();
  double seconds = SecondsToComplete(30);
  EXPECT_NEAR(seconds, 8, 0.2);
  EXPECT_TRUE(log.Contains(ORGANIC));
  EXPECT_TRUE(log.Contains("[AttributionBootstrap] complete. deepLinkStory=''"));
  EXPECT_EQ(completions, 1);
}

TEST_F(AttributionBootstrapTest, ALinkDuringTheWaitEndsItAtOnce) {
  StoryGameSDK::SetReady(true);
  AddBootstrap();
  frames.StepSeconds(2);
  EXPECT_FALSE(AttributionBootstrap::IsComplete());
  // Reported 2 seconds into the wait, and one frame is enough to complete. The organic message
  // belongs to the timeout alone and must not appear.
  AttributionBootstrap::ReportDeepLinkStory("harbour");
  frames.Step();
  EXPECT_TRUE(AttributionBootstrap::IsComplete());
  EXPECT_FALSE(log.Contains(ORGANIC));
  EXPECT_TRUE(log.Contains("[AttributionBootstrap] complete. deepLinkStory='harbour'"));
}

// A story that is already known leaves nothing to wait for, so completion takes a few frames and
// not 8 seconds. A later link replaces the stored story but does not announce completion a second
// time.
TEST_F(AttributionBootstrapTest, AStoryStoredBeforeTheWaitSkipsItAndLateLinksAreStillStored) {
  AttributionBootstrap::ReportDeepLinkStory("harbour");
  StoryGameSDK::SetReady(true);
  AddBootstrap();
  EXPECT_LE(SecondsToComplete(30), 0.2);
  AttributionBootstrap::ReportDeepLinkStory("lighthouse");
  EXPECT_EQ(FeaturedStoryResolver::DeepLinkStoryId(), "lighthouse");
  EXPECT_EQ(completions, 1);
}

// The waits follow one another, so the times add up: when the SDK wait runs out, the link wait
// still takes its full 8 seconds.
TEST_F(AttributionBootstrapTest, ASdkThatNeverComesIsAwaitedForFifteenSeconds) {
  AddBootstrap();
  EXPECT_NEAR(SecondsToComplete(60), AttributionBootstrap::SDK_WAIT_SECONDS + 8, 0.3);
}

// With no component in the scene nothing would ever complete, so the task comes back already done,
// without using its 3 seconds or a single frame.
TEST_F(AttributionBootstrapTest, WaitingWithoutTheComponentEndsAtOnce) {
  Task<> wait = AttributionBootstrap::WaitUntilCompleteAsync(3);
  EXPECT_TRUE(wait.IsDone());
}

}  // namespace
}  // namespace lorimend
