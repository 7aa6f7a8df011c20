#pragma once
// The ticket counter of the top bar: a balance counter for tickets that also shows the time to the next refilled
// ticket, or "MAX" at the cap.

#include "game/hud/CurrencyDisplayUI.h"

#include <string>

namespace lorimend {

class LocalizationManager;
class TicketManager;

class TicketDisplayUI : public CurrencyDisplayUI {
 public:
  static constexpr std::string_view MAX_KEY = "MAX";

  TicketDisplayUI() { currencyType = CurrencyType::Ticket; }

  Ref<Label> timeText;

  void UpdateCountdown();
  // Whole minutes (not capped at 59) and seconds: 5400 reads "90:00".
  static std::string FormatCountdown(int seconds);

 protected:
  void OnStart() override;
  void Update() override;
  bool IsIconName(std::string_view lowerName) const override;
  void ResolveDependencies() override;

 private:
  Ref<TicketManager> _tickets;
  Ref<LocalizationManager> _loc;
};

}  // namespace lorimend
