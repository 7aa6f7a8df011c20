/*
 * Compares language codes by folding ASCII letters only, independent of the locale.
 */
#include "story/StoryLanguage.h"

#include <algorithm>

namespace lorimend {
namespace {

constexpr std::string_view BASE_LANGUAGE_PREFIX = "en";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameLanguage(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsBaseLanguage(std::string_view code) {
  // Two letters decide: "en-GB" is cut to "en" and matches, while "e" stays whole and does not.
  return code.empty() || SameLanguage(code.substr(0, BASE_LANGUAGE_PREFIX.size()), BASE_LANGUAGE_PREFIX);
}

}  // namespace lorimend
