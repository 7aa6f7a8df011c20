/*
 * Compares the leading bytes with fixed signatures and looks at nothing behind them, so a match
 * does not prove that the rest of the picture decodes.
 */
#include "game/content/covers/ImageSignature.h"

#include <algorithm>
#include <array>

namespace lorimend {
namespace {

constexpr std::array<uint8_t, 4> PNG{0x89, 'P', 'N', 'G'};
constexpr std::array<uint8_t, 3> JPEG{0xFF, 0xD8, 0xFF};
constexpr std::array<uint8_t, 4> GIF{'G', 'I', 'F', '8'};
constexpr std::array<uint8_t, 4> RIFF{'R', 'I', 'F', 'F'};
constexpr std::array<uint8_t, 4> WEBP{'W', 'E', 'B', 'P'};
// A WEBP file opens with "RIFF" and a four-byte length, so its own tag starts at 4 + 4 = 8.
constexpr size_t WEBP_TAG_OFFSET = 8;

template <size_t N>
bool HasAt(std::span<const uint8_t> bytes, size_t offset, const std::array<uint8_t, N>& signature) {
  return bytes.size() >= offset + N && std::equal(signature.begin(), signature.end(), bytes.begin() + offset);
}

}  // namespace

bool ImageSignature::IsLikelyImage(std::span<const uint8_t> bytes) {
  // Eight bytes cover the short signatures; WEBP needs 8 + 4 = 12, which HasAt checks itself.
  if (bytes.size() < MIN_BYTES) return false;
  return HasAt(bytes, 0, PNG) || HasAt(bytes, 0, JPEG) || HasAt(bytes, 0, GIF) ||
         (HasAt(bytes, 0, RIFF) && HasAt(bytes, WEBP_TAG_OFFSET, WEBP));
}

}  // namespace lorimend
