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
// The faces the screens share: pills and chips on a card, bars and headers over the story, and the warm rim of a
// featured card or tab.
inline constexpr Color PILL_FACE = Color::Rgb(0x241E38);
inline constexpr Color BAR_FACE = Color::Rgb(0x14111F, 0.96f);
inline constexpr Color WARM_EDGE = ACCENT.WithAlpha(0.55f);

// ---- Type. Panels open with a title or a heading; the story and its choices read at the body size; names,
// counters and bars at the caption size; the smallest is for a stat's name and a meter's ends. No screen shows
// more than four of them.
inline constexpr float TITLE_SIZE = 120;
inline constexpr float HEADING_SIZE = 64;
inline constexpr float BODY_SIZE = 44;
inline constexpr float CAPTION_SIZE = 34;
inline constexpr float SMALL_SIZE = 28;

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
// The picture heading a pop-up card.
inline constexpr float EMBLEM_SIZE = 30 * GRID;
// An icon beside a line of text: at a button's end, in a bar or on a badge; on a warm face it sits on a dark disc.
inline constexpr float INLINE_ICON = 8 * GRID;
inline constexpr float BUTTON_ICON_DISC = 11 * GRID;
inline constexpr Color BUTTON_ICON_DISC_FACE = ON_ACCENT.WithAlpha(0.82f);
// A large number on a card: a price, an amount of a pack.
inline constexpr float FIGURE_SIZE = 56;
inline constexpr float TIMER_PILL_HEIGHT = 12 * GRID;
// Panels draw above the game's screens; the no-internet panel lifts itself above everything.
inline constexpr int PANEL_SORT_ORDER = 500;
inline constexpr int OVERLAY_SORT_ORDER = 600;

// ---- Advance controls: the next button, auto-play and the chapter-end continue button
inline constexpr float ADVANCE_DOCK_BOTTOM = 6 * GRID;
inline constexpr float ADVANCE_DOCK_HEIGHT = 22 * GRID;
inline constexpr float NEXT_BUTTON_WIDTH = 50 * GRID;
inline constexpr float NEXT_BUTTON_HEIGHT = 17 * GRID;
inline constexpr float AUTO_PLAY_BUTTON_SIZE = 16 * GRID;
inline constexpr float AUTO_PLAY_ICON_SIZE = 8 * GRID;
inline constexpr float CONTINUE_BUTTON_WIDTH = 66 * GRID;
inline constexpr float HINT_HAND_LENGTH = 20 * GRID;
inline constexpr float HINT_HAND_BREADTH = 16 * GRID;

// ---- Story stats
inline constexpr float STAT_WIDGET_WIDTH = 30 * GRID;
// Five stats share the bar's width down to this, where a name and a value still read.
inline constexpr float STAT_WIDGET_MIN_WIDTH = 22 * GRID;
inline constexpr float STAT_WIDGET_HEIGHT = 13 * GRID;
inline constexpr float STAT_ICON_SIZE = 9 * GRID;
inline constexpr float STAT_NAME_SIZE = SMALL_SIZE;
inline constexpr float STAT_PILL_HEIGHT = 6 * GRID;
inline constexpr float STAT_PILL_RADIUS = STAT_PILL_HEIGHT / 2;
inline constexpr float STAT_HUD_RADIUS = 4 * GRID;
inline constexpr float STAT_HUD_PADDING = 2 * GRID;
inline constexpr float STAT_HUD_GAP = 2 * GRID;
inline constexpr Color STAT_HUD_BG = SURFACE.WithAlpha(0.82f);
inline constexpr Color STAT_PILL_BG = SURFACE_RAISED;

// ---- Story video
// The share of the screen, from the bottom, over which the video melts into the ink of the chat.
inline constexpr float STORY_VIDEO_MELT_HEIGHT = 1000;
inline constexpr int STORY_VIDEO_MELT_STEPS = 50;

