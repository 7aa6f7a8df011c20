#pragma once
// A full-screen canvas for the developer tools' tests, with taps on nodes found by name and the texts of elements.

#include "devtools/ui/DevElement.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"
#include "testing/UiScene.h"

#include <string>
#include <string_view>
#include <vector>

namespace lorimend::testing {

class DevToolsScene : public UiScene {
 protected:
  // An element filling the canvas, for the kit's elements to live in.
  DevElement& Document() {
    DevElement& root = DevElement::Create(*canvasNode, "document");
    root.SetAbsolute(0, 1, 0, 0);
    return root;
  }
  static Node& Named(std::string_view name, bool includeInactive = false) {
    Node* node = SceneManager::Get().FindNode(name, includeInactive);
    EXPECT_NE(node, nullptr) << name;
    return *node;
  }
  void TapNode(const Node& node) { Tap(node.WorldRect().Center()); }
  void TapNamed(std::string_view name) { TapNode(Named(name)); }
  void Hover(const Node& node) {
    PointerInput::Move(Window(node.WorldRect().Center()));
    frames.Step();
  }
  void Away() {
    PointerInput::Move(Window({-50, -50}));
    frames.Step();
  }
};

}  // namespace lorimend::testing
