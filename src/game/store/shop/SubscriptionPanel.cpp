/*
 * Keeps two subscription cards in step with the purchase manager and passes taps on to it.
 * OnCreate wires the buttons once, while the signal connections last from OnEnable to OnDisable.
 * Purchases, renewals, removals, language changes and regained focus all lead to Refresh, which
 * reads the whole state again instead of using the signal's data. Buy only sends the request; the
 * card changes at a later refresh.
 */
#include "game/store/shop/SubscriptionPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/ButtonHaptics.h"
#include "game/locale/LocalizationManager.h"
#include "game/store/purchase/IAPManager.h"

#include <string>

namespace lorimend {

void SubscriptionPanel::OnCreate() {
  if (weeklyButton) weeklyButton->Clicked.Connect(*this, [this] { Buy(WEEKLY); });
  if (weeklyProButton) weeklyProButton->Clicked.Connect(*this, [this] { Buy(WEEKLY_PRO); });
  if (privacyPolicyBtn) privacyPolicyBtn->Clicked.Connect(*this, [this] { OpenPrivacyPolicy(); });
  if (termsOfUseBtn) termsOfUseBtn->Clicked.Connect(*this, [this] { OpenTermsOfUse(); });
  if (manageSubscriptionBtn) manageSubscriptionBtn->Clicked.Connect(*this, [this] { OpenManageSubscriptions(); });
}

void SubscriptionPanel::OnStart() { Refresh(); }

void SubscriptionPanel::OnEnable() {
  auto refresh = [this](const std::string&) { Refresh(); };
  _purchased = IAPManager::OnSubscriptionPurchased.Connect(refresh);
  _renewed = IAPManager::OnSubscriptionRenewed.Connect(refresh);
  _removed = IAPManager::OnSubscriptionRemoved.Connect(refresh);
  // If no localization manager is found, the panel goes without language updates until the next
  // enabling tries again.
  if (LocalizationManager* loc = Loc()) _language = loc->OnLanguageChanged([this] { Refresh(); });
  Refresh();
}

void SubscriptionPanel::OnDisable() {
  _purchased = {};
  _renewed = {};
  _removed = {};
  _language = {};
}

// A subscription can change while the player is away, for example on the store's page, so coming
// back reads the state again.
void SubscriptionPanel::OnFocus(bool focused) {
  if (focused && IsActiveAndEnabled()) Refresh();
}

IAPManager* SubscriptionPanel::Iap() {
  if (!_iap) _iap = DependencyResolver::Resolve<IAPManager>();
  return _iap.Get();
}

LocalizationManager* SubscriptionPanel::Loc() {
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  return _loc.Get();
}

void SubscriptionPanel::Refresh() {
  // RefreshOne dereferences the purchase manager without a test of its own, so this check has to
  // come first.
  if (!Iap()) return;
  RefreshOne(WEEKLY, weeklyButton.Get(), weeklyPriceLabel.Get(), weeklySubscribedIndicator.Get());
  RefreshOne(WEEKLY_PRO, weeklyProButton.Get(), weeklyProPriceLabel.Get(), weeklyProSubscribedIndicator.Get());
}

void SubscriptionPanel::RefreshOne(std::string_view localId, Button* button, Label* price, Node* indicator) {
  IAPManager& iap = *Iap();
  if (price) price->SetText(iap.GetLocalizedPrice(localId));
  bool active = iap.IsSubscriptionActive(localId);
  if (indicator) {
    // The node is switched only when its state differs, so repeated refreshes do not toggle it
    // needlessly.
    if (indicator->ActiveSelf() != active) indicator->SetActive(active);
    if (active) {
      LocalizationManager* loc = Loc();
      // The key is also passed as the default text and used directly without a localization
      // manager, so the mark is never left without a text to set.
      std::string text = loc ? loc->GetCommon(SUBSCRIBED_KEY, SUBSCRIBED_KEY) : std::string(SUBSCRIBED_KEY);
      for (Label* label : indicator->FindAllInChildren<Label>(true)) {
        label->SetText(text);
        if (loc) loc->ApplyTextSettings(label, true);
      }
    }
  }
  // Works in both directions: an active subscription locks its button, and a refresh after it has
  // ended unlocks it.
  if (button) button->SetInteractable(!active);
}

void SubscriptionPanel::Buy(std::string_view localId) {
  // Any id other than WEEKLY plays its cue on the weekly-pro button.
  ButtonHaptics::Play(HapticCue::Selection, localId == WEEKLY ? weeklyButton.Get() : weeklyProButton.Get());
  if (IAPManager* iap = Iap()) iap->PurchaseSubscription(std::string(localId));
}

void SubscriptionPanel::OpenPrivacyPolicy() {
  ButtonHaptics::Play(HapticCue::Selection, privacyPolicyBtn.Get());
  if (IAPManager* iap = Iap()) iap->OpenPrivacyPolicyPage();
}

void SubscriptionPanel::OpenTermsOfUse() {
  ButtonHaptics::Play(HapticCue::Selection, termsOfUseBtn.Get());
  if (IAPManager* iap = Iap()) iap->OpenTermsOfUse();
}

void SubscriptionPanel::OpenManageSubscriptions() {
  ButtonHaptics::Play(HapticCue::Selection, manageSubscriptionBtn.Get());
  if (IAPManager* iap = Iap()) iap->OpenSubscriptionStorePage();
}

}  // namespace lorimend
