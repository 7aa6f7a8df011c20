/*
 * Turns the tabled emoji in a story text into inline sprite tags, with one name format shared
 * between tag and registered picture.
 */
#include "game/chat/ZB_EmojiText.h"

#include <fmt/format.h>

namespace lorimend {

const std::vector<std::pair<std::string, std::string>>& ZB_EmojiText::Replacements() {
  static const std::vector<std::pair<std::string, std::string>> table{
      {"\U0001F9E1", "orange_heart"}, {"\U0001F495", "two_hearts"},   {"\U0001F34C", "banana"},
      {"\U0001F525", "fire"},         {"\U0001F4F1", "mobile_phone"},
  };
  return table;
}

std::string ZB_EmojiText::InlineSpriteName(std::string_view spriteName) {
  return fmt::format("{}/{}", SpriteAssetName, spriteName);
}

std::string ZB_EmojiText::ToSpriteTags(std::string_view text) {
  std::string result(text);
  for (const auto& [emoji, spriteName] : Replacements()) {
    const std::string tag = fmt::format("<sprite name=\"{}\">", InlineSpriteName(spriteName));
    // The search goes on behind the inserted tag, so replaced text is not scanned again for this
    // emoji; a banana becomes a tag naming StoryEmojiSprites/banana.
    for (size_t at = result.find(emoji); at != std::string::npos; at = result.find(emoji, at + tag.size())) {
      result.replace(at, emoji.size(), tag);
    }
  }
  return result;
}

}  // namespace lorimend