// ---- Choices: option buttons in the chat column, the two-option icon panel and the stat cost chips.
inline constexpr float CHOICE_BUTTON_HEIGHT = 19 * GRID;
inline constexpr float CHOICE_BUTTON_RADIUS = 5 * GRID;
inline constexpr float CHOICE_GAP = 3 * GRID;
inline constexpr float CHOICE_LABEL_SIZE = BODY_SIZE;
inline constexpr float CHOICE_LABEL_MIN_SIZE = 40;
inline constexpr float CHOICE_BADGE_HEIGHT = 9 * GRID;
inline constexpr float CHOICE_BADGE_ICON = 6 * GRID;
inline constexpr float CHOICE_BADGE_TEXT_SIZE = CAPTION_SIZE;
inline constexpr float CHOICE_SIDE_PADDING = 3 * GRID;
// The options stand in from the screen's sides, clear of its edges as the bubbles are.
inline constexpr float CHOICE_SIDE_INSET = 3 * GRID;
inline constexpr float CHOICE_ICON_PANEL_HEIGHT = 100 * GRID;
inline constexpr float CHOICE_ICON_ART = 36 * GRID;
inline constexpr Color CHOICE_BUTTON_FACE = Color::Rgb(0x241E38);
inline constexpr Color CHOICE_BUTTON_EDGE = Color::Rgb(0xFF8A4C, 0.55f);
inline constexpr Color CHOICE_BADGE_FACE = Color::Rgb(0x130F1F);
inline constexpr Color CHOICE_DIAMOND_EDGE = Color::Rgb(0x9B7BFF, 0.7f);

// ---- Chat: the message bubbles, their name plates and portraits, narration cards and stat badges.
inline constexpr float CHAT_TEXT_SIZE = BODY_SIZE;
inline constexpr float CHAT_NAME_SIZE = CAPTION_SIZE;
inline constexpr float CHAT_BADGE_TEXT_SIZE = SMALL_SIZE;
inline constexpr float CHAT_GAP = 3 * GRID;
inline constexpr float CHAT_SIDE_PADDING = 2 * GRID;
inline constexpr float CHAT_BUBBLE_RADIUS = 5 * GRID;
inline constexpr float CHAT_BUBBLE_PADDING = 3 * GRID;
inline constexpr float CHAT_PORTRAIT_SIZE = 15 * GRID;
inline constexpr float CHAT_PORTRAIT_RING = 5;
inline constexpr float CHAT_BADGE_HEIGHT = 8 * GRID;
inline constexpr Color CHAT_PLAYER_BUBBLE = Color::Rgb(0x3B2530);
inline constexpr Color CHAT_NPC_BUBBLE = Color::Rgb(0x262039);
inline constexpr Color CHAT_NARRATION_CARD = Color::Rgb(0x14111F, 0.88f);
inline constexpr Color CHAT_NARRATION_EDGE = Color::Rgb(0xA8A0BC, 0.25f);
inline constexpr Color CHAT_BADGE_FACE = Color::Rgb(0x130F1F);

// ---- End panels and top bar: the chapter-end and end-of-story panels, the progress ladder, the counters.
inline constexpr float END_MEDAL_SIZE = EMBLEM_SIZE;
inline constexpr float END_SECTION_GAP = 4 * GRID;
inline constexpr float END_NUMBER_SIZE = CAPTION_SIZE;
inline constexpr float END_DESCRIPTION_SIZE = BODY_SIZE;
inline constexpr float LADDER_HEIGHT = 10 * GRID;
inline constexpr float LADDER_TRACK_HEIGHT = 2 * GRID;
inline constexpr float LADDER_NOTCH = 7 * GRID;
inline constexpr float LADDER_NOTCH_CORE = 3 * GRID;
inline constexpr float END_COST_ICON = 7 * GRID;
inline constexpr float END_COST_WIDTH = 18 * GRID;
inline constexpr float END_ROUND_BUTTON = TOUCH_TARGET;
inline constexpr float END_ROUND_ICON = 8 * GRID;
inline constexpr float TOP_BAR_ROW_HEIGHT = 17 * GRID;
// The stats row holds the whole stat panel, so that the bar's lower edge runs under it rather than through it.
inline constexpr float TOP_BAR_STATS_HEIGHT = STAT_WIDGET_HEIGHT + 2 * STAT_HUD_PADDING;
inline constexpr float TOP_BAR_PADDING = 3 * GRID;
inline constexpr float TOP_BAR_GAP = 2 * GRID;
inline constexpr float TOP_BAR_TITLE_SIZE = CAPTION_SIZE;
inline constexpr float TOP_BAR_TITLE_MIN_SIZE = 26;
inline constexpr float COUNTER_PILL_WIDTH = 28 * GRID;
// Diamonds run to five and six digits, tickets hardly past two.
inline constexpr float DIAMOND_PILL_WIDTH = 31 * GRID;
inline constexpr float COUNTER_PILL_HEIGHT = 10 * GRID;
inline constexpr float COUNTER_ICON = 8 * GRID;
inline constexpr float COUNTER_PLUS = 5 * GRID;
inline constexpr float COUNTER_VALUE_AIR = 2 * GRID;
inline constexpr float COUNTER_TEXT_SIZE = CAPTION_SIZE;
inline constexpr float COUNTER_MIN_TEXT_SIZE = 24;
// The time to the next ticket shares the ticket pill, under its number.
inline constexpr float COUNTER_TIME_SIZE = 22;
inline constexpr float COUNTER_TIME_HEIGHT = 3 * GRID;
inline constexpr float TOP_BAR_ICON = 8 * GRID;
// Opaque: the video's lights would shine through the counters.
inline constexpr Color TOP_BAR_FACE = BAR_FACE.WithAlpha(1);
inline constexpr Color TOP_BAR_SEPARATOR = Color::Rgb(0xFF8A4C, 0.35f);
inline constexpr Color COUNTER_PILL_FACE = PILL_FACE;
inline constexpr Color LADDER_TRACK = Color::Rgb(0x2A2440);

