#pragma once
// The one way to read and change the ticket and diamond balances of the save document. Every change is announced
// through the static events, saved at once and, for spends, booked in the live story's statistics. Handlers run
// inside the operation, before the save; a handler that throws stops the operation there, unsaved.
// Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "game/state/currency/CurrencyType.h"

namespace lorimend {

class UserDataManager;
struct GameData;

class CurrencyManager final : public Component {
 public:
  // Type, old balance, new balance: after every add, spend and set, and after a ticket refill.
  static inline Signal<CurrencyType, float, float> OnCurrencyChanged;
  // Type and amount added.
  static inline Signal<CurrencyType, float> OnCurrencyAdded;
  // Type and amount spent.
  static inline Signal<CurrencyType, float> OnCurrencySpent;
  // Type and amount asked, when a spend exceeds the balance.
  static inline Signal<CurrencyType, float> OnInsufficientFunds;

  // 0 without a save manager, or for a value outside the two types.
  float GetCurrency(CurrencyType type);
  float Ticket() { return GetCurrency(CurrencyType::Ticket); }
  float Diamond() { return GetCurrency(CurrencyType::Diamond); }
  bool HasEnough(CurrencyType type, float amount);
  // Amounts of 0 or less are ignored.
  void AddCurrency(CurrencyType type, float amount);
  // False for an amount of 0 or less, or one above the balance (an amount equal to it is affordable).
  bool SpendCurrency(CurrencyType type, float amount);
  // A negative balance is ignored.
  void SetCurrency(CurrencyType type, float amount);
  void ResetCurrency(CurrencyType type) { SetCurrency(type, 0); }
  void ResetAll();

  // Announces a change made elsewhere (the ticket refill): OnCurrencyAdded when addedDelta is positive, then
  // OnCurrencyChanged. Changes and saves nothing.
  static void RaiseChange(CurrencyType type, float oldValue, float newValue, float addedDelta);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  UserDataManager* SaveManager();
  // The balance of the type in the document, or null for a value outside the two types.
  static float* Balance(GameData& data, CurrencyType type);

  Ref<UserDataManager> _userDataManager;
};

}  // namespace lorimend
