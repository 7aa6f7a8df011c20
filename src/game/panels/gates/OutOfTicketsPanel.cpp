/*
 * Shows the ticket count, the time to the next refill and an ad offer, and goes away once tickets
 * arrive. Each enable starts a new showing with its own number, cleared dismissal flags, fresh
 * connections and a game pause. Update redraws the timer and the offer at a fixed interval. A
 * ticket gain dismisses the panel after any pop-up has been read, while the home button and the ad
 * route dismiss it at once. The flag _dismissRequested keeps the delayed way from repeating a
 * direct one.
 */
#include "game/panels/gates/OutOfTicketsPanel.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/effects/polish/UIFadePanel.h"
#include "game/hud/ButtonHaptics.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/GenericPopUp.h"
#include "game/panels/UIManager.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/currency/TicketManager.h"
#include "game/store/ads/RvCooldown.h"
#include "game/store/ads/TicketRvDailyCap.h"
#include "services/bootstrap/TarsidoGame.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lorimend {

namespace {

constexpr int SECONDS_PER_MINUTE = 60;

// Cuts a fractional balance down, so 2.9 tickets count as 2. The fallback stands in when there is
// no currency manager.
int WholeTickets(CurrencyManager* currency, int fallback) {
  return currency ? static_cast<int>(std::trunc(currency->GetCurrency(CurrencyType::Ticket))) : fallback;
}

}  // namespace

bool OutOfTicketsPanel::ShowForCost(int requiredTickets) {
  auto* tickets = DependencyResolver::Resolve<TicketManager>();
  // A cost below 1 is treated as 1, so an empty balance shows the panel even for a cost of 0. With
  // 2 tickets, a cost of 3 shows it and a cost of 2 does not.
  if (!tickets || tickets->Tickets() >= std::max(1, requiredTickets)) return false;
  UIManager::Instance().ShowPanel<OutOfTicketsPanel>();
  return true;
}

bool OutOfTicketsPanel::ShowIfEmpty() {
  auto* tickets = DependencyResolver::Resolve<TicketManager>();
  if (!tickets || tickets->Tickets() > 0) return false;
  UIManager::Instance().ShowPanel<OutOfTicketsPanel>();
  return true;
}

std::string OutOfTicketsPanel::FormatCountdown(int seconds) {
  int clamped = std::max(0, seconds);
  // 125 seconds read "02:05" and a negative time reads "00:00". Minutes do not roll over into
  // hours, so 3725 seconds read "62:05".
  return fmt::format("{:02}:{:02}", clamped / SECONDS_PER_MINUTE, clamped % SECONDS_PER_MINUTE);
}

void OutOfTicketsPanel::OnCreate() {
  UIPanel::OnCreate();
  if (watchAdButton) watchAdButton->Clicked.Connect(*this, [this] { OnWatchAdClicked(); });
  if (homeButton) homeButton->Clicked.Connect(*this, [this] { GoHome(); });
}

void OutOfTicketsPanel::OnEnable() {
  // Gives this showing a new number, so a delayed dismissal left from an earlier one can tell that
  // it is out of date.
  ++_showing;
  _dismissRequested = false;
  _dismissPending = false;
  ResolveDependencies();
  _currencyConnection = CurrencyManager::OnCurrencyChanged.Connect(
      [this](CurrencyType type, float oldValue, float newValue) { OnCurrencyChanged(type, oldValue, newValue); });
  if (_localization) _languageConnection = _localization->OnLanguageChanged([this] { RefreshAll(); });
  _pause.Take();
  // RefreshAll draws everything now, so the first tick is due one interval later. Unscaled time
  // does not follow the time scale, so slowing or stopping game time does not hold the countdown
  // back.
  _nextRvTickAt = FrameTime::UnscaledTime() + TICK_SECONDS;
  RefreshAll();
}

void OutOfTicketsPanel::OnDisable() {
  _currencyConnection = {};
  _languageConnection = {};
  _pause.Release();
}

