/*
 * Registers the developer scenes by name with their builder functions, lists the same names, and
 * builds the preview scene. That scene pairs a sleeping player node with an active source node
 * that holds a reference to the player.
 */
#include "scenes/DevScenes.h"

#include "devtools/preview/PreviewChapterSource.h"
#include "devtools/preview/StoryRuntimePlayer.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "scenes/HarnessScenes.h"

namespace lorimend {

void RegisterDeveloperScenes(SceneManager& scenes) {
  scenes.Register(PREVIEW_SCENE, BuildPreviewScene);
  scenes.Register(VIDEO_TEST_SCENE, BuildVideoTestScene);
  scenes.Register(CHOICE_ICONS_SCENE, BuildChoiceIconsScene);
  scenes.Register(DIALOGUE_VISUAL_SCENE, BuildDialogueVisualScene);
  scenes.Register(DEVTOOLS_LAYOUT_SCENE, BuildDevToolsLayoutScene);
}

std::vector<std::string> DeveloperSceneNames() {
  // This list is kept by hand beside the registrations above: a scene added only there would open
  // by name but be missing here.
  return {PREVIEW_SCENE, VIDEO_TEST_SCENE, CHOICE_ICONS_SCENE, DIALOGUE_VISUAL_SCENE, DEVTOOLS_LAYOUT_SCENE};
}

void BuildPreviewScene(Scene& scene) {
  // The player wakes once its chapter is read.
  Node& node = scene.Root().AddChild("StoryRuntimePlayer", false);
  // The player's screen is a root canvas, laid out from this node's corner.
  node.Stretch();
  // Video and audio both have play-on-awake off, so waking the node starts neither by itself.
  node.Add<VideoPlayer>().SetPlayOnAwake(false);
  node.Add<AudioSource>().SetPlayOnAwake(false);
  auto& player = node.Add<StoryRuntimePlayer>();
  scene.Root().AddChild("PreviewChapterSource").Add<PreviewChapterSource>().player = player;
}

}  // namespace lorimend
