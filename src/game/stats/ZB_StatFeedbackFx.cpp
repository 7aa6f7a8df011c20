/*
 * Holds a stat widget's number still while an icon flies to or from it, and releases it in the
 * flight's arrival callback. Both flights take the same path: find the widget, begin an external
 * count, hand the callback to the flight router, and end the count at once if no flight starts.
 * The impact goes through the HUD bridge first.
 */
#include "game/stats/ZB_StatFeedbackFx.h"

#include "engine/core/Format.h"
#include "engine/scene/Node.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/stats/ZB_LocalHudFeedbackBridge.h"
#include "game/stats/ZB_VariableDisplay.h"

#include <string>

namespace lorimend {

void ZB_StatFeedbackFx::PlayHudImpact(std::string_view statName, float signedDelta, ZB_VariableDisplay& widget) {
  ZB_LocalHudFeedbackBridge* bridge = ZB_LocalHudFeedbackBridge::Find();
  // Feedback on the widget's own node is the fallback, used when there is no bridge or the bridge
  // returns false.
  if (bridge && bridge->PlayStatFeedbackWithoutStreams(statName, signedDelta)) return;
  widget.GetNode().GetOrAdd<UIValueChangeFeedback>().PlayChangeWithoutEmojiStreams(signedDelta);
}

void ZB_StatFeedbackFx::PlayHudImpactOnly(std::string_view statName, float signedDelta) {
  if (ZB_VariableDisplay* widget = ZB_VariableDisplay::FindByStat(statName)) {
    PlayHudImpact(statName, signedDelta, *widget);
  }
}

bool ZB_StatFeedbackFx::PlaySpendToChoice(std::string_view statName, float signedDelta, Node* target) {
  ZB_VariableDisplay* widget = ZB_VariableDisplay::FindByStat(statName);
  if (!widget || !target) return false;
  // The hold must begin before the variable changes. With 10 shown and 3 spent, the label stays at
  // 10 while the logical value drops to 7; arrival counts 10 to 7, and ending the hold then finds
  // both equal.
  widget->BeginExternalCount(widget->DisplayedValue());
  PlayHudImpact(statName, signedDelta, *widget);
  auto arrived = [display = Ref<ZB_VariableDisplay>(widget), step = RoundToInt(signedDelta)] {
    if (!display) return;
    if (step != 0) display->ExternalIncrement(step);
    display->EndExternalCount();
  };
  if (CurrencyPurchaseFxRouter::TryPlayIconFlightOnly(&widget->IconTarget(), target, widget->CurrentIconSprite(),
                                                      arrived)) {
    return true;
  }
  widget->EndExternalCount();
  return false;
}

bool ZB_StatFeedbackFx::PlayRewardFromPanel(std::string_view statName, int32_t amount, Node* source) {
  ZB_VariableDisplay* widget = ZB_VariableDisplay::FindByStat(statName);
  if (!widget || !source || amount <= 0) return false;
  widget->BeginExternalCount(widget->DisplayedValue());
  // Runs after this call has returned, so it holds a Ref that it checks on arrival and its own
  // copy of the name.
  auto arrived = [display = Ref<ZB_VariableDisplay>(widget), name = std::string(statName), amount] {
    if (!display) return;
    PlayHudImpact(name, static_cast<float>(amount), *display);
    display->ExternalIncrement(amount);
    display->EndExternalCount();
  };
  if (CurrencyPurchaseFxRouter::TryPlayIconFlightOnly(source, &widget->IconTarget(), widget->CurrentIconSprite(),
                                                      arrived)) {
    return true;
  }
  widget->EndExternalCount();
  return false;
}

}  // namespace lorimend
