#pragma once
// The remote fallback provider, over the remote configs of the game-metrics service (vendors/GameMetrics.h). While
// the service reports its remote configs ready it claims every key; a lookup asks the service with the default's own
// text as the fallback and converts what comes back (see RemoteConfigText), a text that does not convert giving the
// default. It never asks the service to fetch. Main thread only.

#include "services/core/modules/IRemoteConfigModule.h"
#include "services/remoteconfig/FetchedSignal.h"

#include "vendors/GameMetrics.h"

namespace lorimend::services {

class MetricsRemoteConfigModule final : public IRemoteConfigModule {
 public:
  static constexpr std::string_view NAME = "RemoteConfig.Metrics";

  // The service outlives the module.
  explicit MetricsRemoteConfigModule(GameMetrics& service) : _service(service) {}

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // Ready at once, and raises OnFetched, whether or not the service's remote configs are ready.
  Task<> InitializeAsync() override;
  void Shutdown() override { _isReady = false; }

  // The service's readiness of its remote configs.
  Task<bool> FetchAsync() override;
  bool GetBool(std::string_view key, bool defaultValue) const override;
  int GetInt(std::string_view key, int defaultValue) const override;
  int64_t GetLong(std::string_view key, int64_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  // The service's text unchanged.
  std::optional<std::string> GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view) const override { return _service.IsRemoteConfigsReady(); }
  Signal<>& OnFetched() override { return _fetched.Get(); }

 private:
  GameMetrics& _service;
  bool _isReady = false;
  FetchedSignal _fetched;
};

}  // namespace lorimend::services
