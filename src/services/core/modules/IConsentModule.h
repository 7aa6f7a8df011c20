#pragma once
// The player's tracking permission and data-protection consent, the first-run consent flow and the consent
// settings screen.

#include "services/core/modules/ITarsidoModule.h"
#include "services/core/modules/ModuleEnums.h"

#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace lorimend::services {

class IConsentModule : public virtual ITarsidoModule {
 public:
  virtual services::AttStatus AttStatus() const = 0;
  virtual services::GdprStatus GdprStatus() const = 0;
  virtual Task<services::AttStatus> RequestAttAsync(int timeoutSeconds) = 0;
  virtual Task<services::GdprStatus> RequestGdprAsync() = 0;
  virtual Task<services::GdprStatus> RequestConsentPlatformAsync() = 0;
  virtual Task<services::GdprStatus> ShowConsentSettingsAsync() = 0;
  // The whole first-run consent flow.
  virtual Task<> RunConsentFlowAsync() = 0;
  virtual void ShowPrivacyPolicy(std::string_view url) = 0;
  // Raised when the consent state changes.
  virtual Signal<>& ConsentChanged() = 0;
};

}  // namespace lorimend::services
