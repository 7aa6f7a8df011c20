#pragma once
// How remote configuration values held as text become typed values, shared by the providers that keep text: a
// boolean is "true" or "false" in any case, an integer plain decimal digits with an optional sign and no separators
// (out of range fails), a float an optional sign, digits with a decimal point "." and an exponent; blanks around
// are allowed. Independent of the process's locale. Also reads the flat key-value pairs of the fallback file.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

class RemoteConfigText {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;

  RemoteConfigText() = delete;

  static std::optional<bool> ParseBool(std::string_view text);
  static std::optional<int32_t> ParseInt(std::string_view text);
  static std::optional<int64_t> ParseLong(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);

  // The text a default is asked with: "True" or "False", decimal digits, the shortest float text.
  static std::string TextOf(bool value);
  static std::string TextOf(int64_t value);
  static std::string TextOf(float value);

  // Every "key": value pair of the text, scanned left to right whatever its nesting, a later key replacing an
  // earlier one. A value is a quoted text (only \" and \\ are decoded), true, false, or a number written as -?d+(.d+)?
  // (an exponent is left off). Null, objects, arrays and other spellings are skipped, while the scan goes on inside
  // them. Never fails: text that is not JSON yields whatever pairs it holds.
  static Values ParseFlatPairs(std::string_view text);
};

}  // namespace lorimend::services
