#include "scenes/StoryVideo.h"

#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/Node.h"
#include "game/playback/layout/PortraitVideoAspect.h"
#include "game/playback/video/ZB_VideoController.h"
#include "scenes/Pictures.h"
#include "scenes/Style.h"
#include "testing/MediaTesting.h"
#include "testing/OffscreenRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::DrawnFrameNumber;
using testing::MediaPath;

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;
constexpr int BARS = 6;
// A quarter down the screen: inside the picture, above the melt.
constexpr float SAMPLE_ROW = 0.25f;
// Brightness is 0 for the videos' black and 1 for their white; the ink behind reads near 0.
constexpr float TOLERANCE = 0.1f;

// Draws the story video area offscreen and checks, frame by frame, that what is on screen is exactly the blend of
// the two players' current pictures at their groups' opacities, and that a visible picture is never a stale one.
class StoryVideoPicturesTest : public testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    renderer = std::make_unique<testing::OffscreenRenderer>(WIDTH, HEIGHT);
    SceneManager::Get().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
    Node& canvas = Root().AddChild("canvas", false);
    canvas.Stretch();
    canvas.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
    Node& background = canvas.AddChild("Background");
    background.Stretch();
    background.Add<Image>().SetColor(Style::INK);
    controller = &BuildStoryVideo(canvas);
    canvas.SetActive(true);
    Canvas::FitAll();
    twoSeconds = Await(VideoClip::LoadAsync(MediaPath("counted.mp4")));
    oneSecond = Await(VideoClip::LoadAsync(MediaPath("counted.webm")));
  }
  void TearDown() override {
    MediaTest::TearDown();
    renderer.reset();
  }

  void Draw() {
    DrawList list;
    SceneDrawer::DrawAll(list);
    renderer->Clear(Style::INK);
    renderer->Draw(list);
  }
  float DrawnBar(int bit) const {
    int x = (2 * bit + 1) * WIDTH / (2 * BARS);
    return renderer->Pixel(x, static_cast<int>(SAMPLE_ROW * HEIGHT)).g;
  }
  static int Bits(const VideoPlayer& player) {
    return player.CurrentFrame() ? DrawnFrameNumber(*player.CurrentFrame()) : 0;
  }
  // The players from the bottom of the drawing up.
  std::pair<VideoPlayer*, VideoPlayer*> BottomAndTop() const {
    VideoPlayer* a = controller->playerA.Get();
    VideoPlayer* b = controller->playerB.Get();
    return a->GetNode().SiblingIndex() < b->GetNode().SiblingIndex() ? std::pair{a, b} : std::pair{b, a};
  }
  static float Alpha(const VideoPlayer& player) {
    const CanvasGroup* group = player.GetNode().Get<CanvasGroup>();
    return player.CurrentFrame() ? group->Alpha() : 0;
  }
  // Draws the frame and compares each bar with the blend of the two pictures; answers the darkest white bar.
  void ExpectTrueBlend(const std::string& when) {
    Draw();
    auto [bottom, top] = BottomAndTop();
    for (int bit = 0; bit < BARS; ++bit) {
      float low = (Bits(*bottom) >> bit) & 1, high = (Bits(*top) >> bit) & 1;
      float expected = Alpha(*top) * high + (1 - Alpha(*top)) * Alpha(*bottom) * low;
      EXPECT_NEAR(DrawnBar(bit), expected, TOLERANCE) << when << " bar " << bit;
    }
  }

  std::unique_ptr<testing::OffscreenRenderer> renderer;
  ZB_VideoController* controller = nullptr;
  std::shared_ptr<VideoClip> twoSeconds;
  std::shared_ptr<VideoClip> oneSecond;
};

// The area is the full width at the videos' portrait aspect, its top the screen's top, whatever the screen's height.
TEST_F(StoryVideoPicturesTest, TheVideoAreaFillsTheWidthFromTheTop) {
  for (float height : {480.f, 630.f}) {  // 9:16 and 9:21
    SCOPED_TRACE(height);
    SceneManager::Get().SetScreenSize({static_cast<float>(WIDTH), height});
    Canvas::FitAll();
    frames.Step();
    const Node& video = controller->GetNode();
    const Node& canvas = *video.Parent();
    Rect area = video.WorldRect();
    Rect screen = canvas.WorldRect();
    EXPECT_NEAR(area.width, screen.width, 0.5f);
    EXPECT_NEAR(area.Max().y, screen.Max().y, 0.5f);
    EXPECT_NEAR(area.width / area.height, PortraitVideoAspect::SourceAspect, 1e-3f);
  }
}

