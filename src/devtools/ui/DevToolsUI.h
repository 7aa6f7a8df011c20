#pragma once
// The developer panel's style kit: its palette, type scale, spacing and tap sizes, the tones that pick a button's
// colour pair, and the factories every tab builds its elements from. A factory makes a new element, styles it and
// attaches it as the last child of its parent; one whose parent may be null returns an unattached element instead,
// which the caller attaches later. Lengths are units of the panel's document. Main thread only.

#include "devtools/ui/DevElement.h"
#include "engine/core/Color.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace lorimend {

class Button;
class ScrollView;

class DevToolsUI {
 public:
  // ---- Palette.
  static constexpr Color Backdrop{0, 0, 0, 0.72f};
  static constexpr Color Bg{0.055f, 0.067f, 0.086f, 1};
  static constexpr Color Pane{0.075f, 0.09f, 0.114f, 1};
  static constexpr Color CardBg{0.106f, 0.133f, 0.169f, 1};
  static constexpr Color Raised{0.137f, 0.173f, 0.22f, 1};
  static constexpr Color Border{0.165f, 0.204f, 0.255f, 1};
  static constexpr Color TextHi{0.902f, 0.929f, 0.953f, 1};
  static constexpr Color TextMid{0.624f, 0.69f, 0.753f, 1};
  static constexpr Color TextLow{0.42f, 0.486f, 0.561f, 1};
  static constexpr Color Primary{0.184f, 0.435f, 0.922f, 1};
  static constexpr Color PrimaryHi{0.259f, 0.522f, 0.976f, 1};
  static constexpr Color Success{0.153f, 0.573f, 0.302f, 1};
  static constexpr Color SuccessHi{0.208f, 0.663f, 0.369f, 1};
  static constexpr Color Warning{0.733f, 0.478f, 0.075f, 1};
  static constexpr Color WarningHi{0.827f, 0.557f, 0.122f, 1};
  static constexpr Color Danger{0.792f, 0.18f, 0.18f, 1};
  static constexpr Color DangerHi{0.875f, 0.263f, 0.263f, 1};
  static constexpr Color Purple{0.478f, 0.376f, 0.796f, 1};
  static constexpr Color PurpleHi{0.553f, 0.451f, 0.859f, 1};
  static constexpr Color Cyan{0.169f, 0.596f, 0.749f, 1};
  static constexpr Color CyanHi{0.302f, 0.78f, 0.922f, 1};
  static constexpr Color Neutral{0.157f, 0.192f, 0.239f, 1};
  static constexpr Color NeutralHi{0.212f, 0.259f, 0.318f, 1};

  // ---- Type scale, spacing, tap heights, radii.
  static constexpr int FontDisplay = 44, FontTitle = 36, FontBody = 30, FontLabel = 26, FontCaption = 22;
  static constexpr int S1 = 6, S2 = 12, S3 = 20, S4 = 30, S5 = 44;
  static constexpr int TapLg = 132, TapMd = 110, TapSm = 90;
  static constexpr int Radius = 16, RadiusSm = 10;

  enum class Tone : int32_t { Primary = 0, Success = 1, Warning = 2, Danger = 3, Purple = 4, Neutral = 5 };

  // ---- Elements. The parent of those taking a pointer may be null.
  static DevElement& Row(DevElement* parent, float gapBelow = 12);
  static DevElement& Block(DevElement* parent);
  // The button's element carries an engine Button, whose Clicked the caller connects.
  static DevElement& Btn(DevElement* parent, std::string_view text, Tone tone = Tone::Neutral, float minHeight = 110);
  static DevElement& BtnFlex(DevElement& row, std::string_view text, Tone tone = Tone::Neutral, float minHeight = 110);
  static DevElement& OutlineBtn(DevElement& parent, std::string_view title, Tone tone, std::string_view subtitle = {},
                                float minHeight = 110);
  static DevElement& ConfirmBtn(DevElement& parent, std::string_view text, Tone tone, std::function<void()> onConfirm,
                                float minHeight = 110);
  static DevElement& WithFlex(DevElement& button);
  static void Paint(DevElement& button, Tone tone);
  static DevElement& Pill(DevElement* parent, std::string_view text, const Color& background,
                          std::optional<Color> textColor = std::nullopt);
  static DevElement& Hint(DevElement& parent, std::string_view text);
  static DevElement& Section(DevElement& parent, std::string_view text);
  static DevElement& EmptyState(DevElement* parent, std::string_view text);
  static DevElement& Card(DevElement* parent, std::optional<Color> accent = std::nullopt);
  static DevElement& SectionHeader(DevElement& card, std::string_view glyph, std::string_view title,
                                   const Color& accent);
  // Answers the value label.
  static DevElement& Kv(DevElement& parent, std::string_view key, std::string_view value);
  // Answers the fill, whose width share the caller sets.
  static DevElement& ProgressBar(DevElement& parent, float height = 16);
  // The tile's value and trend labels are its descendants named "value" and "trend".
  static DevElement& StatTile(DevElement& gridRow, std::string_view label, const Color& accent);
  // Children added to the answered element go into the scroll view's content.
  static DevElement& Scroll(DevElement& parent);
  static ScrollView& ScrollViewOf(DevElement& scroll);
  static void Spacer(DevElement& parent, float height);
  // A plain label in the flow: a tab's own texts that no factory above styles.
  static DevElement& Text(DevElement& parent, std::string_view name, std::string_view text, const Color& color,
                          float fontSize, bool bold = false);
  static void SetRadius(DevElement& element, float radius);
  static void SetBorder(DevElement& element, float width, const Color& color);
  static Color Fill(Tone tone);
  static Color FillHover(Tone tone);
  // The engine button of an element made by Btn, BtnFlex, OutlineBtn or ConfirmBtn.
  static Button& ButtonOf(DevElement& button);

  // An on/off switch: the element is the track, its knob a child; a tap flips it and tells onChanged.
  class Switch;
  static Switch& MakeSwitch(DevElement& parent, bool initial);
};

class DevToolsUI::Switch final : public Component {
 public:
  std::function<void(bool)> onChanged;
  bool Value() const { return _value; }
  // Does not tell onChanged.
  void SetValue(bool value);
  void Apply();
  DevElement& Track() const;

 private:
  friend class DevToolsUI;
  Ref<DevElement> _track;
  Ref<DevElement> _knob;
  bool _value = false;
};

}  // namespace lorimend