void OutOfTicketsPanel::Update() {
  double now = FrameTime::UnscaledTime();
  if (now < _nextRvTickAt) return;
  // Counted from now and not from the missed due time, so a long frame is followed by one refresh
  // and not by a burst.
  _nextRvTickAt = now + TICK_SECONDS;
  RefreshTimer();
  RefreshRv();
}

void OutOfTicketsPanel::ResolveDependencies() {
  if (!_tickets) _tickets = DependencyResolver::Resolve<TicketManager>();
  if (!_currency) _currency = DependencyResolver::Resolve<CurrencyManager>();
  if (!_config) _config = DependencyResolver::Resolve<Containers>();
  if (!_localization) _localization = DependencyResolver::Resolve<LocalizationManager>();
}

const ConfigContainer* OutOfTicketsPanel::Config() {
  // Resolved here as well as on enable, so a container that was not there earlier is still picked
  // up at the next read.
  if (!_config) _config = DependencyResolver::Resolve<Containers>();
  return _config ? _config->GetConfigContainer() : nullptr;
}

int OutOfTicketsPanel::RvDailyCap() {
  const ConfigContainer* config = Config();
  return config ? config->TicketRefillRvDailyCap() : FALLBACK_RV_DAILY_CAP;
}

int OutOfTicketsPanel::RvAmount() {
  const ConfigContainer* config = Config();
  return config ? config->TicketRefillRvAmount() : FALLBACK_RV_AMOUNT;
}

std::string OutOfTicketsPanel::Common(std::string_view key) const {
  return _localization ? _localization->GetCommon(key, key) : std::string(key);
}

void OutOfTicketsPanel::RefreshAll() {
  ApplyFonts();
  RefreshCount();
  RefreshTimer();
  RefreshRv();
}

void OutOfTicketsPanel::ApplyFonts() {
  if (!_localization) return;
  for (Label* label :
       {ticketCountText.Get(), timerText.Get(), rvAmountLabel.Get(), rvCountLabel.Get(), rvTimerLabel.Get()}) {
    if (label) _localization->ApplyTextSettings(label, true);
  }
}

