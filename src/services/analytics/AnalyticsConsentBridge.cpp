/*
 * Hands consent answers to a stored callback, both those published on the bus and those the
 * consent module holds at subscription time.
 */
#include "services/analytics/AnalyticsConsentBridge.h"

#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"

#include <utility>

namespace lorimend::services {

AnalyticsConsentBridge::AnalyticsConsentBridge(std::string_view tag, std::shared_ptr<IConsentModule> consent,
                                               Apply apply)
    : _tag(tag), _consent(std::move(consent)), _apply(std::move(apply)) {}

void AnalyticsConsentBridge::Subscribe() {
  // Allows a repeated call: the earlier subscription ends before _sub is overwritten.
  Dispose();
  // The handler owns this copy, so it never reaches back into the bridge.
  Apply apply = _apply;
  _sub = TarsidoSDK::EventBus().Subscribe<ConsentChangedEvent>(
      [apply](const ConsentChangedEvent& e) { apply(e.att, e.gdpr); });
  if (_consent) _apply(_consent->AttStatus(), _consent->GdprStatus());
}

void AnalyticsConsentBridge::Dispose() {
  if (_sub) _sub->Dispose();
  _sub.reset();
}

}  // namespace lorimend::services
