/*
 * Tries the two preferred locales in order, then scans the map, treating an empty text like an
 * absent one.
 */
#include "game/content/sdk/LocaleResolver.h"

namespace lorimend::storysdk {
namespace {

// The pointer leads into the map, so Resolve copies the text out at once.
const std::string* TextFor(const std::map<std::string, std::string>& map, const std::string& locale) {
  if (locale.empty()) return nullptr;
  auto found = map.find(locale);
  return found != map.end() && !found->second.empty() ? &found->second : nullptr;
}

}  // namespace

std::string LocaleResolver::Resolve(const std::map<std::string, std::string>& map, const std::string& activeLocale,
                                    const std::string& defaultLocale) {
  if (const std::string* text = TextFor(map, activeLocale)) return *text;
  if (const std::string* text = TextFor(map, defaultLocale)) return *text;
  // The map iterates in key order: with de empty, en "Hi" and fr "Salut", active es and default de
  // both miss, and "Hi" wins.
  for (const auto& [locale, text] : map) {
    if (!text.empty()) return text;
  }
  return {};
}

}  // namespace lorimend::storysdk
