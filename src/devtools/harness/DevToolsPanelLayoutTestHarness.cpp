/*
 * Starts a coroutine that waits one frame and then opens the DevToolsPanel on the same node, or
 * logs a warning and ends when there is none.
 */
#include "devtools/harness/DevToolsPanelLayoutTestHarness.h"

#include "devtools/panel/DevToolsPanel.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/scene/Node.h"

namespace lorimend {

void DevToolsPanelLayoutTestHarness::OnStart() { std::ignore = Run(OpenNextFrame()); }

Task<> DevToolsPanelLayoutTestHarness::OpenNextFrame() {
  co_await NextFrame();
  auto* panel = GetNode().Get<DevToolsPanel>();
  if (!panel) {
    Log::Warning("[DevToolsPanelLayoutTestHarness] No DevToolsPanel on '{}': nothing to open.", GetNode().Name());
    co_return;
  }
  panel->Open();
}

}  // namespace lorimend
