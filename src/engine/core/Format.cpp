/*
 * Turns numbers into text and fills placeholders. Numbers with a set layout are first written as
 * plain digits by to_chars, which ignores the locale, then Layout trims, pads, groups and signs
 * them as a NumberLayout asks. FormatTextChecked scans the pattern once and hands each
 * placeholder's style to FormatArgument, which picks that layout; an empty optional on the way
 * means the placeholder stays as written. The rounding and saturating helpers also serve the tick
 * conversion at the end.
 */
#include "engine/core/Format.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace lorimend {
namespace {

// Enough for every double written in full (309 digits) with the most decimals a format may ask for.
constexpr int MAX_DECIMALS = 99;
// A sign, 309 digits, a point and 99 decimals come to 410 characters, so to_chars cannot run out
// of room and its error code goes unchecked.
constexpr size_t NUMBER_BUFFER = 512;
constexpr int64_t TICKS_PER_SECOND = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

// A template so that a float is written as a float: widened to double first, 0.1f would come out
// as 0.10000000149011612.
template <typename T>
std::string Shortest(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<std::string> NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return std::nullopt;
}

// How a number is laid out: digits before the point, decimals kept and allowed, thousands grouping.
struct NumberLayout {
  int minIntegerDigits = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool group = false;
};

// Works from the right, so an insertion does not shift the places still to be filled: "1234567"
// gets commas at 4 and then at 1, giving "1,234,567".
void Group(std::string& digits) {
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), 1, ',');
}

// Lays out digits already rounded: the integer part and the decimals (maxDecimals of them).
std::string Layout(bool negative, std::string integer, std::string decimals, const NumberLayout& layout) {
  while (decimals.size() > static_cast<size_t>(layout.minDecimals) && decimals.back() == '0') decimals.pop_back();
  // A pattern without a zero before the point drops a lone 0, so 0.5 under "#.0" reads ".5".
  if (integer == "0" && layout.minIntegerDigits == 0) integer.clear();
  if (integer.size() < static_cast<size_t>(layout.minIntegerDigits)) {
    integer.insert(0, static_cast<size_t>(layout.minIntegerDigits) - integer.size(), '0');
  }
  // Judged on the rounded digits, so that -0.001 at two decimals loses its minus sign, and before
  // grouping, whose commas would count as something other than 0.
  bool zero =
      integer.find_first_not_of('0') == std::string::npos && decimals.find_first_not_of('0') == std::string::npos;
  if (layout.group) Group(integer);
  std::string text = negative && !zero ? "-" : "";
  text += integer;
  if (!decimals.empty()) text += "." + decimals;
  // Zero under "#" has lost both its integer digit and its decimals by now; it still has to show
  // something.
  if (text.empty() || text == "-") text = "0";
  return text;
}

std::string LayoutDouble(double value, const NumberLayout& layout) {
  if (auto special = NonFiniteText(value)) return *special;
  char buffer[NUMBER_BUFFER];
  // The sign is passed to Layout separately, so the digits are written from the magnitude. With
  // maxDecimals at 0 no point is written, which is why it may be missing below.
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, layout.maxDecimals);
  std::string_view digits(buffer, static_cast<size_t>(result.ptr - buffer));
  size_t point = digits.find('.');
  std::string integer(digits.substr(0, point));
  std::string decimals = point == std::string_view::npos ? std::string() : std::string(digits.substr(point + 1));
  return Layout(std::signbit(value), std::move(integer), std::move(decimals), layout);
}

std::string LayoutInteger(int64_t value, const NumberLayout& layout) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string integer(buffer, result.ptr);
  bool negative = value < 0;
  // The sign is cut from the text instead of negating the value, because the lowest int64_t has no
  // positive counterpart.
  if (negative) integer.erase(0, 1);
  // An integer's decimals are all zeros, which Layout trims down to minDecimals: 5 under "0.0#"
  // becomes "5.0".
  return Layout(negative, std::move(integer), std::string(static_cast<size_t>(layout.maxDecimals), '0'), layout);
}

// Reads the digits after a format letter. The whole text must be a number from 0 to MAX_DECIMALS,
// the limit that the number buffer is sized for.
std::optional<int> Count(std::string_view digits, int fallback) {
  if (digits.empty()) return fallback;
  int count = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || count < 0 || count > MAX_DECIMALS) {
    return std::nullopt;
  }
  return count;
}

