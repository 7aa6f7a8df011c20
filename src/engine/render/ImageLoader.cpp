/*
 * Puts picture data through cheap checks before it is decoded, then hands it to SDL_image through
 * a stream over the caller's memory. For PNG and JPEG the dimensions come from the header; for SVG
 * they are the size asked for. FromSurface takes over the decoded surface, copies it into a Bitmap
 * and frees it. The file variants read everything with ReadFile first and then share the in-memory
 * path. The first step to fail ends the work with its error text.
 */
#include "engine/render/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

// Present in the installed library since 2.6 although its header does not declare it yet.
extern "C" SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height);

namespace lorimend {
namespace {

enum class Format { Png, Jpeg, Unknown };

constexpr std::array<uint8_t, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t PNG_HEADER_BYTES = 24;  // signature, IHDR length and type, width, height

// Wide enough for a PNG's unsigned 32-bit sides, which would turn negative in an int.
struct Dimensions {
  int64_t width = 0;
  int64_t height = 0;
};

Format Sniff(std::span<const uint8_t> bytes) {
  if (bytes.size() >= PNG_SIGNATURE.size() && std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin()))
    return Format::Png;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Format::Jpeg;
  return Format::Unknown;
}

// Reads four bytes without a range check, so callers make sure that at + 3 is inside. The bytes 00
// 00 01 00 give 256.
uint32_t BigEndian32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

uint16_t BigEndian16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::optional<Dimensions> PngDimensions(std::span<const uint8_t> bytes) {
  // The chunk type follows the 8 signature bytes and the 4 length bytes; the size check also
  // covers the reads at 16 and 20.
  if (bytes.size() < PNG_HEADER_BYTES || std::memcmp(&bytes[12], "IHDR", 4) != 0) return std::nullopt;
  return Dimensions{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

bool IsFrameMarker(uint8_t marker) {
  // SOF0 to SOF15, less the Huffman, arithmetic and restart tables that share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments up to the first frame header. A JPEG whose scan has no end marker was cut short: the decoder
// would fill the rest with grey and call it a success.
std::optional<Dimensions> JpegDimensions(std::span<const uint8_t> bytes, std::string& error) {
  // Skips the two bytes of the start-of-image marker, which Sniff has already matched.
  size_t at = 2;
  std::optional<Dimensions> dimensions;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) break;
    uint8_t marker = bytes[at + 1];
    // A marker may be padded with extra FF bytes; stepping by one finds its last FF.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // The length counts its own two bytes but not the marker's two. A segment at 2 with length 16
    // therefore ends at 20, where the next marker is expected; a length under 2 is malformed.
    size_t length = BigEndian16(bytes, at + 2);
    if (length < 2 || at + 2 + length > bytes.size()) break;
    // Seven bytes of length guarantee that at + 8 lies in the segment. After the length come one
    // byte of precision, the height at 5 and the width at 7.
    if (IsFrameMarker(marker) && length >= 7) {
      dimensions = Dimensions{BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5)};
    }
    if (marker == 0xDA) {  // start of scan: the entropy-coded data follows, and never holds FF D9
      const uint8_t end[2] = {0xFF, 0xD9};
      auto scan = bytes.subspan(at + 2 + length);
      if (std::search(scan.begin(), scan.end(), std::begin(end), std::end(end)) == scan.end()) {
        error = "the JPEG data ends before its picture does";
        return std::nullopt;
      }
      // Both outcomes return here: without a frame header the result is empty and the error says
      // why.
      if (!dimensions) error = "the JPEG data has no frame header";
      return dimensions;
    }
    at += 2 + length;
  }
  error = "the JPEG data is cut short";
  return std::nullopt;
}

std::optional<std::string> RefuseSize(Dimensions size) {
  if (size.width <= 0 || size.height <= 0)
    return fmt::format("the image claims a size of {}x{}", size.width, size.height);
  // The sides are checked first, which keeps the product small enough not to overflow. The pixel
  // limit still matters: 8192 by 8192 passes the side check but has twice the pixels allowed.
  if (size.width > ImageLoader::MAX_SIDE || size.height > ImageLoader::MAX_SIDE ||
      size.width * size.height > ImageLoader::MAX_PIXELS) {
    return fmt::format("the image is {}x{}, larger than the {} pixels a side allowed", size.width, size.height,
                       ImageLoader::MAX_SIDE);
  }
  return std::nullopt;
}

ImageResult Failure(std::string error) { return {std::nullopt, std::move(error)}; }

// The decoders count their users without a lock; starting them once, first, leaves the counts alone after that.
void StartDecoders() {
  // A static local is initialised once even when several threads arrive together; the others wait
  // for it.
  static const int started = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  (void)started;
}

// Copies a decoded surface out as RGBA bytes, top row first.
ImageResult FromSurface(SDL_Surface* surface) {
  if (!surface) return Failure(fmt::format("the decoder refused it: {}", IMG_GetError()));
  // On a little-endian machine this packed format lies in memory as R, G, B, A.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  // Freed before the conversion is checked, so neither outcome leaves the original behind.
  SDL_FreeSurface(surface);
  if (!rgba) return Failure(fmt::format("the pixels could not be converted: {}", SDL_GetError()));
  int rowBytes = rgba->w * Bitmap::CHANNELS;
  std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes) * static_cast<size_t>(rgba->h));
  const auto* source = static_cast<const uint8_t*>(rgba->pixels);
  // Copied row by row because a surface's pitch may be longer than its pixels, while the bitmap's
  // rows are packed tightly.
  for (int row = 0; row < rgba->h; ++row) {
    std::memcpy(&pixels[static_cast<size_t>(row) * rowBytes], source + static_cast<ptrdiff_t>(row) * rgba->pitch,
                static_cast<size_t>(rowBytes));
  }
  ImageResult result{Bitmap(rgba->w, rgba->h, std::move(pixels)), {}};
  SDL_FreeSurface(rgba);
  return result;
}

}  // namespace

