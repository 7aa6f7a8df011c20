/*
 * Each change of this counter's currency opens a numbered count: the old number is put back, the
 * router is given a landing callback, and a safety task starts. Whichever of the two ends the
 * count first clears _externallyDriven, and that flag together with the number turns the other
 * away. Without a manager the counter falls back on its own running number. Enabling connects to
 * the change signal and disabling abandons a count in progress.
 */
#include "game/hud/CurrencyDisplayUI.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Wait.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/state/currency/CurrencyManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace lorimend {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold for bytes outside ASCII.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace

void CurrencyDisplayUI::ResolveDependencies() {
  if (!_currency) _currency = DependencyResolver::Resolve<CurrencyManager>();
}

CurrencyManager* CurrencyDisplayUI::Manager() { return _currency.Get(); }

void CurrencyDisplayUI::OnCreate() {
  if (!valueFeedback) valueFeedback = GetNode().GetOrAdd<UIValueChangeFeedback>();
}

void CurrencyDisplayUI::PreviewFeedback(float signedDelta) {
  if (valueFeedback) valueFeedback->PlayChange(signedDelta);
}

void CurrencyDisplayUI::OnEnable() {
  _changed = CurrencyManager::OnCurrencyChanged.Connect(
      [this](CurrencyType type, float oldValue, float newValue) { OnBalanceChanged(type, oldValue, newValue); });
  // The balance may have moved while the counter was away.
  if (_currency) ShowBalance();
}

// At the first enable the manager may still be unresolved, in which case OnEnable shows nothing
// and the first balance appears here.
void CurrencyDisplayUI::OnStart() {
  ResolveDependencies();
  ShowBalance();
}

void CurrencyDisplayUI::OnDisable() {
  _changed = {};
  _externalSafetyTimeout.Stop();
  // With the flag down, a landing that comes after the disable is ignored, and the next enable
  // reads the balance afresh.
  _externallyDriven = false;
}

void CurrencyDisplayUI::OnBalanceChanged(CurrencyType type, float oldValue, float newValue) {
  if (type != currencyType) return;
  float delta = newValue - oldValue;
  if (std::abs(delta) < ZERO_DELTA) {
    // No flight for a change this small, but the number is still brought up to date.
    ShowValue(newValue);
    return;
  }
  // Must run before _count is copied below, since it advances the number that the callback has to
  // carry.
  BeginExternalCount(oldValue);
  unsigned count = _count;
  // The callback can outlive the counter, so it holds a Ref and tests it rather than capturing a
  // bare this.
  auto arrived = [self = Ref<CurrencyDisplayUI>(this), count, delta] {
    if (self) self->OnFlightArrived(count, delta);
  };
  CurrencyPurchaseFxRouter::TryPlayCurrencyChange(currencyType, delta, &PurchaseFxTarget(), GetPurchaseFxIcon(),
                                                  valueFeedback.Get(), arrived);
}

void CurrencyDisplayUI::BeginExternalCount(float oldValue) {
  ++_count;
  _externallyDriven = true;
  ShowValue(oldValue);
  _externalSafetyTimeout.Stop();
  // Receives the number just advanced; a timeout left from an earlier count would no longer match
  // it.
  _externalSafetyTimeout = Run(SafetyTimeout(_count));
}

Task<> CurrencyDisplayUI::SafetyTimeout(unsigned count) {
  co_await RealSeconds(EXTERNAL_SAFETY_SECONDS);
  if (count == _count && _externallyDriven && _currency) EndExternalCount();
}

void CurrencyDisplayUI::OnFlightArrived(unsigned count, float delta) {
  // A landing of an earlier change must not end the count of the change after it.
  if (count != _count || !_externallyDriven) return;
  // This sum is what stays on show when there is no manager. For a change from 100 to 130 the
  // counter holds 100 and the landing makes it 130; with a manager, ShowBalance then overwrites it
  // with the balance.
  _displayedValue += RoundToInt(delta);
  EndExternalCount();
}

void CurrencyDisplayUI::EndExternalCount() {
  _externalSafetyTimeout.Stop();
  _externallyDriven = false;
  // The balance now, not the one the change announced: a later change may have landed first.
  if (_currency) {
    ShowBalance();
  } else if (valueText) {
    valueText->SetText(std::to_string(_displayedValue));
  }
}

void CurrencyDisplayUI::ShowBalance() {
  if (_currency) ShowValue(_currency->GetCurrency(currencyType));
}

void CurrencyDisplayUI::ShowValue(float value) {
  _displayedValue = RoundToInt(value);
  if (valueText) valueText->SetText(std::to_string(_displayedValue));
}

bool CurrencyDisplayUI::IsIconName(std::string_view lowerName) const {
  if (currencyType == CurrencyType::Ticket) {
    return lowerName.find("ticket") != std::string_view::npos || lowerName.find("cash") != std::string_view::npos;
  }
  // Every currency other than Ticket is matched by the gem and diamond names.
  return lowerName.find("gem") != std::string_view::npos || lowerName.find("diamond") != std::string_view::npos;
}

// Takes the first image with a sprite whose node name or sprite name fits the currency, or else
// the first image with a sprite. The result is kept in iconImage, so later calls skip the search;
// when no child has a sprite it stays null and the next call searches again.
Image* CurrencyDisplayUI::GetPurchaseFxIcon() {
  if (iconImage) return iconImage.Get();
  Image* firstWithSprite = nullptr;
  for (Image* image : GetNode().FindAllInChildren<Image>(true)) {
    const auto& sprite = image->GetSprite();
    if (!sprite) continue;
    if (!firstWithSprite) firstWithSprite = image;
    if (IsIconName(Lower(image->GetNode().Name())) || IsIconName(Lower(sprite->Name()))) {
      iconImage = image;
      return image;
    }
  }
  iconImage = firstWithSprite;
  return firstWithSprite;
}

}  // namespace lorimend
