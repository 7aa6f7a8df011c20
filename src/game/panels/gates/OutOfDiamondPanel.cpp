/*
 * Offers three ways on from a diamond shortage: a rewarded ad under a daily cap, the shop, or
 * closing the panel. Enabling takes the game pause and follows language changes, and disabling
 * gives up both. The ad route checks the cap and the ad before it starts, then pays, records the
 * use and closes. The tap handlers share _closing, which is set before a hide begins and cleared
 * when the panel is enabled or shown.
 */
#include "game/panels/gates/OutOfDiamondPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/hud/ButtonHaptics.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/UIManager.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/store/ads/RvCooldown.h"
#include "game/store/ads/TicketRvDailyCap.h"
#include "game/store/shop/ShopPanel.h"
#include "services/bootstrap/TarsidoGame.h"

#include <tuple>

namespace lorimend {

bool OutOfDiamondPanel::ShowForCost(int cost) {
  auto* currency = DependencyResolver::Resolve<CurrencyManager>();
  // False also covers a missing currency manager, so a caller cannot read it as proof that the
  // price can be paid.
  if (!currency || currency->HasEnough(CurrencyType::Diamond, static_cast<float>(cost))) return false;
  UIManager::Instance().ShowPanel<OutOfDiamondPanel>();
  return true;
}

void OutOfDiamondPanel::OnCreate() {
  UIPanel::OnCreate();
  if (watchAdButton) watchAdButton->Clicked.Connect(*this, [this] { OnWatchAdClicked(); });
  if (shopButton) shopButton->Clicked.Connect(*this, [this] { OpenShop(); });
  if (closeButton) closeButton->Clicked.Connect(*this, [this] { Close(); });
}

void OutOfDiamondPanel::OnEnable() {
  _closing = false;
  AnalyticsLocal::OutOfGemsShown();
  // Paired with the release in OnDisable, so the hold lasts until the panel becomes inactive, a
  // closing cascade included.
  _pause.Take();
  if (auto* loc = DependencyResolver::Resolve<LocalizationManager>()) {
    _languageConnection = loc->OnLanguageChanged([this] { RefreshTexts(); });
  }
  RefreshTexts();
}

void OutOfDiamondPanel::OnDisable() {
  _languageConnection = {};
  _pause.Release();
}

int OutOfDiamondPanel::RvAmount() {
  auto* holder = DependencyResolver::Resolve<Containers>();
  const ConfigContainer* config = holder ? holder->GetConfigContainer() : nullptr;
  return config ? config->OutOfGemRvAmount() : FALLBACK_RV_AMOUNT;
}

int OutOfDiamondPanel::RvDailyCap() {
  auto* holder = DependencyResolver::Resolve<Containers>();
  const ConfigContainer* config = holder ? holder->GetConfigContainer() : nullptr;
  return config ? config->OutOfGemRvDailyCap() : FALLBACK_RV_DAILY_CAP;
}

void OutOfDiamondPanel::RefreshTexts() {
  auto* loc = DependencyResolver::Resolve<LocalizationManager>();
  if (rvAmountLabel) {
    std::string_view key = "Get {0}";
    // The key is also the text used without a localization manager. With an amount of 2 the label
    // reads "Get 2".
    rvAmountLabel->SetText(FormatText(loc ? loc->GetCommon(key, key) : std::string(key), {RvAmount()}));
    if (loc) loc->ApplyTextSettings(rvAmountLabel.Get(), true);
  }
  RefreshRv();
}

void OutOfDiamondPanel::RefreshRv() {
  bool exhausted = !TicketRvDailyCap::HasUsesLeft(PLACEMENT_RV, RvDailyCap());
  // The button and the timer swap places: a cap with uses left shows the button, and a spent one
  // shows the remaining wait.
  if (watchAdButton) watchAdButton->GetNode().SetActive(!exhausted);
  if (rvTimerLabel) {
    rvTimerLabel->GetNode().SetActive(exhausted);
    if (exhausted) rvTimerLabel->SetText(TicketRvDailyCap::FormatRemaining(PLACEMENT_RV));
  }
}

void OutOfDiamondPanel::OnWatchAdClicked() {
  if (_closing) return;
  PlayPanelHaptic(watchAdButton.Get());
  std::ignore = Run(WatchAdFlow());
}

Task<> OutOfDiamondPanel::WatchAdFlow() {
  // Checked again at the tap, because the button shows the state of the last refresh. A cap spent
  // since then only redraws the panel.
  if (!TicketRvDailyCap::HasUsesLeft(PLACEMENT_RV, RvDailyCap())) {
    RefreshRv();
    co_return;
  }
  if (!services::TarsidoGame::Ads::IsRewardedReady()) {
    Log::Info("[OutOfDiamondPanel] No rewarded ad is ready; nothing granted.");
    co_return;
  }
  bool watched = co_await services::TarsidoGame::Ads::ShowRewardedAsync(std::string(PLACEMENT_RV));
  if (!watched) co_return;
  AnalyticsLocal::RvWatched(PLACEMENT_RV);
  RvCooldown::Stamp();
  // A watched ad is always paid, also when the panel began closing meanwhile.
  int amount = RvAmount();
  auto* currency = DependencyResolver::Resolve<CurrencyManager>();
  if (currency && amount > 0) {
    currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(amount));
    AnalyticsLocal::GemEarn(PLACEMENT_RV, amount, SaturatingInt(currency->Diamond()));
  }
  // Reached only for a watched ad, so one that was broken off uses up nothing of the day's cap.
  TicketRvDailyCap::RecordUse(PLACEMENT_RV, RvDailyCap());
  if (!_closing) Close();
}

void OutOfDiamondPanel::OpenShop() {
  if (_closing) return;
  PlayPanelHaptic(shopButton.Get());
  // Set before the hide, so a second tap during the closing cascade cannot open the shop again or
  // start an ad.
  _closing = true;
  CloseUIPanel();
  // The task is this panel's, which stays alive while hidden, so the scroll after opening still happens.
  std::ignore = Run(ShopPanel::OpenAt(ShopPanel::DIAMONDS_POSITION));
}

void OutOfDiamondPanel::Close() {
  if (_closing) return;
  PlayPanelHaptic(closeButton.Get());
  _closing = true;
  CloseUIPanel();
}

void OutOfDiamondPanel::PlayPanelHaptic(const Button* button) { ButtonHaptics::Play(HapticCue::Selection, button); }

}  // namespace lorimend
