#pragma once
// The attribution service of the sandbox: writes what it receives to its journal, holding what comes before Start,
// and once started resolves the deep link that its settings inject, as if the app had been opened through it.

#include "engine/core/Object.h"
#include "vendors/Attribution.h"
#include "vendors/sandbox/EventJournal.h"
#include "vendors/sandbox/SandboxSettings.h"

namespace lorimend {

class SandboxAttribution final : public Attribution, public Object {
 public:
  static constexpr const char* FILE_NAME = "attribution.jsonl";

  explicit SandboxAttribution(AttributionSandboxSettings settings);

  void SetLinkHandler(std::function<void(const ResolvedLink&)> handler) override { _handler = std::move(handler); }
  void Start() override;
  void Event(std::string_view name, EventParameters attributes = {}) override;
  void CustomRevenue(std::string_view name, std::string_view currency, double amount,
                     EventParameters attributes = {}) override;
  void InAppPurchase(std::string_view name, const StoreOrder& order, EventParameters attributes = {}) override;
  void AdRevenue(const AdRevenueReport& report) override;
  void SetCustomUserId(std::string_view id) override;
  void SetTrackingAllowed(bool allowed) override { _journal.SetCollecting(allowed); }

  // The link as the service hands it over: the URL's query parameters, undecoded.
  static ResolvedLink Resolve(const SandboxDeepLink& link);
  const EventJournal& Journal() const { return _journal; }

 private:
  Task<> ResolveLater(SandboxDeepLink link);

  AttributionSandboxSettings _settings;
  EventJournal _journal;
  std::function<void(const ResolvedLink&)> _handler;
};

}  // namespace lorimend
