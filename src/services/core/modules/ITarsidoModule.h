#pragma once
// The base of every service module. The registry initialises modules one after another and shuts them down in
// reverse; a module that implements several module interfaces is still one module, as they share this base.

#include "engine/core/Task.h"

#include <string>

namespace lorimend::services {

class ITarsidoModule {
 public:
  virtual ~ITarsidoModule() = default;

  // The module's short name, also its log tag: "Ads", "IAP", "Consent", "RemoteConfig.Composite".
  virtual std::string ModuleName() const = 0;
  // Whether the module has finished its own initialisation.
  virtual bool IsReady() const = 0;
  // May fail, at once or while awaited.
  virtual Task<> InitializeAsync() = 0;
  // Releases the module's resources and subscriptions.
  virtual void Shutdown() = 0;
};

}  // namespace lorimend::services
