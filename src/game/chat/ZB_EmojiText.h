#pragma once
// Story texts carry a few emoji that the chat shows as its own pictures rather than as font glyphs: each is replaced
// by an inline sprite tag naming the story emoji sprite asset and the picture.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorimend {

class ZB_EmojiText {
 public:
  static constexpr std::string_view SpriteAssetName = "StoryEmojiSprites";

  // Emoji text to sprite name, in the order the replacements are made.
  static const std::vector<std::pair<std::string, std::string>>& Replacements();

  // Every occurrence of each emoji of the table, in table order, becomes its sprite tag.
  static std::string ToSpriteTags(std::string_view text);
  // The name under which a picture of the asset is registered with the labels' inline sprites.
  static std::string InlineSpriteName(std::string_view spriteName);
};

}  // namespace lorimend
