#pragma once
// Tells from a file's first bytes whether it is likely a picture (PNG, JPEG, GIF or WEBP), so that an error page
// or a truncated download saved under a cover's name is dropped instead of being decoded or kept.

#include <cstdint>
#include <span>

namespace lorimend {

class ImageSignature {
 public:
  // Fewer bytes than a signature needs are no picture.
  static constexpr size_t MIN_BYTES = 8;

  static bool IsLikelyImage(std::span<const uint8_t> bytes);
};

}  // namespace lorimend
