/*
 * Turns currency changes into icons that fly between a counter and whatever caused the change. A
 * purchase, spend or earning is registered first; when a counter then reports its change,
 * TryPlayCurrencyChange matches it to a registration and starts a flight, queues one, or falls
 * back to the counter's own feedback. Pack flights wait in a queue until no pop-up is showing,
 * then Flush sends them to PlayFlight. Registrations and queue are static and shared by all
 * callers, while timers and arrival tasks run on the router instance. The arrival callback travels
 * with the change and tells the caller when the visual has landed.
 */
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Wait.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/panels/GenericPopUp.h"
#include "game/store/purchase/IAPManager.h"
#include "game/store/purchase/IapProducts.h"
#include "game/store/purchase/RewardService.h"
#include "game/store/shop/ShopPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <tuple>

namespace lorimend {

namespace {

// ---- The timeline of one flying icon
constexpr float START_SCATTER_X = 0.2f;
// Scatter values are multiplied by flightArcRandomness. The vertical range is lopsided: with a
// randomness of 100, icons start between 12 below and 22 above the source's centre.
constexpr float START_SCATTER_DOWN = 0.12f;
constexpr float START_SCATTER_UP = 0.22f;
// Factors on flightArcHeight, giving each icon's curve its own height.
constexpr float ARC_MIN = 0.75f;
constexpr float ARC_MAX = 1.25f;
constexpr float START_SCALE_MIN = 0.5f;
constexpr float START_SCALE_MAX = 0.74f;
constexpr float POP_SCALE_MIN = 0.96f;
constexpr float POP_SCALE_MAX = 1.14f;
constexpr float POP_SECONDS = 0.14f;
constexpr float END_SCALE_MIN = 0.68f;
constexpr float END_SCALE_MAX = 0.9f;
constexpr float END_ALPHA = 0.15f;
// Seconds added to flightDuration, so icons of one flight travel between 0.08 s less and 0.16 s
// more than the setting.
constexpr float TRAVEL_JITTER_MIN = -0.08f;
constexpr float TRAVEL_JITTER_MAX = 0.16f;
// A share of flightSpawnInterval, not seconds.
constexpr float SPAWN_JITTER = 0.5f;

// ---- The generated icons
constexpr int ICON_PIXELS = 64;
constexpr float ICON_HALF = ICON_PIXELS / 2.f;
// Both diamond limits are compared with |x| + |y| measured from the centre, where 1 is the middle
// of the bitmap's edge.
constexpr float DIAMOND_OUTSIDE = 0.92f;
constexpr float DIAMOND_RIM = 0.78f;
constexpr int DIAMOND_HIGHLIGHT_X = 35;
constexpr int DIAMOND_HIGHLIGHT_Y = 36;
constexpr Color DIAMOND_RIM_COLOR = Color::Rgb(0x7718FF);
constexpr Color DIAMOND_HIGHLIGHT_COLOR = Color::Rgb(0xFFD6FF);
constexpr Color DIAMOND_BODY_COLOR = Color::Rgb(0xFF38CD);
constexpr int TICKET_LEFT = 8;
constexpr int TICKET_RIGHT = 55;
constexpr int TICKET_BOTTOM = 14;
constexpr int TICKET_TOP = 49;
constexpr int TICKET_FRAME = 3;
constexpr int TICKET_SHINE_Y = 36;
constexpr Color TICKET_SHINE_COLOR = Color::Rgb(0xFFF8A6);
constexpr Color TICKET_BODY_COLOR = Color::Rgb(0xFFD639);
constexpr Color TICKET_FRAME_COLOR = Color::Rgb(0xFF7720);

std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

float Uniform(float min, float max) { return std::uniform_real_distribution<float>(min, max)(Random()); }

int UniformInt(int min, int max) { return std::uniform_int_distribution<int>(min, max)(Random()); }

Vec2 InsideUnitDisc() {
  float angle = Uniform(0, 2 * std::numbers::pi_v<float>);
  // The square root spreads points evenly over the area; a plain radius would crowd them at the
  // centre. A draw of 0.25 gives radius 0.5, and a quarter of the disc's area does lie within half
  // its radius.
  float radius = std::sqrt(Uniform(0, 1));
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

// Lowers the case of the text alone, so part has to be passed in lower case.
bool Contains(std::string_view text, std::string_view part) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find(part) != std::string::npos;
}

bool NamesCurrency(std::string_view name, CurrencyType type) {
  if (type == CurrencyType::Ticket) return Contains(name, "ticket") || Contains(name, "cash");
  return Contains(name, "gem") || Contains(name, "diamond");
}

// The first image under root whose node or sprite is named after the currency.
std::shared_ptr<Sprite> FindCurrencySprite(const Node* root, CurrencyType type) {
  if (!root) return nullptr;
  for (Image* image : root->FindAllInChildren<Image>(true)) {
    const auto& sprite = image->GetSprite();
    if (sprite && (NamesCurrency(image->GetNode().Name(), type) || NamesCurrency(sprite->Name(), type))) return sprite;
  }
  return nullptr;
}

std::shared_ptr<Sprite> IconSpriteOf(CurrencyDisplayUI& counter) {
  Image* icon = counter.GetPurchaseFxIcon();
  return icon ? icon->GetSprite() : nullptr;
}

const Canvas* RootCanvasOf(const Node& node) {
  const Canvas* root = nullptr;
  // Climbs to the top without stopping at the first hit, so the outermost canvas wins.
  for (const Node* at = &node; at; at = at->Parent()) {
    if (const auto* canvas = at->Get<Canvas>()) root = canvas;
  }
  return root;
}

// The canvas a node is drawn with: its nearest canvas that is a root or sorts itself.
const Canvas* DrawingCanvasOf(const Canvas& canvas) {
  for (const Node* at = &canvas.GetNode(); at; at = at->Parent()) {
    if (const auto* found = at->Get<Canvas>(); found && (found->IsRoot() || found->OverrideSorting())) return found;
  }
  return &canvas;
}

// Whether a draws over b.
bool DrawsOver(const Canvas& a, const Canvas& b) {
  const Canvas* drawnA = DrawingCanvasOf(a);
  const Canvas* drawnB = DrawingCanvasOf(b);
  // Two canvases drawn through the same one have no order between them here, so neither counts as
  // over the other.
  if (drawnA == drawnB) return false;
  // The list runs from back to front, so whichever canvas is met first lies beneath the other. If
  // neither is listed, the answer is false.
  for (const Canvas* canvas : Canvas::InDrawOrder()) {
    if (canvas == drawnA) return false;
    if (canvas == drawnB) return true;
  }
  return false;
}

bool IsTicketCounter(const CurrencyDisplayUI& counter) { return dynamic_cast<const TicketDisplayUI*>(&counter); }

struct FoundTarget {
  Ref<Node> target;
  std::shared_ptr<Sprite> sprite;
};

FoundTarget TargetOf(CurrencyDisplayUI* counter) {
  if (!counter) return {};
  return {&counter->PurchaseFxTarget(), IconSpriteOf(*counter)};
}

// The counter of this currency inside the shop panel: a plain counter before a ticket counter.
CurrencyDisplayUI* CounterInShop(const ShopPanel& shop, CurrencyType type) {
  auto counters = shop.GetNode().FindAllInChildren<CurrencyDisplayUI>(true);
  for (bool tickets : {false, true}) {
    for (CurrencyDisplayUI* counter : counters) {
      if (IsTicketCounter(*counter) == tickets && counter->Currency() == type &&
          counter->GetNode().ActiveInHierarchy()) {
        return counter;
      }
    }
  }
  return nullptr;
}

// The active counter of this currency on the source's root canvas, else the first active one.
CurrencyDisplayUI* ActiveCounter(CurrencyType type, const Node& source) {
  const Canvas* sourceRoot = RootCanvasOf(source);
  auto counters = SceneManager::Get().FindAll<CurrencyDisplayUI>(false);
  CurrencyDisplayUI* fallback = nullptr;
  // Plain counters are tried first, yet a ticket counter on the source's root canvas still beats a
  // plain one elsewhere, because the fallback is returned only after both passes.
  for (bool tickets : {false, true}) {
    for (CurrencyDisplayUI* counter : counters) {
      if (IsTicketCounter(*counter) != tickets || counter->Currency() != type) continue;
      if (sourceRoot && RootCanvasOf(counter->GetNode()) == sourceRoot) return counter;
      if (!fallback) fallback = counter;
    }
  }
  return fallback;
}

Bitmap PaintDiamond() {
  Bitmap bitmap(ICON_PIXELS, ICON_PIXELS);
  bitmap.Fill([](int x, int y) {
    // Lines of equal d are diamonds. In row 32, pixel x = 2 gives 0.94 and stays clear, x = 5
    // gives 0.84 and is rim, x = 10 gives 0.69 and is body.
    float d = std::abs((x + 0.5f - ICON_HALF) / ICON_HALF) + std::abs((y + 0.5f - ICON_HALF) / ICON_HALF);
    if (d > DIAMOND_OUTSIDE) return Color::Clear();
    if (d > DIAMOND_RIM) return DIAMOND_RIM_COLOR;
    if (x < DIAMOND_HIGHLIGHT_X && y >= DIAMOND_HIGHLIGHT_Y) return DIAMOND_HIGHLIGHT_COLOR;
    return DIAMOND_BODY_COLOR;
  });
  return bitmap;
}

Bitmap PaintTicket() {
  Bitmap bitmap(ICON_PIXELS, ICON_PIXELS);
  bitmap.Fill([](int x, int y) {
    // The bounds are inclusive: columns 8 to 55 and rows 14 to 49 make a ticket of 48 by 36
    // pixels. The 3 pixel frame leaves 11 to 52 by 17 to 46 inside, with the shine from row 36 up.
    if (x < TICKET_LEFT || x > TICKET_RIGHT || y < TICKET_BOTTOM || y > TICKET_TOP) return Color::Clear();
    bool inside = x >= TICKET_LEFT + TICKET_FRAME && x <= TICKET_RIGHT - TICKET_FRAME &&
                  y >= TICKET_BOTTOM + TICKET_FRAME && y <= TICKET_TOP - TICKET_FRAME;
    if (!inside) return TICKET_FRAME_COLOR;
    return y >= TICKET_SHINE_Y ? TICKET_SHINE_COLOR : TICKET_BODY_COLOR;
  });
  return bitmap;
}

std::shared_ptr<Sprite> MakeIcon(const Bitmap& bitmap, std::string_view name) {
  Sprite::Options options;
  options.pixelsPerUnit = ICON_PIXELS;
  options.name = std::string(name);
  return Sprite::FromBitmap(bitmap, options);
}

// The icons in the air, so that tests and tools can see that every flight has ended.
std::vector<Ref<Node>>& FlyingIcons() {
  static std::vector<Ref<Node>> icons;
  // Pruned at each access, so a landed icon need not sign itself off.
  std::erase_if(icons, [](const Ref<Node>& icon) { return !icon || icon->IsDestroying(); });
  return icons;
}

}  // namespace

// Static, so a registration or queued change does not depend on which router instance is current.
CurrencyPurchaseFxRouter::PendingPurchase CurrencyPurchaseFxRouter::s_Pending;
CurrencyPurchaseFxRouter::PendingSpendFlight CurrencyPurchaseFxRouter::s_PendingSpendFlight;
CurrencyPurchaseFxRouter::PendingEarnFlight CurrencyPurchaseFxRouter::s_PendingEarnFlight;
std::vector<CurrencyPurchaseFxRouter::DeferredCurrencyFx> CurrencyPurchaseFxRouter::s_Deferred;

// ---- The router instance

CurrencyPurchaseFxRouter* CurrencyPurchaseFxRouter::EnsureInstance() {
  // The cached router first, then one already in a scene, and a new node only when both fail.
  if (s_Instance) return s_Instance.Get();
  if (auto* found = SceneManager::Get().FindFirst<CurrencyPurchaseFxRouter>(true)) {
    s_Instance = found;
    return found;
  }
  Node& node = SceneManager::Get().Persistent().Root().AddChild(std::string(OBJECT_NAME));
  // The new component stores itself in s_Instance from OnCreate.
  return &node.Add<CurrencyPurchaseFxRouter>();
}

void CurrencyPurchaseFxRouter::OnCreate() { s_Instance = this; }

void CurrencyPurchaseFxRouter::OnEnable() {
  s_Instance = this;
  Keep(IAPManager::OnPurchaseError.Connect([this](const std::string&) { OnPurchaseError(); }));
  // Token 0 releases the queued flights of every purchase, since the pop-up that held them back is
  // gone.
  Keep(GenericPopUp::PopUpClosed().Connect([] { Flush(0); }));
}

void CurrencyPurchaseFxRouter::OnDisable() {
  EndOwned();
  // Cleared only by the instance it names, so disabling a second router does not unregister the
  // current one.
  if (s_Instance.Get() == this) s_Instance.Reset();
}

void CurrencyPurchaseFxRouter::OnDestroy() {
  if (s_Instance.Get() == this) s_Instance.Reset();
}

// ---- Registrations

void CurrencyPurchaseFxRouter::RegisterPendingPack(std::string_view localId, Node* source) {
  // An unknown pack or a missing source leaves an earlier registration as it was.
  if (!source || !IapProducts::Exists(localId)) return;
  CurrencyPurchaseFxRouter* router = EnsureInstance();
  const auto* shop = source->GetInParent<ShopPanel>();
  // For a source inside a shop panel that panel's counters come first; the search over all active
  // counters serves the rest.
  auto targetOf = [&](CurrencyType type) {
    if (shop) {
      if (CurrencyDisplayUI* counter = CounterInShop(*shop, type)) return TargetOf(counter);
    }
    return TargetOf(ActiveCounter(type, *source));
  };
  FoundTarget diamonds = targetOf(CurrencyType::Diamond);
  FoundTarget tickets = targetOf(CurrencyType::Ticket);
  // Replaces the previous pack. Changes already queued for that one are unaffected, as they carry
  // their own token, source and sprite.
  s_Pending = PendingPurchase{
      .token = ++s_NextPurchaseToken,
      .source = source,
      .expectedDiamonds = std::max(0, RewardService::Diamonds(localId)),
      .expectedTickets = std::max(0, RewardService::Tickets(localId)),
      .diamondTarget = diamonds.target,
      .ticketTarget = tickets.target,
      .diamondSprite = diamonds.sprite,
      .ticketSprite = tickets.sprite,
      .diamondClaimed = false,
      .ticketClaimed = false,
      .registeredAt = FrameTime::UnscaledTime(),
  };
  if (router) router->RestartExpiry();
}

void CurrencyPurchaseFxRouter::RegisterPendingSpendFlight(CurrencyType type, Node* target) {
  if (!target) return;
  EnsureInstance();
  // One spend is remembered at a time; a second registration replaces the first.
  s_PendingSpendFlight = PendingSpendFlight{.type = type, .target = target};
}

void CurrencyPurchaseFxRouter::RegisterPendingEarnFlight(CurrencyType type, int32_t expectedAmount, Node* source) {
  if (expectedAmount <= 0 || !source) return;
  CurrencyPurchaseFxRouter* router = EnsureInstance();
  FoundTarget found = TargetOf(ActiveCounter(type, *source));
  // Without a counter to fly to nothing is registered, and that counter's later change takes the
  // ordinary path.
  if (!found.target) return;
  s_PendingEarnFlight = PendingEarnFlight{
      .type = type, .expectedAmount = expectedAmount, .source = source, .target = found.target, .sprite = found.sprite};
  if (router) router->RestartExpiry();
}

// ---- Routing a change

bool CurrencyPurchaseFxRouter::TryPlayCurrencyChange(CurrencyType type, float delta, Node* targetRoot,
                                                     Image* targetIcon, UIValueChangeFeedback* fallbackFeedback,
                                                     Action onVisualArrived) {
  CurrencyPurchaseFxRouter* router = EnsureInstance();
  // Refers to the parameter itself, so it serves only the paths that have not moved the callback
  // into a flight or queue entry.
  auto arrive = [&onVisualArrived] {
    if (onVisualArrived) onVisualArrived();
  };
  auto playWithoutStreams = [fallbackFeedback, delta] {
    if (fallbackFeedback) fallbackFeedback->PlayChangeWithoutEmojiStreams(delta);
  };
  std::shared_ptr<Sprite> iconSprite = targetIcon ? targetIcon->GetSprite() : nullptr;

  // Registrations are tried in the order spend, earning, pack. A change of about zero or one
  // without a root skips them all and ends at the plain feedback below.
  if (targetRoot && !UIValueChangeFeedback::IsApproximatelyZero(delta)) {
    if (delta < 0 && s_PendingSpendFlight.IsPresent() && s_PendingSpendFlight.type == type) {
      // Emptied before anything plays, so one registration yields one flight even if a callback
      // reports another change.
      Ref<Node> target = std::exchange(s_PendingSpendFlight, {}).target;
      // A spend is felt at the counter the moment the icons leave it, hence the impact now and
      // none on arrival.
      playWithoutStreams();
      if (router) {
        router->PlayFlight(Flight{.source = targetRoot,
                                  .target = target,
                                  .sprite = iconSprite,
                                  .currency = true,
                                  .type = type,
                                  .targetFeedback = nullptr,
                                  .arrivalImpact = false,
                                  .fallbackImpact = false,
                                  .delta = 0,
                                  .onArrived = std::move(onVisualArrived)});
      } else {
        arrive();
      }
      return true;
    }

    PendingEarnFlight& earn = s_PendingEarnFlight;
    // The rounded change must equal the expected amount: with 50 registered, a gain of 30 is no
    // match and goes on to the pack check.
    if (delta > 0 && earn.IsPresent() && earn.target && earn.type == type && RoundToInt(delta) == earn.expectedAmount) {
      // Another counter showing the same currency just completes. The registration stays, so the
      // counter it names can still take it.
      if (earn.target.Get() != targetRoot) {
        arrive();
        return true;
      }
      PendingEarnFlight taken = std::exchange(earn, {});
      Flight flight{.source = taken.source,
                    .target = targetRoot,
                    .sprite = taken.sprite ? taken.sprite : iconSprite,
                    .currency = true,
                    .type = type,
                    .targetFeedback = fallbackFeedback,
                    .arrivalImpact = true,
                    .fallbackImpact = true,
                    .delta = delta,
                    .onArrived = std::move(onVisualArrived)};
      if (router) {
        router->PlayFlight(flight);
      } else {
        if (fallbackFeedback) fallbackFeedback->PlayChange(delta);
        // The callback was moved into the flight above, so it is called from there.
        if (flight.onArrived) flight.onArrived();
      }
      return true;
    }

    PendingPurchase& pack = s_Pending;
    if (delta > 0 && pack.IsPresent()) {
      const bool diamonds = type == CurrencyType::Diamond;
      // These are references into s_Pending, so the updates below change the registration itself.
      int32_t& expected = diamonds ? pack.expectedDiamonds : pack.expectedTickets;
      bool& claimed = diamonds ? pack.diamondClaimed : pack.ticketClaimed;
      const Ref<Node>& target = diamonds ? pack.diamondTarget : pack.ticketTarget;
      // claimed keeps this branch open once expected has reached 0. For a pack of 100, the target
      // counter reports 100 and leaves 0; a second counter reporting the same 100 still lands here
      // instead of playing its own impact.
      if (expected > 0 || claimed) {
        // The target counter has gone since registration: the first counter to report plays the
        // impact in place, and the currency is marked as claimed.
        if (!target) {
          claimed = true;
          playWithoutStreams();
          arrive();
          return true;
        }
        // Either not the chosen counter or a flight is already queued for this currency, so the
        // number may update at once without a visual.
        if (target.Get() != targetRoot || claimed) {
          arrive();
          return true;
        }
        claimed = true;
        expected = std::max(0, expected - RoundToInt(std::abs(delta)));
        // Queued instead of played, because a pop-up may cover the counter. The callback waits in
        // the entry too, so the caller hears of the arrival only after the flight.
        s_Deferred.push_back(DeferredCurrencyFx{.purchaseToken = pack.token,
                                                .source = pack.source,
                                                .targetRoot = targetRoot,
                                                .targetSprite = diamonds ? pack.diamondSprite : pack.ticketSprite,
                                                .type = type,
                                                .delta = delta,
                                                .feedback = fallbackFeedback,
                                                .onArrived = std::move(onVisualArrived)});
        if (router) std::ignore = router->Run(router->FlushNextFrame(pack.token));
        return true;
      }
    }
  }

  // No registration matched: the counter's own feedback plays, emoji streams included, and the
  // callback does not wait for it.
  if (fallbackFeedback) fallbackFeedback->PlayChange(delta);
  arrive();
  return true;
}

// ---- The pop-up and flushing

Task<> CurrencyPurchaseFxRouter::FlushNextFrame(int64_t token) {
  // One frame lets a pop-up raised by the same purchase appear, and the pack's other currency join
  // the queue. If a pop-up is showing, its closing does the flush instead.
  co_await NextFrame();
  GenericPopUp* popup = GenericPopUp::Instance();
  if (!popup || !popup->IsShowing()) Flush(token);
}

void CurrencyPurchaseFxRouter::Flush(int64_t token) {
  // With nothing queued the registrations are left alone too, so a pop-up that closes before the
  // counters change does not cancel the pack.
  if (s_Deferred.empty()) return;
  std::vector<DeferredCurrencyFx> taken;
  // Walks backwards so that erasing does not shift entries still to be visited. The flights
  // therefore start newest first: diamonds queued before tickets leave after them.
  for (size_t index = s_Deferred.size(); index-- > 0;) {
    if (token != 0 && s_Deferred[index].purchaseToken != token) continue;
    taken.push_back(std::move(s_Deferred[index]));
    s_Deferred.erase(s_Deferred.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Done before any flight starts, since PlayFlight can run a callback at once, and a registration
  // made there must not be wiped. It empties spend and earn registrations as well.
  if (token == 0 || token == s_Pending.token) ClearPending();
  CurrencyPurchaseFxRouter* router = s_Instance.Get();
  for (DeferredCurrencyFx& entry : taken) {
    // If the router, source, counter or sprite is missing, the callback alone runs, so the caller
    // is still told.
    if (router && entry.source && entry.targetRoot && entry.targetSprite) {
      router->PlayFlight(Flight{.source = entry.source,
                                .target = entry.targetRoot,
                                .sprite = entry.targetSprite,
                                .currency = true,
                                .type = entry.type,
                                .targetFeedback = entry.feedback,
                                .arrivalImpact = true,
                                .fallbackImpact = false,
                                .delta = entry.delta,
                                .onArrived = std::move(entry.onArrived)});
    } else if (entry.onArrived) {
      entry.onArrived();
    }
  }
}

// ---- Expiry and clearing

void CurrencyPurchaseFxRouter::RestartExpiry() {
  // One timer serves pack and earn registrations; a new one of either kind gives everything
  // pending the full pendingTimeout again.
  _clearRoutine.Stop();
  _clearRoutine = Run(Expire(FrameTime::UnscaledTime() + pendingTimeout));
}

Task<> CurrencyPurchaseFxRouter::Expire(double deadline) {
  while (FrameTime::UnscaledTime() < deadline) co_await NextFrame();
  ClearPending();
}

void CurrencyPurchaseFxRouter::ClearPending() {
  s_Pending = {};
  s_PendingSpendFlight = {};
  s_PendingEarnFlight = {};
}

void CurrencyPurchaseFxRouter::OnPurchaseError() {
  ClearPending();
  // The counters' own safety catches their numbers up.
  s_Deferred.clear();
}

// ---- Flying icons

bool CurrencyPurchaseFxRouter::TryPlayIconFlightOnly(Node* source, Node* target, std::shared_ptr<Sprite> sprite) {
  return TryPlayIconFlightOnly(source, target, std::move(sprite), {});
}

bool CurrencyPurchaseFxRouter::TryPlayIconFlightOnly(Node* source, Node* target, std::shared_ptr<Sprite> sprite,
                                                     Action onArrived) {
  CurrencyPurchaseFxRouter* router = EnsureInstance();
  if (!router || !source || !target || !sprite) return false;
  // With a callback the arrival goes through ArriveAfter, which, having no feedback to play, just
  // delays the callback by arrivalImpactDelay. The currency type passed below is not read, because
  // currency is false.
  bool arrival = static_cast<bool>(onArrived);
  router->PlayFlight(Flight{.source = source,
                            .target = target,
                            .sprite = std::move(sprite),
                            .currency = false,
                            .type = CurrencyType::Ticket,
                            .targetFeedback = nullptr,
                            .arrivalImpact = arrival,
                            .fallbackImpact = false,
                            .delta = 0,
                            .onArrived = std::move(onArrived)});
  return true;
}

void CurrencyPurchaseFxRouter::PlayFlight(const Flight& flight) {
  Node* source = flight.source.Get();
  Node* target = flight.target.Get();
  Canvas* canvas = target ? target->GetInParent<Canvas>() : nullptr;
  Canvas* sourceCanvas = source ? source->GetInParent<Canvas>() : nullptr;
  // Icons leaving a panel drawn over the target's canvas fly over that panel, not hidden beneath it.
  if (!canvas || (sourceCanvas && DrawsOver(*sourceCanvas, *canvas))) canvas = sourceCanvas;
  std::shared_ptr<Sprite> sprite = flight.sprite;
  // A currency flight lacking a sprite looks under the target, then under the source, and finally
  // uses a painted icon. Other flights need their own sprite.
  if (flight.currency && !sprite) sprite = FindCurrencySprite(target, flight.type);
  if (flight.currency && !sprite) sprite = FindCurrencySprite(source, flight.type);
  if (flight.currency && !sprite) sprite = FallbackSprite(flight.type);

  // Nothing can fly, so the change is finished here: the impact plays where the flight asks for
  // it, and the callback runs at once.
  if (!source || !target || !canvas || !sprite) {
    if (flight.fallbackImpact && flight.targetFeedback) flight.targetFeedback->PlayChange(flight.delta);
    if (flight.onArrived) flight.onArrived();
    return;
  }

  Node& layer = canvas->GetNode();
  // Source and target may sit on different canvases, so both centres go through world space into
  // the layer's own space.
  const Affine toLayer = layer.WorldToLocal();
  // Icons are anchored at the layer's centre, so their anchored positions are measured from it.
  const Vec2 origin = layer.LocalRect().Center();
  const Vec2 start = Apply(toLayer, source->WorldRect().Center()) - origin;
  const Vec2 end = Apply(toLayer, target->WorldRect().Center()) - origin;

  // At least one icon, whatever the settings say.
  const int least = std::max(1, minFlightIcons);
  // A maximum below the minimum is raised to it: settings of 4 and 2 give exactly 4 icons.
  const int count = UniformInt(least, std::max(least, maxFlightIcons));
  const float scatter = flightArcRandomness;
  for (int k = 0; k < count; ++k) {
    // The icon launched last carries the impact and the callback, so each happens once per flight
    // however many icons there are.
    const bool last = k == count - 1;
    Vec2 iconStart = start + Vec2(Uniform(-START_SCATTER_X * scatter, START_SCATTER_X * scatter),
                                  Uniform(-START_SCATTER_DOWN * scatter, START_SCATTER_UP * scatter));
    Vec2 iconEnd = end + InsideUnitDisc() * flightEndRandomness;
    // Control point of the curve: the middle of the path, raised by 0.75 to 1.25 times
    // flightArcHeight. The curve reaches half that lift, so a control point 200 above the middle
    // takes the icon 100 above it halfway.
    Vec2 control = (iconStart + iconEnd) * 0.5f +
                   Vec2(Uniform(-scatter, scatter), Uniform(ARC_MIN * flightArcHeight, ARC_MAX * flightArcHeight));

    Node& icon = layer.AddChild(std::string(FLIGHT_ICON_NAME));
    icon.Place({0.5f, 0.5f}, flightIconSize, iconStart);
    icon.SetScale(Uniform(START_SCALE_MIN, START_SCALE_MAX));
    auto& image = icon.Add<Image>();
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    image.SetColor(Color::White());
    image.SetRaycastTarget(false);
    FlyingIcons().emplace_back(icon);

    // Icons leave one after another: at an interval of 0.1 s the third waits 0.2 s plus up to 0.05
    // s of jitter.
    const float delay = flightSpawnInterval * static_cast<float>(k) + Uniform(0, SPAWN_JITTER * flightSpawnInterval);
    const float travel = flightDuration + Uniform(TRAVEL_JITTER_MIN, TRAVEL_JITTER_MAX);
    // The tween and the final callback hold this reference, not the node, and test it in case the
    // icon is destroyed early.
    Ref<Node> iconRef = icon;
    // Each icon waits, pops, then travels while shrinking and fading for the same time. Unscaled,
    // so a paused game does not hold it in the air.
    Sequence::Create(icon)
        .Unscaled()
        .AppendInterval(delay)
        .Append(TweenScale(icon, Uniform(POP_SCALE_MIN, POP_SCALE_MAX), POP_SECONDS).Ease(OutBack{}))
        .Append(TweenFloat(icon, 0, 1, travel,
                           [iconRef, iconStart, control, iconEnd](float t) {
                             float u = 1 - t;
                             if (iconRef) {
                               // A quadratic Bézier curve: t = 0 gives the start, t = 1 the end,
                               // and the control point pulls the middle towards itself.
                               iconRef->SetAnchoredPosition(u * u * iconStart + 2 * u * t * control + t * t * iconEnd);
                             }
                           })
                    .Ease(InOutCubic))
        .Join(TweenScale(icon, Uniform(END_SCALE_MIN, END_SCALE_MAX), travel).Ease(InQuad))
        .Join(TweenAlpha(image, END_ALPHA, travel).Ease(InQuad))
        .AppendCallback([self = Ref<CurrencyPurchaseFxRouter>(this), iconRef, impact = flight.arrivalImpact && last,
                         feedback = flight.targetFeedback, delta = flight.delta,
                         onArrived = last ? flight.onArrived : Action{}] {
          if (iconRef) iconRef->Destroy();
          // The impact needs the router to run its delay. Should the router be gone, the callback
          // still runs, at once.
          if (impact && self) {
            std::ignore = self->Run(ArriveAfter(self->arrivalImpactDelay, feedback, delta, onArrived));
          } else if (onArrived) {
            onArrived();
          }
        });
  }
}

Task<> CurrencyPurchaseFxRouter::ArriveAfter(float delay, Ref<UIValueChangeFeedback> feedback, float delta,
                                             Action onArrived) {
  if (delay > 0) co_await RealSeconds(delay);
  // No emoji streams here: the icons that just landed already showed where the change came from.
  // The impact comes before the callback.
  if (feedback) feedback->PlayChangeWithoutEmojiStreams(delta);
  if (onArrived) onArrived();
}

int CurrencyPurchaseFxRouter::FlyingIconCount() { return static_cast<int>(FlyingIcons().size()); }

// Each icon is painted on first need and then shared by later flights.
std::shared_ptr<Sprite> CurrencyPurchaseFxRouter::FallbackSprite(CurrencyType type) {
  if (type == CurrencyType::Ticket) {
    if (!s_TicketFallbackSprite) s_TicketFallbackSprite = MakeIcon(PaintTicket(), TICKET_ICON_NAME);
    return s_TicketFallbackSprite;
  }
  if (!s_DiamondFallbackSprite) s_DiamondFallbackSprite = MakeIcon(PaintDiamond(), DIAMOND_ICON_NAME);
  return s_DiamondFallbackSprite;
}

}  // namespace lorimend
