#pragma once
// The sandbox's analytics and attribution services on a fresh data folder, with the stepped clock, a preference
// store for the service modules, and the service modules' log lines. Launch again to get new clients and a new store
// over the same persistent folder, as after a relaunch of the app.

#include "services/core/modules/IConsentModule.h"

#include "engine/io/Preferences.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "vendors/sandbox/SandboxAnalytics.h"
#include "vendors/sandbox/SandboxAttribution.h"
#include "vendors/sandbox/SandboxSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services::testing {

using Lines = std::vector<std::string>;

// A consent module whose answers the test sets; changes are published on the bus as the real module does.
class StoredConsent final : public IConsentModule {
 public:
  explicit StoredConsent(services::GdprStatus gdpr) : _gdpr(gdpr) {}
  std::string ModuleName() const override { return "Consent"; }
  bool IsReady() const override { return true; }
  Task<> InitializeAsync() override;
  void Shutdown() override {}
  services::AttStatus AttStatus() const override { return services::AttStatus::NotApplicable; }
  services::GdprStatus GdprStatus() const override { return _gdpr; }
  Task<services::AttStatus> RequestAttAsync(int timeoutSeconds) override;
  Task<services::GdprStatus> RequestGdprAsync() override;
  Task<services::GdprStatus> RequestConsentPlatformAsync() override;
  Task<services::GdprStatus> ShowConsentSettingsAsync() override;
  Task<> RunConsentFlowAsync() override;
  void ShowPrivacyPolicy(std::string_view) override {}
  Signal<>& ConsentChanged() override { return _changed; }

  // The player's answer, published as a change.
  void Answer(services::GdprStatus gdpr);

 private:
  services::GdprStatus _gdpr;
  Signal<> _changed;
};

class SandboxServicesTest : public ::testing::Test {
 protected:
  SandboxServicesTest();
  ~SandboxServicesTest() override;

  void Launch(const SandboxSettings& settings = {});
  // Each line of the journal as "Call {details}", without its time stamp.
  Lines Journal(const char* fileName) const;
  // The service modules' lines under this tag since the last call, as "I: text", "W: text" or "E: text".
  Lines TakeLines(std::string_view tag);

  lorimend::testing::TempFolder folder;
  lorimend::testing::SteppedFrames frames;
  std::optional<Preferences> store;
  std::shared_ptr<SandboxAppEvents> appEvents;
  std::shared_ptr<SandboxProductAnalytics> productAnalytics;
  std::shared_ptr<SandboxGameMetrics> gameMetrics;
  std::shared_ptr<SandboxAttribution> attribution;

 private:
  int _sink;
  std::mutex _mutex;
  Lines _lines;
};

}  // namespace lorimend::services::testing
