/*
 * Exercises the event bus from subscription through delivery to disposal, including handlers that
 * throw, change the subscriptions or publish again while a delivery is running. Each Subscribe
 * returns an object that owns the entry, and the entry goes when that object is disposed of or
 * destroyed. Tests must therefore hold on to it for as long as the handler should hear anything.
 * Publish calls the handlers before it returns, so results are checked directly afterwards; only
 * the last test uses threads.
 */
#include "services/core/events/EventBus.h"

#include "services/core/events/EventPayloads.h"
#include "services/core/logging/TarsidoLog.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lorimend::services {
namespace {

using lorimend::testing::LogCapture;
using Subscription = IEventBus::Subscription;

AdClosedEvent Closed(std::string placement) { return {"unit", AdFormat::Interstitial, std::move(placement)}; }

class EventBusTest : public ::testing::Test {
 protected:
  // Subscribes a handler that writes its name and the payload's placement.
  Subscription Recording(std::string name) {
    // The name is captured by value because the handler outlives this call.
    return bus.Subscribe<AdClosedEvent>(
        [this, name](const AdClosedEvent& e) { received.push_back(name + " " + e.placement); });
  }

  EventBus bus;
  std::vector<std::string> received;
};

// Delivery follows the order of subscription. The handler for AdShownEvent sits on the same bus
// but must not hear an AdClosedEvent.
TEST_F(EventBusTest, DeliversEachPayloadToTheSubscribersOfItsTypeInOrder) {
  auto first = Recording("first");
  auto second = Recording("second");
  auto other = bus.Subscribe<AdShownEvent>([this](const AdShownEvent&) { received.push_back("shown"); });

  bus.Publish(AdClosedEvent{"unit", AdFormat::Rewarded, "replay"});

  EXPECT_EQ(received, (std::vector<std::string>{"first replay", "second replay"}));
}

// The same function subscribed twice is called twice, giving 2. Disposing of one subscription
// twice removes just its own entry, so the next payload adds one call and makes 3; if the repeated
// disposal took the other entry too, the count would stay at 2.
TEST_F(EventBusTest, EverySubscriptionIsAnEntryOfItsOwnAndGoesOnceHoweverOftenDisposed) {
  int calls = 0;
  std::function<void(const AdClosedEvent&)> handler = [&](const AdClosedEvent&) { ++calls; };
  auto once = bus.Subscribe(handler);
  auto twice = bus.Subscribe(handler);

  bus.Publish(AdClosedEvent{});
  EXPECT_EQ(calls, 2);
  twice.Dispose();
  twice.Dispose();
  bus.Publish(AdClosedEvent{});
  EXPECT_EQ(calls, 3);
}

TEST_F(EventBusTest, ADroppedSubscriptionUnsubscribes) {
  {
    auto dropped = Recording("dropped");
  }
  auto kept = Recording("kept");
  // Moving hands the entry to the new object, and the handler must stay subscribed.
  Subscription moved = std::move(kept);

  bus.Publish(Closed("end"));

  EXPECT_EQ(received, std::vector<std::string>{"kept end"});
}

// The thrower stands between two others, so "last p" proves that the delivery went on. The log
// names the payload type without its namespace.
TEST_F(EventBusTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  auto first = Recording("first");
  auto thrower = bus.Subscribe<AdClosedEvent>([](const AdClosedEvent&) { throw std::runtime_error("boom"); });
  auto last = Recording("last");

  bus.Publish(Closed("p"));

  EXPECT_EQ(received, (std::vector<std::string>{"first p", "last p"}));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Tarsido.EventBus] Subscriber for AdClosedEvent threw: boom"});
}

// The refusal comes at subscription, where the caller can see it, and not at a later delivery. The
// bus remains usable afterwards.
TEST_F(EventBusTest, RefusesAnEmptyHandler) {
  try {
    (void)bus.Subscribe<AdClosedEvent>(nullptr);
    FAIL() << "an empty handler was accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "handler");
  }
  auto kept = Recording("kept");
  bus.Publish(AdClosedEvent{});
  EXPECT_EQ(received.size(), 1u);
}

// The first payload goes to the three handlers present when it was published: "removed" still gets
// it although it was disposed of during that delivery, and "added" does not. The second payload
// finds only "last" and "added".
TEST_F(EventBusTest, DeliveryWorksOnTheSubscribersOfTheMomentOfPublishing) {
  // Empty optionals let the handler refer to subscriptions that do not exist yet when it is
  // created.
  std::optional<Subscription> self;
  std::optional<Subscription> removedByOther;
  std::optional<Subscription> addedDuringDelivery;
  self = bus.Subscribe<AdClosedEvent>([&](const AdClosedEvent& e) {
    received.push_back("self " + e.placement);
    self->Dispose();
    removedByOther->Dispose();
    if (!addedDuringDelivery) addedDuringDelivery = Recording("added");
  });
  removedByOther = Recording("removed");
  auto last = Recording("last");

  bus.Publish(Closed("1"));
  bus.Publish(Closed("2"));

  EXPECT_EQ(received, (std::vector<std::string>{"self 1", "removed 1", "last 1", "last 2", "added 2"}));
}