void OutOfTicketsPanel::SetText(Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

void OutOfTicketsPanel::RefreshCount() {
  if (!ticketCountText || !_tickets) return;
  SetText(ticketCountText.Get(), FormatText(Common("Tickets: {0}/{1}"), {_tickets->Tickets(), _tickets->Max()}));
}

void OutOfTicketsPanel::RefreshTimer() {
  if (!timerText || !_tickets) return;
  // Full tickets have no next refill to count down to, so the label says so in place of a time.
  if (_tickets->IsMax()) {
    SetText(timerText.Get(), Common("MAX"));
    return;
  }
  SetText(timerText.Get(),
          FormatText(Common("Next refill in {0}"), {FormatCountdown(_tickets->SecondsToNextTicket())}));
}

void OutOfTicketsPanel::RefreshRv() {
  int cap = RvDailyCap();
  SetText(rvAmountLabel.Get(), FormatText(Common("Get {0}"), {RvAmount()}));
  int remaining = TicketRvDailyCap::RemainingToday(PLACEMENT_RV, cap);
  // The remaining count is the largest int for no cap; the used count is only shown under one.
  int used = cap > 0 ? std::clamp(cap - remaining, 0, cap) : 0;
  bool exhausted = remaining <= 0;
  if (watchAdButton) watchAdButton->GetNode().SetActive(!exhausted);
  if (rvCountLabel) {
    bool showUses = !exhausted && cap > 0;
    rvCountLabel->GetNode().SetActive(showUses);
    // With a cap of 5 and 3 uses left, this reads "2/5".
    if (showUses) SetText(rvCountLabel.Get(), fmt::format("{}/{}", used, cap));
  }
  if (rvTimerObject) rvTimerObject->SetActive(exhausted);
  if (exhausted) SetText(rvTimerLabel.Get(), TicketRvDailyCap::FormatRemaining(PLACEMENT_RV));
}

void OutOfTicketsPanel::OnCurrencyChanged(CurrencyType type, float /*oldValue*/, float newValue) {
  if (type != CurrencyType::Ticket) return;
  RefreshCount();
  // A change that leaves no tickets only redraws the count. The two flags let several gains in one
  // showing start a single delayed dismissal, and none once a dismissal has been requested.
  if (newValue > 0 && !_dismissRequested && !_dismissPending) {
    _dismissPending = true;
    std::ignore = Run(DismissAfterPopUp(_showing));
  }
}

Task<> OutOfTicketsPanel::DismissAfterPopUp(int showing) {
  // Gives a pop-up that opens just after the ticket change a frame to appear, before the loop
  // below looks for one.
  co_await NextFrame();
  // A purchase's pop-up is read before the panel goes.
  while (GenericPopUp::Instance() && GenericPopUp::Instance()->IsShowing()) co_await NextFrame();
  co_await NextFrame();
  // Must come before the flag is cleared. If the panel was hidden and enabled again during the
  // wait, _dismissPending belongs to the new showing, and clearing it here would let a second
  // dismissal start.
  if (showing != _showing) co_return;
  _dismissPending = false;
  if (!_dismissRequested) Dismiss();
}

void OutOfTicketsPanel::Dismiss() {
  // Set before either way out, so ticket changes during a fade or a closing cascade do not start
  // another dismissal.
  _dismissRequested = true;
  // A panel that fades out is closed by whoever hears the fade end.
  if (auto* fade = GetNode().Get<UIFadePanel>()) {
    fade->ClosePanel();
    return;
  }
  CloseUIPanel();
}

void OutOfTicketsPanel::GoHome() {
  PlayPanelHaptic(homeButton.Get());
  Dismiss();
}

void OutOfTicketsPanel::PlayPanelHaptic(const Button* button) { ButtonHaptics::Play(HapticCue::Selection, button); }

void OutOfTicketsPanel::OnWatchAdClicked() { std::ignore = Run(WatchAdFlow()); }

Task<> OutOfTicketsPanel::WatchAdFlow() {
  PlayPanelHaptic(watchAdButton.Get());
  // Read once for the whole flow, so the check before the ad and the use recorded after it go by
  // the same cap even if the configuration changes meanwhile.
  int cap = RvDailyCap();
  if (!TicketRvDailyCap::HasUsesLeft(PLACEMENT_RV, cap)) {
    RefreshRv();
    co_return;
  }
  if (!services::TarsidoGame::Ads::IsRewardedReady()) co_return;
  bool watched = co_await services::TarsidoGame::Ads::ShowRewardedAsync(std::string(PLACEMENT_RV));
  if (!watched) co_return;
  AnalyticsLocal::RvWatched(PLACEMENT_RV);
  RvCooldown::Stamp();

  int amount = RvAmount();
  int max = _tickets ? _tickets->Max() : TicketManager::FALLBACK_MAX;
  // Must be read before the tickets are added, as the earned amount is the difference between the
  // two balances.
  int before = WholeTickets(_currency.Get(), 0);
  if (amount > 0 && _currency) _currency->AddCurrency(CurrencyType::Ticket, static_cast<float>(amount));
  int after = WholeTickets(_currency.Get(), before);
  bool capped = before >= max;
  // Going from 1 ticket to 3 reports 2 earned. A balance already at the maximum before the grant
  // is reported as capped with 0 earned, and a balance that fell also reports 0.
  int earned = !capped && after - before >= 0 ? after - before : 0;
  AnalyticsLocal::TicketEarn(PLACEMENT_RV, earned, after, capped);
  TicketRvDailyCap::RecordUse(PLACEMENT_RV, cap);
  // Adding tickets may already have started a delayed dismissal through OnCurrencyChanged. It
  // finds _dismissRequested set by this call and does not dismiss again.
  Dismiss();
}

}  // namespace lorimend
