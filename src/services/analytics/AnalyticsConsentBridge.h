#pragma once
// Keeps one analytics service's own data collection in line with the player's consent: applies the consent module's
// current answers once when subscribed, then every change published on the service bus. Which switch it turns is
// the backend's, given as the apply function. Main thread only.

#include "services/core/events/EventBus.h"
#include "services/core/modules/IConsentModule.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

class AnalyticsConsentBridge {
 public:
  using Apply = std::function<void(AttStatus att, GdprStatus gdpr)>;

  // The consent module may be absent: then only published changes are applied.
  AnalyticsConsentBridge(std::string_view tag, std::shared_ptr<IConsentModule> consent, Apply apply);

  // Data may be collected when consent is not required or was granted; an unknown answer withholds it.
  static bool Holds(GdprStatus gdpr) { return gdpr == GdprStatus::NotRequired || gdpr == GdprStatus::Granted; }

  void Subscribe();
  // Ends the subscription; a second call does nothing.
  void Dispose();
  const std::string& Tag() const { return _tag; }

 private:
  std::string _tag;
  std::shared_ptr<IConsentModule> _consent;
  Apply _apply;
  std::optional<IEventBus::Subscription> _sub;
};

}  // namespace lorimend::services
