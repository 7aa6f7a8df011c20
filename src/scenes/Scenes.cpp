/*
 * Hands the scene manager a builder for each scene name, which runs when that scene is built.
 */
#include "scenes/Scenes.h"

#include "engine/scene/SceneManager.h"
#include "scenes/BootScene.h"
#include "scenes/DevScenes.h"
#include "scenes/GameScene.h"

namespace lorimend {

void RegisterScenes(SceneManager& scenes, const std::string& contentUrl) {
  // The URL is captured by copy, as the builder can outlive the caller's string.
  scenes.Register(BOOT_SCENE, [contentUrl](Scene& scene) { BuildBootScene(scene, contentUrl); });
  scenes.Register(GAME_SCENE, BuildGameScene);
  RegisterDeveloperScenes(scenes);
}

std::vector<std::string> DeveloperScenes() { return DeveloperSceneNames(); }

}  // namespace lorimend
