#pragma once
// The consent platform under the consent module: its first-run consent request and its settings screen, each ending
// with the data-protection status, and reporting every change of the per-service consents as it happens.

#include "services/core/modules/ModuleEnums.h"
#include "services/core/modules/ModuleRecords.h"

#include "engine/core/Task.h"

#include <functional>
#include <string>
#include <vector>

namespace lorimend::services {

class IConsentPlatformBridge {
 public:
  using UpdateCallback = std::function<void(GdprStatus status, const std::vector<GdprServiceConsent>& consents)>;

  virtual ~IConsentPlatformBridge() = default;

  virtual Task<GdprStatus> RequestAsync(std::string settingsId, UpdateCallback onUpdate, bool verboseLogging,
                                        ConsentBannerLayout layout) = 0;
  virtual Task<GdprStatus> ShowSettingsAsync(std::string settingsId, UpdateCallback onUpdate, bool verboseLogging,
                                             ConsentBannerLayout layout) = 0;
};

}  // namespace lorimend::services
