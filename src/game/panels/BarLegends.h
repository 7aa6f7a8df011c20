#pragma once
// A legend icon beside a checkpoint of the progress ladder: it shows a lit or an unlit look of its legend. The
// ladder drives it once it is on a ladder; on its own it shows the legend and state it was authored with.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lorimend {

class Image;
class Sprite;

enum class Legends : int32_t {
  narrative = 0,
  crowd = 1,
  voice = 2,
  platform = 3,
  capital = 4,
  build = 5,
};

struct LegendIcons {
  Legends legend = Legends::narrative;
  std::shared_ptr<Sprite> on;
  std::shared_ptr<Sprite> off;
};

class BarLegends : public Component {
 public:
  std::vector<LegendIcons> legendIcons;
  Legends legend = Legends::narrative;
  bool active = false;
  bool applyWhenEnabled = true;
  // Keeps the sprites the images were authored with.
  bool useAssignedSprites = false;
  Ref<Image> onImage;
  Ref<Image> offImage;

  Legends Legend() const { return legend; }
  bool IsActive() const { return active; }

  void SetLegend(Legends newLegend, bool isActive);
  // Marks the icon as driven by code, then shows its own legend in that state.
  void SetActiveState(bool isActive);

 protected:
  void OnEnable() override;

 private:
  static void ShowImage(Image* image, bool shown);

  bool _runtimeControlled = false;
};

}  // namespace lorimend