// "0.00", "#,##0", "0.#": the only custom patterns the texts use.
std::optional<NumberLayout> CustomLayout(std::string_view style) {
  NumberLayout layout;
  size_t point = style.find('.');
  std::string_view integer = style.substr(0, point);
  std::string_view decimals = point == std::string_view::npos ? std::string_view() : style.substr(point + 1);
  if (integer.find_first_not_of("0#,") != std::string_view::npos) return std::nullopt;
  if (decimals.find_first_not_of("0#") != std::string_view::npos) return std::nullopt;
  if (integer.empty() && decimals.empty()) return std::nullopt;
  if (!integer.empty() && (integer.back() == ',' || integer.front() == ',')) return std::nullopt;
  // A comma anywhere inside the integer part switches on grouping by threes; its position is not
  // kept.
  layout.group = integer.find(',') != std::string_view::npos;
  layout.minIntegerDigits = static_cast<int>(std::count(integer.begin(), integer.end(), '0'));
  // Decimals are required up to the last zero and optional after it: "0.0##" keeps one and allows
  // three, so 1.5 stays "1.5" and 1.23456 becomes "1.235".
  size_t lastZero = decimals.find_last_of('0');
  layout.minDecimals = lastZero == std::string_view::npos ? 0 : static_cast<int>(lastZero + 1);
  layout.maxDecimals = static_cast<int>(decimals.size());
  if (layout.maxDecimals > MAX_DECIMALS || layout.minIntegerDigits > MAX_DECIMALS) return std::nullopt;
  return layout;
}

// The argument formatted, or nothing when the format does not suit it.
std::optional<std::string> FormatArgument(const TextArg& arg, std::string_view style) {
  const auto& value = arg.Value();
  if (const auto* text = std::get_if<std::string_view>(&value)) return std::string(*text);
  if (const auto* flag = std::get_if<bool>(&value)) return std::string(BoolText(*flag));
  const auto* integer = std::get_if<int64_t>(&value);
  // A large integer can lose digits as a double, so integers are laid out below from the original
  // value and not from this one.
  double number = integer                                ? static_cast<double>(*integer)
                  : std::holds_alternative<float>(value) ? std::get<float>(value)
                                                         : std::get<double>(value);
  if (style.empty()) {
    if (integer) return std::to_string(*integer);
    if (const auto* single = std::get_if<float>(&value)) return ShortestText(*single);
    return ShortestText(number);
  }
  char kind = style.front();
  if (kind == 'D' || kind == 'd') {
    auto digits = Count(style.substr(1), 1);
    // D suits integers alone; a float or double given this style leaves its placeholder unfilled.
    if (!digits || !integer) return std::nullopt;
    return PaddedText(*integer, *digits);
  }
  std::optional<NumberLayout> layout;
  if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') {
    auto decimals = Count(style.substr(1), 2);
    if (!decimals) return std::nullopt;
    layout = NumberLayout{1, *decimals, *decimals, kind == 'N' || kind == 'n'};
  } else {
    layout = CustomLayout(style);
  }
  if (!layout) return std::nullopt;
  return integer ? LayoutInteger(*integer, *layout) : LayoutDouble(number, *layout);
}

// The whole text must be digits, so "{0 }", "{-1}" and "{name}" give no index and stay in the
// text.
std::optional<size_t> ParseIndex(std::string_view digits) {
  size_t index = 0;
  if (digits.empty()) return std::nullopt;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  return index;
}

}  // namespace

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

std::string FixedText(double value, int decimals) {
  decimals = std::clamp(decimals, 0, MAX_DECIMALS);
  return LayoutDouble(value, {1, decimals, decimals, false});
}

std::string OptionalDecimalsText(double value, int maxDecimals) {
  return LayoutDouble(value, {1, 0, std::clamp(maxDecimals, 0, MAX_DECIMALS), false});
}

// Even with minDigits at 0, zero is written as "0", by Layout's last fallback.
std::string PaddedText(int64_t value, int minDigits) {
  return LayoutInteger(value, {std::clamp(minDigits, 0, MAX_DECIMALS), 0, 0, false});
}

std::string_view BoolText(bool value) { return value ? "True" : "False"; }

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double rounded = std::round(value);
  // std::round takes ties away from zero, so they are redone at half size, where a tie ends in .25
  // or .75 and is no longer one: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  return rounded;
}

double RoundHalfEven(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // The fixed text is the exact value rounded at that digit, ties to even; reading it back gives the nearest double.
  char buffer[NUMBER_BUFFER];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                               std::clamp(decimals, 0, MAX_DECIMALS));
  double result = 0;
  std::from_chars(buffer, written.ptr, result);
  return result;
}

