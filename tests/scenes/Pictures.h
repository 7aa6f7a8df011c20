#pragma once
// Pictures of the screen's pieces for looking at: a scene with the game's localization manager in one language under
// a canvas scaled as the game scales it, drawn offscreen once its motion settled and written into the shots folder.
// Every picture also checks that each shown label holds its text inside its rectangle and its rectangle on screen.

#include "engine/core/Color.h"
#include "game/locale/LanguageCode.h"
#include "testing/OffscreenRenderer.h"
#include "testing/SteppedFrames.h"

#include <functional>
#include <ranges>
#include <string>
#include <vector>

namespace lorimend {

class Node;

namespace testing {

inline constexpr int PICTURE_WIDTH = 1080;
inline constexpr int PICTURE_HEIGHT_9_16 = 1920;
inline constexpr int PICTURE_HEIGHT_9_21 = 2520;

// A piece of a screen to draw, built on the canvas of a scene in the language. A language names itself and its code.
template <class Language>
struct Picture {
  std::string name;
  std::function<void(Node& canvas, const Language& language)> show;
};

class Pictures {
 public:
  explicit Pictures(int height = PICTURE_HEIGHT_9_16);

  // A fresh scene in the language; answers its canvas, where the piece is built.
  Node& Open(LanguageCode language);
  // Lets the scene settle that long, draws it as name.png and checks its labels.
  void Render(const std::string& name, float settleSeconds);
  // The scene is unloaded, ready for the next Open.
  static void Close();
  // Draws each picture in each language, in a scene of its own, as name-language-aspect.png. Textures belong to the
  // renderer that made them, so each aspect draws with Pictures of its own, in a test of its own.
  template <class Languages>
  void DrawAll(const std::string& aspect, const Languages& languages,
               const std::vector<Picture<std::ranges::range_value_t<Languages>>>& pictures, float settleSeconds) {
    for (const auto& picture : pictures) {
      for (const auto& language : languages) {
        picture.show(Open(language.code), language);
        Render(picture.name + "-" + language.name + "-" + aspect, settleSeconds);
        Close();
      }
    }
  }

  // The colour drawn at the middle height of a node, this far across it.
  Color PixelAt(const Node& node, float across) const;

  SteppedFrames frames;
  OffscreenRenderer renderer;
};

// The renderer's last drawing as name.png in the shots folder.
void SaveShot(const OffscreenRenderer& renderer, const std::string& name);
// Each channel within tolerance of the expected colour, counted in 0..255.
void ExpectNearColor(const Color& actual, const Color& expected, float tolerance, const std::string& what);

}  // namespace testing
}  // namespace lorimend