// ---- Missions: the mission bar over the chat and the two mission pop-ups.
inline constexpr float MISSION_BAR_HEIGHT = 15 * GRID;
inline constexpr float MISSION_BAR_SIDE = 2 * GRID;
inline constexpr float MISSION_BAR_RADIUS = 4 * GRID;
inline constexpr float MISSION_BAR_PADDING = 2 * GRID;
inline constexpr float MISSION_BAR_TOP = 3 * GRID / 2;
inline constexpr float MISSION_BAR_TEXT_ROW = 6 * GRID;
inline constexpr float MISSION_BAR_TEXT = CAPTION_SIZE;
inline constexpr float MISSION_BAR_MIN_TEXT = 26;
inline constexpr float MISSION_BAR_TRACK = 2 * GRID;
inline constexpr float MISSION_BAR_MARKER = 4 * GRID;
inline constexpr float MISSION_PERCENT_WIDTH = 16 * GRID;
inline constexpr float MISSION_POSTER = 36 * GRID;
inline constexpr float MISSION_POSTER_RIM = GRID;
inline constexpr float MISSION_PANEL_ROW = 9 * GRID;
inline constexpr float MISSION_PANEL_TRACK = 3 * GRID;
inline constexpr float MISSION_PANEL_MARKER = 7 * GRID;
inline constexpr float MISSION_REWARD_WIDTH = 48 * GRID;
inline constexpr float MISSION_REWARD_HEIGHT = 15 * GRID;
inline constexpr float MISSION_REWARD_ICON = 10 * GRID;
inline constexpr Color MISSION_BAR_FACE = BAR_FACE.WithAlpha(0.94f);

// ---- Ads: the side offer tabs, which stick out from the screen's left edge above the chat.
inline constexpr float SIDE_OFFER_WIDTH = 27 * GRID;
// Two tabs and their gap fit the room between the confidence meter and the mission bar on a 9:16 phone with a banner.
inline constexpr float SIDE_OFFER_HEIGHT = 19 * GRID;
inline constexpr float SIDE_OFFER_RADIUS = 5 * GRID;
// The tab's rounded left end stays off the screen, so it reads as pulled out from the edge.
inline constexpr float SIDE_OFFER_TUCK = SIDE_OFFER_RADIUS;
inline constexpr float SIDE_OFFER_BADGE = 8 * GRID;
inline constexpr float SIDE_OFFER_GEM = 5 * GRID;
inline constexpr float SIDE_OFFER_TEXT_SIZE = 40;
inline constexpr float SIDE_OFFER_CAPTION_SIZE = 28;
inline constexpr float SIDE_OFFER_CAPTION_MIN_SIZE = 20;
inline constexpr float SIDE_OFFER_GAP = 2 * GRID;
inline constexpr Color SIDE_OFFER_FACE = PILL_FACE.WithAlpha(0.94f);
// The badge of a tab whose caption may take two lines.
inline constexpr float SIDE_OFFER_CAPTION_BADGE = 7 * GRID;

