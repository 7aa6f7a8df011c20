/*
 * Checks the component that sizes an effect layer's texture and switches the layer, the image
 * showing it and a background effect on or off together. The deciding state is whether a visible
 * particle outside the background is alive. Build wires the parts while their canvas is inactive,
 * a test then plays or hides a system, and the next frame carries the decision out. The texture
 * object is shared between the fixture, the sync and the layer, so its size can be read directly.
 */
#include "game/effects/particles/ScreenFxCameraSync.h"

#include "engine/platform/Window.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureImage.h"

#include "ParticleFixture.h"

#include <memory>

namespace lorimend {
namespace {

class ScreenFxCameraSyncTest : public testing::ParticleFixture {
 protected:
  // The layer's canvas with "Scene FX" holding a burst and "FX BG" a looping glow, and the image on another canvas.
  void Build(bool withCamera = true) {
    // The canvas stays inactive until the end of Build, so the sync wakes with its camera, texture
    // and image already set.
    Node& fxCanvas = SceneManager::Get().Active()->Root().AddChild("fxCanvas", false);
    fxCanvas.Add<Canvas>();
    layer = &fxCanvas.Add<OffscreenLayer>();
    Node& fxRoot = fxCanvas.AddChild("Scene FX");
    burst = &fxRoot.AddChild("burst").Add<ParticleSystem>(Burst());
    // The glow keeps playOnEnable off from the burst settings, so it plays only when something
    // starts it.
    ParticleSettings glow = Burst();
    glow.looping = true;
    glow.rate = 10;
    background = &fxRoot.AddChild("FX BG").AddChild("glow").Add<ParticleSystem>(glow);
    image = &canvasNode->AddChild("picture").Add<TextureImage>();
    sync = &fxCanvas.Add<ScreenFxCameraSync>();
    if (withCamera) sync->fxCamera = *layer;
    sync->targetTexture = texture;
    sync->targetImage = *image;
    fxCanvas.SetActive(true);
  }
  Node& BackgroundNode() const { return *background->GetNode().Parent(); }
  bool AllOn() const { return layer->Enabled() && image->Enabled() && BackgroundNode().ActiveSelf(); }
  // This is not the negation of AllOn: a mix of states fails both, so a part that was forgotten in
  // a switch is noticed.
  bool AllOff() const { return !layer->Enabled() && !image->Enabled() && !BackgroundNode().ActiveSelf(); }

