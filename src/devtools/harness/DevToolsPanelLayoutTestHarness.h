#pragma once
// A developer scene's bench for the developer panel: one frame after start, once the panel beside it has built and
// hidden itself, it opens that panel, so that its layout can be inspected without the long hold of the game.

#include "engine/core/Task.h"
#include "engine/scene/Component.h"

namespace lorimend {

class DevToolsPanelLayoutTestHarness final : public Component {
 protected:
  void OnStart() override;

 private:
  Task<> OpenNextFrame();
};

}  // namespace lorimend
