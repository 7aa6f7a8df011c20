/*
 * Converts the text of a configuration value on request and names the service's enums. Nothing is
 * cached, so each conversion parses the text again, and a failure carries that text in its
 * message.
 */
#include "vendors/RemoteConfigService.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <system_error>

namespace lorimend {

namespace {

constexpr std::array TRUE_WORDS{"1", "true", "t", "yes", "y", "on"};
constexpr std::array FALSE_WORDS{"0", "false", "f", "no", "n", "off", ""};

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  return lowered;
}

template <typename Number>
Number ParseWhole(std::string_view text, const char* kind) {
  Number number{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it cannot use, so the end is checked too: "12abc"
  // yields 12 but stops at 'a' and throws. "1.5" throws as an integer and reads as a double. A
  // number too large for the type arrives here through error.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw std::invalid_argument(std::string("not ") + kind + ": '" + std::string(text) + "'");
  }
  return number;
}

}  // namespace

std::string_view LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::NoFetchYet:
      return "NoFetchYet";
    case LastFetchStatus::Success:
      return "Success";
    case LastFetchStatus::Failure:
      return "Failure";
    case LastFetchStatus::Throttled:
      return "Throttled";
  }
  return "Failure";
}

std::string_view ValueSourceName(ValueSource source) {
  switch (source) {
    case ValueSource::Static:
      return "Static";
    case ValueSource::Default:
      return "Default";
    case ValueSource::Remote:
      return "Remote";
  }
  return "Static";
}

bool RemoteConfigValue::BooleanValue() const {
  std::string lowered = Lowered(text);
  // The whole text must match a word: "TRUE" passes after lowering, " true" with its space throws.
  if (std::ranges::find(TRUE_WORDS, lowered) != TRUE_WORDS.end()) return true;
  if (std::ranges::find(FALSE_WORDS, lowered) != FALSE_WORDS.end()) return false;
  throw std::invalid_argument("not a boolean: '" + text + "'");
}

int64_t RemoteConfigValue::LongValue() const { return ParseWhole<int64_t>(text, "an integer"); }

double RemoteConfigValue::DoubleValue() const { return ParseWhole<double>(text, "a number"); }

}  // namespace lorimend
