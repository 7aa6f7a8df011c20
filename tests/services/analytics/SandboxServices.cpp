/*
 * Implements the consent double and the fixture that the service tests share. The constructor sets
 * up the log sink, the folders and the environment, then calls Launch, which creates the sandbox
 * clients and installs them for the modules to find. Journal and TakeLines give tests a plain text
 * view of what the services received and what the modules logged. The destructor undoes the static
 * registrations, so that no state reaches the next test.
 */
#include "services/analytics/SandboxServices.h"

#include "services/analytics/ImpressionRevenueRegistry.h"
#include "services/core/ServicePreferences.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/core/logging/TarsidoLog.h"
#include "services/core/modules/RevenueReportingGate.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "vendors/Vendors.h"

#include <fmt/format.h>

#include <sstream>
#include <utility>

namespace lorimend::services::testing {
namespace {

// Awaits nothing, so the task completes without needing a frame.
Task<> Nothing() { co_return; }
template <typename T>
Task<T> Answered(T value) {
  co_return value;
}

}  // namespace

Task<> StoredConsent::InitializeAsync() { return Nothing(); }
// Inside this class AttStatus() calls the member function, which returns NotApplicable. It does
// not create a default value of the enum with the same name.
Task<AttStatus> StoredConsent::RequestAttAsync(int) { return Answered(AttStatus()); }
Task<GdprStatus> StoredConsent::RequestGdprAsync() { return Answered(_gdpr); }
Task<GdprStatus> StoredConsent::RequestConsentPlatformAsync() { return Answered(_gdpr); }
Task<GdprStatus> StoredConsent::ShowConsentSettingsAsync() { return Answered(_gdpr); }
Task<> StoredConsent::RunConsentFlowAsync() { return Nothing(); }

// The new status is stored first, so a handler that asks GdprStatus() during the notification gets
// the new answer. Bus subscribers hear of it before those of the signal.
void StoredConsent::Answer(services::GdprStatus gdpr) {
  _gdpr = gdpr;
  TarsidoSDK::EventBus().Publish(ConsentChangedEvent{AttStatus(), gdpr, {}});
  _changed.Emit();
}

SandboxServicesTest::SandboxServicesTest()
    : _sink(Log::AddSink([this](LogLevel level, std::string_view line) {
        // Every level other than Info and Warning is marked "E".
        std::string_view marker = level == LogLevel::Info ? "I" : level == LogLevel::Warning ? "W" : "E";
        std::scoped_lock lock(_mutex);
        _lines.push_back(fmt::format("{}: {}", marker, line));
      })) {
  // The folders have to point at the temporary folder before Launch creates clients whose journals
  // are read from there.
  Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
  TarsidoLog::SetEnvironment({.debugBuild = true, .development = false});
  Launch();
}

SandboxServicesTest::~SandboxServicesTest() {
  // The sink captures this fixture, so it goes first; lines logged during the shutdown below are
  // not collected. The SDK is shut down while the clients and the store are still in place for its
  // modules.
  Log::RemoveSink(_sink);
  TarsidoSDK::Shutdown();
  Vendor<AppEvents>::Install(nullptr);
  Vendor<ProductAnalytics>::Install(nullptr);
  Vendor<GameMetrics>::Install(nullptr);
  Vendor<Attribution>::Install(nullptr);
  RevenueReportingGate::SetEnabled(RevenueTarget::All);
  ImpressionRevenueRegistry::RegisterAdNetwork(nullptr);
  ServicePreferences::Use(nullptr);
}

void SandboxServicesTest::Launch(const SandboxSettings& settings) {
  // The modules' pointer to the store is cleared before the store is destroyed, and the old store
  // is closed before the same file is opened again. Values therefore survive a relaunch.
  // Registered modules are left alone, so a test with a running SDK calls Shutdown first.
  ServicePreferences::Use(nullptr);
  store.reset();
  store.emplace(folder / "preferences.db");
  ServicePreferences::Use(&*store);
  appEvents = std::make_shared<SandboxAppEvents>(settings.appEvents);
  productAnalytics = std::make_shared<SandboxProductAnalytics>(settings.productAnalytics);
  gameMetrics = std::make_shared<SandboxGameMetrics>(settings.gameMetrics);
  attribution = std::make_shared<SandboxAttribution>(settings.attribution);
  Vendor<AppEvents>::Install(appEvents);
  Vendor<ProductAnalytics>::Install(productAnalytics);
  Vendor<GameMetrics>::Install(gameMetrics);
  Vendor<Attribution>::Install(attribution);
}

Lines SandboxServicesTest::Journal(const char* fileName) const {
  Lines entries;
  std::istringstream lines(lorimend::testing::ReadFile(folder.Path() / "persistent" / "sandbox" / fileName));
  for (std::string line; std::getline(lines, line);) {
    auto entry = JsonValue::Parse(line);
    if (!entry) {
      // A line that is not valid JSON is kept as an entry, so it fails the comparison visibly and
      // is not skipped.
      entries.push_back("unreadable: " + line);
      continue;
    }
    // An entry whose call is "SetUserId" and whose details are {"id":"player-1"} becomes SetUserId
    // {"id":"player-1"}. The remaining fields are left out.
    entries.push_back(
        fmt::format("{} {}", entry->Get("call")->AsString().value_or("?"), entry->Get("details")->Write()));
  }
  return entries;
}

Lines SandboxServicesTest::TakeLines(std::string_view tag) {
  // The brackets make the tag match exactly: "Analytics" does not pick up lines tagged
  // "ProductAnalytics", nor does "ProductAnalytics" pick up "ProductAnalytics.Progression".
  std::string prefix = fmt::format("[Tarsido.{}] ", tag);
  std::scoped_lock lock(_mutex);
  Lines taken;
  Lines others;
  for (std::string_view line : _lines) {
    size_t at = line.find(prefix);
    if (at == std::string_view::npos)
      others.emplace_back(line);
    else
      taken.push_back(fmt::format("{}{}", line.substr(0, 3), line.substr(at + prefix.size())));
  }
  // Lines with other tags stay for later calls, so tests can take the tags in any order.
  _lines = std::move(others);
  return taken;
}

}  // namespace lorimend::services::testing
