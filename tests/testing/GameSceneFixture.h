#pragma once
// The play screen as the game builds it, for the tests that look at it whole: the shipped settings, a save launched
// beside the authors' settings assets as the boot scene leaves them, then the game scene on a phone-wide screen.

#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/state/SaveFixture.h"
#include "scenes/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lorimend::testing {

class GameSceneFixture : public SaveFixture {
 protected:
  static constexpr float SCREEN_WIDTH = 540;
  static constexpr float PHONE_HEIGHT = 960;

  void SetUp() override {
    SaveFixture::SetUp();
    std::string error;
    ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  }

  // The save may still be changed between the launch and the scene.
  UserDataManager& LaunchGame() { return Launch({.containers = true}); }

  // The game scene, through its first frame, on a screen of this height.
  void OpenGameScene(float screenHeight = PHONE_HEIGHT) {
    SceneManager::Get().SetScreenSize({SCREEN_WIDTH, screenHeight});
    BuildGameScene(*SceneManager::Get().Active());
    frames.Step();
  }

  Node& Find(std::string_view path) const {
    Node* node = SceneManager::Get().Active()->Root().FindChildPath(path);
    EXPECT_TRUE(node) << path;
    return *node;
  }
};

}  // namespace lorimend::testing
