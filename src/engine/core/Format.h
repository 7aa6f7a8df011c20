#pragma once
// The one home for number and text formats. Every function here ignores the process's locale: "." separates
// decimals, "," groups thousands, and booleans read "True" and "False". Wherever a value is rounded to a digit,
// an exact tie goes to the even neighbour.
//
// FormatText fills "{0}"-style placeholders in texts that come from servers and translators, so it never throws:
// a placeholder it cannot fill is left as written and the result says the text was malformed.

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace lorimend {

// The shortest text that reads back to the same value ("0.1", "3", "1e+20"); "NaN", "Infinity", "-Infinity".
std::string ShortestText(float value);
std::string ShortestText(double value);

// Exactly this many decimals: FixedText(2.5, 2) is "2.50", FixedText(-0.001, 2) is "0.00".
std::string FixedText(double value, int decimals);
// Up to this many decimals, trailing zeros and a trailing point dropped: OptionalDecimalsText(2.50, 2) is "2.5".
std::string OptionalDecimalsText(double value, int maxDecimals);
// At least this many digits, zeros in front: PaddedText(7, 3) is "007", PaddedText(-7, 3) is "-007".
std::string PaddedText(int64_t value, int minDigits);
std::string_view BoolText(bool value);

// Ties to the even neighbour: 2.5 gives 2, 3.5 gives 4.
double RoundHalfEven(double value);
// Rounds the exact value at this many decimals, ties to even: RoundHalfEven(0.125, 2) is 0.12.
double RoundHalfEven(double value, int decimals);
// Truncates toward zero; NaN gives 0 and values out of range give the nearest limit.
int32_t SaturatingInt(double value);
int64_t SaturatingInt64(double value);
// RoundHalfEven, then saturating.
int32_t RoundToInt(double value);

// 100-nanosecond ticks since 0001-01-01 00:00 UTC, as cache breakers and receipts count time.
int64_t TicksFromUnixSeconds(double unixSeconds);
// The installed clock's UTC time in ticks.
int64_t UtcTicksNow();

// One argument of FormatText.
class TextArg {
 public:
  TextArg(std::string_view text) : _value(text) {}                           // NOLINT(google-explicit-constructor)
  TextArg(const char* text) : _value(std::string_view(text ? text : "")) {}  // NOLINT(google-explicit-constructor)
  TextArg(const std::string& text) : _value(std::string_view(text)) {}       // NOLINT(google-explicit-constructor)
  TextArg(bool value) : _value(value) {}                                     // NOLINT(google-explicit-constructor)
  TextArg(int value) : _value(static_cast<int64_t>(value)) {}                // NOLINT(google-explicit-constructor)
  TextArg(long value) : _value(static_cast<int64_t>(value)) {}               // NOLINT(google-explicit-constructor)
  TextArg(long long value) : _value(static_cast<int64_t>(value)) {}          // NOLINT(google-explicit-constructor)
  TextArg(unsigned value) : _value(static_cast<int64_t>(value)) {}           // NOLINT(google-explicit-constructor)
  TextArg(unsigned long value) : _value(Clamped(value)) {}                   // NOLINT(google-explicit-constructor)
  TextArg(unsigned long long value) : _value(Clamped(value)) {}              // NOLINT(google-explicit-constructor)
  TextArg(float value) : _value(value) {}                                    // NOLINT(google-explicit-constructor)
  TextArg(double value) : _value(value) {}                                   // NOLINT(google-explicit-constructor)

  const std::variant<std::string_view, bool, int64_t, float, double>& Value() const { return _value; }

 private:
  static int64_t Clamped(unsigned long long value) {
    constexpr auto LARGEST = static_cast<unsigned long long>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(value > LARGEST ? LARGEST : value);
  }
  std::variant<std::string_view, bool, int64_t, float, double> _value;
};

struct FormattedText {
  std::string text;
  // A placeholder or brace could not be filled and was left as written.
  bool malformed = false;
};

// Fills {0}, {1}, ... with the arguments; "{{" and "}}" are literal braces. A placeholder may carry a format:
//   D3          an integer with at least three digits
//   F2, N0      fixed decimals (2 when no count is given); N groups thousands
//   0.00, 00    at least as many digits as zeros; 0.## adds up to two more decimals; #,##0 groups thousands
// Texts and booleans ignore the format. A format that does not suit its argument, an index with no argument, a
// lone brace or a placeholder that does not close is left in the text as written.
FormattedText FormatTextChecked(std::string_view pattern, std::span<const TextArg> args);
FormattedText FormatTextChecked(std::string_view pattern, std::initializer_list<TextArg> args);
// The same, with a warning in the log for a malformed text.
std::string FormatText(std::string_view pattern, std::initializer_list<TextArg> args);

}  // namespace lorimend
