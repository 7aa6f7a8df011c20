#pragma once
// The app store of the sandbox: a sheet with the product, its price, "Buy" and "Cancel", over a ledger of its own
// (StoreLedger). A bought order stays pending until confirmed; one left unconfirmed, and one whose payment was
// deferred, is delivered at the next launch, once the owned purchases have first been fetched.

#include "engine/core/Object.h"
#include "vendors/AppStore.h"
#include "vendors/sandbox/SandboxSettings.h"
#include "vendors/sandbox/StoreLedger.h"

#include <map>
#include <string>

namespace lorimend {

class SandboxStore final : public AppStore, public Object {
 public:
  explicit SandboxStore(StoreSandboxSettings settings);
  // Takes its sheet down, which would otherwise hold the input with nobody to answer its buttons.
  ~SandboxStore() override;

  Task<> Connect() override;
  void FetchProducts(std::vector<StoreProductDefinition> definitions) override;
  void FetchPurchases() override;
  void Purchase(std::string_view productId) override;
  void ConfirmPurchase(const StoreOrder& order) override;
  std::optional<StoreSubscriptionInfo> SubscriptionInfo(std::string_view productId) const override;

  bool IsSheetOpen() const { return _sheetOpen; }

 private:
  Task<> ConnectAfterAFrame();
  Task<> AnswerProducts(std::vector<StoreProductDefinition> definitions);
  Task<> AnswerPurchases();
  void DeliverUnconfirmed();
  void ShowSheet(const StoreProduct& product);
  void Buy(const StoreProduct& product);
  void CloseSheet();
  void Fail(const std::string& productId, PurchaseFailureReason reason, std::string details = {});
  // A refusal is reported a frame later, never inside the call that asked, as the real store does.
  Task<> FailAfterAFrame(std::string productId, PurchaseFailureReason reason);
  std::optional<PurchaseFailureReason> RefusalFor(const std::string& productId) const;
  bool IsActive(const LedgerOrder& order) const;
  const SandboxProduct* Configured(const std::string& productId) const;

  StoreSandboxSettings _settings;
  StoreLedger _ledger;
  std::map<std::string, StoreProduct, std::less<>> _products;
  bool _connected = false;
  bool _sheetOpen = false;
  bool _deliveredUnconfirmed = false;
};

}  // namespace lorimend
