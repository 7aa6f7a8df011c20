/*
 * Feeds a prepared player's picture to a VideoImage and reads back the batches and vertices that
 * land in a DrawList. The fixture hands its software renderer to Texture::SetDevice before a
 * player is made, because the tests expect a texture as soon as preparing is done. From there they
 * change the aspect, drop the texture or swap the renderer, and check what the next draw or the
 * next picture brings.
 */
#include "engine/media/VideoImage.h"

#include "engine/media/VideoPlayer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "testing/MediaTesting.h"

#include <SDL.h>

namespace lorimend {
namespace {

using testing::MediaPath;

// Draws with SDL's software renderer into a plain surface, so textures really go up without a window.
class VideoImageTest : public testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    _surface = SDL_CreateRGBSurfaceWithFormat(0, SURFACE_SIZE, SURFACE_SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(_surface, nullptr) << SDL_GetError();
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    ASSERT_NE(_renderer, nullptr) << SDL_GetError();
    Texture::SetDevice(_renderer);
  }
  // The device is cleared before its renderer is destroyed, and the renderer goes before the
  // surface it draws into.
  void TearDown() override {
    MediaTest::TearDown();
    Texture::SetDevice(nullptr);
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
  }

  // As when a device loses its graphics context: every texture of the old renderer is gone.
  void RestartRenderer() {
    Texture::SetDevice(nullptr);
    SDL_DestroyRenderer(_renderer);
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    Texture::SetDevice(_renderer);
  }

  // Opening takes a number of frames, so this steps until the player is ready, at most FRAME_LIMIT
  // times; a clip that never opens then fails the check instead of hanging. It has to be an
  // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
  VideoPlayer& PreparedPlayer() {
    VideoPlayer& player = Root().AddChild("player").Add<VideoPlayer>();
    player.SetPlayOnAwake(false);
    player.SetClip(Await(VideoClip::LoadAsync(MediaPath("counted.mp4"))));
    player.Prepare();
    for (int frame = 0; frame < testing::FRAME_LIMIT && !player.IsPrepared(); ++frame) frames.Step();
    EXPECT_TRUE(player.IsPrepared());
    return player;
  }

 private:
  static constexpr int SURFACE_SIZE = 64;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

TEST_F(VideoImageTest, DrawsThePlayersPictureAtTheChosenAspect) {
  VideoPlayer& player = PreparedPlayer();
  ASSERT_NE(player.GetTexture(), nullptr);
  EXPECT_EQ(player.GetTexture()->Format(), TextureFormat::Yuv420);
  EXPECT_EQ(player.GetTexture()->Width(), 320);
  EXPECT_EQ(player.GetTexture()->Height(), 568);

  Node& node = Root().AddChild("image");
  node.SetSize({1000, 1000});
  auto& image = node.Add<VideoImage>();
  image.SetPlayer(&player);
  // FitInside takes the smaller scale, 1000 / 568 = 1.7606, so the width is 320 * 1.7606 = 563.38.
  // FitWidth takes 1000 / 320 = 3.125, so the height is 568 * 3.125 = 1775 and runs past the node.
  struct Case {
    VideoAspect aspect;
    float width, height;
  };
  // The picture is 320x568.
  for (auto [aspect, width, height] : {Case{VideoAspect::Stretch, 1000, 1000},
                                       {VideoAspect::FitInside, 563.38f, 1000},
                                       {VideoAspect::FitWidth, 1000, 1775}}) {
    SCOPED_TRACE(static_cast<int>(aspect));
    image.SetAspect(aspect);
    Rect rect = image.PictureRect();
    EXPECT_NEAR(rect.width, width, 0.01);
    EXPECT_NEAR(rect.height, height, 0.01);
    EXPECT_EQ(rect.Center(), node.LocalRect().Center());

    DrawList list;
    image.Draw(list);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, player.GetTexture().get());
    // The bounding box of all vertices gives the drawn size whatever order the corners come in.
    Vec2 min = list.Vertices()[0].position, max = min;
    for (const Vertex& vertex : list.Vertices()) {
      min = glm::min(min, vertex.position);
      max = glm::max(max, vertex.position);
    }
    EXPECT_NEAR(max.x - min.x, width, 0.01);
    EXPECT_NEAR(max.y - min.y, height, 0.01);
  }
}

TEST_F(VideoImageTest, AReleasedTextureIsMadeAgainByTheNextPicture) {
  VideoPlayer& player = PreparedPlayer();
  Node& node = Root().AddChild("image");
  auto& image = node.Add<VideoImage>();
  image.SetPlayer(&player);
  player.ReleaseTexture();
  EXPECT_EQ(player.GetTexture(), nullptr);
  DrawList list;
  image.Draw(list);
  EXPECT_TRUE(list.Batches().empty());

  // A new texture needs a new picture, so the player has to run. The list was still empty, so the
  // one batch below comes from the second draw.
  player.Play();
  frames.StepSeconds(0.1);
  ASSERT_NE(player.GetTexture(), nullptr);
  image.Draw(list);
  EXPECT_EQ(list.Batches().size(), 1u);
}

TEST_F(VideoImageTest, ARendererThatCameBackGetsTexturesOfItsOwn) {
  VideoPlayer& player = PreparedPlayer();
  ASSERT_NE(player.GetTexture(), nullptr);
  RestartRenderer();
  player.Play();
  frames.StepSeconds(0.1);
  ASSERT_NE(player.GetTexture(), nullptr);
  int width = 0;
  // A query that succeeds shows that the handle names a live texture, not one that went with the
  // old renderer.
  EXPECT_EQ(SDL_QueryTexture(player.GetTexture()->Native(), nullptr, nullptr, &width, nullptr), 0) << SDL_GetError();
  EXPECT_EQ(width, 320);
}

TEST_F(VideoImageTest, DrawsNothingWithoutAPlayerOrPicture) {
  Node& node = Root().AddChild("image");
  auto& image = node.Add<VideoImage>();
  // One list takes both draws, without a player and with a player that has no clip, so the check
  // at the end covers both.
  DrawList list;
  image.Draw(list);
  VideoPlayer& idle = Root().AddChild("idle").Add<VideoPlayer>();
  image.SetPlayer(&idle);
  image.Draw(list);
  EXPECT_TRUE(list.Batches().empty());
  EXPECT_TRUE(image.PictureRect().Empty());
}

}  // namespace
}  // namespace lorimend