// The handler calls back into the bus from inside a delivery. A bus that held a plain mutex while
// calling handlers would hang here.
TEST_F(EventBusTest, AHandlerMayPublishAndSubscribeWithoutDeadlock) {
  std::vector<Subscription> later;
  auto relay = bus.Subscribe<AdClosedEvent>([&](const AdClosedEvent& e) {
    later.push_back(Recording("later"));
    bus.Publish(AdShownEvent{e.adUnitId, e.format, e.placement});
  });
  auto shown = bus.Subscribe<AdShownEvent>([&](const AdShownEvent& e) { received.push_back("shown " + e.placement); });

  bus.Publish(Closed("x"));

  EXPECT_EQ(received, std::vector<std::string>{"shown x"});
  EXPECT_EQ(later.size(), 1u);
}

// A disposal after Clear must find nothing to remove; above all it must not take away the entry
// that was subscribed since.
TEST_F(EventBusTest, ClearDropsEverySubscriptionAndLaterDisposalsDoNoHarm) {
  auto cleared = Recording("cleared");
  bus.Clear();
  bus.Publish(AdClosedEvent{});
  auto fresh = Recording("fresh");
  cleared.Dispose();

  bus.Publish(Closed("after"));

  EXPECT_EQ(received, std::vector<std::string>{"fresh after"});
}

TEST(EventBus, ASubscriptionMayOutliveItsBus) {
  // The optional allows the bus to be destroyed before the subscription, whose disposal then has
  // no bus to reach.
  std::optional<EventBus> bus(std::in_place);
  auto subscription = bus->Subscribe<AdClosedEvent>([](const AdClosedEvent&) {});
  bus.reset();
  subscription.Dispose();
}

// Four threads publish 2000 payloads each, so the lasting handler must be called exactly 8000
// times, however many other entries come and go. It throws on each 500th call, which makes 8000 /
// 500 = 16 logged failures.
TEST(EventBus, PublishingFromSeveralThreadsWhileSubscriptionsComeAndGo) {
  constexpr int THREADS = 4;
  constexpr int PAYLOADS_PER_THREAD = 2000;
  constexpr int THROW_EVERY = 500;
  LogCapture log;
  // Keeps the flood of warnings from the churn thread off the console; the level is put back once
  // the threads are done.
  Log::SetConsoleLevel(LogLevel::Error);
  EventBus bus;
  std::atomic<int> steady = 0;
  auto counter = bus.Subscribe<AdRewardedEvent>([&](const AdRewardedEvent&) {
    // The atomic increment gives each call a number of its own, so each multiple of 500 is met by
    // one call only.
    if (++steady % THROW_EVERY == 0) throw std::runtime_error("now and then");
  });
  std::atomic<bool> publishing = true;

  std::vector<std::thread> publishers;
  for (int thread = 0; thread < THREADS; ++thread) {
    publishers.emplace_back([&] {
      for (int payload = 0; payload < PAYLOADS_PER_THREAD; ++payload) {
        bus.Publish(AdRewardedEvent{"unit", "shop", "diamonds", 1});
      }
    });
  }
  // Subscriptions come and go, and the logger meets new modules, while the others publish and log their failures.
  std::thread churn([&] {
    for (int turn = 0; publishing; ++turn) {
      // This subscription ends with each turn, so entries are added and removed while deliveries
      // run.
      auto passing = bus.Subscribe<AdRewardedEvent>([](const AdRewardedEvent&) {});
      TarsidoLog::Warn("Churn" + std::to_string(turn % 50), "passing");
    }
  });
  for (auto& publisher : publishers) publisher.join();
  // Cleared only after the publishers have been joined, so the churn lasts as long as the
  // publishing; the churn thread could not be joined before this.
  publishing = false;
  churn.join();
  Log::SetConsoleLevel(LogLevel::Info);

  EXPECT_EQ(steady, THREADS * PAYLOADS_PER_THREAD);
  size_t failures = 0;
  for (const auto& line : log.Errors()) failures += line.ends_with("AdRewardedEvent threw: now and then");
  EXPECT_EQ(failures, static_cast<size_t>(THREADS * PAYLOADS_PER_THREAD / THROW_EVERY));
}

}  // namespace
}  // namespace lorimend::services
