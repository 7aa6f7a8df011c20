#pragma once
// The three analytics services of the sandbox. Each writes what it receives to its own journal under
// persistent/sandbox/, holds what comes before it has started and drops what comes while its consent switch is off;
// the switch is kept across launches (see EventJournal).

#include "engine/core/Object.h"
#include "vendors/AppEvents.h"
#include "vendors/GameMetrics.h"
#include "vendors/ProductAnalytics.h"
#include "vendors/sandbox/EventJournal.h"
#include "vendors/sandbox/SandboxSettings.h"

namespace lorimend {

// Started by Initialize; collects while automatic logging is on.
class SandboxAppEvents final : public AppEvents, public Object {
 public:
  static constexpr const char* FILE_NAME = "app_events.jsonl";

  explicit SandboxAppEvents(AppEventsSandboxSettings settings);

  bool IsInitialized() const override { return _journal.Started(); }
  void Initialize(std::function<void()> onInitialized) override;
  void ActivateApp() override;
  void LogAppEvent(std::string_view name, std::optional<float> valueToSum, EventParameters parameters) override;
  void LogPurchase(float amount, std::string_view currency, EventParameters parameters) override;
  void SetAutoLogAppEventsEnabled(bool enabled) override;

  const EventJournal& Journal() const { return _journal; }

 private:
  Task<> InitializeNextFrame(std::function<void()> onInitialized);

  AppEventsSandboxSettings _settings;
  EventJournal _journal;
  bool _initializing = false;
};

// Started by a successful dependency check; collects while collection is enabled and analytics storage is granted. A
// switch left off by the last launch counts as storage denied until consent is given again.
class SandboxProductAnalytics final : public ProductAnalytics {
 public:
  static constexpr const char* FILE_NAME = "product_analytics.jsonl";

  explicit SandboxProductAnalytics(ProductAnalyticsSandboxSettings settings);

  Task<DependencyStatus> CheckAndFixDependencies() override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetConsent(std::map<ConsentType, ConsentStatus> consent) override;
  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetUserId(std::string_view id) override;

  const EventJournal& Journal() const { return _journal; }

 private:
  void UpdateCollecting();

  ProductAnalyticsSandboxSettings _settings;
  EventJournal _journal;
  bool _collectionEnabled = true;
  bool _storageGranted = true;
};

// Started by Initialize; collects while event submission is on.
class SandboxGameMetrics final : public GameMetrics {
 public:
  static constexpr const char* FILE_NAME = "game_metrics.jsonl";

  explicit SandboxGameMetrics(GameMetricsSandboxSettings settings);

  void Initialize() override;
  void SetEnabledEventSubmission(bool enabled) override { _journal.SetCollecting(enabled); }
  void SetCustomDimension01(std::string_view value) override;
  void AddDesignEvent(std::string_view eventId, std::optional<float> value = std::nullopt) override;
  void AddProgressionEvent(ProgressionStatus status, std::string_view progression01, std::string_view progression02,
                           std::optional<int> score = std::nullopt) override;
  void AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                        std::string_view itemId) override;
  void AddBusinessEvent(std::string_view currency, int amountCents, std::string_view itemType, std::string_view itemId,
                        std::string_view cartType) override;
  void AddErrorEvent(MetricsErrorSeverity severity, std::string_view message) override;
  bool IsRemoteConfigsReady() const override { return _journal.Started(); }
  std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view fallback) const override;

  const EventJournal& Journal() const { return _journal; }

 private:
  GameMetricsSandboxSettings _settings;
  EventJournal _journal;
};

}  // namespace lorimend
