#pragma once
// The developer tools of the game scene: the developer panel (built and
// hidden), an invisible hold area over the top bar's chapter title, and, woken
// only by a long hold there, a small button that opens the panel and the
// frame-rate and memory readout. A store build leaves all of it out.

namespace lorimend {

class DebugPanelHoldOpener;
class Node;
class PerfHud;
class Scene;
class ZB_EpisodePlayer;

struct DevTools {
  DebugPanelHoldOpener& holdOpener;
  Node& openButton;
  PerfHud& perfHud;
};

// The panel goes on a node of the scene's own; the button and the readout on
// the canvas root, under the top bar of that height; the hold area fills
// holdParent.
DevTools BuildDevTools(Scene& scene, Node& canvasRoot, float hudBottom, Node& holdParent, ZB_EpisodePlayer& player);

}  // namespace lorimend
