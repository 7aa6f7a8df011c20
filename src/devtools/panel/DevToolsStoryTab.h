#pragma once
// The developer panel's Story tab: force-plays any chapter of the active story, jumps to any scene of the loaded
// chapter, and sets every story stat to 0 or 50, each through the real game components so that the HUD, the save
// and the analytics react as in play. The chapter grid and the scene list are rebuilt from the live player,
// manifest and registry each time the tab is shown. Main thread only.

#include "devtools/panel/DevToolsTab.h"
#include "devtools/ui/DevElement.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace lorimend {

class DevToolsPanel;
class ZB_EpisodePlayer;
struct StoryScene;

class DevToolsStoryTab final : public DevToolsTab {
 public:
  static constexpr float CHAPTER_BUTTON_HEIGHT = 110;
  static constexpr float CHAPTER_BUTTON_SHARE = 0.18f;
  static constexpr float CHAPTER_BUTTON_MIN_WIDTH = 150;
  static constexpr float SCENE_BUTTON_PADDING = 20;
  static constexpr float SCENE_BUTTON_GAP = 8;

  explicit DevToolsStoryTab(DevToolsPanel& panel) : _panel(panel) {}

  DevElement& Build(DevElement& content) override;
  void Refresh() override;

  // The active story's published chapters in ascending order; 1 to FALLBACK_CHAPTERS without a manifest.
  static std::vector<float> ResolveChapters();
  // "CH3", "CH3.5"; the playing chapter's reads "▶ CH4".
  static std::string ChapterButtonText(float chapterId, bool isCurrent);
  // "3   Harbour" for the third scene; the scene being played reads "▶  3   Harbour".
  static std::string SceneButtonText(int index, const StoryScene& scene, bool isCurrent);
  // Chapter ids equal but for float noise.
  static bool SameChapter(float a, float b);

  void RefreshChapterGrid();
  void RefreshSceneList();
  void ForcePlayChapter(float chapterNumber);
  void JumpToScene(ZB_EpisodePlayer* player, const StoryScene& target);
  // Plays a chapter the player has not loaded from one of its scenes, as a branch jump: no ticket, no resume point.
  void PlayChapterAtScene(float chapterNumber, std::string sceneId);
  void SetAllStatsTo(int target);

 private:
  static void SecondaryLook(DevElement& button);

  DevToolsPanel& _panel;
  Ref<DevElement> _chapterGrid;
  Ref<DevElement> _sceneList;
};

}  // namespace lorimend
