#pragma once
// The developer scenes that `--scene NAME` opens in place of the game, each without the game's start-up and its
// save: the authoring preview, and the benches of the test harnesses.

#include <string>
#include <vector>

namespace lorimend {

class Scene;
class SceneManager;

// The authoring preview of one chapter.
inline constexpr const char* PREVIEW_SCENE = "preview";

void RegisterDeveloperScenes(SceneManager& scenes);
// Their names, in the order --help lists them.
std::vector<std::string> DeveloperSceneNames();

void BuildPreviewScene(Scene& scene);

}  // namespace lorimend
