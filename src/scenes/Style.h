#pragma once
// The look of every screen: colours, type sizes and spacing, in canvas units on the 1080x1920 reference.

#include "engine/core/Color.h"

namespace lorimend::Style {

// ---- Colours
inline constexpr Color INK = Color::Rgb(0x0C0A14);
inline constexpr Color SURFACE = Color::Rgb(0x1A1626);
inline constexpr Color ACCENT = Color::Rgb(0xFF8A4C);
inline constexpr Color DIAMOND = Color::Rgb(0x9B7BFF);
inline constexpr Color TICKET = Color::Rgb(0xF5C04A);
inline constexpr Color TEXT = Color::Rgb(0xF4F0FA);
inline constexpr Color TEXT_MUTED = Color::Rgb(0xA8A0BC);
inline constexpr Color SURFACE_RAISED = Color::Rgb(0x2A2440);
inline constexpr Color ON_ACCENT = Color::Rgb(0x1A0E06);
inline constexpr Color SCRIM = INK.WithAlpha(0.92f);
inline constexpr Color SHADOW = Color::Rgb(0x000000, 0.65f);

// ---- Type
inline constexpr float TITLE_SIZE = 120;
inline constexpr float HEADING_SIZE = 64;
inline constexpr float BODY_SIZE = 44;
inline constexpr float CAPTION_SIZE = 34;

// ---- Spacing, on an 8-unit grid
inline constexpr float GRID = 8;
inline constexpr float CONTENT_WIDTH = 1080 - 2 * 12 * GRID;
inline constexpr float TOUCH_TARGET = 120;

// Canvases match the reference width on a portrait screen.
inline constexpr float CANVAS_MATCH = 0;
inline constexpr float CANVAS_WIDTH = 1080;

// ---- Boot scene
inline constexpr float BOOT_TITLE_Y = 120;
inline constexpr float BOOT_GLOW_SIZE = 900;

// ---- Cards, buttons and panels
inline constexpr float CARD_WIDTH = 1080 - 2 * 9 * GRID;
inline constexpr float CARD_PADDING = 7 * GRID;
inline constexpr float CARD_RADIUS = 6 * GRID;
inline constexpr float CARD_GAP = 3 * GRID;
inline constexpr float SHADOW_SOFTNESS = 5 * GRID;
inline constexpr float SHADOW_DROP = 2 * GRID;
inline constexpr float BUTTON_HEIGHT = 16 * GRID;
inline constexpr float BUTTON_RADIUS = BUTTON_HEIGHT / 2;
inline constexpr float ICON_SIZE = 25 * GRID;
// Panels draw above the game's screens; the no-internet panel lifts itself above everything.
inline constexpr int PANEL_SORT_ORDER = 500;
inline constexpr int OVERLAY_SORT_ORDER = 600;

// ---- Choices: option buttons in the chat column, the two-option icon panel and the stat cost chips.
inline constexpr float CHOICE_BUTTON_HEIGHT = 19 * GRID;
inline constexpr float CHOICE_BUTTON_RADIUS = 5 * GRID;
inline constexpr float CHOICE_GAP = 3 * GRID;
inline constexpr float CHOICE_LABEL_SIZE = 44;
inline constexpr float CHOICE_LABEL_MIN_SIZE = 40;
inline constexpr float CHOICE_BADGE_HEIGHT = 9 * GRID;
inline constexpr float CHOICE_BADGE_ICON = 6 * GRID;
inline constexpr float CHOICE_BADGE_TEXT_SIZE = 38;
inline constexpr float CHOICE_SIDE_PADDING = 3 * GRID;
inline constexpr float CHOICE_ICON_PANEL_HEIGHT = 100 * GRID;
inline constexpr float CHOICE_ICON_ART = 36 * GRID;
inline constexpr Color CHOICE_BUTTON_FACE = Color::Rgb(0x241E38);
inline constexpr Color CHOICE_BUTTON_EDGE = Color::Rgb(0xFF8A4C, 0.55f);
inline constexpr Color CHOICE_BADGE_FACE = Color::Rgb(0x130F1F);
inline constexpr Color CHOICE_DIAMOND_EDGE = Color::Rgb(0x9B7BFF, 0.7f);

}  // namespace lorimend::Style