// The picture always ends in the melt: a video taller than the area's aspect stays inside it on a tall screen, and
// the player that a segment change raises over the other stays under the melt. At the area's foot, and under it,
// the chat's ink is all that shows.
TEST_F(StoryVideoPicturesTest, ThePictureEndsInTheMeltOnATallScreen) {
  constexpr int TALL = 630;  // 9:21
  renderer.reset();
  renderer = std::make_unique<testing::OffscreenRenderer>(WIDTH, TALL);
  SceneManager::Get().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(TALL)});
  Canvas::FitAll();
  // Frame 48 lights bars 4 and 5, then frame 15 bars 0 to 3, from the picture's top to its bottom.
  struct Segment {
    std::shared_ptr<VideoClip> clip;
    float trimIn;
    std::vector<int> litBars;
  };
  for (const auto& [clip, trimIn, litBars] : {Segment{twoSeconds, 1.6f, {4, 5}}, {oneSecond, 0.5f, {0, 1, 2, 3}}}) {
    ZB_VideoController::PlayOptions still;
    still.fade = false;
    still.trimIn = trimIn;
    still.playbackSpeed = 0.01f;
    bool shown = false;
    still.onPlaying = [&] { shown = true; };
    controller->Play(clip, still);
    for (int frame = 0; frame < testing::FRAME_LIMIT && !shown; ++frame) frames.Step();
    ASSERT_TRUE(shown);
    frames.StepSeconds(1);
    Draw();
    // Rows from the top: just inside the area's foot, and just under it, where an unheld picture would run on.
    const int foot = static_cast<int>(TALL - controller->GetNode().WorldRect().y);
    for (int row : {foot - 2, foot + 2}) {
      for (int bit : litBars) {
        const Color pixel = renderer->Pixel((2 * bit + 1) * WIDTH / (2 * BARS), row);
        EXPECT_NEAR(pixel.r, Style::INK.r, TOLERANCE) << trimIn << " row " << row << " bar " << bit;
        EXPECT_NEAR(pixel.g, Style::INK.g, TOLERANCE) << trimIn << " row " << row << " bar " << bit;
        EXPECT_NEAR(pixel.b, Style::INK.b, TOLERANCE) << trimIn << " row " << row << " bar " << bit;
      }
    }
  }
}

TEST_F(StoryVideoPicturesTest, ASegmentChangeBlendsTheOldPictureIntoTheFreshOne) {
  // Nearly still pictures with no bar in common: 48 (bars 4 and 5) gives way to 15 (bars 0 to 3).
  ZB_VideoController::PlayOptions old;
  old.fade = false;
  old.trimIn = 1.6f;
  old.playbackSpeed = 0.01f;
  bool shown = false;
  old.onPlaying = [&] { shown = true; };
  controller->Play(twoSeconds, old);
  for (int frame = 0; frame < testing::FRAME_LIMIT && !shown; ++frame) frames.Step();
  ASSERT_TRUE(shown);
  VideoPlayer* outgoing = controller->Active();

  ZB_VideoController::PlayOptions next;
  next.trimIn = 0.5f;
  next.playbackSpeed = 0.01f;
  next.customFadeDur = 0.5f;
  controller->Play(oneSecond, next);
  VideoPlayer* incoming = controller->Standby();
  bool sawBlend = false;
  for (int frame = 0; frame < 60; ++frame) {
    frames.Step();
    ExpectTrueBlend("frame " + std::to_string(frame));
    // Whenever the new picture shows at all, it is the one at its trim-in point.
    if (Alpha(*incoming) > 0) EXPECT_EQ(Bits(*incoming), 15) << frame;
    if (Alpha(*outgoing) > 0) EXPECT_EQ(Bits(*outgoing), 48) << frame;
    if (Alpha(*incoming) > 0.5f && Alpha(*outgoing) > 0.3f && !sawBlend) {
      sawBlend = true;
      testing::SaveShot(*renderer, "story-video-crossfade");
    }
  }
  EXPECT_TRUE(sawBlend);
  EXPECT_EQ(controller->Active(), incoming);
  Draw();
  for (int bit = 0; bit < BARS; ++bit) EXPECT_NEAR(DrawnBar(bit), (15 >> bit) & 1, TOLERANCE) << bit;
  testing::SaveShot(*renderer, "story-video");
}

TEST_F(StoryVideoPicturesTest, ALoopSeamShowsAFreshCopyAndNeverBlack) {
  controller->loopFadeDuration = 0.3f;
  ZB_VideoController::PlayOptions loop;
  loop.fade = false;
  loop.loop = true;
  loop.trimIn = 0.1f;
  controller->Play(oneSecond, loop);
  int seams = 0;
  VideoPlayer* onScreen = nullptr;
  for (int frame = 0; frame < 200; ++frame) {
    frames.Step();
    ExpectTrueBlend("frame " + std::to_string(frame));
    if (controller->Active() != onScreen && onScreen) {
      ++seams;
      // The fresh copy comes on at the loop start, not at the file's first picture nor its last.
      EXPECT_NEAR(Bits(*controller->Active()), 3, 1) << frame;
    }
    onScreen = controller->Active();
  }
  EXPECT_GE(seams, 2);
}

}  // namespace
}  // namespace lorimend
