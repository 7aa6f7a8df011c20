/*
 * Runs each purchase as a coroutine: the local id becomes a store id, the flow mark is taken, the
 * store is awaited, and its answer leads to a grant or a failure pop-up. Awaited purchases and
 * paid orders that arrive on their own meet in GrantPaid, which stages the save before the
 * purchase module is told. Restores bypass it and reapply owned products. Subscriptions live as
 * saved periods, which SyncSubscriptionsWithStore corrects from the store before
 * RefreshSubscriptionBenefits derives ad removal from them.
 */
#include "game/store/purchase/IAPManager.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/platform/UrlOpener.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/GenericPopUp.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/purchase/IapProducts.h"
#include "game/store/purchase/RewardService.h"
#include "services/bootstrap/TarsidoGame.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <tuple>
#include <utility>

namespace lorimend {
namespace {

using services::PurchaseResult;
using services::TarsidoGame;

constexpr float FULL_VOLUME = 1;
constexpr std::string_view NOT_AVAILABLE_PRICE = "N/A";
constexpr std::string_view DEFAULT_PRICE_FORMAT = "${0:F2}";
constexpr int64_t TICKS_PER_SECOND = 10'000'000;

// The pop-up texts for store failure reasons, tested in this order.
struct FailureText {
  // Written in lower case, because they are compared with a lowered reason. Places left unfilled
  // are empty strings, which a search finds in every text, so a reader of the table must skip
  // them.
  std::array<std::string_view, 3> needles;
  // Both the English text and the key handed to Loc, so rewording it also changes which
  // translation is looked up.
  std::string_view key;
};
constexpr std::array FAILURE_TEXTS{
    FailureText{{"usercancelled", "canceled", "cancelled"}, "Purchase was cancelled."},
    FailureText{{"paymentdeclined"}, "Payment was declined. Please check your payment method."},
    FailureText{{"productunavailable"}, "This product is currently unavailable. Please try again later."},
    FailureText{{"network"}, "Network error. Please check your connection and try again."},
    FailureText{{"duplicate"}, "You already own this item."},
    FailureText{{"existingpurchasepending"}, "A previous purchase is still processing. Please wait a moment."},
};
constexpr std::string_view GENERAL_FAILURE = "Purchased Failed.Please try again";

const std::map<std::string_view, std::string_view>& PackNames() {
  // Built on the first call and kept from then on. Keys and values are views, so the texts behind
  // them must live as long as the map.
  static const std::map<std::string_view, std::string_view> names{
      {IapProducts::ID_TICKET1, "Ticket Pack 1"}, {IapProducts::ID_TICKET2, "Ticket Pack 2"},
      {IapProducts::ID_TICKET3, "Ticket Pack 3"}, {IapProducts::ID_TICKET4, "Ticket Pack 4"},
      {IapProducts::ID_TICKET5, "Ticket Pack 5"}, {IapProducts::ID_TICKET6, "Ticket Pack 6"},
      {IapProducts::ID_DIAMOND1, "Gem Pack 1"},   {IapProducts::ID_DIAMOND2, "Gem Pack 2"},
      {IapProducts::ID_DIAMOND3, "Gem Pack 3"},   {IapProducts::ID_DIAMOND4, "Gem Pack 4"},
      {IapProducts::ID_DIAMOND5, "Gem Pack 5"},   {IapProducts::ID_STARTER, "STARTER PACK"},
      {IapProducts::ID_MID, "POWER PACK"},        {IapProducts::ID_PREMIUM, "ULTIMATE PACK"},
      {IapProducts::ID_REMOVE_ADS, "Remove Ads"},
  };
  return names;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char holds for non-ASCII bytes on many platforms.
  std::ranges::transform(lowered, lowered.begin(),
                         [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return lowered;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The runs of letters in a lowered text.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  // Runs one step past the end, so that a word reaching the end of the text is stored too:
  // "already_owned" gives "already" and "owned". The words are views into the text, which must
  // outlive them.
  for (size_t i = 0; i <= text.size(); ++i) {
    bool letter = i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) != 0;
    if (letter) continue;
    if (i > start) words.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

// Moves the tick count to the Unix epoch and drops the fraction: 25,000,000 ticks past it are 2
// seconds.
int64_t UnixSecondsOf(services::UtcDateTime time) { return (time.ticks - TicksFromUnixSeconds(0)) / TICKS_PER_SECOND; }

// Clears the one-flow mark however the flow ends, also when it is stopped.
class FlowMark {
 public:
  // Sets the flag without testing it, so TryBeginFlow must have agreed first. With two marks
  // alive, the first to end would clear the flag while the other flow still runs.
  explicit FlowMark(bool& running) : _running(running) { _running = true; }
  ~FlowMark() { _running = false; }
  FlowMark(const FlowMark&) = delete;
  FlowMark& operator=(const FlowMark&) = delete;

 private:
  bool& _running;
};

}  // namespace

// ---- Lifecycle

void IAPManager::OnCreate() { DependencyResolver::Register(*this); }

void IAPManager::OnStart() {
  ResolveDependencies();
  // From here on OnFocus may sync and IsAdRemoved may answer from the save; both hold back until
  // it is set.
  _resolved = true;
  // Works from the saved periods, so ad removal by subscription is set without waiting for the
  // services. It also fills the set of active subscriptions, against which the later sync can
  // notice one that has ended.
  RefreshSubscriptionBenefits();
  if (TarsidoGame::IsReady()) {
    ServicesReady();
  } else {
    Keep(TarsidoGame::OnReady([this] { ServicesReady(); }));
  }
}

void IAPManager::OnFocus(bool focused) {
  if (focused && _resolved) SyncSubscriptionsWithStore();
}

// The flows hold a mark on this component, so they end with it.
void IAPManager::OnDestroy() { StopTasks(); }

void IAPManager::ServicesReady() {
  Keep(TarsidoGame::Iap::OnUnclaimedDelivery([this](const PurchaseResult& delivery) { GrantDelivery(delivery); }));
  SyncSubscriptionsWithStore();
}

void IAPManager::ResolveDependencies() {
  if (!_userDataManager) _userDataManager = DependencyResolver::Resolve<UserDataManager>();
  if (!_currencyManager) _currencyManager = DependencyResolver::Resolve<CurrencyManager>();
  if (!_audioManager) _audioManager = DependencyResolver::Resolve<AudioManager>();
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
}

// Gives the lookups another chance before a purchase. An empty catalog is logged and signalled
// through RaiseError, without a pop-up.
bool IAPManager::ValidateReady() {
  ResolveDependencies();
  if (IapProducts::All().empty()) {
    RaiseError(CATALOG_MISSING);
    return false;
  }
  return true;
}

// Only asks; the caller must create its FlowMark right after, with no co_await in between, or a
// second flow could pass the same test. A refusal shows the "still processing" text, which
// FLOW_PENDING selects in FAILURE_TEXTS.
bool IAPManager::TryBeginFlow() {
  if (!_flowRunning) return true;
  HandlePurchaseFailed(FLOW_PENDING);
  return false;
}

// ---- Purchases

void IAPManager::PurchasePack(std::string localId) { std::ignore = Run(PackFlow(std::move(localId))); }

void IAPManager::PurchaseSubscription(std::string localId) { std::ignore = Run(SubscriptionFlow(std::move(localId))); }

// Takes the id by value, so that the coroutine owns it across the wait; a reference could outlive
// the caller's string. The mark lasts until the flow returns, so a listener of OnPackPurchased
// still finds the manager busy.
Task<> IAPManager::PackFlow(std::string localId) {
  if (!ValidateReady()) co_return;
  std::optional<std::string> storeId = IapProducts::StoreId(localId);
  if (!storeId) {
    RaiseError("Pack not found: " + localId);
    co_return;
  }
  if (!TryBeginFlow()) co_return;
  FlowMark mark(_flowRunning);
  PurchaseResult result = co_await TarsidoGame::Iap::PurchaseAsync(*storeId);
  if (result.success) {
    GrantPaid(PurchasedLocalId(result, localId), result.transactionId);
    co_return;
  }
  // A product that is bought once and already owned gets its entitlement back instead of an error.
  // A consumable with the same reason goes on to the failure below, as nothing was paid for this
  // time.
  if (IsAlreadyOwned(result.failureReason) && !IapProducts::IsConsumable(localId)) {
    Log::Info("[IAP][Restore] {} already owned on store ({}) — restoring entitlement.", localId, result.failureReason);
    // As a restore this skips the sound, the pop-up and the purchase analytics, so the pop-up is
    // shown separately on the next line.
    ProcessPackPurchase(localId, true);
    ShowSuccessPopup(GetPackDisplayName(localId));
    co_return;
  }
  // An empty reason is replaced, because ShowFailurePopup shows nothing for one.
  HandlePurchaseFailed(result.failureReason.empty() ? PURCHASE_FAILED : std::string_view(result.failureReason));
}

// Has no branch for an owned product: such a reason ends as a failure message, and the saved
// period follows the store through SyncSubscriptionsWithStore instead.
Task<> IAPManager::SubscriptionFlow(std::string localId) {
  if (!ValidateReady()) co_return;
  std::optional<std::string> storeId = IapProducts::StoreId(localId);
  if (!storeId) {
    RaiseError("Subscription not found: " + localId);
    co_return;
  }
  if (!TryBeginFlow()) co_return;
  FlowMark mark(_flowRunning);
  PurchaseResult result = co_await TarsidoGame::Iap::PurchaseAsync(*storeId);
  if (result.success) {
    GrantPaid(PurchasedLocalId(result, localId), result.transactionId);
    co_return;
  }
  HandlePurchaseFailed(result.failureReason.empty() ? PURCHASE_FAILED : std::string_view(result.failureReason));
}

// The store's answer wins over the request: asked for pack A but told of pack B, the flow grants
// B. The request counts only when the answer names no product or one outside the catalog.
std::string IAPManager::PurchasedLocalId(const PurchaseResult& result, const std::string& asked) {
  if (result.productId.empty()) return asked;
  std::optional<std::string> named = IapProducts::LocalIdOfStoreId(result.productId);
  if (!named) {
    Log::Warning("[IAPManager] the store delivered {}, which the catalog does not hold; granting {}.", result.productId,
                 asked);
    return asked;
  }
  if (*named != asked)
    Log::Warning("[IAPManager] asked for {}, the store delivered {}; granting {}.", asked, *named, *named);
  return *named;
}

// Unlike PurchasedLocalId it has no requested product to fall back on, so an unknown one is not
// granted. It does not look at the flow mark either: a paid order is granted even while another
// purchase runs.
void IAPManager::GrantDelivery(const PurchaseResult& delivery) {
  std::optional<std::string> localId = IapProducts::LocalIdOfStoreId(delivery.productId);
  if (!localId) {
    // Left unconfirmed, the store hands it over again once the catalog knows the product.
    Log::Error("[IAPManager] a paid order of {} is not in the catalog; it is kept for a later launch.",
               delivery.productId);
    return;
  }
  Log::Info("[IAPManager] granting an order of {} that no purchase awaited.", *localId);
  GrantPaid(*localId, delivery.transactionId);
}

void IAPManager::GrantPaid(const std::string& localId, const std::string& transactionId) {
  // Every row of the grant is written into the preference store uncommitted, and the purchase module commits it
  // together with its record of the order: a kill before that leaves the order ungranted and unrecorded, so the store
  // hands it over again and it is granted whole; a kill after it leaves both, so the module knows it was granted.
  {
    // Optional because the hold needs a manager to refer to, and there may be none. It ends with
    // this block, after the save is staged and before MarkGranted is called.
    std::optional<UserDataManager::SaveHold> hold;
    if (_userDataManager) hold.emplace(*_userDataManager);
    if (IapProducts::IsSubscription(localId)) {
      ProcessSubscriptionPurchase(localId, false);
    } else {
      ProcessPackPurchase(localId, false);
    }
    if (_userDataManager) _userDataManager->StageSave();
  }
  TarsidoGame::Iap::MarkGranted(transactionId);
  // An order the module holds no record for (one delivered without an id) is committed here.
  if (_userDataManager) _userDataManager->SaveData();
}

void IAPManager::ProcessPackPurchase(const std::string& localId, bool isRestore) {
  ApplyPackEffects(localId, isRestore);
  OnPackPurchased(localId);
  // A restore ends here, so an old purchase is neither celebrated nor reported to analytics as a
  // new sale.
  if (isRestore) return;
  if (_audioManager) _audioManager->PlayButtonClick(FULL_VOLUME, HapticCue::RigidImpact);
  ShowSuccessPopup(GetPackDisplayName(localId));
  AnalyticsLocal::IapPurchased(localId, IapProducts::StoreId(localId).value_or(""),
                               IapProducts::DefaultPriceUsd(localId));
}

void IAPManager::ApplyPackEffects(const std::string& localId, bool isRestore) {
  // Products bought once are recorded under their store id, not the local one; consumables leave
  // no such record.
  if (!IapProducts::IsConsumable(localId) && _userDataManager) {
    _userDataManager->RegisterNonConsumablePurchase(IapProducts::StoreId(localId).value_or(""));
  }
  RewardService::Grant(localId, isRestore);
}

void IAPManager::ProcessSubscriptionPurchase(const std::string& localId, bool isRestore) {
  if (!_userDataManager) {
    Log::Error("[IAPManager] UserDataManager null — cannot process subscription.");
    return;
  }
  if (isRestore) return;
  // The period is recorded before the signal, so a listener can already read it.
  // RefreshSubscriptionBenefits comes last and takes the new period into account.
  _userDataManager->RegisterSubscription(IapProducts::StoreId(localId).value_or(""),
                                         IapProducts::SubDurationDays(localId));
  OnSubscriptionPurchased(localId);
  if (_audioManager) _audioManager->PlayButtonClick(FULL_VOLUME, HapticCue::RigidImpact);
  ShowSubscriptionPopup(GetSubscriptionDisplayName(localId));
  RefreshSubscriptionBenefits();
}

// ---- Restore

void IAPManager::RestorePurchases() { std::ignore = Run(RestoreFlow()); }

Task<> IAPManager::RestoreFlow() {
  ResolveDependencies();
  if (!TryBeginFlow()) co_return;
  // Optional, so that the mark can be dropped before the coroutine ends; if the flow is stopped
  // earlier, its destructor still clears the flag.
  std::optional<FlowMark> mark(std::in_place, _flowRunning);
  ShowPopup(Loc("Restoring purchases..."));
  bool ok = co_await TarsidoGame::Iap::RestorePurchasesAsync();
  Log::Info("{}", FormatText("[IAP][Restore] RestorePurchasesAsync ok={0}, adRemovedBefore={1}", {ok, IsAdRemoved()}));
  if (ok) RestoreOwnedProducts();
  HandleRestoreFinished(ok);
  // The player has the answer: the wait below only watches for ad removal and holds up no purchase.
  mark.reset();
  // Waits before each look, so it takes at least one second and at most four, even when ads were
  // already removed. The result only goes to the log.
  for (int poll = 0; poll < RESTORE_POLLS; ++poll) {
    co_await Seconds(RESTORE_POLL_SECONDS);
    if (IsAdRemoved()) break;
  }
  Log::Info("{}", FormatText("[IAP][Restore] finished, adRemovedNow={0}", {IsAdRemoved()}));
}

// Raises OnPackPurchased for each product the store reports as purchased, on every restore, so
// listeners must cope with hearing of the same product again. Consumables are left out, and
// subscriptions are brought up to date by the sync.
void IAPManager::RestoreOwnedProducts() {
  for (const std::string& localId : IapProducts::AllNonConsumableIds()) {
    std::optional<std::string> storeId = IapProducts::StoreId(localId);
    if (storeId && TarsidoGame::Iap::IsPurchased(*storeId)) ProcessPackPurchase(localId, true);
  }
  SyncSubscriptionsWithStore();
}

void IAPManager::HandleRestoreFinished(bool success) {
  ShowPopup(Loc(success ? "Purchases restored successfully." : "No purchases available to restore."));
}

// ---- Questions

bool IAPManager::IsAdRemoved() {
  if (!_resolved || !_userDataManager) return false;
  return _userDataManager->IsAdRemoved();
}

bool IAPManager::IsSubscriptionActive(std::string_view localId) {
  std::optional<std::string> storeId = IapProducts::StoreId(localId);
  return storeId && _userDataManager && _userDataManager->IsSubscriptionActive(*storeId);
}

bool IAPManager::IsSubscriptionAutoRenewing(std::string_view localId) {
  std::optional<std::string> storeId = IapProducts::StoreId(localId);
  return storeId && _userDataManager && _userDataManager->IsSubscriptionAutoRenewing(*storeId);
}

std::optional<std::chrono::sys_seconds> IAPManager::GetSubscriptionExpiry(std::string_view localId) {
  std::optional<std::string> storeId = IapProducts::StoreId(localId);
  if (!storeId || !_userDataManager) return std::nullopt;
  const ActiveSubscription* entry = _userDataManager->GetSubscriptionEntry(*storeId);
  if (!entry || entry->expiresUnix <= 0) return std::nullopt;
  return std::chrono::sys_seconds(std::chrono::seconds(entry->expiresUnix));
}

// ---- Subscriptions

void IAPManager::RefreshSubscriptionBenefits() {
  if (!_userDataManager) return;
  // Collected afresh from the saved periods on each call. One subscription that removes ads is
  // enough to set the flag, and with none active it is cleared.
  std::set<std::string, std::less<>> active;
  bool removesAds = false;
  for (const std::string& localId : IapProducts::AllSubscriptionIds()) {
    std::optional<std::string> storeId = IapProducts::StoreId(localId);
    if (!storeId || !_userDataManager->IsSubscriptionActive(*storeId)) continue;
    active.insert(localId);
    removesAds = removesAds || RewardService::RemovesAds(localId);
  }
  // The new set is stored before any signal goes out, so a listener that triggers another refresh
  // does not have the same removal announced twice. On the first call the old set is empty and
  // nothing is announced.
  for (const std::string& localId : std::exchange(_previouslyActiveSubs, active)) {
    if (active.contains(localId)) continue;
    Log::Info("[IAPManager] Subscription removed: {}", localId);
    OnSubscriptionRemoved(localId);
  }
  _userDataManager->SetAdRemovedBySubscription(removesAds);
}

void IAPManager::SyncSubscriptionsWithStore() {
  ResolveDependencies();
  if (!_userDataManager) return;
  // Taken once, so that all subscriptions are judged against the same moment.
  const int64_t now = UserDataManager::NowUnix();
  bool changed = false;
  std::vector<std::string> renewed;
  for (const std::string& localId : IapProducts::AllSubscriptionIds()) {
    std::optional<std::string> storeId = IapProducts::StoreId(localId);
    services::SubscriptionStatus status;
    if (!storeId) continue;
    TarsidoGame::Iap::TryGetSubscriptionStatus(*storeId, status);
    // Without the store's own facts the saved period stands.
    if (!status.reliable) continue;
    // Points into the saved records, so the assignments below change the save data directly and
    // SaveData writes them after the loop.
    ActiveSubscription* entry = _userDataManager->GetSubscriptionEntry(*storeId);
    if (!status.isActive) {
      // Only a period still running in the save is cut short; one that is already over keeps its
      // date and causes no write.
      if (entry && entry->IsActiveAt(now)) {
        entry->expiresUnix = now;
        entry->autoRenewing = false;
        changed = true;
      }
      continue;
    }
    int64_t storeExpiry = UnixSecondsOf(status.expiryUtc);
    if (!entry) {
      // Bought on another device, or before the save was wiped.
      _userDataManager->RegisterSubscription(*storeId, IapProducts::SubDurationDays(localId));
      // Looked up again, because there was no record to point to before the registration.
      entry = _userDataManager->GetSubscriptionEntry(*storeId);
      if (!entry) continue;
    } else if (entry->expiresUnix > 0 && storeExpiry > entry->expiresUnix + RENEWAL_MARGIN_SECONDS) {
      // With a saved expiry of 1,000,000 and the margin of 86,400 seconds, a store expiry of
      // 1,086,400 is not yet a renewal, but 1,086,401 is. A record created just above never counts
      // as one.
      ++entry->renewalCount;
      renewed.push_back(localId);
    }
    // A store date that is already past does not replace the saved one, even though the store
    // calls the subscription active. A future date does, also when it is earlier than the saved
    // one.
    if (storeExpiry > now) entry->expiresUnix = storeExpiry;
    entry->autoRenewing = status.isAutoRenewing;
    changed = true;
  }
  if (changed) _userDataManager->SaveData();
  // Held back until the loop is done and the save is written, so listeners read the new periods
  // and cannot disturb the records while they are being edited.
  for (const std::string& localId : renewed) OnSubscriptionRenewed(localId);
  RefreshSubscriptionBenefits();
}

// ---- Prices and pages

std::string IAPManager::GetLocalizedPrice(std::string_view localId) {
  const services::IapProductEntry* row = IapProducts::Get(localId);
  if (!row) return {};
  ResolveDependencies();
  std::optional<std::string> price = TarsidoGame::Iap::GetLocalizedPrice(row->StoreProductId());
  // The store can answer with an empty text or "N/A" instead of a price; both give way to the
  // catalog's default, so 4.99 is shown as "$4.99".
  if (price && !price->empty() && *price != NOT_AVAILABLE_PRICE) return *price;
  return DefaultPrice(localId);
}

std::string IAPManager::DefaultPrice(std::string_view localId) {
  const services::IapProductEntry* row = IapProducts::Get(localId);
  return row ? FormatText(DEFAULT_PRICE_FORMAT, {row->defaultPriceUsd}) : std::string();
}

void IAPManager::OpenSubscriptionStorePage() { UrlOpener::Open(subscriptionStorePageUrl); }

void IAPManager::OpenPrivacyPolicyPage() { UrlOpener::Open(privacyPolicyUrl); }

void IAPManager::OpenTermsOfUse() { UrlOpener::Open(privacyPolicyUrl); }

// ---- Failures and messages

bool IAPManager::IsAlreadyOwned(std::string_view reason) {
  if (reason.empty()) return false;
  std::string lowered = Lowered(reason);
  if (Contains(lowered, "duplicate") || Contains(lowered, "alreadyowned")) return true;
  // Whole words, so that the "own" of "unknown" never counts.
  std::vector<std::string_view> words = Words(lowered);
  // "Item already owned" has both words and counts as owned. "Already reported: unknown error"
  // does not, as "unknown" only contains "own" and does not start with it.
  bool already = std::ranges::find(words, "already") != words.end();
  bool own = std::ranges::any_of(words, [](std::string_view word) { return word.starts_with("own"); });
  return already && own;
}

std::optional<std::string_view> IAPManager::FailureMessageKey(std::string_view reason) {
  if (reason.empty()) return std::nullopt;
  std::string lowered = Lowered(reason);
  // The first match decides, so a reason with both "canceled" and "network" gives the cancellation
  // text. "ExistingPurchasePending" passes the earlier rows and reaches the last one.
  for (const FailureText& text : FAILURE_TEXTS) {
    for (std::string_view needle : text.needles) {
      if (!needle.empty() && Contains(lowered, needle)) return text.key;
    }
  }
  // Any other reason, PURCHASE_FAILED among them, gets the general text; only an empty one has no
  // key.
  return GENERAL_FAILURE;
}

void IAPManager::HandlePurchaseFailed(std::string_view reason) {
  RaiseError(reason);
  ShowFailurePopup(reason);
}

void IAPManager::RaiseError(std::string_view message) {
  Log::Warning("[IAPManager] {}", message);
  OnPurchaseError(std::string(message));
}

void IAPManager::ShowPopup(std::string_view description) {
  GenericPopUp* popUp = GenericPopUp::Instance();
  // Without a pop-up instance the message is dropped, and the flow that sent it carries on.
  if (popUp) popUp->ShowPopUp(PopUpType::Alert, description, Loc("OK"));
}

void IAPManager::ShowSuccessPopup(std::string_view productName) {
  ShowPopup(LocFormat("{0} purchased successfully!", productName));
  _audioManager = DependencyResolver::Resolve<AudioManager>();
  if (_audioManager) _audioManager->PlayProgressionSound(FULL_VOLUME, HapticCue::None);
}

void IAPManager::ShowSubscriptionPopup(std::string_view subscriptionName) {
  ShowPopup(LocFormat("{0} has been activated successfully!", subscriptionName));
  if (_audioManager) _audioManager->PlayProgressionSound(FULL_VOLUME, HapticCue::None);
}

void IAPManager::ShowFailurePopup(std::string_view reason) {
  if (reason.empty()) return;
  ShowPopup(GetFriendlyFailureMessage(reason));
}

std::string IAPManager::GetFriendlyFailureMessage(std::string_view reason) {
  return Loc(FailureMessageKey(reason).value_or(GENERAL_FAILURE));
}

// Tries the fixed names first, then derives one from what the pack gives. Both currencies make a
// "Bundle Package", 5 tickets alone "5 Tickets", and a pack that gives nothing known shows its
// local id.
std::string IAPManager::GetPackDisplayName(std::string_view localId) {
  auto fixed = PackNames().find(localId);
  if (fixed != PackNames().end()) return Loc(fixed->second);
  if (RewardService::RemovesAds(localId)) return Loc("Remove Ads");
  int32_t diamonds = RewardService::Diamonds(localId);
  int32_t tickets = RewardService::Tickets(localId);
  if (diamonds > 0 && tickets > 0) return Loc("Bundle Package");
  if (tickets > 0) return LocFormat("{0} Tickets", std::to_string(tickets));
  if (diamonds > 0) return LocFormat("{0} Gems", std::to_string(diamonds));
  return std::string(localId);
}

std::string IAPManager::GetSubscriptionDisplayName(std::string_view localId) {
  if (localId == IapProducts::ID_WEEKLY_SUB) return Loc("Weekly Subscription");
  if (localId == IapProducts::ID_WEEKLY_SUB_PRO) return Loc("Pro Weekly");
  return std::string(localId);
}

// Looks for the manager again while it is missing. Until it is found the key itself is returned,
// which is why the keys are readable English.
std::string IAPManager::Loc(std::string_view key) {
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  return _loc ? _loc->GetCommon(key, "") : std::string(key);
}

std::string IAPManager::LocFormat(std::string_view key, std::string_view argument) {
  // The argument goes in after translation, so each translated text must keep its {0}.
  return FormatText(Loc(key), {argument});
}

}  // namespace lorimend
