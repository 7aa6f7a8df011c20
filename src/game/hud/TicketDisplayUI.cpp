/*
 * Keeps the time label of a ticket counter current. The base class does the balance work; this one
 * resolves two more managers, then writes the label at start and on later updates, either with the
 * cap text or with the minutes and seconds left.
 */
#include "game/hud/TicketDisplayUI.h"

#include "engine/core/DependencyResolver.h"
#include "engine/text/Label.h"
#include "game/locale/LocalizationManager.h"
#include "game/state/currency/TicketManager.h"

#include <fmt/format.h>

namespace lorimend {

namespace {

constexpr int SECONDS_PER_MINUTE = 60;

}  // namespace

void TicketDisplayUI::ResolveDependencies() {
  CurrencyDisplayUI::ResolveDependencies();
  if (!_tickets) _tickets = DependencyResolver::Resolve<TicketManager>();
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
}

void TicketDisplayUI::OnStart() {
  CurrencyDisplayUI::OnStart();
  UpdateCountdown();
}

void TicketDisplayUI::Update() {
  if (currencyType == CurrencyType::Ticket) UpdateCountdown();
}

bool TicketDisplayUI::IsIconName(std::string_view lowerName) const {
  return lowerName.find("ticket") != std::string_view::npos || lowerName.find("cash") != std::string_view::npos;
}

std::string TicketDisplayUI::FormatCountdown(int seconds) {
  // For 125 seconds, 125 / 60 is 2 and 125 % 60 is 5, so the text is "02:05".
  return fmt::format("{:02}:{:02}", seconds / SECONDS_PER_MINUTE, seconds % SECONDS_PER_MINUTE);
}

void TicketDisplayUI::UpdateCountdown() {
  if (!timeText) return;
  // A missing ticket manager reads like a full balance, so the label shows the cap text rather
  // than a countdown.
  if (!_tickets || _tickets->IsMax()) {
    timeText->SetText(_loc ? _loc->GetCommon(MAX_KEY, "") : std::string(MAX_KEY));
    if (_loc) _loc->ApplyTextSettings(timeText.Get(), true);
    return;
  }
  timeText->SetText(FormatCountdown(_tickets->SecondsToNextTicket()));
}

}  // namespace lorimend
