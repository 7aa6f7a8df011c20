/*
 * Turns authored hex text into float channels, packs channels back into 32 bits and blends two
 * colours.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

std::optional<int> HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return std::nullopt;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha keeps its 1 when the text has three or six digits.
  float channels[4] = {1, 1, 1, 1};
  size_t width = text.size() == 3 ? 1 : 2;
  for (size_t channel = 0; channel * width < text.size(); ++channel) {
    int value = 0;
    for (size_t digit = 0; digit < width; ++digit) {
      auto parsed = HexDigit(text[channel * width + digit]);
      if (!parsed) return std::nullopt;
      value = value * 16 + *parsed;
    }
    // A single digit stands for itself written twice, and 17 is 0x11: "8" gives 8 * 17 = 136,
    // which is 0x88.
    if (width == 1) value *= 17;
    channels[channel] = static_cast<float>(value) / 255.f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Red takes the top byte and alpha the lowest, so opaque red packs to 0xFF0000FF.
uint32_t Color::ToRgba8() const {
  return uint32_t{ChannelByte(r)} << 24 | uint32_t{ChannelByte(g)} << 16 | uint32_t{ChannelByte(b)} << 8 |
         ChannelByte(a);
}

// t is not clamped; values outside 0 to 1 run past the two ends.
Color Lerp(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace lorimend
