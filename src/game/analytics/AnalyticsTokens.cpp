/*
 * Turns chapter numbers, indices and pack ids into event text. The chapter spellings share one
 * builder and differ in prefix and padding; scene, choice and option numbers share another.
 * PrettyPackName makes the readable name whose spaces PackToken then turns into underscores.
 * Nothing is kept between calls except the compiled patterns.
 */
#include "game/analytics/AnalyticsTokens.h"

#include "engine/core/Format.h"
#include "engine/platform/Reachability.h"

#include <cmath>
#include <regex>

namespace lorimend {
namespace {

constexpr int TOKEN_DIGITS = 3;
constexpr float TENTHS_PER_UNIT = 10;

// Plain ASCII comparisons do not depend on the locale and accept negative char values, which the
// standard character functions do not.
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string NumberedToken(std::string_view prefix, int number) {
  return std::string(prefix) + PaddedText(number < 0 ? 0 : number, TOKEN_DIGITS);
}

// A space wherever a lower-case letter meets an upper-case one.
std::string SplitCaseChanges(const std::string& text) {
  std::string split;
  for (size_t index = 0; index < text.size(); ++index) {
    // The test reads the input, not the growing result, so added spaces cannot affect it.
    // "StarterKit" becomes "Starter Kit", while a run of capitals such as "VIP" stays whole.
    if (index > 0 && IsAsciiLower(text[index - 1]) && IsAsciiUpper(text[index])) split += ' ';
    split += text[index];
  }
  return split;
}

}  // namespace

std::string AnalyticsTokens::ChapterToken(float chapter, std::string_view prefix, int padding) {
  const float whole = std::floor(chapter);
  // Each step is rounded to a float of its own, as the dashboards' existing ids were made.
  const float fraction = chapter - whole;
  const float tenthsExact = fraction * TENTHS_PER_UNIT;
  const auto tenths = static_cast<int>(RoundHalfEven(tenthsExact));
  std::string base = std::string(prefix) + "_" + PaddedText(SaturatingInt(whole), padding);
  // With padding 2, 12.5 leaves 5 tenths and gives "chapter_12_5"; 12.04 rounds to 0 tenths and
  // stays "chapter_12".
  if (tenths < 1) return base;
  return base + "_" + std::to_string(tenths);
}

std::string AnalyticsTokens::ChapterCanon(float chapter) { return ChapterToken(chapter, "chapter", 2); }
std::string AnalyticsTokens::ChapterStr(float chapter) { return ChapterToken(chapter, "chapter", TOKEN_DIGITS); }
std::string AnalyticsTokens::LevelKey(float chapter) { return ChapterToken(chapter, "level", TOKEN_DIGITS); }

std::string AnalyticsTokens::SceneStr(int number) { return NumberedToken("scene_", number); }
std::string AnalyticsTokens::ChoiceStr(int number) { return NumberedToken("choice_", number); }
std::string AnalyticsTokens::OptionStr(int number) { return NumberedToken("option_", number); }

std::string AnalyticsTokens::PrettyPackName(std::string_view localId) {
  static const std::regex TRAILING_DIGITS(R"((\d+)$)");
  static const std::regex PACK_WORDS("(pack|bundle|offer|ads|sub)", std::regex::icase);
  static const std::regex SEPARATORS(R"([_\-]+)");
  static const std::regex SPACES(R"(\s+)");

  std::string name = Trimmed(localId);
  if (name.empty()) return {};
  // The steps build on each other: "diamondpack1" becomes "diamondpack 1", then "diamond pack  1"
  // with a doubled space. Collapsing and trimming must therefore come after every step that
  // inserts spaces.
  name = std::regex_replace(name, TRAILING_DIGITS, " $1");
  name = std::regex_replace(name, PACK_WORDS, " $1 ");
  name = SplitCaseChanges(name);
  name = std::regex_replace(name, SEPARATORS, " ");
  name = std::regex_replace(name, SPACES, " ");
  name = Trimmed(name);

  std::string pretty;
  bool wordStart = true;
  for (char c : name) {
    if (c == ' ') {
      wordStart = true;
      pretty += c;
      continue;
    }
    // Raises just the first letter of a word; the rest keep their case.
    pretty += wordStart && IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
    wordStart = false;
  }
  return pretty;
}

// Spaces are replaced one for one, without trimming or collapsing, so a doubled space would give
// two underscores.
std::string AnalyticsTokens::PackToken(std::string_view packName) {
  std::string token(packName);
  for (char& c : token) {
    if (IsAsciiUpper(c)) c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ') c = '_';
  }
  return token;
}

std::string AnalyticsTokens::BootBucket(int bootCount) {
  if (bootCount < 2) return "1";
  if (bootCount == 2) return "2";
  return "3plus";
}

std::string AnalyticsTokens::NetworkType() { return Reachability::IsReachable() ? "wifi" : "none"; }

}  // namespace lorimend
