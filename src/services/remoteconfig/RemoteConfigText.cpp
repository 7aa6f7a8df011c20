/*
 * Converts configuration texts to typed values and back, and pulls key-value pairs out of a text
 * without building a JSON tree. The parsers trim blanks, check the spelling themselves and then
 * leave the arithmetic to from_chars, returning none for whatever does not fit completely.
 * ParseFlatPairs moves a position through the text and lets PairScanner try a match at each stop.
 */
#include "services/remoteconfig/RemoteConfigText.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace lorimend::services {
namespace {

constexpr std::string_view BLANKS = " \t\n\v\f\r";

std::string_view Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(BLANKS);
  // substr throws when started at npos, so a text of blanks alone has to leave here.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return BLANKS.find(c) != std::string_view::npos; }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  return std::ranges::equal(text, word, [](char a, char b) {
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// The sign is taken off by hand: from_chars refuses a leading '+'.
template <typename Integer>
std::optional<Integer> ParseInteger(std::string_view text) {
  text = Trimmed(text);
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  // Only digits may follow the one sign taken off. Without this test "+-5" would pass, as
  // from_chars accepts a minus.
  if (text.empty() || !std::ranges::all_of(text, IsDigit)) return std::nullopt;
  // The minus is put back before converting so that the lowest value fits: for int32_t,
  // -2147483648 converts, while 2147483648 is out of range and gives none.
  std::string digits = negative ? "-" + std::string(text) : std::string(text);
  Integer value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Optional sign, digits with an optional point (at least one digit in all), optional exponent with its own sign.
bool IsFloatText(std::string_view text) {
  size_t at = 0;
  auto digits = [&] {
    size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at - start;
  };
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." alone
  // does not.
  size_t mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return false;
  }
  // Leftover characters fail the text, such as the f of "1.5f".
  return at == text.size();
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a result is not replaced again: four
  // backslashes become two, not one.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// One pair starting at text[at], as the scan reads it; the end of the pair, or none when no pair starts there.
class PairScanner {
 public:
  explicit PairScanner(std::string_view text) : _text(text) {}

  // values is written only after the whole pair has matched, so a failed attempt leaves no trace
  // and the caller can try the next position.
  std::optional<size_t> MatchAt(size_t at, RemoteConfigText::Values& values) const {
    if (Char(at) != '"') return std::nullopt;
    size_t keyEnd = _text.find('"', at + 1);
    if (keyEnd == std::string_view::npos || keyEnd == at + 1) return std::nullopt;
    std::string key(_text.substr(at + 1, keyEnd - at - 1));
    size_t next = SkipBlanks(keyEnd + 1);
    if (Char(next) != ':') return std::nullopt;
    next = SkipBlanks(next + 1);
    std::optional<size_t> end = Char(next) == '"' ? QuotedEnd(next) : WordOrNumberEnd(next);
    if (!end) return std::nullopt;
    std::string_view value = _text.substr(next, *end - next);
    if (Char(next) == '"') {
      // The surrounding quotes are cut off first. Other escapes keep their backslash: \n stays two
      // characters.
      values[key] = ReplaceAll(ReplaceAll(std::string(value.substr(1, value.size() - 2)), "\\\"", "\""), "\\\\", "\\");
    } else {
      values[key] = std::string(value);
    }
    return end;
  }

 private:
  // Reading past the end gives a zero character, which equals none of the characters looked for,
  // so the look-ahead needs no length tests.
  char Char(size_t at) const { return at < _text.size() ? _text[at] : '\0'; }
  size_t SkipBlanks(size_t at) const {
    while (at < _text.size() && IsBlank(_text[at])) ++at;
    return at;
  }
  // A backslash takes the next character with it, unless that is a line break.
  std::optional<size_t> QuotedEnd(size_t open) const {
    for (size_t at = open + 1; at < _text.size(); ++at) {
      if (_text[at] == '"') return at + 1;
      if (_text[at] != '\\') continue;
      char escaped = Char(at + 1);
      // The length is tested too, because a zero from Char could also be a real character of the
      // text. Failing here gives up the whole pair.
      if (at + 1 >= _text.size() || escaped == '\n' || escaped == '\r') return std::nullopt;
      ++at;
    }
    return std::nullopt;
  }
  std::optional<size_t> WordOrNumberEnd(size_t at) const {
    for (std::string_view word : {"true", "false"}) {
      // Lower case only, unlike ParseBool. The position never exceeds the text's size, as
      // SkipBlanks stops there, so substr does not throw.
      if (_text.substr(at, word.size()) == word) return at + word.size();
    }
    size_t end = at + (Char(at) == '-' ? 1 : 0);
    size_t digitsStart = end;
    while (IsDigit(Char(end))) ++end;
    if (end == digitsStart) return std::nullopt;
    // A point belongs to the number only when a digit follows: "12.5" is taken whole, but of "12."
    // just "12".
    if (Char(end) == '.' && IsDigit(Char(end + 1))) {
      end += 2;
      while (IsDigit(Char(end))) ++end;
    }
    return end;
  }

  std::string_view _text;
};

}  // namespace

std::optional<bool> RemoteConfigText::ParseBool(std::string_view text) {
  text = Trimmed(text);
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

std::optional<int32_t> RemoteConfigText::ParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }

std::optional<int64_t> RemoteConfigText::ParseLong(std::string_view text) { return ParseInteger<int64_t>(text); }

std::optional<float> RemoteConfigText::ParseFloat(std::string_view text) {
  text = Trimmed(text);
  // The spelling is checked first because from_chars also reads words such as "inf" and "nan".
  // Passing it means at least one digit, so front() below has a character to look at.
  if (!IsFloatText(text)) return std::nullopt;
  std::string_view unsigned_ = text.front() == '+' ? text.substr(1) : text;
  float value = 0;
  auto [end, error] = std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), value);
  // A well-formed number too large for a float, such as "1e99", gives none.
  if (error != std::errc() || end != unsigned_.data() + unsigned_.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string RemoteConfigText::TextOf(bool value) { return value ? "True" : "False"; }
std::string RemoteConfigText::TextOf(int64_t value) { return std::to_string(value); }
std::string RemoteConfigText::TextOf(float value) { return ShortestText(value); }

RemoteConfigText::Values RemoteConfigText::ParseFlatPairs(std::string_view text) {
  Values values;
  PairScanner scanner(text);
  for (size_t at = 0; at < text.size();) {
    std::optional<size_t> end = scanner.MatchAt(at, values);
    // A match resumes behind its value, so the value's closing quote cannot open a key; otherwise
    // one character is skipped. In {"a": {"b": 1}} the brace is no value for a, and the scan moves
    // on to find b with "1". The position grows each time, so the loop ends on any input.
    at = end ? *end : at + 1;
  }
  return values;
}

}  // namespace lorimend::services
