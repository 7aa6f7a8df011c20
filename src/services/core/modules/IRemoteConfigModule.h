#pragma once
// Configuration values by key, fetched from remote sources.

#include "services/core/modules/ITarsidoModule.h"

#include "engine/core/Signal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

class IRemoteConfigModule : public virtual ITarsidoModule {
 public:
  // Whether the fetch succeeded.
  virtual Task<bool> FetchAsync() = 0;
  virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual int64_t GetLong(std::string_view key, int64_t defaultValue) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
  // May answer none even with a default.
  virtual std::optional<std::string> GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Raised after a fetch.
  virtual Signal<>& OnFetched() = 0;
};

}  // namespace lorimend::services
