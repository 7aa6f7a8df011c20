/*
 * Declares the ticket section as a thin layer over ShopPackSection: it adds the buttons, their
 * product ids and one purchase connection.
 */
#pragma once
// The shop's ticket section: six ticket packs, their prices written again after every pack purchase.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/store/shop/ShopPackSection.h"

#include <string_view>

namespace lorimend {

class Button;

class TicketPackPanel : public ShopPackSection {
 public:
  // Each id belongs to the button with the same number; Packs() makes the pairs.
  static constexpr std::string_view ID_TICKET1 = "ticketpack1";
  static constexpr std::string_view ID_TICKET2 = "ticketpack2";
  static constexpr std::string_view ID_TICKET3 = "ticketpack3";
  static constexpr std::string_view ID_TICKET4 = "ticketpack4";
  static constexpr std::string_view ID_TICKET5 = "ticketpack5";
  static constexpr std::string_view ID_TICKET6 = "ticketpack6";

  // A button left unset is skipped by the base section, both for taps and for prices.
  Ref<Button> ticket1Button;
  Ref<Button> ticket2Button;
  Ref<Button> ticket3Button;
  Ref<Button> ticket4Button;
  Ref<Button> ticket5Button;
  Ref<Button> ticket6Button;

 protected:
  std::vector<PackButton> Packs() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ScopedConnection _packPurchased;
};

}  // namespace lorimend
