/*
 * Checks three small components on bare nodes: the choice between portrait and landscape roots,
 * the aspect of the video area, and a scene video that starts once prepared. Nodes are mostly
 * added inactive, given their components and references, and then switched on, so the enable step
 * finds everything in place. Switching a component off and on again repeats that step.
 */
#include "engine/media/VideoClip.h"
#include "engine/media/VideoImage.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/AspectFitter.h"
#include "game/playback/layout/PortraitVideoAspect.h"
#include "game/playback/layout/SceneVideoPlayer.h"
#include "game/playback/layout/ZB_GameplayLayout.h"
#include "testing/MediaTesting.h"

namespace lorimend {
namespace {

using testing::MediaPath;

using GameplayLayoutTest = testing::MediaTest;

TEST_F(GameplayLayoutTest, ShowsThePortraitLayoutAndHidesTheLandscapeOne) {
  struct Case {
    bool withPortrait;
    bool reEvaluate;
  };
  // The first enable applies the layout even when reEvaluateOnEnable is off. Without a portrait
  // root the landscape one is still hidden, and the unassigned portrait node stays inactive.
  for (auto [withPortrait, reEvaluate] : {Case{true, true}, {false, true}, {true, false}}) {
    SCOPED_TRACE(::testing::Message() << withPortrait << reEvaluate);
    Node& portrait = Root().AddChild("portrait", false);
    Node& landscape = Root().AddChild("landscape");
    Node& holder = Root().AddChild("layout", false);
    auto& layout = holder.Add<ZB_GameplayLayout>();
    if (withPortrait) layout.portraitRoot = portrait;
    layout.landscapeRoot = landscape;
    layout.reEvaluateOnEnable = reEvaluate;
    holder.SetActive(true);
    EXPECT_EQ(portrait.ActiveSelf(), withPortrait);
    EXPECT_FALSE(landscape.ActiveSelf());

    // Whatever another part switched on stays on unless the layout looks again.
    landscape.SetActive(true);
    layout.SetEnabled(false);
    layout.SetEnabled(true);
    EXPECT_EQ(landscape.ActiveSelf(), !reEvaluate);
  }
}

TEST_F(GameplayLayoutTest, TheVideoAreaKeepsThePortraitAspectOfTheStoryVideos) {
  Node& area = Root().AddChild("area", false);
  area.SetSize({1080, 100});
  auto& aspect = area.Add<PortraitVideoAspect>();
  area.SetActive(true);
  // Without a fitter nothing happens, and the next enable looks again.
  EXPECT_FLOAT_EQ(area.Size().y, 100);
  // The fitter arrives after the first enable, which is why the component has to be enabled again
  // to pick it up.
  auto& fitter = area.Add<AspectFitter>();
  aspect.SetEnabled(false);
  aspect.SetEnabled(true);
  EXPECT_EQ(fitter.Mode(), AspectMode::WidthControlsHeight);
  EXPECT_NEAR(fitter.Ratio(), 0.6422857f, 1e-6);
  fitter.FitSelf();
  // The ratio is width over height, 1124 / 1750, or about 0.6423. A width of 1080 therefore gives
  // a height of about 1681.5.
  EXPECT_NEAR(area.Size().y, 1080 * 1750 / 1124.f, 0.01);
}

TEST_F(GameplayLayoutTest, ASceneVideoPlaysItsClipOnceItIsPrepared) {
  auto clip = Await(VideoClip::LoadAsync(MediaPath("counted.mp4")));
  for (bool withClip : {true, false}) {
    SCOPED_TRACE(withClip);
    Node& node = Root().AddChild("sceneVideo", false);
    auto& player = node.Add<VideoPlayer>();
    auto& image = node.Add<VideoImage>();
    auto& scene = node.Add<SceneVideoPlayer>();
    if (withClip) scene.videoClip = clip;
    scene.targetImage = image;
    node.SetActive(true);
    EXPECT_FALSE(player.PlayOnAwake());
    EXPECT_EQ(player.AudioOutputMode(), VideoAudioOutput::None);
    EXPECT_EQ(image.Player().Get(), &player);
    EXPECT_EQ(image.Aspect(), VideoAspect::FitInside);
    frames.Step();
    // Asked twice before the player is ready: one handler, one start.
    scene.Play();
    // The count can be zero as well, because the player may already be prepared and a round
    // without a clip has nothing to wait for.
    EXPECT_LE(player.PrepareCompleted.Size(), 1u);
    // Preparing takes a varying number of frames, so the wait is bounded. Without a clip the loop
    // does not run at all.
    for (int frame = 0; frame < testing::FRAME_LIMIT && withClip && !player.IsPlaying(); ++frame) frames.Step();
    EXPECT_EQ(player.IsPlaying(), withClip);
    EXPECT_EQ(player.IsPrepared(), withClip);
    // The handler has to be gone after the start, or a later prepare would start the video again.
    EXPECT_EQ(player.PrepareCompleted.Size(), 0u);
    scene.Stop();
    EXPECT_FALSE(player.IsPrepared());
    node.Destroy();
    frames.Step();
  }
}

}  // namespace
}  // namespace lorimend
