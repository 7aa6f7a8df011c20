// Any bytes at all are a label's text with its markup, as the chat and every label read it. None of it may crash,
// hang or leak, the plain text is valid UTF-8, and every span and sprite stands inside it.

#include "engine/text/TextMarkup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool IsValidUtf8(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return false;
    for (size_t next = 1; next < length; ++next) {
      if ((static_cast<unsigned char>(text[at + next]) >> 6) != 0x2) return false;
    }
    at += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorimend;
  ParsedText parsed = ParseMarkup(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto length = static_cast<int>(parsed.plain.size());
  if (!IsValidUtf8(parsed.plain)) std::abort();
  for (const TextSpan& span : parsed.spans) {
    if (span.start < 0 || span.start > span.end || span.end > length) std::abort();
  }
  for (const TextSprite& sprite : parsed.sprites) {
    if (sprite.offset < 0 || parsed.plain.substr(sprite.offset, OBJECT_REPLACEMENT.size()) != OBJECT_REPLACEMENT) {
      std::abort();
    }
  }
  return 0;
}
