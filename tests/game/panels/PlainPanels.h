#pragma once
// Plain stand-ins for a panel's pieces, for the panels' logic without the screen's look: labels, buttons placed one
// under another so that a tap at one's centre reaches only it, images, the hidden root the panel manager shows; and
// a panel manager as a scene places it, built inactive, given its templates, then woken.

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/panels/UIManager.h"

#include <string>
#include <utility>
#include <vector>

namespace lorimend::testing {

inline constexpr Vec2 PLAIN_LABEL_SIZE{600, 80};
inline constexpr Vec2 PLAIN_BUTTON_SIZE{400, 120};
inline constexpr Vec2 PLAIN_IMAGE_SIZE{64, 64};

inline Label& PlainLabel(Node& parent, const std::string& name) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, PLAIN_LABEL_SIZE);
  auto& label = node.Add<Label>();
  label.SetRaycastTarget(false);
  return label;
}

inline Button& PlainButton(Node& parent, const std::string& name, float y) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, PLAIN_BUTTON_SIZE, {0, y});
  node.Add<Image>();
  return node.Add<Button>();
}

inline Image& PlainImage(Node& parent, const std::string& name) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, PLAIN_IMAGE_SIZE);
  return node.Add<Image>();
}

// The panel on a hidden root filling the container; root answers that root.
template <typename T>
T& PlainRoot(Node& container, const std::string& name, Node*& root) {
  root = &container.AddChild(name, false);
  root->Stretch();
  return root->Add<T>();
}

inline UIManager& AddPanelManager(Node& parent, std::vector<PanelTemplate> templates) {
  Node& node = parent.AddChild("UIManager", false);
  node.Stretch();
  auto& manager = node.Add<UIManager>();
  manager.keepAcrossScenes = false;
  manager.panelTemplates = std::move(templates);
  node.SetActive(true);
  return manager;
}

}  // namespace lorimend::testing
