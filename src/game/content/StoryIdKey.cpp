#include "game/content/StoryIdKey.h"

#include <algorithm>
#include <cctype>

namespace lorimend {
namespace {

unsigned char Folded(char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::string TrimStoryId(std::string_view storyId) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!storyId.empty() && isSpace(storyId.front())) storyId.remove_prefix(1);
  while (!storyId.empty() && isSpace(storyId.back())) storyId.remove_suffix(1);
  return std::string(storyId);
}

bool SameStoryId(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

bool StoryIdLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Folded(x) < Folded(y); });
}

}  // namespace lorimend
