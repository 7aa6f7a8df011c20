/*
 * Puts several configuration providers behind one module, kept in the order the constructor
 * received them. Starting, stopping and fetching walk the whole list and log what a provider
 * throws, so one failure does not cost the later ones their turn. A lookup instead stops at the
 * first provider whose HasKey accepts the key and passes it the key and the default.
 */
#include "services/remoteconfig/CompositeRemoteConfigModule.h"

#include "services/core/logging/TarsidoLog.h"

#include <exception>

namespace lorimend::services {

CompositeRemoteConfigModule::CompositeRemoteConfigModule(
    std::vector<std::shared_ptr<IRemoteConfigModule>> providersInPriorityOrder)
    : _providers(std::move(providersInPriorityOrder)) {
  // Every loop below dereferences its entries untested, so null ones have to go before any of them
  // runs.
  std::erase(_providers, nullptr);
}

Task<> CompositeRemoteConfigModule::InitializeAsync() {
  for (const auto& provider : _providers) {
    try {
      co_await provider->InitializeAsync();
    } catch (...) {
      TarsidoLog::Error(NAME, "{} init failed: {}", provider->ModuleName(), DescribeError(std::current_exception()));
    }
  }
  // Lookups do not consult this flag; they depend on what each provider claims.
  _isReady = true;
}

void CompositeRemoteConfigModule::Shutdown() {
  for (const auto& provider : _providers) {
    try {
      provider->Shutdown();
    } catch (...) {
      TarsidoLog::Error(NAME, "{} shutdown threw: {}", provider->ModuleName(), DescribeError(std::current_exception()));
    }
  }
  _isReady = false;
}

Task<bool> CompositeRemoteConfigModule::FetchAsync() {
  bool any = false;
  for (const auto& provider : _providers) {
    try {
      // The await stands left of the || so that it runs even when any is already true; the other
      // way round, the first success would skip the fetches of all later providers.
      any = co_await provider->FetchAsync() || any;
    } catch (...) {
      TarsidoLog::Error(NAME, "{} fetch failed: {}", provider->ModuleName(), DescribeError(std::current_exception()));
    }
  }
  // Raised even when every provider failed or returned false.
  _fetched.Raise(NAME);
  co_return any;
}

// The search is made afresh for each lookup, so it follows providers whose claims change. The
// first claim is final: if that provider cannot convert its value, later ones are not asked.
const IRemoteConfigModule* CompositeRemoteConfigModule::Claimant(std::string_view key) const {
  for (const auto& provider : _providers) {
    if (provider->HasKey(key)) return provider.get();
  }
  return nullptr;
}

bool CompositeRemoteConfigModule::GetBool(std::string_view key, bool defaultValue) const {
  const IRemoteConfigModule* claimant = Claimant(key);
  return claimant ? claimant->GetBool(key, defaultValue) : defaultValue;
}

int CompositeRemoteConfigModule::GetInt(std::string_view key, int defaultValue) const {
  const IRemoteConfigModule* claimant = Claimant(key);
  return claimant ? claimant->GetInt(key, defaultValue) : defaultValue;
}

int64_t CompositeRemoteConfigModule::GetLong(std::string_view key, int64_t defaultValue) const {
  const IRemoteConfigModule* claimant = Claimant(key);
  return claimant ? claimant->GetLong(key, defaultValue) : defaultValue;
}

float CompositeRemoteConfigModule::GetFloat(std::string_view key, float defaultValue) const {
  const IRemoteConfigModule* claimant = Claimant(key);
  return claimant ? claimant->GetFloat(key, defaultValue) : defaultValue;
}

std::optional<std::string> CompositeRemoteConfigModule::GetString(std::string_view key,
                                                                  std::string_view defaultValue) const {
  const IRemoteConfigModule* claimant = Claimant(key);
  return claimant ? claimant->GetString(key, defaultValue) : std::string(defaultValue);
}

}  // namespace lorimend::services
