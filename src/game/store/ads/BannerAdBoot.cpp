#include "game/store/ads/BannerAdBoot.h"

#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/store/ads/BannerAdController.h"

namespace lorimend {
namespace {

// Lives for the process, as the hook does; a second Hook replaces it rather than doubling the handler.
ScopedConnection& SceneWatch() {
  static ScopedConnection watch;
  return watch;
}

}  // namespace

void BannerAdBoot::Hook() {
  SceneWatch() = SceneManager::Get().SceneLoaded.Connect(&BannerAdBoot::OnSceneLoaded);
  const Scene* active = SceneManager::Get().Active();
  if (active && active->Name() == GAME_SCENE) Ensure();
}

void BannerAdBoot::OnSceneLoaded(Scene& scene) {
  if (scene.Name() == GAME_SCENE) Ensure();
}

void BannerAdBoot::Ensure() {
  SceneManager& scenes = SceneManager::Get();
  if (scenes.FindFirst<BannerAdController>(true) || !scenes.Active()) return;
  Log::Info("[Banner] MainGameScene active — spawning BannerAdController");
  scenes.Active()->Root().AddChild("BannerAdController").Add<BannerAdController>();
}

}  // namespace lorimend
