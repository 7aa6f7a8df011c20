#pragma once
// The shop's subscription section: the weekly and weekly-pro subscriptions with their prices and "SUBSCRIBED" marks,
// and the privacy-policy, terms-of-use and subscription-management links. An active subscription cannot be bought
// again.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace lorimend {

class Button;
class IAPManager;
class Label;
class LocalizationManager;
class Node;

class SubscriptionPanel : public Component {
 public:
  static constexpr std::string_view WEEKLY = "vantor.weeklysub";
  static constexpr std::string_view WEEKLY_PRO = "vantor.weeklysubpro";
  static constexpr std::string_view SUBSCRIBED_KEY = "SUBSCRIBED";

  Ref<Button> weeklyButton;
  Ref<Label> weeklyPriceLabel;
  Ref<Node> weeklySubscribedIndicator;
  Ref<Button> weeklyProButton;
  Ref<Label> weeklyProPriceLabel;
  Ref<Node> weeklyProSubscribedIndicator;
  Ref<Button> privacyPolicyBtn;
  Ref<Button> termsOfUseBtn;
  Ref<Button> manageSubscriptionBtn;

  // Prices, subscribed marks and buy buttons; nothing without a purchase manager.
  void Refresh();
  void Buy(std::string_view localId);
  void OpenPrivacyPolicy();
  void OpenTermsOfUse();
  void OpenManageSubscriptions();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFocus(bool focused) override;

 private:
  void RefreshOne(std::string_view localId, Button* button, Label* price, Node* indicator);
  IAPManager* Iap();
  LocalizationManager* Loc();

  Ref<IAPManager> _iap;
  Ref<LocalizationManager> _loc;
  ScopedConnection _purchased;
  ScopedConnection _renewed;
  ScopedConnection _removed;
  ScopedConnection _language;
};

}  // namespace lorimend
