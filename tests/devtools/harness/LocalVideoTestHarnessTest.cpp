/*
 * Tests the bench that plays local clips into a render texture and fits the picture to the clip's
 * aspect. MakeBench returns an inactive bench, the test sets its fields, and Wake activates it;
 * after that Play, a button or the start index chooses the clip. The sizes checked come from the
 * facts given to Clip, except in the test that waits for a decoded frame. The player pointer
 * belongs to the newest bench, so the looping tests destroy one bench before they make the next.
 */
#include "devtools/harness/LocalVideoTestHarness.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoFrame.h"
#include "engine/media/VideoImage.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureImage.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "testing/LogCapture.h"
#include "testing/UiScene.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

// The clips made here share one media file; name, width and height are what the facts claim. A
// size of 0 by 0 plays the part of a clip whose size is not known.
std::shared_ptr<VideoClip> Clip(std::string name, int width, int height) {
  VideoFacts facts;
  facts.width = width;
  facts.height = height;
  return std::make_shared<VideoClip>(std::string(LORIMEND_TEST_MEDIA) + "/counted.mp4", std::move(name), facts);
}

class LocalVideoTestHarnessTest : public testing::UiScene {
 protected:
  // The bench in an area of that size, with its player and its picture; not yet awake.
  LocalVideoTestHarness& MakeBench(Vec2 area) {
    Node& node = canvasNode->AddChild("bench", false);
    node.Place({0.5f, 0.5f}, area);
    player = &node.Add<VideoPlayer>();
    // The picture is not handed to the bench. Shown reads videoRect, which no test sets, so the
    // bench has to fill it in by itself.
    node.AddChild("picture").Add<TextureImage>();
    auto& harness = node.Add<LocalVideoTestHarness>();
    // Switched off here so that nothing plays on waking unless a test asks for it.
    harness.playFirstOnStart = false;
    return harness;
  }
  Button& MakeButton(const std::string& name) {
    Node& node = canvasNode->AddChild(name);
    node.AddChild("caption").Add<Label>();
    return node.Add<Button>();
  }
  static void Wake(LocalVideoTestHarness& harness) { harness.GetNode().SetActive(true); }
  static Vec2 Shown(const LocalVideoTestHarness& harness) { return harness.videoRect->Size(); }

  VideoPlayer* player = nullptr;
};

