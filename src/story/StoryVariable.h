#pragma once
// A story stat such as POWER or HEAT: beats and options change it, options may cost its points, and the HUD shows it
// in its own colour and icon.

#include <memory>
#include <string>

namespace lorimend {

class Sprite;

struct StoryVariable {
  std::string id;
  // Display name; the variable system and the HUD find the stat by it.
  std::string name;
  std::string color = "#e5a500";
  std::shared_ptr<Sprite> icon;
  // Configuration may override it.
  float startVal = 0;

  // The icon is an asset reference and is not listed.
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("name", name);
    v("color", color);
    v("startVal", startVal);
  }
};

}  // namespace lorimend