// Converting an out-of-range double to an integer is undefined in C++, so NaN and both limits are
// dealt with before the cast.
int32_t SaturatingInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

int64_t SaturatingInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exact as a double; anything at or past it does not fit.
  constexpr double LIMIT = 9223372036854775808.0;
  if (value >= LIMIT) return std::numeric_limits<int64_t>::max();
  if (value <= -LIMIT) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

int32_t RoundToInt(double value) { return SaturatingInt(RoundHalfEven(value)); }

int64_t TicksFromUnixSeconds(double unixSeconds) {
  // Floor keeps the fraction from going negative before 1970: -0.25 splits into -1 second and
  // 7,500,000 ticks. Present-day tick counts are too large for a double to hold each tick, so
  // seconds and fraction are joined as integers.
  double whole = std::floor(unixSeconds);
  int64_t fraction = SaturatingInt64(std::round((unixSeconds - whole) * static_cast<double>(TICKS_PER_SECOND)));
  int64_t seconds = SaturatingInt64(whole);
  int64_t ticks = 0;
  // A fraction that rounds up to a full 10,000,000 ticks simply carries into the next second here.
  // NaN has become 0 seconds and gives the 1970 epoch.
  if (__builtin_mul_overflow(seconds, TICKS_PER_SECOND, &ticks) ||
      __builtin_add_overflow(ticks, UNIX_EPOCH_TICKS + fraction, &ticks)) {
    return unixSeconds > 0 ? std::numeric_limits<int64_t>::max() : 0;
  }
  // Times before year 1 are held at 0.
  return std::max<int64_t>(ticks, 0);
}

int64_t UtcTicksNow() { return TicksFromUnixSeconds(Clock::Get().UtcSeconds()); }

// One pass from left to right. Filled-in text is appended and not scanned again, so braces inside
// an argument come out unchanged.
FormattedText FormatTextChecked(std::string_view pattern, std::span<const TextArg> args) {
  FormattedText result;
  result.text.reserve(pattern.size() + 16);
  size_t at = 0;
  while (at < pattern.size()) {
    char c = pattern[at];
    if (c == '}') {
      if (at + 1 < pattern.size() && pattern[at + 1] == '}') {
        result.text += '}';
        at += 2;
      } else {
        result.text += '}';
        result.malformed = true;
        ++at;
      }
      continue;
    }
    if (c != '{') {
      result.text += c;
      ++at;
      continue;
    }
    // Doubled braces are taken before a placeholder is looked for, so "{{0}}" gives "{0}" whatever
    // the arguments are.
    if (at + 1 < pattern.size() && pattern[at + 1] == '{') {
      result.text += '{';
      at += 2;
      continue;
    }
    size_t close = pattern.find('}', at + 1);
    size_t nextOpen = pattern.find('{', at + 1);
    // With no later opening brace nextOpen is npos, the largest size_t, and the comparison is
    // false. In "{a {0}" the first brace is kept as text and {0} is still filled.
    if (close == std::string_view::npos || nextOpen < close) {
      // An opening brace that never closes is plain text; whatever follows is read on its own.
      result.text += '{';
      result.malformed = true;
      ++at;
      continue;
    }
    // For "{1:0.00}" this is "1:0.00", split at the first colon into index 1 and style "0.00".
    std::string_view inside = pattern.substr(at + 1, close - at - 1);
    size_t colon = inside.find(':');
    auto index = ParseIndex(inside.substr(0, colon));
    std::string_view style = colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
    std::optional<std::string> filled;
    if (index && *index < args.size()) filled = FormatArgument(args[*index], style);
    if (filled) {
      result.text += *filled;
    } else {
      result.text += pattern.substr(at, close - at + 1);
      result.malformed = true;
    }
    at = close + 1;
  }
  return result;
}

// The list's elements live until the caller's full expression ends, so the span stays valid
// throughout this call.
FormattedText FormatTextChecked(std::string_view pattern, std::initializer_list<TextArg> args) {
  return FormatTextChecked(pattern, std::span<const TextArg>(args.begin(), args.size()));
}

std::string FormatText(std::string_view pattern, std::initializer_list<TextArg> args) {
  FormattedText result = FormatTextChecked(pattern, args);
  if (result.malformed) Log::Warning("[Format] Left what it could not fill as written in \"{}\"", pattern);
  // A member of a local is not moved implicitly on return; without std::move the text would be
  // copied.
  return std::move(result.text);
}

}  // namespace lorimend