// ---- Settings: the settings card's rows, switches, slider and language list.
inline constexpr float SETTINGS_EMBLEM_SIZE = 14 * GRID;
inline constexpr float SETTINGS_ROW_HEIGHT = TOUCH_TARGET;
inline constexpr float SETTINGS_GROUP_PADDING = 3 * GRID;
inline constexpr float SETTINGS_GROUP_RADIUS = 5 * GRID;
inline constexpr float SETTINGS_ROW_GAP = 3 * GRID;
inline constexpr float SETTINGS_ICON_TILE = 11 * GRID;
inline constexpr float SETTINGS_ICON = 7 * GRID;
inline constexpr float SETTINGS_ICON_RADIUS = 3 * GRID;
inline constexpr float SETTINGS_LABEL_SIZE = 42;
inline constexpr float SETTINGS_LABEL_MIN_SIZE = 30;
inline constexpr float SETTINGS_SWITCH_WIDTH = 18 * GRID;
inline constexpr float SETTINGS_TRACK_WIDTH = 14 * GRID;
inline constexpr float SETTINGS_TRACK_HEIGHT = 8 * GRID;
inline constexpr float SETTINGS_KNOB = 6 * GRID;
inline constexpr float SETTINGS_SLIDER_WIDTH = 44 * GRID;
inline constexpr float SETTINGS_SLIDER_TRACK = 2 * GRID;
inline constexpr float SETTINGS_SLIDER_HANDLE = 7 * GRID;
inline constexpr float SETTINGS_DROPDOWN_WIDTH = 52 * GRID;
inline constexpr float SETTINGS_DROPDOWN_FACE = 11 * GRID;
inline constexpr float SETTINGS_CHEVRON = 5 * GRID;
inline constexpr float SETTINGS_LIST_MAX_HEIGHT = 8 * TOUCH_TARGET;
inline constexpr float SETTINGS_LIST_RULE = 2;
inline constexpr float SETTINGS_LINK_SIZE = 38;
inline constexpr float SETTINGS_VERSION_SIZE = 30;
inline constexpr Color SETTINGS_GROUP_FACE = Color::Rgb(0x221C33);
inline constexpr Color SETTINGS_TRACK_OFF = Color::Rgb(0x3A3352);
inline constexpr Color SETTINGS_KNOB_OFF = Color::Rgb(0xA8A0BC);
inline constexpr Color SETTINGS_LIST_FACE = Color::Rgb(0x2A2440);
inline constexpr Color SETTINGS_LIST_EDGE = Color::Rgb(0xA8A0BC, 0.2f);

// ---- Gates: the out-of-tickets, out-of-diamonds, not-enough-stats, rate-us and remove-ads panels.
inline constexpr float GATE_STAT_ICON = 14 * GRID;
inline constexpr float GATE_COST_ICON = 6 * GRID;
inline constexpr float GATE_COST_WIDTH = 18 * GRID;
inline constexpr float GATE_STAR = TOUCH_TARGET;
inline constexpr float GATE_STAR_ART = 13 * GRID;
inline constexpr float GATE_STAR_GAP = 2 * GRID;
inline constexpr float GATE_COUNT_SIZE = 48;
inline constexpr Color GATE_DIAMOND_BUTTON = Color::Rgb(0x3A2A78);

// ---- Purchases: the message pop-up that answers a purchase or restore.
inline constexpr float PURCHASE_EMBLEM_SIZE = 20 * GRID;

