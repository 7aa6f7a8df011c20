#pragma once
// Keeps a node that rests on the bottom of the screen clear of the banner: while the banner shows, the node rises by
// the banner's height (the chat with its play controls), or only its bottom edge does (a list that scrolls under a
// header, whose top must stay put), and it returns to its authored place when the banner goes. Main thread only.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace lorimend {

class Canvas;

class BannerClearance final : public Component {
 public:
  // ---- Authored: only the bottom edge rises, the top staying where it is.
  bool keepTop = false;
  // Canvas units of rise beyond the banner's estimated height, which a network's banner may exceed.
  float margin = 0;
  // The part of that rise the node takes: a card centred on the screen takes half, to stay centred in the room
  // above the banner.
  float share = 1;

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
  float _restHeight = 0;
  float _applied = 0;
};

}  // namespace lorimend
