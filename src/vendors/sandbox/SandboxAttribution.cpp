/*
 * Turns attribution calls into journal records: an event, revenue, purchase or user id call builds
 * a JSON object and passes it to the journal under the call's name. Start opens the journal and,
 * if the settings carry a deep link, launches a delayed task that resolves it, records it and
 * hands it to the link handler. If Start is refused, no link is resolved.
 */
#include "vendors/sandbox/SandboxAttribution.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"

#include <tuple>

namespace lorimend {

// The journal is built from _settings, not from the moved-from parameter, so _settings must stay
// declared before _journal in the class.
SandboxAttribution::SandboxAttribution(AttributionSandboxSettings settings)
    : _settings(std::move(settings)), _journal(EventJournal::InSandbox(FILE_NAME, _settings.journal)) {}

void SandboxAttribution::Start() {
  // A second call must not resolve the injected link again.
  if (_journal.Started()) return;
  if (_settings.sdkKey.empty() || _settings.sdkSecret.empty()) {
    Log::Error("[Sandbox] Attribution: an SDK key and secret are needed; events stay held");
    return;
  }
  if (_settings.failInitialization) {
    Log::Warning("[Sandbox] Attribution: the service fails to start (sandbox setting); events stay held");
    return;
  }
  _journal.Start();
  if (_settings.deepLink) std::ignore = Run(ResolveLater(*_settings.deepLink));
}

// The link is taken by value because the coroutine uses it after the wait, when a reference from
// the caller could be gone.
Task<> SandboxAttribution::ResolveLater(SandboxDeepLink link) {
  co_await RealSeconds(_settings.linkDelaySeconds);
  ResolvedLink resolved = Resolve(link);
  // Recorded before the handler check, so a link that finds no handler still shows in the journal.
  _journal.Record("LinkResolved", [&] {
    JsonValue details = JsonValue::Object();
    details.Set("url", std::string_view(resolved.url));
    details.Set("passthrough", std::string_view(resolved.passthrough));
    details.Set("deferred", resolved.isDeferred);
    return details;
  }());
  // Checked after the delay, so a handler set after Start but before the delay ends still gets the
  // link.
  if (!_handler) {
    Log::Warning("[Sandbox] Attribution: a link resolved with no handler set; it is lost");
    co_return;
  }
  _handler(resolved);
}

ResolvedLink SandboxAttribution::Resolve(const SandboxDeepLink& link) {
  ResolvedLink resolved{link.url, link.passthrough, link.deferred, {}};
  size_t query = link.url.find('?');
  if (query == std::string::npos) return resolved;
  std::string_view rest = std::string_view(link.url).substr(query + 1);
  rest = rest.substr(0, rest.find('#'));
  while (!rest.empty()) {
    std::string_view pair = rest.substr(0, rest.find('&'));
    // The size test spots the last pair, where a substr past the end would throw. Advancing before
    // the name check keeps the continue below from looping forever.
    rest = pair.size() < rest.size() ? rest.substr(pair.size() + 1) : std::string_view();
    size_t equals = pair.find('=');
    std::string_view name = pair.substr(0, equals);
    if (name.empty()) continue;
    // The split is at the first '=', so "a=1=2" gives a the value "1=2".
    resolved.urlParameters[std::string(name)] =
        equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1));
  }
  return resolved;
}

void SandboxAttribution::Event(std::string_view name, EventParameters attributes) {
  JsonValue details = JsonValue::Object();
  details.Set("name", name);
  details.Set("attributes", EventJournal::ToJson(attributes));
  _journal.Record("Event", std::move(details));
}

void SandboxAttribution::CustomRevenue(std::string_view name, std::string_view currency, double amount,
                                       EventParameters attributes) {
  JsonValue details = JsonValue::Object();
  details.Set("name", name);
  details.Set("currency", currency);
  details.Set("amount", amount);
  details.Set("attributes", EventJournal::ToJson(attributes));
  _journal.Record("CustomRevenue", std::move(details));
}

void SandboxAttribution::InAppPurchase(std::string_view name, const StoreOrder& order, EventParameters attributes) {
  JsonValue details = JsonValue::Object();
  details.Set("name", name);
  // An order without info is still recorded, with an empty transaction id.
  details.Set("transactionId", order.info ? std::string_view(order.info->transactionId) : std::string_view());
  details.Set("price", order.price);
  details.Set("currency", std::string_view(order.isoCurrencyCode));
  details.Set("attributes", EventJournal::ToJson(attributes));
  _journal.Record("InAppPurchase", std::move(details));
}

void SandboxAttribution::AdRevenue(const AdRevenueReport& report) {
  JsonValue details = JsonValue::Object();
  details.Set("adPlatform", std::string_view(report.adPlatform));
  details.Set("currency", std::string_view(report.currency));
  details.Set("revenue", report.revenue);
  details.Set("networkName", std::string_view(report.networkName));
  details.Set("adUnitId", std::string_view(report.adUnitId));
  details.Set("adType", std::string_view(report.adType));
  details.Set("placementName", std::string_view(report.placementName));
  _journal.Record("AdRevenue", std::move(details));
}

void SandboxAttribution::SetCustomUserId(std::string_view id) {
  JsonValue details = JsonValue::Object();
  details.Set("id", id);
  _journal.Record("SetCustomUserId", std::move(details));
}

}  // namespace lorimend