ImageResult ImageLoader::Decode(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return Failure("the data is empty");
  // This limit also keeps the size within an int for the cast below.
  if (static_cast<int64_t>(bytes.size()) > MAX_FILE_BYTES) return Failure("the data is larger than an image may be");
  Format format = Sniff(bytes);
  std::string error;
  std::optional<Dimensions> dimensions;
  if (format == Format::Png) {
    dimensions = PngDimensions(bytes);
    if (!dimensions) error = "the PNG data has no header";
  } else if (format == Format::Jpeg) {
    dimensions = JpegDimensions(bytes, error);
  } else {
    return Failure("the data is neither PNG nor JPEG");
  }
  if (!dimensions) return Failure(error);
  if (auto refused = RefuseSize(*dimensions)) return Failure(*refused);
  StartDecoders();
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 has SDL_image close the stream, on failure too, so it is not closed here.
  ImageResult result = FromSurface(IMG_LoadTyped_RW(source, 1, format == Format::Png ? "PNG" : "JPG"));
  // The limits were checked against the header, so a picture of another size has not passed them.
  if (result && (result.bitmap->Width() != dimensions->width || result.bitmap->Height() != dimensions->height)) {
    return Failure("the decoded picture does not match its header");
  }
  return result;
}

ImageResult ImageLoader::DecodeFile(const std::string& path) {
  std::string error;
  auto bytes = ReadFile(path, error);
  if (!bytes) return Failure(error);
  ImageResult result = Decode(*bytes);
  // Only decoding errors get the path here; those from ReadFile already carry it.
  if (!result) result.error = fmt::format("{}: {}", path, result.error);
  return result;
}

ImageResult ImageLoader::DecodeSvg(std::span<const uint8_t> bytes, int width, int height) {
  if (auto refused = RefuseSize({width, height})) return Failure(*refused);
  if (bytes.empty()) return Failure("the data is empty");
  if (static_cast<int64_t>(bytes.size()) > MAX_FILE_BYTES) return Failure("the data is larger than an image may be");
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The test puts the stream back where it was, so the same one can be rasterised next.
  if (!IMG_isSVG(source)) {
    SDL_RWclose(source);
    return Failure("the data is not SVG");
  }
  ImageResult result = FromSurface(IMG_LoadSizedSVG_RW(source, width, height));
  // The SVG loader leaves the stream open, unlike the typed load in Decode.
  SDL_RWclose(source);
  if (result && (result.bitmap->Width() == 0 || result.bitmap->Height() == 0)) return Failure("the SVG draws nothing");
  return result;
}

ImageResult ImageLoader::DecodeSvgFile(const std::string& path, int width, int height) {
  std::string error;
  auto bytes = ReadFile(path, error);
  if (!bytes) return Failure(error);
  ImageResult result = DecodeSvg(*bytes, width, height);
  if (!result) result.error = fmt::format("{}: {}", path, result.error);
  return result;
}

std::optional<std::vector<uint8_t>> ImageLoader::ReadFile(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    error = fmt::format("{}: cannot be opened", path);
    return std::nullopt;
  }
  // Opened at its end, the file gives its size as the position; -1 means that failed. The size is
  // checked before memory is set aside for it.
  std::streamoff size = file.tellg();
  if (size < 0 || size > MAX_FILE_BYTES) {
    error = fmt::format("{}: {} bytes is not a size an image may have", path, static_cast<int64_t>(size));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = fmt::format("{}: cannot be read", path);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace lorimend