// ---- Shop and limited-time offer
inline constexpr float SHOP_HEADER_HEIGHT = 30 * GRID;
inline constexpr float SHOP_EMBLEM = 18 * GRID;
inline constexpr float SHOP_PADDING = 6 * GRID;
inline constexpr float SHOP_SECTION_GAP = 6 * GRID;
inline constexpr float SHOP_CELL_GAP = 3 * GRID;
inline constexpr float SHOP_LIST_WIDTH = 1080 - 2 * SHOP_PADDING;
inline constexpr float SHOP_CELL_WIDTH = (SHOP_LIST_WIDTH - 2 * SHOP_CELL_GAP) / 3;
inline constexpr float SHOP_CELL_HEIGHT = 64 * GRID;
inline constexpr float SHOP_CELL_PADDING = 3 * GRID;
inline constexpr float SHOP_CELL_ART = 22 * GRID;
// A cell's figure and unit shrink this far before a long word or a tall script would leave them.
inline constexpr float SHOP_CELL_TEXT_MIN_SIZE = 24;
inline constexpr float SHOP_BUNDLE_HEIGHT = 74 * GRID;
inline constexpr float SHOP_BUNDLE_ICON = 5 * GRID;
inline constexpr float SHOP_PRICE_HEIGHT = TOUCH_TARGET;
inline constexpr float SHOP_PRICE_RADIUS = SHOP_PRICE_HEIGHT / 2;
inline constexpr float SHOP_WIDE_CARD_HEIGHT = 28 * GRID;
inline constexpr float SHOP_WIDE_ART = 22 * GRID;
inline constexpr float SHOP_WATCH_WIDTH = 34 * GRID;
inline constexpr float SHOP_SUB_CARD_HEIGHT = 52 * GRID;
inline constexpr float SHOP_SUB_ART = 24 * GRID;
inline constexpr float SHOP_BADGE_HEIGHT = 7 * GRID;
inline constexpr float SHOP_LINK_WIDTH = SHOP_CELL_WIDTH;
inline constexpr float SHOP_LINK_MIN_SIZE = 26;
inline constexpr float SHOP_BALANCE_WIDTH = 30 * GRID;
inline constexpr float SHOP_BALANCE_HEIGHT = 10 * GRID;
inline constexpr float SHOP_BALANCE_ICON = 7 * GRID;
inline constexpr Color SHOP_CELL_FACE = Color::Rgb(0x1F1A2E);
inline constexpr Color SHOP_CELL_EDGE = Color::Rgb(0x9B7BFF, 0.35f);
inline constexpr Color SHOP_TICKET_EDGE = Color::Rgb(0xF5C04A, 0.35f);
inline constexpr Color SHOP_WARM_EDGE = Color::Rgb(0xFF8A4C, 0.45f);
inline constexpr Color SHOP_SUBSCRIBED = Color::Rgb(0x5FD39A);
inline constexpr float OFFER_CARD_WIDTH = 1080 - 2 * 5 * GRID;
inline constexpr float OFFER_CARD_PADDING = 4 * GRID;
inline constexpr float OFFER_CELL_WIDTH = (OFFER_CARD_WIDTH - 2 * OFFER_CARD_PADDING - 2 * SHOP_CELL_GAP) / 3;
inline constexpr float OFFER_TIMER_WIDTH = 70 * GRID;
inline constexpr float OFFER_BADGE_WIDTH = 36 * GRID;
inline constexpr float OFFER_BADGE_HEIGHT = TOUCH_TARGET;
inline constexpr float OFFER_BADGE_ICON_X = 4 * GRID;
inline constexpr float OFFER_BADGE_MARGIN = 3 * GRID;
inline constexpr float OFFER_SLIDE_SECONDS = 0.7f;

// ---- Scene effects: the particle layer over the game, drawn at a third of the screen's pixels.
inline constexpr int FX_SORT_ORDER = 550;  // over the panels, under the loading overlay
// A mission pop-up's card lifts itself over the layer, which draws the pop-up's motes around it.
inline constexpr int MISSION_CARD_SORT_ORDER = FX_SORT_ORDER + 1;
inline constexpr float FX_RENDER_SCALE = 0.33f;
inline constexpr Color FX_WARM = Color::Rgb(0xFFB27F);
inline constexpr Color FX_WARM_DEEP = Color::Rgb(0xFF8A4C);
inline constexpr Color FX_CREAM = Color::Rgb(0xFFF1E2);
inline constexpr Color FX_GOLD = Color::Rgb(0xFFD36B);
inline constexpr Color FX_VIOLET = Color::Rgb(0xB9A4FF);
inline constexpr Color FX_VIOLET_DEEP = Color::Rgb(0x7C5CFF);
inline constexpr Color FX_ROSE = Color::Rgb(0xFF7FA8);
inline constexpr Color FX_MINT = Color::Rgb(0x7FE3C4);

// ---- Button, panel and hand polish
// The tutorial hands tap twice a second or so.
inline constexpr float HAND_TAP_SECONDS = 0.35f;
inline constexpr float START_HAND_WIDTH = 16 * GRID;
inline constexpr float START_HAND_HEIGHT = 20 * GRID;
// Where across the start button the hand points.
inline constexpr float START_HAND_ACROSS = 0.78f;
// How far up into the button the fingertip reaches, and how far it draws back.
inline constexpr float START_HAND_REACH = 3 * GRID;
inline constexpr float START_HAND_BOB = 4 * GRID;
inline constexpr float START_HAND_BOB_SECONDS = 0.6f;
// Titles lifted off their card by a soft ink shadow.
inline constexpr Color TEXT_SHADOW = Color::Rgb(0x05040A, 0.9f);
inline constexpr float TITLE_SHADOW_DISTANCE = 4;
inline constexpr float TITLE_SHADOW_BLUR = 6;

