#include "scenes/Scenes.h"

#include "engine/scene/SceneManager.h"
#include "scenes/BootScene.h"

namespace lorimend {

void RegisterScenes(SceneManager& scenes) { scenes.Register(BOOT_SCENE, BuildBootScene); }

std::vector<std::string> DeveloperScenes() { return {}; }

}  // namespace lorimend
