#pragma once
// The client of the app-events service: app activations, named events with an optional value to sum, and purchases.
// Its consent switch is automatic logging: with it off, nothing is collected.

#include "engine/core/Task.h"
#include "vendors/EventParameters.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class AppEvents {
 public:
  virtual ~AppEvents() = default;

  virtual bool IsInitialized() const = 0;
  // The handler runs once the service is up.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum, EventParameters parameters) = 0;
  virtual void LogPurchase(float amount, std::string_view currency, EventParameters parameters) = 0;
  virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
};

}  // namespace lorimend
