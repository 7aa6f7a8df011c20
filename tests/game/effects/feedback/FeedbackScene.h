#pragma once
// A canvas with a value display and a reaction image swarm, on the stepped clock: what the feedback tests play on.

#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/feedback/ReactionImageFloatingItem.h"
#include "game/effects/feedback/ReactionImageSpawner.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/effects/feedback/UIValueFeedbackPoolItem.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lorimend::testing {

inline std::shared_ptr<Sprite> TestSprite(std::string name) {
  return Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 2, 2), {.name = std::move(name)});
}

class FeedbackScene : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("feedback", [](Scene&) {});
    SceneManager::Get().LoadNow("feedback");
    canvas = &SceneManager::Get().Active()->Root().AddChild("Canvas");
    canvas->Add<Canvas>();
    canvas->SetSize(Canvas::REFERENCE_SIZE);
    Node& spawnerNode = canvas->AddChild("Swarm");
    spawner = &spawnerNode.Add<ReactionImageSpawner>();
    spawner->spawnParent = canvas;
    spawner->happySprite = TestSprite("happy");
    spawner->sadSprite = TestSprite("sad");
    spawner->loveSprite = TestSprite("love");
    frames.Step();
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  // A display at the top of the canvas, its feedback created as it wakes.
  UIValueChangeFeedback& Display(const std::string& name = "display") {
    Node& node = canvas->AddChild(name, false);
    node.Place({0.5f, 0.9f}, {200, 80});
    auto& feedback = node.Add<UIValueChangeFeedback>();
    node.SetActive(true);
    return feedback;
  }

  // The images flying now, and the ones waiting in the pool.
  std::vector<ReactionImageFloatingItem*> Flying() const {
    std::vector<ReactionImageFloatingItem*> flying;
    for (auto* item : canvas->FindAllInChildren<ReactionImageFloatingItem>(false)) {
      if (item->IsFlying()) flying.push_back(item);
    }
    return flying;
  }
  size_t Pooled() const {
    size_t pooled = 0;
    for (auto* item : canvas->FindAllInChildren<ReactionImageFloatingItem>(true)) {
      if (!item->GetNode().ActiveSelf() && item->GetNode().Name() != ReactionImageSpawner::RUNTIME_TEMPLATE_NAME) {
        ++pooled;
      }
    }
    return pooled;
  }
  // The floating labels showing now.
  std::vector<UIValueFeedbackPoolItem*> Labels() const {
    std::vector<UIValueFeedbackPoolItem*> labels;
    for (auto* item : canvas->FindAllInChildren<UIValueFeedbackPoolItem>(false)) {
      if (item->IsAnimating()) labels.push_back(item);
    }
    return labels;
  }

  SteppedFrames frames;
  Node* canvas = nullptr;
  ReactionImageSpawner* spawner = nullptr;
};

}  // namespace lorimend::testing
