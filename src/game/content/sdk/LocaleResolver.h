#pragma once
// Picks a text from a per-locale map: the active locale's, else the default locale's, else the first text there is.

#include <map>
#include <string>

namespace lorimend::storysdk {

class LocaleResolver {
 public:
  // Empty texts count as missing; empty when the map holds no text at all.
  static std::string Resolve(const std::map<std::string, std::string>& map, const std::string& activeLocale,
                             const std::string& defaultLocale);
};

}  // namespace lorimend::storysdk
