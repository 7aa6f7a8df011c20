#pragma once
// The service modules' in-process event bus: the ads, purchase and consent modules publish what happened, and the
// analytics bridge, the attribution mapper, the consent bridges and the player statistics listen, each for the payload
// types it cares about. Handlers run inside the publishing call, on its thread, in the order they subscribed.
//
// Subscribing, unsubscribing and publishing are safe from any thread. The lock guards only the handler lists and is
// never held while a handler runs, so a handler may subscribe, unsubscribe or publish. Delivery works on a snapshot:
// a handler added during a delivery sees only later payloads, and one removed during a delivery may still receive the
// payload being delivered. A handler that throws is logged and the others still run.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lorimend::services {

// A payload names itself for the bus's log lines.
template <typename T>
concept BusPayload = std::copy_constructible<T> && requires {
  { T::TYPE_NAME } -> std::convertible_to<std::string_view>;
};

class IEventBus {
 public:
  // Removes its handler when disposed or dropped; a second Dispose does nothing, and neither does one after the
  // bus was cleared.
  class Subscription {
   public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        Dispose();
        _dispose = std::exchange(other._dispose, nullptr);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
      auto dispose = std::exchange(_dispose, nullptr);
      if (dispose) dispose();
    }

   private:
    std::function<void()> _dispose;
  };

  virtual ~IEventBus() = default;

  // Each call adds one entry, so a handler subscribed twice receives each payload twice. An empty handler is refused
  // with std::invalid_argument.
  template <BusPayload T>
  [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> handler) {
    if (!handler) throw std::invalid_argument("handler");
    return Add(typeid(T),
               [handler = std::move(handler)](const void* payload) { handler(*static_cast<const T*>(payload)); });
  }

  template <BusPayload T>
  void Publish(T evt) {
    Deliver(typeid(T), T::TYPE_NAME, &evt);
  }

  // Drops every subscription; the bus itself stays.
  virtual void Clear() = 0;

 protected:
  using ErasedHandler = std::function<void(const void* payload)>;
  virtual Subscription Add(std::type_index type, ErasedHandler handler) = 0;
  virtual void Deliver(std::type_index type, std::string_view typeName, const void* payload) = 0;
};

class EventBus final : public IEventBus {
 public:
  EventBus();
  void Clear() override;

 protected:
  Subscription Add(std::type_index type, ErasedHandler handler) override;
  void Deliver(std::type_index type, std::string_view typeName, const void* payload) override;

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<const ErasedHandler> handler;
  };
  // Shared with the subscriptions, which may outlive the bus.
  struct Handlers {
    std::mutex mutex;
    // A list, once made, stays until Clear, possibly empty.
    std::unordered_map<std::type_index, std::vector<Entry>> handlers;
    uint64_t nextId = 1;
  };

  std::shared_ptr<Handlers> _state;
};

}  // namespace lorimend::services
