#pragma once
// Keeps a node that rests near the bottom of the screen (the play controls) clear of the banner: while the banner
// shows, the node rises by the banner's height, and it returns to its authored place when the banner goes. The
// chat's text makes its own room through the mission bar. Main thread only.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace lorimend {

class Canvas;

class BannerClearance final : public Component {
 protected:
  void OnCreate() override;
  void Update() override;
  void OnDisable() override;

 private:
  // How far the node rises now, in its canvas's units.
  float Lift() const;
  void Apply(float lift);

  Ref<Canvas> _canvas;
  float _restY = 0;
  float _applied = 0;
};

}  // namespace lorimend