TEST_F(LocalVideoTestHarnessTest, PlayFirstAvailableStartsAtTheClampedIndexAndWraps) {
  struct Case {
    int start;
    int played;
  };
  // Five entries, with clips in 3 and 4 alone. Start 4 plays 4, start 9 lies past the end and must
  // also give 4, and start -2 must give 3, the first entry that has a clip.
  for (auto [start, played] : {Case{4, 4}, {9, 4}, {-2, 3}}) {
    SCOPED_TRACE(start);
    LocalVideoTestHarness& harness = MakeBench({1000, 1000});
    for (int index = 0; index < 5; ++index)
      harness.videos.push_back({.label = {}, .clip = nullptr, .playNowButton = {}});
    harness.videos[3].clip = Clip("fourth", 1080, 1920);
    harness.videos[4].clip = Clip("fifth", 1080, 1920);
    harness.playOnStartIndex = start;
    harness.playFirstOnStart = true;
    Wake(harness);
    frames.Step();
    EXPECT_EQ(player->Clip(), harness.videos[static_cast<size_t>(played)].clip);
    // The frame after Destroy lets the old bench go before the next turn adds another one to the
    // same canvas.
    harness.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(LocalVideoTestHarnessTest, ThePictureIsTheLargestRectangleOfTheVideosAspectInsideTheArea) {
  struct Case {
    Vec2 area;
    Vec2 shown;
  };
  // For 1080 by 1920 in a square of 1000 the height is the limit, and the width is 1000 * 1080 /
  // 1920 = 562.5. In 500 by 2000 the width is the limit, and the height is 500 * 1920 / 1080 =
  // 888.9.
  for (auto [area, shown] : {Case{{1000, 1000}, {562.5f, 1000}}, {{500, 2000}, {500, 888.9f}}}) {
    LocalVideoTestHarness& harness = MakeBench(area);
    Wake(harness);
    harness.Play(Clip("tall", 1080, 1920));
    EXPECT_NEAR(Shown(harness).x, shown.x, 0.1f);
    EXPECT_NEAR(Shown(harness).y, shown.y, 0.1f);
    // The texture keeps the clip's own size, whatever area the picture is shown in.
    EXPECT_EQ(harness.RuntimeTexture()->Width(), 1080);
    EXPECT_EQ(harness.RuntimeTexture()->Height(), 1920);
    harness.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(LocalVideoTestHarnessTest, AClipOfNoSizeGetsASmallTextureAndNineBySixteenWhateverTheFallback) {
  LocalVideoTestHarness& harness = MakeBench({1000, 1000});
  // Differs from 9:16 on purpose: if the fallback were used, the ratio below would be 1.33 instead
  // of 0.5625.
  harness.fallbackAspect = {4, 3};
  Wake(harness);
  harness.Play(Clip("unknown", 0, 0));
  EXPECT_EQ(harness.RuntimeTexture()->Width(), LocalVideoTestHarness::MIN_TEXTURE_SIDE);
  EXPECT_EQ(harness.RuntimeTexture()->Height(), LocalVideoTestHarness::MIN_TEXTURE_SIDE);
  EXPECT_NEAR(Shown(harness).x / Shown(harness).y, 9.f / 16.f, 1e-4f);
}

// The test clip is 320 by 568; reporting no size, it gets the smallest square texture.
TEST_F(LocalVideoTestHarnessTest, InATextureOfAnotherAspectThePictureKeepsItsOwn) {
  constexpr float DECODED_ASPECT = 320.f / 568.f;
  constexpr int DECODE_FRAMES = 120;
  LocalVideoTestHarness& harness = MakeBench({1000, 1000});
  // The output picture fills the texture's area, square as the texture is.
  Node& texture = canvasNode->AddChild("texture");
  // The node has the size of the texture, so the picture's rectangle can be compared with the
  // texture's side directly.
  texture.Place({0.5f, 0.5f}, Vec2(LocalVideoTestHarness::MIN_TEXTURE_SIDE));
  harness.videoOutput = &texture.AddChild("picture").Add<VideoImage>();
  Wake(harness);
  harness.Play(Clip("unknown", 0, 0));
  // Decoding takes an unknown number of frames. The loop ends with the first picture or after 120
  // steps, and the assertion below tells the two apart.
  for (int frame = 0; frame < DECODE_FRAMES && !player->CurrentFrame(); ++frame) frames.Step();
  ASSERT_NE(player->CurrentFrame(), nullptr);
  // The tall picture fills the height of the square texture and is about 0.563 times as wide,
  // which leaves room at the sides rather than stretching it.
  const Rect shown = harness.videoOutput->PictureRect();
  EXPECT_NEAR(shown.width / shown.height, DECODED_ASPECT, 1e-3f);
  EXPECT_FLOAT_EQ(shown.height, LocalVideoTestHarness::MIN_TEXTURE_SIDE);
}

TEST_F(LocalVideoTestHarnessTest, ATextureOfTheSameSizeIsKeptAndAnotherSizeReplacesIt) {
  LocalVideoTestHarness& harness = MakeBench({1000, 1000});
  Wake(harness);
  harness.Play(Clip("first", 1080, 1920));
  // Holding the first texture keeps it alive, so a new one cannot be created at the same address
  // and pass for the old one.
  auto first = harness.RuntimeTexture();
  harness.Play(Clip("same", 1080, 1920));
  EXPECT_EQ(harness.RuntimeTexture(), first);
  harness.Play(Clip("wide", 1920, 1080));
  EXPECT_NE(harness.RuntimeTexture(), first);
  EXPECT_EQ(harness.RuntimeTexture()->Width(), 1920);
}

TEST_F(LocalVideoTestHarnessTest, ButtonsAreLabelledAndAnAuthoredActionIsKept) {
  LocalVideoTestHarness& harness = MakeBench({1000, 1000});
  Button& authored = MakeButton("authored");
  int authoredClicks = 0;
  // Connected before the bench wakes, which is how the bench can tell that this button already has
  // an action.
  authored.Clicked.Connect(authored, [&authoredClicks] { ++authoredClicks; });
  Button& named = MakeButton("named");
  Button& labelled = MakeButton("labelled");
  auto clip = Clip("harbour", 1080, 1920);
  // A label of one space counts as blank. Without a clip the caption then says so, with a clip it
  // takes the clip's name, and a real label wins over that name.
  harness.videos = {{.label = " ", .clip = nullptr, .playNowButton = &authored},
                    {.label = {}, .clip = clip, .playNowButton = &named},
                    {.label = "Opening", .clip = clip, .playNowButton = &labelled}};
  Wake(harness);
  auto caption = [](Button& button) { return button.GetNode().FindInChildren<Label>(true)->Text(); };
  EXPECT_EQ(caption(authored), "Missing Clip - Play Now");
  EXPECT_EQ(caption(named), "harbour - Play Now");
  EXPECT_EQ(caption(labelled), "Opening - Play Now");
  // Still the one handler connected above: the bench gave the button a caption but no action of
  // its own.
  EXPECT_EQ(authored.Clicked.Size(), 1u);

  authored.Clicked.Emit();
  EXPECT_EQ(authoredClicks, 1);
  EXPECT_EQ(player->Clip(), nullptr);
  // This button had no handler, so its click plays the clip that the bench wired to it.
  named.Clicked.Emit();
  EXPECT_EQ(player->Clip(), clip);
}

TEST_F(LocalVideoTestHarnessTest, AnEmptyListShowsTheFallbackAspectAndPlaysNothing) {
  LocalVideoTestHarness& harness = MakeBench({1000, 1000});
  harness.playFirstOnStart = true;
  harness.fallbackAspect = {1, 2};
  Wake(harness);
  frames.Step();
  // With an empty list neither call may fail, start a clip or create a texture. The picture takes
  // the fallback of 1:2, which in a square of 1000 is 500 by 1000.
  harness.PlayAtIndex(0);
  harness.PlayFirstAvailable();
  EXPECT_EQ(player->Clip(), nullptr);
  EXPECT_EQ(harness.RuntimeTexture(), nullptr);
  EXPECT_NEAR(Shown(harness).x, 500, 0.1f);
  EXPECT_NEAR(Shown(harness).y, 1000, 0.1f);
}

TEST_F(LocalVideoTestHarnessTest, AClipThatCannotPlayIsLoggedAndTheTextureEndsWithTheBench) {
  testing::LogCapture log;
  LocalVideoTestHarness& harness = MakeBench({1000, 1000});
  Wake(harness);
  harness.Play(std::make_shared<VideoClip>("/nonexistent/clip.mp4", "missing", VideoFacts{}));
  // The end of the message is the system's own text for a file that does not exist.
  constexpr const char* FAILED = "[LocalVideoTestHarness] Video failed: No such file or directory";
  // The failure may arrive some frames after Play, so the loop waits for the log line, for at most
  // 120 frames.
  for (int frame = 0; frame < 120 && !log.Contains(FAILED); ++frame) frames.Step();
  EXPECT_TRUE(log.Contains(FAILED));

  // A weak pointer, so that the test itself does not keep the texture alive. It expires when the
  // last owner lets go, which must have happened a frame after the bench is destroyed.
  std::weak_ptr<RenderTexture> texture = harness.RuntimeTexture();
  harness.GetNode().Destroy();
  frames.Step();
  EXPECT_TRUE(texture.expired());
}

}  // namespace
}  // namespace lorimend
