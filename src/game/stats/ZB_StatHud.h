#pragma once
// The row of stat widgets on the heads-up display: at every chapter the variable system announces, it replaces its
// widgets with one per named variable of the chapter, built from the authored widget template under the container.
// Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace lorimend {

class Image;
class LocalizationManager;
class Node;
class ZB_VariableDisplay;
struct StoryCreatorData;

class ZB_StatHud final : public Component {
 public:
  // Builds one stat widget under the parent; the HUD configures it.
  using StatDisplayTemplate = std::function<ZB_VariableDisplay&(Node& parent)>;

  // ---- Authored
  StatDisplayTemplate statDisplayTemplate;
  Ref<Node> container;
  // The row's background, themed through the sprite slot StatsBg while the HUD is active.
  Ref<Image> statsBackground;

  // The widgets spawned for the current chapter, in variable order.
  std::vector<ZB_VariableDisplay*> Spawned() const;
  void RefreshAllNames();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleStoryInitialized(const StoryCreatorData& chapter);

  std::vector<Ref<ZB_VariableDisplay>> _spawned;
  Ref<LocalizationManager> _loc;
  ScopedConnection _storyConnection;
  ScopedConnection _locConnection;
};

}  // namespace lorimend
