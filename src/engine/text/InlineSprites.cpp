/*
 * A name looks up a picture in one map, and Find returns a copy, which keeps its texture alive
 * after Unregister.
 */
#include "engine/text/InlineSprites.h"

#include <map>

namespace lorimend {
namespace {

// The transparent comparison lets find take a string_view without building a string.
std::map<std::string, InlineSprite, std::less<>>& Table() {
  static std::map<std::string, InlineSprite, std::less<>> table;
  return table;
}

}  // namespace

void InlineSprites::Register(std::string name, InlineSprite sprite) { Table()[std::move(name)] = std::move(sprite); }

void InlineSprites::Unregister(std::string_view name) {
  if (auto found = Table().find(name); found != Table().end()) Table().erase(found);
}

std::optional<InlineSprite> InlineSprites::Find(std::string_view name) {
  auto found = Table().find(name);
  if (found == Table().end()) return std::nullopt;
  return found->second;
}

}  // namespace lorimend