// ---- Value feedback: emoji streams, counter flashes and the diamond pulse.
inline constexpr float FEEDBACK_EMOJI = 9 * GRID;
// A stat's floating number rises only this far: the counters sit right above the stats row.
inline constexpr float STAT_FEEDBACK_RISE = 3 * GRID;
// The counters sit against the screen's top edge: their floating number sinks this far below them instead.
inline constexpr float COUNTER_FEEDBACK_DROP = 7 * GRID;
inline constexpr float DIAMOND_PULSE_SPARK = 5 * GRID;
inline constexpr float DIAMOND_PULSE_GLOW = 28 * GRID;
inline constexpr Color DIAMOND_PULSE_LIGHT = Color::Rgb(0xF3EEFF);
inline constexpr Color DIAMOND_PULSE_VIOLET = Color::Rgb(0x9B7BFF);
inline constexpr Color DIAMOND_PULSE_GLOW_TINT = Color::Rgb(0xB9A4FF, 0.75f);

// ---- Emotion effects: the line emoji, the stat panel's glow, the tap ripple.
inline constexpr Vec2 EMOTION_EMOJI_ART{72, 72};
// The glow reaches past the stat panel, more below it than into the counters above.
inline constexpr float STAT_GLOW_SPREAD_X = 12 * GRID;
inline constexpr float STAT_GLOW_SPREAD_UP = 2 * GRID;
inline constexpr float STAT_GLOW_SPREAD_DOWN = 12 * GRID;
// A round halo, stretched over the glow's rectangle.
inline constexpr Vec2 STAT_GLOW_ART{256, 256};
inline constexpr float TAP_RIPPLE_SIZE = 22 * GRID;

// ---- Confidence: the meter over the video's lower edge and the screen's edge glow
inline constexpr float CONFIDENCE_CARD_HEIGHT = 15 * GRID;
inline constexpr float CONFIDENCE_CARD_SIDE = 2 * GRID;
inline constexpr float CONFIDENCE_CARD_GAP = 2 * GRID;
inline constexpr float CONFIDENCE_CARD_RADIUS = 4 * GRID;
inline constexpr float CONFIDENCE_PADDING = 2 * GRID;
inline constexpr float CONFIDENCE_EMBLEM = 8 * GRID;
inline constexpr float CONFIDENCE_LABEL_WIDTH = 20 * GRID;
inline constexpr float CONFIDENCE_LABEL_HEIGHT = 5 * GRID;
inline constexpr float CONFIDENCE_LABEL_SIZE = SMALL_SIZE;
inline constexpr float CONFIDENCE_LABEL_Y = -4 * GRID;
// The track's art is drawn at exactly this size, so its rounded ends stay round.
inline constexpr float CONFIDENCE_TRACK_WIDTH = 97 * GRID;
inline constexpr float CONFIDENCE_TRACK_HEIGHT = 3 * GRID;
inline constexpr float CONFIDENCE_TRACK_Y = 2 * GRID;
inline constexpr float CONFIDENCE_TICKER = 7 * GRID;
inline constexpr float CONFIDENCE_HALO = 16 * GRID;
// A wide meter swells less than a small one would, so that it stays inside its card.
inline constexpr float CONFIDENCE_SWELL = 1.06f;
inline constexpr Color CONFIDENCE_FACE = Color::Rgb(0x14111F, 0.94f);
inline constexpr Color CONFIDENCE_LABEL_ACTIVE = ACCENT;
inline constexpr Color CONFIDENCE_LABEL_INACTIVE = TEXT_MUTED;

// ---- Banner: the room kept above it, beyond its estimated height
inline constexpr float BANNER_CLEARANCE_MARGIN = 80;

// ---- Flights of value
inline constexpr float STAT_COLLECT_PARTICLE = 9 * GRID;
inline constexpr float STAT_COLLECT_ARC = 8 * GRID;

}  // namespace lorimend::Style
