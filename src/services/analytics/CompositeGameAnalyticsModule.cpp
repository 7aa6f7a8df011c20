/*
 * Repeats each progression call on the backends through Each, which keeps one backend's exception
 * from the next and from the caller. Nothing here listens to the service bus, so reports come from
 * direct calls. Readiness is only informative: calls are passed on before initialisation and after
 * shutdown too.
 */
#include "services/analytics/CompositeGameAnalyticsModule.h"

#include "services/core/logging/TarsidoLog.h"

#include <exception>
#include <utility>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = CompositeGameAnalyticsModule::NAME;

}  // namespace

CompositeGameAnalyticsModule::CompositeGameAnalyticsModule(std::vector<std::shared_ptr<IGameAnalyticsModule>> backends)
    : _backends(std::move(backends)) {
  // Each and the loops below rely on the list holding no nulls.
  std::erase(_backends, nullptr);
}

// The action runs before Each returns, which is why callers can capture their arguments by
// reference. The string views are only lent for that time, so a backend that needs the text later
// must copy it.
template <typename Action>
void CompositeGameAnalyticsModule::Each(Action action) {
  for (const auto& backend : _backends) {
    try {
      action(*backend);
    } catch (...) {
      TarsidoLog::Error(TAG, "{} threw: {}", backend->ModuleName(), DescribeError(std::current_exception()));
    }
  }
}

Task<> CompositeGameAnalyticsModule::InitializeAsync() {
  // This copy shares ownership of the backends, keeping them alive across the suspensions below.
  auto backends = _backends;
  for (const auto& backend : backends) {
    // Declared inside the loop, so one backend's failure is not logged again for the next.
    std::exception_ptr failure;
    try {
      // Backends start strictly one by one: a slow one delays those after it and the ready flag.
      co_await backend->InitializeAsync();
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) TarsidoLog::Error(TAG, "{} init failed: {}", backend->ModuleName(), DescribeError(failure));
  }
  // An empty list also ends up ready, and its calls then do nothing.
  _isReady = true;
}

void CompositeGameAnalyticsModule::Shutdown() {
  for (const auto& backend : _backends) {
    // Handled here rather than through Each so that the log line says the failure came from
    // shutdown.
    try {
      backend->Shutdown();
    } catch (...) {
      TarsidoLog::Error(TAG, "{} shutdown threw: {}", backend->ModuleName(), DescribeError(std::current_exception()));
    }
  }
  _isReady = false;
}

void CompositeGameAnalyticsModule::TutorialStart() {
  Each([](IGameAnalyticsModule& b) { b.TutorialStart(); });
}

void CompositeGameAnalyticsModule::TutorialComplete() {
  Each([](IGameAnalyticsModule& b) { b.TutorialComplete(); });
}

void CompositeGameAnalyticsModule::LevelStart(int level, std::string_view world,
                                              std::optional<std::string_view> levelName) {
  // A missing levelName is passed on as missing; no default is filled in.
  Each([&](IGameAnalyticsModule& b) { b.LevelStart(level, world, levelName); });
}

void CompositeGameAnalyticsModule::LevelComplete(int level, int score, std::string_view world,
                                                 std::optional<std::string_view> levelName) {
  Each([&](IGameAnalyticsModule& b) { b.LevelComplete(level, score, world, levelName); });
}

void CompositeGameAnalyticsModule::LevelFailed(int level, std::string_view failReason, std::string_view world,
                                               std::optional<std::string_view> levelName) {
  Each([&](IGameAnalyticsModule& b) { b.LevelFailed(level, failReason, world, levelName); });
}

void CompositeGameAnalyticsModule::ResourceAcquired(std::string_view currency, std::string_view source, double amount,
                                                    std::string_view itemType, std::string_view itemId) {
  Each([&](IGameAnalyticsModule& b) { b.ResourceAcquired(currency, source, amount, itemType, itemId); });
}

void CompositeGameAnalyticsModule::ResourceSpent(std::string_view currency, std::string_view sink, double amount,
                                                 std::string_view itemType, std::string_view itemId) {
  // Spending is told apart by the method, not by sign: 50 spent is handed on as 50, not -50.
  Each([&](IGameAnalyticsModule& b) { b.ResourceSpent(currency, sink, amount, itemType, itemId); });
}

void CompositeGameAnalyticsModule::DesignEvent(std::string_view eventId, double value) {
  Each([&](IGameAnalyticsModule& b) { b.DesignEvent(eventId, value); });
}

void CompositeGameAnalyticsModule::ErrorEvent(ErrorSeverity severity, std::string_view message) {
  Each([&](IGameAnalyticsModule& b) { b.ErrorEvent(severity, message); });
}

}  // namespace lorimend::services
