// Any text at all is a format pattern for FormatText, with arguments of every kind; none of it may crash or hang.

#include "engine/core/Format.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view pattern(reinterpret_cast<const char*>(data), size);
  (void)lorimend::FormatTextChecked(pattern, {"text", 42, -7.25, 0.1f, true, int64_t{-9000000000}});
  return 0;
}
