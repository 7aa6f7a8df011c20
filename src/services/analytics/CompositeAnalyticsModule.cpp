/*
 * Fans calls out to the backends, mostly through Guarded, which logs an exception and lets the
 * loop go on. Initialisation awaits the backends in turn and then creates the bus bridge with this
 * module as its target, so bus payloads enter through the same methods as direct calls.
 */
#include "services/analytics/CompositeAnalyticsModule.h"

#include "services/core/logging/TarsidoLog.h"
#include "services/core/modules/AnalyticsEventMapping.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = CompositeAnalyticsModule::NAME;

}  // namespace

CompositeAnalyticsModule::CompositeAnalyticsModule(std::vector<std::shared_ptr<IAnalyticsModule>> backends)
    : _backends(std::move(backends)) {
  // The loops below dereference entries without a check, so nulls have to go here.
  std::erase(_backends, nullptr);
}

// The operation name is used only in the log line; the work itself is the callable.
template <typename Call>
void CompositeAnalyticsModule::Guarded(IAnalyticsModule& backend, std::string_view operation, Call call) {
  try {
    call(backend);
  } catch (...) {
    TarsidoLog::Error(TAG, "{}.{} threw: {}", backend.ModuleName(), operation, DescribeError(std::current_exception()));
  }
}

Task<> CompositeAnalyticsModule::InitializeAsync() {
  // The backends stay alive while this runs, even when the registry lets go of the module.
  auto backends = _backends;
  for (const auto& backend : backends) {
    std::exception_ptr failure;
    try {
      co_await backend->InitializeAsync();
    } catch (...) {
      failure = std::current_exception();
    }
    // A backend that failed stays in the list and still receives calls, as the fan-out does not
    // look at a backend's IsReady.
    if (failure) TarsidoLog::Error(TAG, "Backend {} init failed: {}", backend->ModuleName(), DescribeError(failure));
  }
  // Replacing the bridge destroys the old one, so its subscriptions end first and a repeated
  // initialisation does not report payloads twice.
  if (_bridge) _bridge->Dispose();
  // The bridge and its handlers refer to this module, so its subscriptions must end before the
  // module is destroyed; Shutdown does that.
  _bridge.emplace(*this);
  _bridge->Subscribe();
  _isReady = true;
}

void CompositeAnalyticsModule::Shutdown() {
  if (_bridge) _bridge->Dispose();
  for (const auto& backend : _backends) {
    Guarded(*backend, "Shutdown", [](IAnalyticsModule& b) { b.Shutdown(); });
  }
  _isReady = false;
}

void CompositeAnalyticsModule::LogEvent(std::string_view name, const ParameterMap& parameters) {
  for (const auto& backend : _backends) {
    Guarded(*backend, "LogEvent", [&](IAnalyticsModule& b) { b.LogEvent(name, parameters); });
  }
}

void CompositeAnalyticsModule::LogEventTo(std::string_view moduleName, std::string_view name,
                                          const ParameterMap& parameters) {
  for (const auto& backend : _backends) {
    // When no backend has this name the event is dropped without a log line.
    if (backend->ModuleName() != moduleName) continue;
    Guarded(*backend, "LogEvent", [&](IAnalyticsModule& b) { b.LogEvent(name, parameters); });
  }
}

void CompositeAnalyticsModule::LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) {
  for (const auto& backend : _backends) {
    Guarded(*backend, "LogRevenue", [&](IAnalyticsModule& b) { b.LogRevenue(amountUsd, source, parameters); });
  }
}

void CompositeAnalyticsModule::LogAdImpression(const AdImpressionEvent& adImpression) {
  // The mapping targets the composite, so the backends see its results through the fan-out
  // methods; their own LogAdImpression is not called from this class.
  AnalyticsEventMapping::LogAdImpression(*this, adImpression);
}

void CompositeAnalyticsModule::LogPurchase(const IapPurchasedEvent& purchase) {
  AnalyticsEventMapping::LogPurchase(*this, purchase);
}

void CompositeAnalyticsModule::SetUserProperty(std::string_view key, std::string_view value) {
  for (const auto& backend : _backends) backend->SetUserProperty(key, value);
}

void CompositeAnalyticsModule::SetUserId(std::string_view userId) {
  for (const auto& backend : _backends) backend->SetUserId(userId);
}

}  // namespace lorimend::services
