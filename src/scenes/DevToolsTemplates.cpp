/*
 * Builds the developer tools of the game scene: a panel on its own node, a small button, a
 * performance readout and an invisible hold area. The button and the readout are created inactive
 * and stay so here; the hold opener receives both as its targets. A tap on the button goes to the
 * episode player's OpenDebugPanel, not straight to the panel node. BuildDevTools returns
 * references to the opener, the button and the readout, which the scene's nodes own.
 */
#include "scenes/DevToolsTemplates.h"

#include "devtools/overlay/DebugPanelHoldOpener.h"
#include "devtools/overlay/PerfHud.h"
#include "devtools/panel/DevToolsPanel.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

namespace lorimend {
namespace {

constexpr const char* OPEN_BUTTON = "devToolsButton";
constexpr const char* OPEN_TEXT = "DEV";
constexpr Vec2 OPEN_BUTTON_SIZE{20 * Style::GRID, Style::TOUCH_TARGET};
constexpr Vec2 OPEN_FACE_SIZE{14 * Style::GRID, 8 * Style::GRID};
constexpr float OPEN_TEXT_SIZE = 30;
constexpr float OPEN_EDGE = 2;
constexpr Vec2 READOUT_SIZE{30 * Style::GRID, 12 * Style::GRID};
constexpr float READOUT_PADDING = 2 * Style::GRID;
constexpr float READOUT_TEXT_SIZE = 28;
constexpr float READOUT_RADIUS = 2 * Style::GRID;
constexpr Color TOOL_FACE = Style::INK.WithAlpha(0.78f);
constexpr float EDGE_INSET = 2 * Style::GRID;
// The game's own widgets hold both corners under the HUD: the side offer tabs the left, the voice-over toggle the
// right. The readout and then the button line up to the left of the voice-over toggle, covering none of them.
constexpr float READOUT_RIGHT = Style::TOP_BAR_PADDING + Style::TOUCH_TARGET + EDGE_INSET;
// Counted from the right edge: the readout's own inset, its width of 30 grid units and a gap of 2,
// so the button starts 32 grid units further left than the readout.
constexpr float OPEN_BUTTON_RIGHT = READOUT_RIGHT + READOUT_SIZE.x + EDGE_INSET;

// Below the HUD, this far from the screen's right edge.
Node& UnderTheHud(Node& canvasRoot, const char* name, Vec2 size, float rightInset, float hudBottom) {
  Node& node = canvasRoot.AddChild(name, false);
  // Anchor and pivot are both the top right corner, so the two insets measure from the canvas
  // corner to the node's own corner, and negative values move it left and down.
  node.SetAnchors({1, 1}, {1, 1});
  node.SetPivot({1, 1});
  node.SetSizeDelta(size);
  node.SetAnchoredPosition({-rightInset, -(hudBottom + EDGE_INSET)});
  return node;
}

Node& OpenButton(Node& canvasRoot, float hudBottom, ZB_EpisodePlayer& player) {
  Node& node = UnderTheHud(canvasRoot, OPEN_BUTTON, OPEN_BUTTON_SIZE, OPEN_BUTTON_RIGHT, hudBottom);
  // The whole touch target takes the tap; the face is smaller.
  node.Add<Image>().SetColor(Color::Clear());
  Button& button = TactileButton(node);
  Node& edge = node.AddChild("edge");
  // The edge is a slightly larger pill behind the face: 2 * 2 = 4 units more in width and height
  // leave a rim of 2 all round. Its radius grows by the same 2, which keeps the curves parallel.
  // It has to be added before the face, or it would cover it.
  edge.Place({0.5f, 0.5f}, OPEN_FACE_SIZE + Vec2(2 * OPEN_EDGE));
  Rounded(edge, OPEN_FACE_SIZE.y / 2 + OPEN_EDGE, Style::WARM_EDGE).SetRaycastTarget(false);
  Node& face = node.AddChild("face");
  face.Place({0.5f, 0.5f}, OPEN_FACE_SIZE);
  Rounded(face, OPEN_FACE_SIZE.y / 2, Style::INK).SetRaycastTarget(false);
  auto& label = face.AddChild("text").Add<Label>();
  label.GetNode().Stretch();
  label.SetText(OPEN_TEXT);
  label.SetFontSize(OPEN_TEXT_SIZE);
  label.SetColor(Style::ACCENT);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  // The edge, the face and the text all ignore raycasts, so the clear image on the button's node
  // is what receives the tap.
  label.SetRaycastTarget(false);
  button.Clicked.Connect(player, [&player] { player.OpenDebugPanel(); });
  return node;
}

Label& ReadoutLine(Node& readout, const char* name) {
  Node& node = readout.AddChild(name);
  // Both lines grow by the same share, so they split the height that the padding leaves.
  node.Add<FlexItem>().SetGrow(1);
  auto& label = node.Add<Label>();
  label.SetFontSize(READOUT_TEXT_SIZE);
  label.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
  // Without wrapping, a long reading stays on its one line.
  label.SetWrap(false);
  label.SetRaycastTarget(false);
  return label;
}

PerfHud& Readout(Node& canvasRoot, float hudBottom) {
  Node& node = UnderTheHud(canvasRoot, "perfHud", READOUT_SIZE, READOUT_RIGHT, hudBottom);
  Rounded(node, READOUT_RADIUS, TOOL_FACE).SetRaycastTarget(false);
  auto& column = node.Add<FlexLayout>(FlexDirection::Column);
  column.SetPadding({READOUT_PADDING, READOUT_PADDING, READOUT_PADDING / 2, READOUT_PADDING / 2});
  auto& hud = node.Add<PerfHud>();
  hud.fpsText = &ReadoutLine(node, "fps");
  hud.memText = &ReadoutLine(node, "mem");
  return hud;
}

}  // namespace

DevTools BuildDevTools(Scene& scene, Node& canvasRoot, float hudBottom, Node& holdParent, ZB_EpisodePlayer& player) {
  Node& panelNode = scene.Root().AddChild("DevTools", false);
  panelNode.Add<DevToolsPanel>();
  // Only the panel's node is switched on here, after its component is in place; the button and the
  // readout stay asleep.
  panelNode.SetActive(true);

  Node& openButton = OpenButton(canvasRoot, hudBottom, player);
  PerfHud& perfHud = Readout(canvasRoot, hudBottom);

  Node& holdArea = holdParent.AddChild("devToolsHoldArea");
  holdArea.Stretch();
  // Keeps the area out of the parent's layout, so it covers the parent without taking a place
  // among its other children.
  holdArea.SetIgnoreLayout(true);
  // Invisible, but it takes the finger.
  holdArea.Add<Image>().SetColor(Color::Clear());
  auto& holdOpener = holdArea.Add<DebugPanelHoldOpener>();
  // These are the same nodes that UnderTheHud created inactive, so nothing of the tools shows
  // until they are activated.
  holdOpener.targetObjects = {&openButton, &perfHud.GetNode()};
  return {holdOpener, openButton, perfHud};
}

}  // namespace lorimend
