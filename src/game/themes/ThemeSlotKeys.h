#pragma once
// The places of the interface that a story's theme can restyle: text slots take a colour, sprite slots take an image
// from the theme package or a tint. Theme packages name slots by these names, so their order and values are fixed.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lorimend {

enum class ThemeTextSlotKey : int32_t {
  StatTitle,
  StatValue,
  DialogueText,
  ActorName,
  NarrationText,
  ChoiceLabel,
  ChoiceDescription,
  ChoiceGemCostText,
  ChoiceGateCostValue,
  NextButtonText,
  DialogueVariableValue,
  MessageVariableBadgeTitle,
  MessageVariableBadgeValue,
  CurrentChapterTitle,
  EpisodeEndCurrentChapterNumber,
  EpisodeEndNextChapterNumber,
};

enum class ThemeSpriteSlotKey : int32_t {
  TopPanelBg,
  TopPanelSeparator,
  DialogueBoxBg,
  FetchingPanelBg,
  FetchingTipBg,
  FetchingProgressBg,
  FetchingProgressFill,
  VideoMask,
  BackButton,
  ShopButton,
  SettingsButton,
  DiamondIcon,
  DiamondPill,
  SideRewardButton,
  SideAdButton,
  NextButtonEnabled,
  NextButtonDisabled,
  VideoBoxStates,
  PlayerPortraitBG,
  PlayerDialogueBubble,
  PlayerDialoguePointer,
  PlayerThoughtBubble,
  PlayerThoughtPointer,
  NpcPortraitBG,
  NpcDialogueBubble,
  NpcDialoguePointer,
  NpcThoughtBubble,
  NpcThoughtPointer,
  NarrationBubbleBG,
  NarrationPointer,
  DialogueVariableBadgeBG,
  ResponseButtonBg,
  ResponseButtonHighlightBg,
  ResponseGemBadgeBg,
  ResponseCostChipBg,
  StatValuePillBg,
  StatsBg,
  PlayerNamePanelBG,
  NpcNamePanelBG,
  TicketIcon,
  TicketPill,
  TicketPlus,
  DiamondPlus,
  ShopIcon,
  SettingsIcon,
  ResponseGemIcon,
  EpisodeEndPanelBg,
};

enum class ThemeSpriteOverrideMode : int32_t {
  None = 0,
  SpriteSwap = 1,
  ColorTint = 2,
};

// ---- Names as theme packages write them. Parsing ignores case and surrounding blanks, and takes a decimal number as
// the value it names; none for a name or number that names no member.
std::string_view ThemeTextSlotKeyName(ThemeTextSlotKey key);
std::optional<ThemeTextSlotKey> ParseThemeTextSlotKey(std::string_view text);
std::string_view ThemeSpriteSlotKeyName(ThemeSpriteSlotKey key);
std::optional<ThemeSpriteSlotKey> ParseThemeSpriteSlotKey(std::string_view text);
std::string_view ThemeSpriteOverrideModeName(ThemeSpriteOverrideMode mode);
std::optional<ThemeSpriteOverrideMode> ParseThemeSpriteOverrideMode(std::string_view text);

}  // namespace lorimend
