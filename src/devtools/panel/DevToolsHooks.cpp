/*
 * Connects the developer tools to the game through static callback members on the game's classes,
 * which can then reach the panel.
 */
#include "devtools/panel/DevToolsHooks.h"

#include "devtools/panel/ConsoleLog.h"
#include "devtools/panel/DevToolsPanel.h"
#include "engine/scene/SceneManager.h"
#include "game/display/RuntimeDisplayQualityController.h"
#include "game/playback/ZB_EpisodePlayer.h"

namespace lorimend {

void DevToolsHooks::Install() {
  ConsoleLog::HookConsoleLog();
  // Both callbacks are static functions, so they can be set before any panel exists.
  RuntimeDisplayQualityController::developerPanelOpen = &DevToolsPanel::AnyOpen;
  ZB_EpisodePlayer::developerPanelToggle = &DevToolsHooks::ToggleLoadedPanel;
}

bool DevToolsHooks::ToggleLoadedPanel() {
  DevToolsPanel* panel = SceneManager::Get().FindFirst<DevToolsPanel>(true);
  if (!panel) return false;
  panel->TogglePanel();
  return true;
}

}  // namespace lorimend
