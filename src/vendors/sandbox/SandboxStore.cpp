/*
 * Runs a purchase from request to confirmation. Purchase asks RefusalFor whether it may go ahead,
 * opens the sheet, and the sheet's buttons lead to Buy or to Fail. Buy writes the order to the
 * ledger before it announces it, and ConfirmPurchase closes it there. AnswerProducts fills
 * _products, so a product must have been fetched before it can be bought or asked about as a
 * subscription. Connecting, fetching and refusing each answer through a signal after a frame's
 * wait, while the sheet's buttons answer within the click.
 */
#include "vendors/sandbox/SandboxStore.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "vendors/sandbox/SandboxFiles.h"
#include "vendors/sandbox/SandboxScreens.h"

#include <algorithm>
#include <tuple>

namespace lorimend {

namespace {

constexpr const char* SHEET = "sandboxStoreSheet";
// 64-bit, so that the product with the int day count is too: 7 days give 604800 seconds.
constexpr int64_t SECONDS_A_DAY = 86400;

}  // namespace

SandboxStore::SandboxStore(StoreSandboxSettings settings)
    : _settings(std::move(settings)), _ledger(SandboxFiles::Folder() / StoreLedger::FILE_NAME) {}

SandboxStore::~SandboxStore() {
  if (_sheetOpen) CloseSheet();
}

Task<> SandboxStore::Connect() { return Run(ConnectAfterAFrame()); }

Task<> SandboxStore::ConnectAfterAFrame() {
  co_await NextFrame();
  if (_settings.storeUnavailable) {
    _connected = false;
    disconnected.Emit("The store is unavailable (sandbox setting)");
    co_return;
  }
  _connected = true;
  connected.Emit();
}

void SandboxStore::FetchProducts(std::vector<StoreProductDefinition> definitions) {
  std::ignore = Run(AnswerProducts(std::move(definitions)));
}

// Null for a product the settings do not list; callers then fall back to the default price or to
// the id as title. The pointer leads into _settings.
const SandboxProduct* SandboxStore::Configured(const std::string& productId) const {
  auto found = std::ranges::find(_settings.products, productId, &SandboxProduct::id);
  return found == _settings.products.end() ? nullptr : &*found;
}

// Takes the definitions by value, since the coroutine still needs them after the wait, when the
// caller's own may be gone.
Task<> SandboxStore::AnswerProducts(std::vector<StoreProductDefinition> definitions) {
  co_await NextFrame();
  if (!_connected) {
    productsFetchFailed.Emit(StoreFetchFailure{StoreFetchFailureReason::StoreUnavailable, "Not connected"});
    co_return;
  }
  std::vector<StoreProduct> products;
  for (auto& definition : definitions) {
    const SandboxProduct* configured = Configured(definition.id);
    double price = configured ? configured->price : _settings.defaultPrice;
    // The price text always has two decimals: a default price of 1.99 in USD reads "1.99 USD".
    StoreProduct product{definition, price, _settings.currency, fmt::format("{:.2f} {}", price, _settings.currency)};
    // Keyed by id, so fetching a product again replaces its entry. The copy is made before the
    // move below empties the local one.
    _products[definition.id] = product;
    products.push_back(std::move(product));
  }
  productsFetched.Emit(products);
}

// Only subscriptions run out, and the expiry second itself no longer counts: with expiresUtc
// 605800, the order is active at 605799 and not at 605800.
bool SandboxStore::IsActive(const LedgerOrder& order) const {
  if (order.type != StoreProductType::Subscription) return true;
  return static_cast<int64_t>(Clock::Get().UtcSeconds()) < order.expiresUtc;
}

void SandboxStore::FetchPurchases() { std::ignore = Run(AnswerPurchases()); }

Task<> SandboxStore::AnswerPurchases() {
  co_await NextFrame();
  if (!_connected) {
    purchasesFetchFailed.Emit(StoreFetchFailure{StoreFetchFailureReason::StoreUnavailable, "Not connected"});
    co_return;
  }
  std::vector<StoreOrder> owned;
  for (const LedgerOrder& order : _ledger.Orders()) {
    // A confirmed consumable is used up and a lapsed subscription is over, so neither is reported
    // as owned; unconfirmed orders go through DeliverUnconfirmed instead.
    if (order.state == OrderState::Confirmed && order.type != StoreProductType::Consumable && IsActive(order)) {
      owned.push_back(StoreLedger::ToStoreOrder(order));
    }
  }
  purchasesFetched.Emit(owned);
  // The flag is set before delivery starts, so a later fetch does not deliver again. A fetch that
  // fails above leaves it unset, and the next successful one delivers.
  if (!std::exchange(_deliveredUnconfirmed, true)) DeliverUnconfirmed();
}

void SandboxStore::DeliverUnconfirmed() {
  // Orders are copied first and announced last, because a handler may confirm one or buy another,
  // which changes the ledger being walked here.
  std::vector<StoreOrder> due;
  for (LedgerOrder& order : _ledger.Orders()) {
    if (order.state == OrderState::Confirmed) continue;
    if (order.state == OrderState::Deferred) {
      Log::Info("[Sandbox] Store: the deferred payment for {} was approved", order.productId);
      order.state = OrderState::Pending;
    }
    due.push_back(StoreLedger::ToStoreOrder(order));
  }
  if (due.empty()) return;
  // An approved payment is written as Pending before anyone hears of it; with nothing due, the
  // file is left alone.
  _ledger.Save();
  for (const StoreOrder& order : due) purchasePending.Emit(order);
}

// Answers the first reason that applies, or nothing when the purchase may go ahead. An order still
// unconfirmed blocks its product, even a consumable. A confirmed consumable or an expired
// subscription does not, so the loop goes on to the product's other orders.
std::optional<PurchaseFailureReason> SandboxStore::RefusalFor(const std::string& productId) const {
  if (!_connected) return PurchaseFailureReason::PurchasingUnavailable;
  if (!Reachability::IsReachable()) return PurchaseFailureReason::NetworkError;
  if (_sheetOpen) return PurchaseFailureReason::ExistingPurchasePending;
  auto product = _products.find(productId);
  if (product == _products.end()) return PurchaseFailureReason::ProductUnavailable;
  for (const LedgerOrder& order : _ledger.Orders()) {
    if (order.productId != productId) continue;
    if (order.state != OrderState::Confirmed) return PurchaseFailureReason::ExistingPurchasePending;
    if (order.type != StoreProductType::Consumable && IsActive(order)) return PurchaseFailureReason::AlreadyOwned;
  }
  return std::nullopt;
}

void SandboxStore::Purchase(std::string_view productIdView) {
  std::string productId(productIdView);
  if (auto refusal = RefusalFor(productId)) {
    std::ignore = Run(FailAfterAFrame(productId, *refusal));
    return;
  }
  // The lookup cannot miss: RefusalFor has already turned away ids absent from _products.
  ShowSheet(_products.at(productId));
}

// The id is held by value, as it must outlast the caller's string across the wait.
Task<> SandboxStore::FailAfterAFrame(std::string productId, PurchaseFailureReason reason) {
  co_await NextFrame();
  Fail(productId, reason);
}

void SandboxStore::ShowSheet(const StoreProduct& product) {
  const SandboxProduct* configured = Configured(product.definition.id);
  std::string title = configured && !configured->title.empty() ? configured->title : product.definition.id;
  // While this is set, RefusalFor turns away any further purchase, so there is one sheet at a
  // time.
  _sheetOpen = true;
  SandboxCard card(SHEET, title);
  card.Text("price", product.localizedPriceString, SandboxStyle::ACCENT, SandboxStyle::TITLE_SIZE);
  if (product.definition.type == StoreProductType::Subscription) {
    card.FormattedText("body", "Renews every {0} days. Nothing is charged in the sandbox.",
                       {_settings.subscriptionDays});
  } else {
    card.Text("body", "Nothing is charged in the sandbox.");
  }
  card.PrimaryButton("storeBuyButton", "Buy").Clicked.Connect(*this, [this, product] { Buy(product); });
  card.SecondaryButton("storeCancelButton", "Cancel").Clicked.Connect(*this, [this, id = product.definition.id] {
    CloseSheet();
    Fail(id, PurchaseFailureReason::UserCancelled);
  });
  card.Finish();
}

void SandboxStore::Buy(const StoreProduct& product) {
  // Closed before any outcome is announced, so that a handler may start the next purchase without
  // being refused for an open sheet.
  CloseSheet();
  const std::string& id = product.definition.id;
  if (_settings.declinePayments) {
    Fail(id, PurchaseFailureReason::PaymentDeclined, "The card was declined (sandbox setting)");
    return;
  }
  auto now = static_cast<int64_t>(Clock::Get().UtcSeconds());
  // The ledger assigns the transaction id. A 7-day subscription bought at second 1000 expires at
  // 1000 + 604800 = 605800; other types keep 0, which IsActive does not read.
  LedgerOrder& order = _ledger.Add(LedgerOrder{
      .transactionId = {},
      .productId = id,
      .type = product.definition.type,
      .state = _settings.deferPayments ? OrderState::Deferred : OrderState::Pending,
      .purchasedUtc = now,
      .expiresUtc = product.definition.type == StoreProductType::Subscription
                        ? now + _settings.subscriptionDays * SECONDS_A_DAY
                        : 0,
      .price = product.localizedPrice,
      .currency = product.isoCurrencyCode,
  });
  // Both values are taken before any signal, since the reference points into the ledger's vector
  // and another purchase made by a handler could move its orders.
  StoreOrder delivered = StoreLedger::ToStoreOrder(order);
  bool deferred = order.state == OrderState::Deferred;
  _ledger.Save();
  if (deferred) {
    Log::Info("[Sandbox] Store: payment for {} waits for approval until the next launch", id);
    // The purchase ends now, as still in progress; the order itself is delivered once approved.
    Fail(id, PurchaseFailureReason::ExistingPurchasePending, "The payment waits for approval (sandbox setting)");
    return;
  }
  purchasePending.Emit(delivered);
}

void SandboxStore::CloseSheet() {
  _sheetOpen = false;
  SandboxScreens::Close(SHEET);
}

// The cart stays empty for a product never fetched, so a handler cannot count on finding an item
// in it.
void SandboxStore::Fail(const std::string& productId, PurchaseFailureReason reason, std::string details) {
  std::vector<StoreCartItem> cart;
  if (auto product = _products.find(productId); product != _products.end()) {
    cart.push_back(StoreCartItem{product->second.definition});
  }
  purchaseFailed.Emit(FailedOrder{std::move(cart), reason, std::move(details)});
}

// Harmless to repeat: an order without info, one the ledger does not hold or one already confirmed
// changes nothing and writes nothing.
void SandboxStore::ConfirmPurchase(const StoreOrder& order) {
  if (!order.info) return;
  LedgerOrder* held = _ledger.Find(order.info->transactionId);
  if (!held || held->state == OrderState::Confirmed) return;
  held->state = OrderState::Confirmed;
  _ledger.Save();
}

std::optional<StoreSubscriptionInfo> SandboxStore::SubscriptionInfo(std::string_view productId) const {
  auto product = _products.find(productId);
  if (product == _products.end() || product->second.definition.type != StoreProductType::Subscription) {
    return std::nullopt;
  }
  StoreSubscriptionInfo info;
  for (const LedgerOrder& order : _ledger.Orders()) {
    // A deferred payment grants no time yet, while a pending order counts even before it is
    // confirmed.
    if (order.productId != productId || order.state == OrderState::Deferred) continue;
    // The latest expiry wins, whatever the order of purchase: of 605800 and 1210600, the second is
    // kept. With no order there is no expiry, and the answer below is No.
    if (!info.expiryUtc || order.expiresUtc > *info.expiryUtc) info.expiryUtc = order.expiresUtc;
  }
  bool active = info.expiryUtc && static_cast<int64_t>(Clock::Get().UtcSeconds()) < *info.expiryUtc;
  info.subscribed = active ? StoreAnswer::Yes : StoreAnswer::No;
  info.autoRenewing = active ? StoreAnswer::Yes : StoreAnswer::No;
  return info;
}

}  // namespace lorimend
