#pragma once
// The sandbox's own screens (ads, the store sheet, consent): a canvas above everything else in the persistent
// scene, so they survive scene changes. A screen dims the game and takes all input until it closes; the banner,
// alone, takes only what lands on it. Each screen is one card built from the pieces below and marked "Sandbox".

#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lorimend {

class Button;
class Label;
class Node;

namespace SandboxStyle {
inline constexpr Color INK = Color::Rgb(0x0C0A14);
inline constexpr Color SCRIM = Color::Rgb(0x0C0A14, 0.94f);
inline constexpr Color SURFACE = Color::Rgb(0x1A1626);
inline constexpr Color SURFACE_RAISED = Color::Rgb(0x2A2440);
inline constexpr Color ACCENT = Color::Rgb(0xFF8A4C);
inline constexpr Color ON_ACCENT = Color::Rgb(0x1A0E06);
inline constexpr Color TEXT = Color::Rgb(0xF4F0FA);
inline constexpr Color TEXT_MUTED = Color::Rgb(0xB4ACC8);
// A switch's track when off: lighter than a raised face, so that its outline shows on the card.
inline constexpr Color TRACK_OFF = Color::Rgb(0x3A3352);

inline constexpr float GRID = 8;
inline constexpr float TITLE_SIZE = 64;
inline constexpr float BODY_SIZE = 44;
inline constexpr float BADGE_SIZE = 40;
inline constexpr float CARD_WIDTH = 1080 - 2 * 9 * GRID;
inline constexpr float CARD_PADDING = 7 * GRID;
inline constexpr float CARD_RADIUS = 6 * GRID;
inline constexpr float SHADOW_SOFTNESS = 5 * GRID;
inline constexpr float BUTTON_HEIGHT = 128;
inline constexpr float BUTTON_RADIUS = 8 * GRID;
inline constexpr float GAP = 3 * GRID;
inline constexpr float BANNER_HEIGHT = 160;
// Above every canvas of the game, the developer panel's included.
inline constexpr int SORT_ORDER = 30000;
}  // namespace SandboxStyle

class SandboxScreens {
 public:
  // The sandbox's canvas, made on first use.
  static Node& Layer();
  // Takes the screen off at once, so that a new one of the same name can take its place within the frame.
  static void Close(std::string_view screenName);

  // The player's language, as an outside service's own screens follow the device's: set by the game, it answers the
  // text for an English one and readies the label for the language's direction and font. Unset, the screens stay
  // in English.
  static inline std::function<std::string(Label& label, std::string_view english)> localize;
  // Shows the English text, or its translation, on the label, with "{0}"-style placeholders filled from args.
  static void ShowText(Label& label, std::string_view english, std::initializer_list<TextArg> args = {});
};

// Builds one card, top to bottom; Finish sizes it and shows the screen.
class SandboxCard {
 public:
  // screenName names the screen's node, which Close destroys.
  SandboxCard(std::string_view screenName, std::string_view title);

  Label& Text(std::string_view name, std::string_view text, const Color& color = SandboxStyle::TEXT_MUTED,
              float size = SandboxStyle::BODY_SIZE);
  // A line whose "{0}"-style placeholders are filled after the English is translated.
  Label& FormattedText(std::string_view name, std::string_view english, std::initializer_list<TextArg> args);
  // A slim track that fills from the left; answers the fill, which ShowProgress moves.
  Node& ProgressBar(std::string_view name);
  Button& PrimaryButton(std::string_view name, std::string_view text);
  Button& SecondaryButton(std::string_view name, std::string_view text);
  // A line with a name on the left and a switch on the right, its track and knob; returns the switch's button.
  Button& SwitchRow(std::string_view name, std::string_view label);
  Node& Finish();
  Node& Screen() const { return *_screen; }

  // Shows a switch's state on the button built by SwitchRow: the knob at the lit end of the track, or at the dim one.
  static void ShowSwitch(Button& button, bool on);
  // Fills that share, 0 to 1, of the bar built by ProgressBar.
  static void ShowProgress(Node& fill, float share);

 private:
  Node& NextRow(std::string_view name, float height);
  Label& TextRow(std::string_view name, std::string_view text, const Color& color, float size,
                 std::initializer_list<TextArg> args);
  Button& AddButton(std::string_view name, std::string_view text, const Color& fill, const Color& textColor);

  Node* _screen;
  Node* _card;
  float _cursor = SandboxStyle::CARD_PADDING;
  bool _hasButton = false;
};

}  // namespace lorimend