  // One pixel a side is smaller than any size expected for the fixture's screen, so a resize is
  // easy to see, and so is its absence.
  std::shared_ptr<RenderTexture> texture = std::make_shared<RenderTexture>(1, 1);
  OffscreenLayer* layer = nullptr;
  ParticleSystem* burst = nullptr;
  ParticleSystem* background = nullptr;
  TextureImage* image = nullptr;
  ScreenFxCameraSync* sync = nullptr;
};

TEST_F(ScreenFxCameraSyncTest, TheTextureIsAClampedShareOfTheScreenRoundedHalfToEven) {
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 expected;
  };
  // At 0.33 the sides are 356.4 and 633.6, rounded to 356 and 634. A scale of 0.1 is raised to
  // 0.25 and 3 is lowered to 1. For a 10 x 2 screen at 0.25 the width of 2.5 goes to the even 2,
  // and the height of 0.5 goes to 0 and is then lifted to the least side of 1.
  for (auto [screen, scale, expected] :
       {Case{{1080, 1920}, 0.33f, {356, 634}}, Case{{1080, 1920}, 0.1f, {270, 480}},
        Case{{1080, 1920}, 3, {1080, 1920}}, Case{{1, 2}, 0.25f, {1, 1}}, Case{{10, 2}, 0.25f, {2, 1}}}) {
    EXPECT_EQ(ScreenFxCameraSync::TextureSizeFor(screen, scale), expected)
        << screen.x << "x" << screen.y << " " << scale;
  }
}

TEST_F(ScreenFxCameraSyncTest, TheLayerRendersOnlyWhileAnEffectParticleLives) {
  Build();
  EXPECT_FALSE(BackgroundNode().ActiveSelf());
  frames.Step();
  EXPECT_TRUE(AllOff());
  EXPECT_FALSE(sync->IsRendering());

  burst->Play();
  frames.Step();
  EXPECT_TRUE(AllOn());
  EXPECT_EQ(texture->Width(), 356);
  EXPECT_EQ(texture->Height(), 634);
  EXPECT_EQ(layer->Target(), texture);
  // The glow may be started without having emitted anything yet, so either a live particle or a
  // playing system counts as running.
  EXPECT_GT(background->ParticleCount() + (background->IsPlaying() ? 1 : 0), 0u);

  // The screen turns: the texture follows at the next frame.
  SceneManager::Get().SetScreenSize({1920, 1080});
  frames.Step();
  EXPECT_EQ(texture->Width(), 634);
  EXPECT_EQ(texture->Height(), 356);

  // The burst emits once at its start and does not loop, so after one lifetime no particle is left
  // to keep the layer on.
  frames.StepSeconds(PARTICLE_LIFETIME + 0.1);
  EXPECT_TRUE(AllOff());
}

TEST_F(ScreenFxCameraSyncTest, ParticlesOfTheBackgroundOrOfHiddenEffectsDoNotKeepItRendering) {
  Build();
  // The background is started by hand, because its own particles must not count. Otherwise the
  // layer, once on, would keep itself on for good.
  BackgroundNode().SetActive(true);
  background->Play();
  frames.Step();
  EXPECT_FALSE(sync->IsRendering());

  burst->Play();
  // The system was played before its node was hidden, so only the check for visibility can rule it
  // out.
  burst->GetNode().SetActive(false);
  frames.Step();
  EXPECT_FALSE(sync->IsRendering());
}

TEST_F(ScreenFxCameraSyncTest, WithoutIdleSwitchingItStaysOnAndWithoutALayerItDoesNothing) {
  Build();
  sync->disableWhenIdle = false;
  frames.Step(3);
  EXPECT_TRUE(AllOn());
  EXPECT_TRUE(background->IsPlaying());
  // The old canvas and its sync must be gone before Build runs again, since the second part needs
  // a fresh one-pixel texture that no other sync resizes.
  SceneManager::Get().Active()->Root().FindChildPath("fxCanvas")->Destroy();
  frames.Step();

  texture = std::make_shared<RenderTexture>(1, 1);
  Build(false);
  frames.Step(3);
  // Creation switched the background off; nothing else was touched.
  EXPECT_FALSE(BackgroundNode().ActiveSelf());
  EXPECT_TRUE(layer->Enabled());
  EXPECT_TRUE(image->Enabled());
  EXPECT_EQ(texture->Width(), 1);
}

TEST_F(ScreenFxCameraSyncTest, AReducedDisplayTierDrawsTheLayerAtItsShareOfThePixels) {
  std::unique_ptr<Window> window =
      Window::Open({.title = "fx", .width = 270, .height = 480, .resizable = false, .hidden = true});
  ASSERT_TRUE(window);
  std::unique_ptr<Renderer> renderer = Renderer::Create(*window, {.headless = true, .software = true});
  ASSERT_TRUE(renderer);
  // Set again once the window and renderer exist, so that the expected sizes start from 1080 x
  // 1920 and not from the window's 270 x 480.
  SceneManager::Get().SetScreenSize(SCREEN);
  renderer->SetRenderScale(0.5f);
  Build();
  burst->Play();
  frames.Step();
  // The render scale is applied before rounding: 1080 x 0.5 x 0.33 = 178.2 gives 178, and 1920 x
  // 0.5 x 0.33 = 316.8 gives 317.
  EXPECT_EQ(texture->Width(), 178);
  EXPECT_EQ(texture->Height(), 317);
  // Textures go before the device they live on.
  SceneManager::Get().UnloadAll();
  // The fixture holds a share of its own, so unloading the scene does not free the texture. This
  // reset has to come before the renderer's.
  texture.reset();
  renderer.reset();
}

}  // namespace
}  // namespace lorimend
