#pragma once
// Lenient reading of free-form JSON for SDK clients: each getter takes a key and a fallback and accepts the
// spellings servers tend to use (numbers as text, "TRUE", a per-language object where a text is expected). Records
// with a fixed shape are read with ParseJson instead.

#include "engine/core/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class SdkJson {
 public:
  // The top-level object; none for empty text, text that is not JSON, or a document that is no object.
  static std::optional<JsonValue> Parse(std::string_view json);

  static std::optional<JsonValue> Obj(const JsonValue& map, std::string_view key);
  static std::optional<JsonValue> Arr(const JsonValue& map, std::string_view key);
  // A per-language object gives its "en" text, else its first text.
  static std::string Str(const JsonValue& map, std::string_view key, std::string fallback = {});
  static int32_t Int(const JsonValue& map, std::string_view key, int32_t fallback = 0);
  static float Float(const JsonValue& map, std::string_view key, float fallback = 0);
  static bool Bool(const JsonValue& map, std::string_view key, bool fallback = false);
  // Null members and elements are left out; others are taken by their text.
  static std::map<std::string, std::string> StrMap(const JsonValue& map, std::string_view key);
  static std::vector<std::string> StrList(const JsonValue& map, std::string_view key);
};

}  // namespace lorimend
