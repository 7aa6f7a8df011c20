#pragma once
// Ties a stat's HUD widget to an icon flight: stat points spent on a choice fly from the widget to the choice, points
// granted by a panel fly from the panel into the widget, and a plain impact plays on the widget. While an icon flies
// the widget's count is held, so the number moves when the icon lands rather than when the variable changes.
// Main thread only.

#include <cstdint>
#include <string_view>

namespace lorimend {

class Node;
class ZB_VariableDisplay;

class ZB_StatFeedbackFx {
 public:
  // Impact at the HUD, then the stat icon flies from the widget to target and the count moves on arrival. False,
  // with the widget left alone, without a widget, a target or a flight.
  static bool PlaySpendToChoice(std::string_view statName, float signedDelta, Node* target);
  // The stat icon flies from source into the widget; impact and count on arrival. False, with the widget left alone,
  // without a widget or a source, for an amount of 0 or less, or when no flight can start.
  static bool PlayRewardFromPanel(std::string_view statName, int32_t amount, Node* source);
  // The impact alone, when the stat has a widget.
  static void PlayHudImpactOnly(std::string_view statName, float signedDelta);

 private:
  static void PlayHudImpact(std::string_view statName, float signedDelta, ZB_VariableDisplay& widget);
};

}  // namespace lorimend
