#pragma once
// A scene with one canvas of the reference size on a 1080x1920 screen, so world points are canvas units, and effect
// templates of one quiet particle system that lives a known time.

#include "engine/motion/ParticleSystem.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend::testing {

class ParticleFixture : public ::testing::Test {
 protected:
  static constexpr Vec2 SCREEN{1080, 1920};
  static constexpr float PARTICLE_LIFETIME = 0.5f;

  void SetUp() override {
    SceneManager::Get().Register("particles", [](Scene&) {});
    SceneManager::Get().LoadNow("particles");
    SceneManager::Get().SetScreenSize(SCREEN);
    canvasNode = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvasNode->Add<Canvas>();
    frames.Step();
  }

  // An inactive template holding a one-shot burst, placed at a point of the canvas.
  Node& EffectTemplate(Node& parent, const std::string& name, Vec2 at = {0, 0}) {
    Node& node = parent.AddChild(name, false);
    node.Place({0, 0}, {0, 0}, at);
    node.AddChild("sparks").Add<ParticleSystem>(Burst());
    return node;
  }

  static ParticleSettings Burst() {
    ParticleSettings settings;
    settings.looping = false;
    settings.playOnEnable = false;
    settings.rate = 0;
    settings.duration = 0.1f;
    settings.seed = 5;
    settings.speed = {0, 0};
    settings.bursts = {{0, 4}};
    settings.lifetime = {PARTICLE_LIFETIME, PARTICLE_LIFETIME};
    return settings;
  }

  static Vec2 WorldPivot(const Node& node) { return Apply(node.LocalToWorld(), {0, 0}); }

  SteppedFrames frames;
  Node* canvasNode = nullptr;
};

}  // namespace lorimend::testing
