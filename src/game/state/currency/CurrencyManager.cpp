/*
 * Applies ticket and diamond changes straight to the floats in the save document. A change first
 * checks its amount, then resolves the save manager, takes a pointer to the balance, writes it,
 * raises the signals and saves. Without a save manager reads give 0 and changes do nothing; the
 * lookup is repeated on later calls while the reference is null.
 */
#include "game/state/currency/CurrencyManager.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/state/save/UserDataManager.h"

namespace lorimend {

void CurrencyManager::OnCreate() { DependencyResolver::Register(*this); }

void CurrencyManager::OnStart() { SaveManager(); }

UserDataManager* CurrencyManager::SaveManager() {
  if (!_userDataManager) _userDataManager = DependencyResolver::Resolve<UserDataManager>();
  return _userDataManager.Get();
}

float* CurrencyManager::Balance(GameData& data, CurrencyType type) {
  switch (type) {
    case CurrencyType::Ticket:
      return &data.currency.ticket;
    case CurrencyType::Diamond:
      return &data.currency.diamond;
  }
  return nullptr;
}

float CurrencyManager::GetCurrency(CurrencyType type) {
  UserDataManager* save = SaveManager();
  if (!save) return 0;
  const float* balance = Balance(save->Data(), type);
  return balance ? *balance : 0;
}

// An amount of 0 passes even on an empty balance, though SpendCurrency returns false for it, so
// callers must handle a price of 0 without a spend.
bool CurrencyManager::HasEnough(CurrencyType type, float amount) { return amount <= GetCurrency(type); }

void CurrencyManager::AddCurrency(CurrencyType type, float amount) {
  if (amount <= 0) return;
  UserDataManager* save = SaveManager();
  if (!save) return;
  float* balance = Balance(save->Data(), type);
  if (!balance) return;
  float old = *balance;
  *balance = old + amount;
  OnCurrencyAdded(type, amount);
  // The balance is read again here, so a change made by an OnCurrencyAdded handler shows in the
  // announced value.
  OnCurrencyChanged(type, old, *balance);
  save->SaveData();
}

bool CurrencyManager::SpendCurrency(CurrencyType type, float amount) {
  if (amount <= 0) return false;
  UserDataManager* save = SaveManager();
  if (!save) return false;
  float* balance = Balance(save->Data(), type);
  if (!balance) return false;
  float old = *balance;
  // Nothing is written before this test: with 3 held, asking 4 is refused and leaves 3, while
  // asking 3 leaves 0.
  if (amount > old) {
    OnInsufficientFunds(type, amount);
    return false;
  }
  *balance = old - amount;
  // Copied before the calls below, so the change event reports this spend's own result even if a
  // handler alters the balance.
  float now = *balance;
  if (type == CurrencyType::Ticket) {
    AnalyticsLocal::TicketSpend("chapter_entry", static_cast<int>(old), static_cast<int>(now));
  } else {
    // Balance has already turned away values outside the two types, so this branch handles
    // diamonds only.
    save->AddActiveStoryGemsSpent(SaturatingInt(amount));
  }
  OnCurrencySpent(type, amount);
  OnCurrencyChanged(type, old, now);
  save->SaveData();
  return true;
}

void CurrencyManager::SetCurrency(CurrencyType type, float amount) {
  if (amount < 0) return;
  UserDataManager* save = SaveManager();
  if (!save) return;
  float* balance = Balance(save->Data(), type);
  if (!balance) return;
  float old = *balance;
  *balance = amount;
  OnCurrencyChanged(type, old, amount);
  save->SaveData();
}

void CurrencyManager::ResetAll() {
  SetCurrency(CurrencyType::Ticket, 0);
  SetCurrency(CurrencyType::Diamond, 0);
}

void CurrencyManager::RaiseChange(CurrencyType type, float oldValue, float newValue, float addedDelta) {
  if (addedDelta > 0) OnCurrencyAdded(type, addedDelta);
  OnCurrencyChanged(type, oldValue, newValue);
}

}  // namespace lorimend
