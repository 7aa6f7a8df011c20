#pragma once
// A linear RGBA colour with components from 0 to 1, as authored ("#RRGGBB" or "#RRGGBBAA").

#include <cstdint>
#include <optional>
#include <string_view>

namespace lorimend {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color Rgb(uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, alpha};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // "#RGB", "#RRGGBB" or "#RRGGBBAA", the "#" optional; none for anything else.
  static std::optional<Color> Parse(std::string_view text);

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
  // 8 bits a channel, clamped.
  uint32_t ToRgba8() const;
};

Color Lerp(const Color& from, const Color& to, float t);

// A channel as 8 bits, clamped and rounded to the nearest; NaN comes out as 0. Inline and without a library call:
// generated pictures take it for every pixel.
constexpr uint8_t ChannelByte(float value) {
  if (!(value > 0.f)) return 0;
  if (value >= 1.f) return 255;
  // Only positive values get here, which adding a half and cutting off rounds to the nearest.
  return static_cast<uint8_t>(value * 255.f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

}  // namespace lorimend
