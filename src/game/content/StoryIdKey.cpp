/*
 * Normalises story ids for comparison, ordering and folder names. SameStoryId and StoryIdLess
 * share one case folding, so ids that are equal for one are equivalent for the other.
 * StoryFolderName works on the exact bytes instead, so letter case is kept in the folder name.
 */
#include "game/content/StoryIdKey.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace lorimend {
namespace {

// std::tolower is undefined for negative values, which a plain char above 127 can be; hence the
// cast.
unsigned char Folded(char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); }

bool IsOrdinaryFolderByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.' || c == ' ';
}

// FNV-1a, 32 bits: stable across runs and builds, which a cache folder name must be.
uint32_t StableHash(std::string_view text) {
  constexpr uint32_t OFFSET_BASIS = 2166136261u;
  constexpr uint32_t PRIME = 16777619u;
  uint32_t hash = OFFSET_BASIS;
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * PRIME;
  return hash;
}

}  // namespace

std::string TrimStoryId(std::string_view storyId) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!storyId.empty() && isSpace(storyId.front())) storyId.remove_prefix(1);
  while (!storyId.empty() && isSpace(storyId.back())) storyId.remove_suffix(1);
  return std::string(storyId);
}

bool SameStoryId(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal reads as many bytes of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

std::string StoryFolderName(std::string_view storyId) {
  bool ordinary =
      std::all_of(storyId.begin(), storyId.end(), IsOrdinaryFolderByte) && storyId != "." && storyId != "..";
  if (ordinary) return std::string(storyId);
  std::string name(storyId);
  // Dots go too, so ".." becomes "__" plus the hash. The hash is taken from the untouched id,
  // which tells "a/b" from "a?b" although both become "a_b".
  std::replace_if(name.begin(), name.end(), [](char c) { return !IsOrdinaryFolderByte(c) || c == '.'; }, '_');
  return fmt::format("{}_{:08x}", name, StableHash(storyId));
}

bool StoryIdLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Folded(x) < Folded(y); });
}

}  // namespace lorimend
