/*
 * Runs the offer panel from its automatic opening to the purchase. TryShowOnSessionStart() decides
 * whether to open; enabling then takes the pause, settles the deadline, fills the cards and starts
 * the ticking, and disabling undoes the pause and the pending refresh. Update() redraws the
 * countdown at intervals, and RefreshTimer() rolls the deadline once it runs out. The buttons lead
 * to Buy(), which hands the product to the purchase manager.
 */
#include "game/store/shop/LimitedTimeOffersPanel.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/hud/ButtonHaptics.h"
#include "game/panels/UIManager.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/purchase/IAPManager.h"
#include "game/store/purchase/RewardService.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace lorimend {

namespace {

constexpr int64_t SECONDS_PER_DAY = 86'400;
constexpr int64_t SECONDS_PER_HOUR = 3600;
constexpr int64_t SECONDS_PER_MINUTE = 60;

void SetIfPresent(Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

// Each unit is the remainder of the next larger one. 200,000 seconds give 2 days, 7 hours, 33
// minutes and 20 seconds, shown as "2D:07H:33M:20S"; 3,725 seconds give "01H:02M:05S". Negative
// input reads as zero.
std::string LimitedTimeOffersPanel::FormatRemaining(int64_t seconds) {
  int64_t remaining = std::max<int64_t>(0, seconds);
  int64_t days = remaining / SECONDS_PER_DAY;
  int64_t hours = (remaining % SECONDS_PER_DAY) / SECONDS_PER_HOUR;
  int64_t minutes = (remaining % SECONDS_PER_HOUR) / SECONDS_PER_MINUTE;
  int64_t secs = remaining % SECONDS_PER_MINUTE;
  if (remaining >= SECONDS_PER_DAY) return fmt::format("{}D:{:02}H:{:02}M:{:02}S", days, hours, minutes, secs);
  return fmt::format("{:02}H:{:02}M:{:02}S", hours, minutes, secs);
}

void LimitedTimeOffersPanel::TryShowOnSessionStart() {
  if (_shownThisSession) return;
  auto* udm = DependencyResolver::Resolve<UserDataManager>();
  // Without a save manager the launch count is unknown, so nothing opens and a later call may try
  // again.
  if (udm && udm->LaunchCount() >= MIN_LAUNCH_TO_SHOW) Present();
}

void LimitedTimeOffersPanel::Present() {
  if (!UIManager::HasInstance()) return;
  UIManager& manager = UIManager::Instance();
  if (manager.IsPanelActive<LimitedTimeOffersPanel>()) return;
  // Set only once the panel is about to be shown. The early returns above leave it unset, so an
  // attempt made without a UI manager does not use up the session's one opening.
  _shownThisSession = true;
  if (auto* panel = manager.ShowPanel<LimitedTimeOffersPanel>()) panel->GetNode().SetAsLastSibling();
}

void LimitedTimeOffersPanel::OnCreate() {
  UIPanel::OnCreate();
  auto wire = [this](const Ref<Button>& button, std::string_view id) {
    if (!button) return;
    // The handler keeps its own reference to the button, while id may stay a view because it
    // refers to one of the class's constant strings.
    button->Clicked.Connect(*this, [this, source = button, id] { Buy(id, source.Get()); });
  };
  wire(starterBuyButton, ID_STARTER);
  wire(powerBuyButton, ID_POWER);
  wire(ultimateBuyButton, ID_ULTIMATE);
  if (closeButton) {
    closeButton->Clicked.Connect(*this, [this] {
      ButtonHaptics::Play(HapticCue::Selection, closeButton.Get());
      Hide();
    });
  }
}

void LimitedTimeOffersPanel::OnEnable() {
  // Comes first because the length of a rolled deadline depends on the configuration found here.
  ResolveServices();
  _pause.Take();
  RollDeadline();
  RefreshOffers();
  RefreshTimer();
  _nextTick = FrameTime::UnscaledTime() + TICK_SECONDS;
  _refreshDelay.Stop();
  // A refresh left over from an earlier opening is stopped just before, so one at most is pending.
  _refreshDelay = Run(RefreshOffersLater());
}

void LimitedTimeOffersPanel::OnDisable() {
  // Keeps the delayed refresh from running on a closed panel.
  _refreshDelay.Stop();
  _pause.Release();
}

void LimitedTimeOffersPanel::Update() {
  // Unscaled time keeps the countdown moving whatever the game's time scale is. At 0.25 seconds a
  // tick, the text is redrawn about four times a second instead of every frame.
  if (FrameTime::UnscaledTime() < _nextTick) return;
  _nextTick = FrameTime::UnscaledTime() + TICK_SECONDS;
  RefreshTimer();
}

void LimitedTimeOffersPanel::ResolveServices() {
  if (!_udm) _udm = DependencyResolver::Resolve<UserDataManager>();
  if (!_cfg) {
    auto* holder = DependencyResolver::Resolve<Containers>();
    _cfg = holder ? holder->GetConfigContainer() : nullptr;
  }
}

int LimitedTimeOffersPanel::OfferHours() const { return _cfg ? _cfg->LimitedOfferHours() : FALLBACK_OFFER_HOURS; }

void LimitedTimeOffersPanel::RollDeadline() {
  if (!_udm) _udm = DependencyResolver::Resolve<UserDataManager>();
  if (_udm) _deadlineUnix = _udm->GetOrRollLimitedOfferDeadline(OfferHours());
  // Reached when no deadline has been obtained, for instance without a save manager. With the
  // fallback of 72 hours it lies 259,200 seconds ahead, and it is kept in this panel only.
  if (_deadlineUnix <= 0) _deadlineUnix = UnixNow() + static_cast<int64_t>(OfferHours()) * SECONDS_PER_HOUR;
}

void LimitedTimeOffersPanel::RefreshTimer() {
  if (!timerText) return;
  int64_t remaining = _deadlineUnix - UnixNow();
  // Less than one whole second left counts as expired, so the deadline is rolled before the text
  // is drawn.
  if (remaining < 1) {
    RollDeadline();
    remaining = std::max<int64_t>(0, _deadlineUnix - UnixNow());
  }
  timerText->SetText(FormatRemaining(remaining));
}

void LimitedTimeOffersPanel::RefreshOffers() {
  if (!_iap) _iap = DependencyResolver::Resolve<IAPManager>();
  struct Card {
    std::string_view id;
    Label* price;
    Label* gems;
    Label* tickets;
  };
  for (const Card& card :
       {Card{ID_STARTER, starterPriceText.Get(), starterGemText.Get(), starterTicketText.Get()},
        Card{ID_POWER, powerPriceText.Get(), powerGemText.Get(), powerTicketText.Get()},
        Card{ID_ULTIMATE, ultimatePriceText.Get(), ultimateGemText.Get(), ultimateTicketText.Get()}}) {
    // A catalog sum can be negative; the card then shows 0.
    SetIfPresent(card.gems, std::to_string(std::max(0, RewardService::Diamonds(card.id))));
    SetIfPresent(card.tickets, std::to_string(std::max(0, RewardService::Tickets(card.id))));
    // Checked after the amounts are written, so those appear even without a price label or a
    // purchase manager.
    if (!card.price || !_iap) continue;
    std::string price = _iap->GetLocalizedPrice(card.id);
    // An empty price leaves the label's present text in place instead of blanking it.
    if (!price.empty()) card.price->SetText(price);
  }
}

// Repeats the whole refresh a tenth of a real second after opening, which picks up a price or
// purchase manager that was not available the first time.
Task<> LimitedTimeOffersPanel::RefreshOffersLater() {
  co_await RealSeconds(SECOND_REFRESH_DELAY);
  RefreshOffers();
}

void LimitedTimeOffersPanel::Buy(std::string_view id, const Button* sourceButton) {
  ButtonHaptics::Play(HapticCue::Selection, sourceButton);
  if (!_iap) _iap = DependencyResolver::Resolve<IAPManager>();
  // Registered before the purchase begins, so the pack and its button are already on record if the
  // purchase completes within the call below.
  CurrencyPurchaseFxRouter::RegisterPendingPack(id, sourceButton ? &sourceButton->GetNode() : nullptr);
  if (_iap) _iap->PurchasePack(std::string(id));
}

}  // namespace lorimend
