#pragma once
// A scene: one tree of nodes under a root that fills the screen. The scene manager holds the active scene and the
// persistent one, whose nodes survive every scene change.

#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace lorimend {

class Scene {
 public:
  Scene(std::string name, Vec2 screenSize);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  Node& Root() const { return *_root; }

 private:
  std::string _name;
  std::unique_ptr<Node> _root;
};

}  // namespace lorimend
