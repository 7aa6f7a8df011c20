#pragma once
// Turns each change of a currency balance into its animation: icons flying out of a counter to what was bought
// (spend), from a rewarded button into the counter (earn), from a pack's buy button into the counter once the
// purchase pop-up has closed (pack), or the counter's plain value-change feedback. Spenders and earners register just
// before they change the balance; the counters hand over every change. Pending records are process-wide; one router,
// made at first need and kept across scene loads, runs the timed work and holds the flight settings.
// Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/state/currency/CurrencyType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Image;
class Node;
class Sprite;
class UIValueChangeFeedback;

class CurrencyPurchaseFxRouter final : public Component {
 public:
  static constexpr std::string_view OBJECT_NAME = "Currency Purchase FX Router";
  static constexpr std::string_view FLIGHT_ICON_NAME = "Currency Purchase Flight";
  static constexpr std::string_view DIAMOND_ICON_NAME = "Generated Diamond Purchase Icon";
  static constexpr std::string_view TICKET_ICON_NAME = "Generated Ticket Purchase Icon";

  using Action = std::function<void()>;

  struct PendingPurchase {
    int64_t token = 0;
    Ref<Node> source;
    int32_t expectedDiamonds = 0;
    int32_t expectedTickets = 0;
    Ref<Node> diamondTarget;
    Ref<Node> ticketTarget;
    std::shared_ptr<Sprite> diamondSprite;
    std::shared_ptr<Sprite> ticketSprite;
    bool diamondClaimed = false;
    bool ticketClaimed = false;
    double registeredAt = 0;

    bool IsPresent() const { return static_cast<bool>(source); }
  };

  struct PendingSpendFlight {
    CurrencyType type = CurrencyType::Ticket;
    Ref<Node> target;

    bool IsPresent() const { return static_cast<bool>(target); }
  };

  struct PendingEarnFlight {
    CurrencyType type = CurrencyType::Ticket;
    int32_t expectedAmount = 0;
    Ref<Node> source;
    Ref<Node> target;
    std::shared_ptr<Sprite> sprite;

    bool IsPresent() const { return static_cast<bool>(source); }
  };

  struct DeferredCurrencyFx {
    int64_t purchaseToken = 0;
    Ref<Node> source;
    Ref<Node> targetRoot;
    std::shared_ptr<Sprite> targetSprite;
    CurrencyType type = CurrencyType::Ticket;
    float delta = 0;
    Ref<UIValueChangeFeedback> feedback;
    Action onArrived;
  };

  // ---- Flight settings
  float pendingTimeout = 20;
  int32_t minFlightIcons = 5;
  int32_t maxFlightIcons = 9;
  float flightSpawnInterval = 0.06f;
  float flightDuration = 0.82f;
  float flightArcHeight = 90;
  float flightArcRandomness = 54;
  float flightEndRandomness = 10;
  Vec2 flightIconSize{74, 74};
  float arrivalImpactDelay = 0.06f;

  // The router: the one already made, else the first in the loaded scenes, else a new one on a node of its own that
  // survives scene loads. None only while no scene is loaded.
  static CurrencyPurchaseFxRouter* EnsureInstance();

  // Remembers a pack purchase about to start from this buy button. Ignored without a source or for a product the
  // catalog does not know.
  static void RegisterPendingPack(std::string_view localId, Node* source);
  // The next spend of this currency flies from its counter to target. Ignored without a target.
  static void RegisterPendingSpendFlight(CurrencyType type, Node* target);
  // The next earning of exactly expectedAmount flies from source into the counter. Ignored for an amount of 0 or
  // less, without a source, or without an active counter of that currency.
  static void RegisterPendingEarnFlight(CurrencyType type, int32_t expectedAmount, Node* source);
  // Routes one balance change of one counter. onVisualArrived runs exactly once on every path (at once when nothing
  // flies), except that a purchase error drops waiting pack flights together with their actions. Always true.
  static bool TryPlayCurrencyChange(CurrencyType type, float delta, Node* targetRoot, Image* targetIcon,
                                    UIValueChangeFeedback* fallbackFeedback, Action onVisualArrived = {});
  // Flies copies of sprite from source to target. False, doing nothing, without a router or an argument.
  static bool TryPlayIconFlightOnly(Node* source, Node* target, std::shared_ptr<Sprite> sprite);
  // As above; onArrived runs arrivalImpactDelay after the last icon lands, at once when no icon can fly.
  static bool TryPlayIconFlightOnly(Node* source, Node* target, std::shared_ptr<Sprite> sprite, Action onArrived);

  // The generated stand-in icons, made once.
  static std::shared_ptr<Sprite> FallbackSprite(CurrencyType type);

  // ---- Read by tests and tools
  static const PendingPurchase& Pending() { return s_Pending; }
  static const PendingSpendFlight& PendingSpend() { return s_PendingSpendFlight; }
  static const PendingEarnFlight& PendingEarn() { return s_PendingEarnFlight; }
  static size_t DeferredCount() { return s_Deferred.size(); }
  // Flight icons in the air.
  static int FlyingIconCount();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Flight {
    Ref<Node> source;
    Ref<Node> target;
    std::shared_ptr<Sprite> sprite;
    bool currency = false;
    CurrencyType type = CurrencyType::Ticket;
    Ref<UIValueChangeFeedback> targetFeedback;
    bool arrivalImpact = false;
    bool fallbackImpact = false;
    float delta = 0;
    Action onArrived;
  };

  static void ClearPending();
  static void Flush(int64_t token);
  void OnPurchaseError();
  void RestartExpiry();
  Task<> Expire(double deadline);
  Task<> FlushNextFrame(int64_t token);
  void PlayFlight(const Flight& flight);
  static Task<> ArriveAfter(float delay, Ref<UIValueChangeFeedback> feedback, float delta, Action onArrived);

  static PendingPurchase s_Pending;
  static PendingSpendFlight s_PendingSpendFlight;
  static PendingEarnFlight s_PendingEarnFlight;
  static std::vector<DeferredCurrencyFx> s_Deferred;
  static inline Ref<CurrencyPurchaseFxRouter> s_Instance;
  static inline int64_t s_NextPurchaseToken = 0;
  static inline std::shared_ptr<Sprite> s_DiamondFallbackSprite;
  static inline std::shared_ptr<Sprite> s_TicketFallbackSprite;

  TaskHandle _clearRoutine;
};

}  // namespace lorimend
