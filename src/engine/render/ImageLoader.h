#pragma once
// Decodes pictures into bitmaps: PNG and JPEG (downloads and packaged art), and SVG, which is rasterised at the size
// it will be shown at. Nothing here trusts its input: sizes are read from the header and refused before any pixel
// is decoded, and an empty, truncated or foreign file is an error result, never a crash. Errors are returned, not
// logged, so each caller words its own. Decoding touches no device, so it may run on a worker thread.

#include "engine/render/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lorimend {

struct ImageResult {
  std::optional<Bitmap> bitmap;
  std::string error;
  explicit operator bool() const { return bitmap.has_value(); }
};

class ImageLoader {
 public:
  static constexpr int MAX_SIDE = 8192;
  static constexpr int64_t MAX_PIXELS = int64_t{8192} * 4096;
  static constexpr int64_t MAX_FILE_BYTES = int64_t{64} << 20;

  // PNG or JPEG, told apart by their first bytes.
  static ImageResult Decode(std::span<const uint8_t> bytes);
  static ImageResult DecodeFile(const std::string& path);
  // An SVG drawn as large as fits in width x height pixels, keeping its aspect.
  static ImageResult DecodeSvg(std::span<const uint8_t> bytes, int width, int height);
  static ImageResult DecodeSvgFile(const std::string& path, int width, int height);

  // The whole file, or the reason it cannot be read.
  static std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, std::string& error);
};

}  // namespace lorimend
