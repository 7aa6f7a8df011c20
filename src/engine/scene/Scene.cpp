#include "engine/scene/Scene.h"

namespace lorimend {

Scene::Scene(std::string name, Vec2 screenSize) : _name(std::move(name)), _root(std::make_unique<Node>(*this, _name)) {
  _root->_activeInHierarchy = true;
  // Set directly: the scene manager may itself be under construction.
  _root->_anchorMin = _root->_anchorMax = _root->_pivot = {0, 0};
  _root->_sizeDelta = screenSize;
}

Scene::~Scene() = default;

}  // namespace lorimend
