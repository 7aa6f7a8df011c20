#pragma once
// The registry's remote configuration module: typed lookups with the caller's default, answered by the first of its
// providers, in priority order, that claims the key, else with the default. A fetch fetches every provider in turn
// and is true when any of them was; it raises OnFetched once at its end, the only time this module raises it.
// Providers that fail to start are logged and the module is ready all the same. An exception from a provider's
// lookup reaches the caller. Main thread only.

#include "services/core/modules/IRemoteConfigModule.h"
#include "services/remoteconfig/FetchedSignal.h"

#include <memory>
#include <vector>

namespace lorimend::services {

class CompositeRemoteConfigModule final : public IRemoteConfigModule {
 public:
  static constexpr std::string_view NAME = "RemoteConfig.Composite";

  // Null providers are left out.
  explicit CompositeRemoteConfigModule(std::vector<std::shared_ptr<IRemoteConfigModule>> providersInPriorityOrder);

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // Starts the providers one after another; does not fetch.
  Task<> InitializeAsync() override;
  void Shutdown() override;

  Task<bool> FetchAsync() override;
  bool GetBool(std::string_view key, bool defaultValue) const override;
  int GetInt(std::string_view key, int defaultValue) const override;
  int64_t GetLong(std::string_view key, int64_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  std::optional<std::string> GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view key) const override { return Claimant(key) != nullptr; }
  Signal<>& OnFetched() override { return _fetched.Get(); }

 private:
  const IRemoteConfigModule* Claimant(std::string_view key) const;

  std::vector<std::shared_ptr<IRemoteConfigModule>> _providers;
  bool _isReady = false;
  FetchedSignal _fetched;
};

}  // namespace lorimend::services
