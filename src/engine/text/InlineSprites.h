#pragma once
// The pictures that markup can place inline (<sprite name="fire">): a process-wide table of name to a region of a
// texture. A label takes what the table holds when its text is set.

#include "engine/core/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class Texture;

struct InlineSprite {
  std::shared_ptr<Texture> texture;
  // In texture coordinates (0 to 1, v down).
  Rect uv{0, 0, 1, 1};
  // Width over height, as shown.
  float aspect = 1;
};

class InlineSprites {
 public:
  static void Register(std::string name, InlineSprite sprite);
  static void Unregister(std::string_view name);
  static std::optional<InlineSprite> Find(std::string_view name);
};

}  // namespace lorimend
