#pragma once
// What a text effect needs to know of a label's font: the point size its distance field was made at, the padding
// of its atlas (the reach of the field, which outline widths and shadow offsets are fractions of) and the font's own
// material, which a label shows without an effect. Each font family has one, made when first asked for.

#include "game/effects/text/EffectMaterial.h"

#include <memory>
#include <string>
#include <string_view>

namespace lorimend {

class Label;

struct TextFontAsset {
  static constexpr float DEFAULT_POINT_SIZE = 90;
  static constexpr int DEFAULT_ATLAS_PADDING = 9;

  float pointSize = DEFAULT_POINT_SIZE;
  int atlasPadding = DEFAULT_ATLAS_PADDING;
  std::shared_ptr<EffectMaterial> material;

  // The family's font (the default families for an empty name).
  static std::shared_ptr<TextFontAsset> ForFamily(std::string_view family);
  // The font the label shows: its language's family when it has one, else its own.
  static std::shared_ptr<TextFontAsset> For(const Label& label);
};

}  // namespace lorimend
