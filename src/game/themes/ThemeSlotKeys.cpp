/*
 * Translates between the slot and mode enums and the names written in theme packages. Each enum
 * has a table whose index is the enum value, so one set of templates serves all three: naming
 * reads the table by position, while parsing trims the text, tries it as a decimal number and then
 * searches the names. The order of each table must therefore match its enum's declaration. The
 * tables are constant, so calls share no changing state.
 */
#include "game/themes/ThemeSlotKeys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstddef>

namespace lorimend {
namespace {

constexpr std::array<std::string_view, 16> TEXT_SLOT_NAMES = {
    "StatTitle",
    "StatValue",
    "DialogueText",
    "ActorName",
    "NarrationText",
    "ChoiceLabel",
    "ChoiceDescription",
    "ChoiceGemCostText",
    "ChoiceGateCostValue",
    "NextButtonText",
    "DialogueVariableValue",
    "MessageVariableBadgeTitle",
    "MessageVariableBadgeValue",
    "CurrentChapterTitle",
    "EpisodeEndCurrentChapterNumber",
    "EpisodeEndNextChapterNumber",
};

constexpr std::array<std::string_view, 47> SPRITE_SLOT_NAMES = {
    "TopPanelBg",
    "TopPanelSeparator",
    "DialogueBoxBg",
    "FetchingPanelBg",
    "FetchingTipBg",
    "FetchingProgressBg",
    "FetchingProgressFill",
    "VideoMask",
    "BackButton",
    "ShopButton",
    "SettingsButton",
    "DiamondIcon",
    "DiamondPill",
    "SideRewardButton",
    "SideAdButton",
    "NextButtonEnabled",
    "NextButtonDisabled",
    "VideoBoxStates",
    "PlayerPortraitBG",
    "PlayerDialogueBubble",
    "PlayerDialoguePointer",
    "PlayerThoughtBubble",
    "PlayerThoughtPointer",
    "NpcPortraitBG",
    "NpcDialogueBubble",
    "NpcDialoguePointer",
    "NpcThoughtBubble",
    "NpcThoughtPointer",
    "NarrationBubbleBG",
    "NarrationPointer",
    "DialogueVariableBadgeBG",
    "ResponseButtonBg",
    "ResponseButtonHighlightBg",
    "ResponseGemBadgeBg",
    "ResponseCostChipBg",
    "StatValuePillBg",
    "StatsBg",
    "PlayerNamePanelBG",
    "NpcNamePanelBG",
    "TicketIcon",
    "TicketPill",
    "TicketPlus",
    "DiamondPlus",
    "ShopIcon",
    "SettingsIcon",
    "ResponseGemIcon",
    "EpisodeEndPanelBg",
};

constexpr std::array<std::string_view, 3> MODE_NAMES = {"None", "SpriteSwap", "ColorTint"};

// Each check ties a table's length to its enum's last member: EpisodeEndNextChapterNumber is 15,
// so 16 names are needed. Two swapped names would still compile, and a member added at the end has
// to take the place of the one named here.
static_assert(TEXT_SLOT_NAMES.size() == static_cast<size_t>(ThemeTextSlotKey::EpisodeEndNextChapterNumber) + 1);
static_assert(SPRITE_SLOT_NAMES.size() == static_cast<size_t>(ThemeSpriteSlotKey::EpisodeEndPanelBg) + 1);
static_assert(MODE_NAMES.size() == static_cast<size_t>(ThemeSpriteOverrideMode::ColorTint) + 1);

// The cast matters because std::isspace is undefined for negative char values, which bytes of
// UTF-8 text can be.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal walks b for the full length of a.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int32_t value) {
  // A value outside the table, such as -1 or N, gives an empty view instead of an out-of-range
  // read.
  return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : std::string_view();
}

// The member's value, by name or by decimal number.
template <size_t N>
std::optional<int32_t> ValueOf(const std::array<std::string_view, N>& names, std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  int32_t number = 0;
  // std::from_chars accepts a minus but no plus, so a leading plus is stepped over: "+2" reads as
  // 2.
  auto [end, error] = std::from_chars(text.data() + (text.front() == '+' ? 1 : 0), text.data() + text.size(), number);
  // Only text that is a number to its last character counts as one; "2x", or a number too large
  // for int32_t, goes on to the name search and matches nothing.
  if (error == std::errc() && end == text.data() + text.size()) {
    if (number >= 0 && static_cast<size_t>(number) < N) return number;
    return std::nullopt;
  }
  for (size_t index = 0; index < N; ++index) {
    if (EqualIgnoringCase(names[index], text)) return static_cast<int32_t>(index);
  }
  return std::nullopt;
}

template <typename Enum, size_t N>
std::optional<Enum> Parse(const std::array<std::string_view, N>& names, std::string_view text) {
  std::optional<int32_t> value = ValueOf(names, text);
  if (!value) return std::nullopt;
  // ValueOf returns only indices below N, so the cast yields a declared member.
  return static_cast<Enum>(*value);
}

}  // namespace

std::string_view ThemeTextSlotKeyName(ThemeTextSlotKey key) {
  return NameAt(TEXT_SLOT_NAMES, static_cast<int32_t>(key));
}

std::optional<ThemeTextSlotKey> ParseThemeTextSlotKey(std::string_view text) {
  return Parse<ThemeTextSlotKey>(TEXT_SLOT_NAMES, text);
}

std::string_view ThemeSpriteSlotKeyName(ThemeSpriteSlotKey key) {
  return NameAt(SPRITE_SLOT_NAMES, static_cast<int32_t>(key));
}

std::optional<ThemeSpriteSlotKey> ParseThemeSpriteSlotKey(std::string_view text) {
  return Parse<ThemeSpriteSlotKey>(SPRITE_SLOT_NAMES, text);
}

std::string_view ThemeSpriteOverrideModeName(ThemeSpriteOverrideMode mode) {
  return NameAt(MODE_NAMES, static_cast<int32_t>(mode));
}

std::optional<ThemeSpriteOverrideMode> ParseThemeSpriteOverrideMode(std::string_view text) {
  return Parse<ThemeSpriteOverrideMode>(MODE_NAMES, text);
}

}  // namespace lorimend
