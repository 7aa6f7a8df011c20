/*
 * Checks the conversion of numbers to text, rounding and saturation to integers, and the filling
 * of numbered placeholders in patterns. The tests are mostly tables of input and expected text,
 * and the same tie-to-even rounding shows up in the number functions and in the pattern formats.
 * The last test changes the locale of the whole process and has to put it back.
 */
#include "engine/core/Format.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace lorimend {
namespace {

TEST(Format, ShortestTextReadsBackToTheSameValue) {
  struct Case {
    double value;
    bool single;
    const char* expected;
  };
  // The first row names Case so that the list's type can be deduced; the other rows are then built
  // as Case too.
  for (auto [value, single, expected] : {Case{0.1, true, "0.1"},
                                         {3, true, "3"},
                                         {3.5, true, "3.5"},
                                         {-2.25, true, "-2.25"},
                                         {0.1, false, "0.1"},
                                         {1.0 / 3, false, "0.3333333333333333"},
                                         {1e20, false, "1e+20"},
                                         {std::nan(""), false, "NaN"},
                                         {-INFINITY, true, "-Infinity"}}) {
    // The cast picks the float overload. 0.1 as a float needs only "0.1" to read back, but the
    // same float widened to double would need many more digits.
    std::string text = single ? ShortestText(static_cast<float>(value)) : ShortestText(value);
    EXPECT_EQ(text, expected) << value;
  }
  EXPECT_EQ(std::stof(ShortestText(1.1f)), 1.1f);
}

// Ties go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38. The optional form also drops
// trailing zeros and a bare point, so 2.50 becomes 2.5 and 1.0000 becomes 1. A value that rounds
// to zero loses its sign, as -0.001 does.
TEST(Format, DecimalsRoundTiesToEvenAndNeverShowMinusZero) {
  struct Case {
    double value;
    int decimals;
    const char* fixed;
    const char* optional;
  };
  for (auto [value, decimals, fixed, optional] : {Case{2.5, 2, "2.50", "2.5"},
                                                  {1, 4, "1.0000", "1"},
                                                  {2.25, 4, "2.2500", "2.25"},
                                                  {0.125, 2, "0.12", "0.12"},
                                                  {0.375, 2, "0.38", "0.38"},
                                                  {2.5, 0, "2", "2"},
                                                  {3.5, 0, "4", "4"},
                                                  {-0.001, 2, "0.00", "0"},
                                                  {-1.5, 1, "-1.5", "-1.5"},
                                                  {1.00001f, 4, "1.0000", "1"},
                                                  {1234567.891, 1, "1234567.9", "1234567.9"}}) {
    EXPECT_EQ(FixedText(value, decimals), fixed) << value;
    EXPECT_EQ(OptionalDecimalsText(value, decimals), optional) << value;
  }
}

// Rounding and truncation part ways at 3.5, which gives 4 and 3, and at -0.6, which gives -1 and
// 0. Values beyond the integer range stop at its ends and not-a-number gives 0, since a plain cast
// of either would be undefined.
TEST(Format, RoundingAndSaturation) {
  struct Case {
    double value;
    int32_t rounded;
    int32_t truncated;
  };
  constexpr int32_t MAX = std::numeric_limits<int32_t>::max(), MIN = std::numeric_limits<int32_t>::min();
  for (auto [value, rounded, truncated] : {Case{2.5, 2, 2},
                                           {3.5, 4, 3},
                                           {-2.5, -2, -2},
                                           {-0.6, -1, 0},
                                           {1e12, MAX, MAX},
                                           {-1e12, MIN, MIN},
                                           {std::nan(""), 0, 0},
                                           {INFINITY, MAX, MAX}}) {
    EXPECT_EQ(RoundToInt(value), rounded) << value;
    EXPECT_EQ(SaturatingInt(value), truncated) << value;
  }
  EXPECT_EQ(SaturatingInt64(1e30), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(SaturatingInt64(-9.5), -9);
  EXPECT_DOUBLE_EQ(RoundHalfEven(0.125, 2), 0.12);
  EXPECT_DOUBLE_EQ(RoundHalfEven(2.675, 2), 2.67);  // the double lies below the tie
  // Without a digit count it rounds to a whole number, and the tie at -1.5 goes to the even -2.
  EXPECT_DOUBLE_EQ(RoundHalfEven(-1.5), -2);
}

TEST(Format, TicksCountFromTheFirstYear) {
  EXPECT_EQ(TicksFromUnixSeconds(0), 621355968000000000);
  // One second is 10,000,000 ticks, so 1.5 seconds add 15,000,000 to the value for zero.
  EXPECT_EQ(TicksFromUnixSeconds(1.5), 621355968015000000);
  EXPECT_EQ(TicksFromUnixSeconds(1'700'000'000), 638355968000000000);
  // Times before the first year stop at 0 ticks instead of going negative or overflowing.
  EXPECT_EQ(TicksFromUnixSeconds(-1e30), 0);
  EXPECT_EQ(PaddedText(7, 3), "007");
  EXPECT_EQ(PaddedText(1234, 3), "1234");
  // The width counts digits only, so the minus sign comes on top of the three.
  EXPECT_EQ(PaddedText(-7, 3), "-007");
  EXPECT_EQ(BoolText(true), "True");
}

TEST(FormatText, FillsPlaceholdersWithTheirFormats) {
  struct Case {
    const char* pattern;
    std::initializer_list<TextArg> args;
    const char* expected;
  };
  // Placeholders may repeat, come in any order or skip arguments: "at {2:0}%" ignores the first
  // two and is still well formed. Formats round ties to even, so 2.5 with F0 gives 2 and 2.25 with
  // F1 gives 2.2. Zeros in a format set a least width and cut nothing off, so 125 stays 125.
  // Doubled braces stand for one literal brace.
  const Case cases[] = {
      {"GET {0}", {40}, "GET 40"},
      {"Level_{0:D3}", {7}, "Level_007"},
      {"{0} purchased successfully!", {"Remove Ads"}, "Remove Ads purchased successfully!"},
      {"${0:F2}", {4.5}, "$4.50"},
      {"{1:F0}/{0:F1}", {2.25, 2.5}, "2/2.2"},
      {"{0:00}:{1:00}", {2, 5}, "02:05"},
      {"{0:00}:{1:00}", {125, 5}, "125:05"},
      {"at {2:0}%", {"a", "b", 12.5f}, "at 12%"},
      {"{0:0.0} {0:0.00} {0:0.#} {0:0.##}", {1.25}, "1.2 1.25 1.2 1.25"},
      {"{0:N0} {1:#,##0.00}", {1234567, 9876.5}, "1,234,567 9,876.50"},
      {"ok={0}, before={1}", {true, false}, "ok=True, before=False"},
      {"chapter={0}", {2.5f}, "chapter=2.5"},
      {"{0:F2}", {3}, "3.00"},
      {"{{{0}}}", {1}, "{1}"},
      {"{0}{0}", {"ab"}, "abab"},
      {"{0} items", {size_t{3}}, "3 items"},
  };
  for (const auto& [pattern, args, expected] : cases) {
    auto result = FormatTextChecked(pattern, args);
    EXPECT_EQ(result.text, expected) << pattern;
    EXPECT_FALSE(result.malformed) << pattern;
  }
}

TEST(FormatText, LeavesWhatItCannotFillAsWritten) {
  struct Case {
    const char* pattern;
    std::initializer_list<TextArg> args;
    const char* expected;
  };
  // A bad placeholder stays as written while good ones beside it are still filled, so "{1} and
  // {0}" with one argument gives "{1} and a". A format must also suit its argument: D3 takes the
  // whole number 7 in the test above but refuses 2.5 here.
  const Case cases[] = {
      {"GET {", {1}, "GET {"},
      {"GET }", {1}, "GET }"},
      {"{1} and {0}", {"a"}, "{1} and a"},
      {"{x}", {1}, "{x}"},
      {"{}", {1}, "{}"},
      {"{0:D3}", {2.5}, "{0:D3}"},
      {"{0:Q}", {2}, "{0:Q}"},
      {"{0:F-4}", {2}, "{0:F-4}"},
      {"{0:D100}", {2}, "{0:D100}"},
      {"{0:0.0.0}", {2}, "{0:0.0.0}"},
      {"{0,5}", {2}, "{0,5}"},
      {"{ {0}", {"a"}, "{ a"},
      {"{-1}", {"a"}, "{-1}"},
  };
  for (const auto& [pattern, args, expected] : cases) {
    auto result = FormatTextChecked(pattern, args);
    EXPECT_EQ(result.text, expected) << pattern;
    EXPECT_TRUE(result.malformed) << pattern;
  }
  // FormatTextChecked reports trouble in its result, while FormatText returns just the text and
  // logs the pattern. The capture has to exist before the call to see that message.
  testing::LogCapture log;
  EXPECT_EQ(FormatText("GET {", {1}), "GET {");
  EXPECT_TRUE(log.Contains("GET {"));
}

// A locale that writes "1.234,5", installed for C++ streams; C functions also follow de_DE when it exists.
class CommaDecimals : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds group sizes as character codes, so "\3" means groups of three digits.
  std::string do_grouping() const override { return "\3"; }
};

TEST(Format, IgnoresTheProcessLocale) {
  // The new locale takes ownership of the facet and deletes it with its last copy. The old global
  // locale is kept for restoring at the end.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  // When this locale is not installed the call changes nothing, and the test then covers the C++
  // side alone.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(FixedText(1234.5, 2), "1234.50");
  EXPECT_EQ(ShortestText(0.25), "0.25");
  EXPECT_EQ(FormatText("{0:N0} {1}", {12345, 0.5f}), "12,345 0.5");
  // Both settings belong to the whole process and would reach later tests if left in place. The
  // checks above are EXPECT and not ASSERT, so a failed one does not skip these two lines.
  std::setlocale(LC_ALL, "C");
  std::locale::global(previous);
}

}  // namespace
}  // namespace lorimend
