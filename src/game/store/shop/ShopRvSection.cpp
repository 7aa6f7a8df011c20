/*
 * Turns a watched rewarded video into diamonds. A tap runs WatchForDiamonds, which shows the
 * video, records the watch, reads the configured amount again and only then adds the currency.
 * ResolveServices runs on every enabling and on both sides of the video, so _cfg is renewed each
 * time while the currency manager is kept once found.
 */
#include "game/store/shop/ShopRvSection.h"

#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/hud/ButtonHaptics.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/store/ads/RvCooldown.h"
#include "services/bootstrap/TarsidoGame.h"

#include <string>
#include <tuple>

namespace lorimend {

void ShopRvSection::OnCreate() {
  if (gemCard.button) gemCard.button->Clicked.Connect(*this, [this] { OnGemCardClicked(); });
}

void ShopRvSection::OnEnable() {
  ResolveServices();
  // Without a configuration there is no amount to show, so the card is left as it stands.
  if (!_cfg) return;
  if (gemCard.amountLabel) gemCard.amountLabel->SetText(std::to_string(_cfg->GemShopRvAmount()));
  if (gemCard.button && !gemCard.button->GetNode().ActiveSelf()) gemCard.button->GetNode().SetActive(true);
}

void ShopRvSection::ResolveServices() {
  if (!_currency) _currency = DependencyResolver::Resolve<CurrencyManager>();
  auto* holder = DependencyResolver::Resolve<Containers>();
  _cfg = holder ? holder->GetConfigContainer() : nullptr;
}

void ShopRvSection::OnGemCardClicked() {
  ButtonHaptics::Play(HapticCue::Selection, gemCard.button.Get());
  std::ignore = Run(WatchForDiamonds());
}

Task<> ShopRvSection::WatchForDiamonds() {
  ResolveServices();
  if (!_cfg || !services::TarsidoGame::Ads::IsRewardedReady()) co_return;
  bool earned = co_await services::TarsidoGame::Ads::ShowRewardedAsync(std::string(PLACEMENT_GEM_RV));
  // A video that did not earn its reward leaves no trace: no analytics event, no cooldown stamp
  // and no diamonds.
  if (!earned) co_return;
  AnalyticsLocal::RvWatched(PLACEMENT_GEM_RV);
  RvCooldown::Stamp();
  // The configuration may have changed while the video played.
  ResolveServices();
  int amount = _cfg ? _cfg->GemShopRvAmount() : 0;
  CurrencyManager* currency = _currency.Get();
  // A missing or non-positive amount ends here without a grant, after the watch has been recorded.
  if (amount <= 0 || !currency) co_return;
  Node* source = gemCard.fxSource.Get();
  if (!source && gemCard.button) source = &gemCard.button->GetNode();
  // The flight is registered before the balance changes, so it is already pending when the
  // diamonds are added.
  CurrencyPurchaseFxRouter::RegisterPendingEarnFlight(CurrencyType::Diamond, amount, source);
  currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(amount));
  // Sent after the grant, so the reported balance includes the new diamonds.
  AnalyticsLocal::GemEarn(PLACEMENT_GEM_RV, amount, static_cast<int>(currency->Diamond()));
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->PlayProgressionSound(1, HapticCue::None);
}

}  // namespace lorimend
