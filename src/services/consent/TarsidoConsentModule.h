#pragma once
// Holds the player's two privacy answers, the app-tracking permission and the data-protection consent, and runs the
// first-run consent flow: the consent platform's banner, an optional soft screen, then the tracking request. Every
// change of either answer is published once on the service bus as ConsentChangedEvent and raised as ConsentChanged;
// an unchanged pair is never reported. Only the module sets the answers.
//
// The consent platform is reached through the bridge in ConsentBridgeRegistry. Its Unknown report (a screen closed
// without a choice, a platform that could not ask) never takes back an answer already given.
//
// Made with std::make_shared: a request under way keeps the module alive until it ends, as the flow may outlast the
// registry's hold on it. Main thread only.

#include "services/consent/ConsentFlowConfig.h"
#include "services/core/modules/IConsentModule.h"
#include "services/core/modules/ModuleRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services {

class TarsidoConsentModule final : public IConsentModule, public std::enable_shared_from_this<TarsidoConsentModule> {
 public:
  static constexpr std::string_view NAME = "Consent";

  // Without settings there is no flow, and the consent platform is never asked.
  explicit TarsidoConsentModule(std::optional<ConsentFlowConfig> config);

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // Takes the platform's tracking status without reporting it; every later call does nothing, after a Shutdown too.
  Task<> InitializeAsync() override;
  // Drops every ConsentChanged listener.
  void Shutdown() override;

  services::AttStatus AttStatus() const override { return _attStatus; }
  services::GdprStatus GdprStatus() const override { return _gdprStatus; }
  // Answers the tracking status a frame later.
  Task<services::AttStatus> RequestAttAsync(int timeoutSeconds) override;
  // For builds without a consent platform: data protection counts as not required.
  Task<services::GdprStatus> RequestGdprAsync() override;
  // The consent platform's banner when it has to ask, else the player's stored answer.
  Task<services::GdprStatus> RequestUsercentricsAsync() override;
  // The consent platform's settings screen. Closed without a choice, it answers the consent already held.
  Task<services::GdprStatus> ShowConsentSettingsAsync() override;
  // Has no limit of its own: a banner the player never closes keeps it waiting, and a later answer still counts.
  // Fails when a step fails.
  Task<> RunConsentFlowAsync() override;
  // Opens the address in the browser; an empty one is ignored.
  void ShowPrivacyPolicy(std::string_view url) override;
  // A listener that throws is logged, and the listeners after it miss that change.
  Signal<>& ConsentChanged() override { return _consentChanged; }

 private:
  enum class PlatformScreen { Banner, Settings };

  Task<services::GdprStatus> AskPlatform(PlatformScreen screen);
  Task<> ShowSoftPrePrompt(ConsentPrePromptTemplate prePrompt);
  void TakePlatformAnswer(services::GdprStatus status, const std::vector<GdprServiceConsent>& consents);
  void Change(services::AttStatus att, services::GdprStatus gdpr, const std::vector<GdprServiceConsent>& consents);
  bool Verbose() const { return _config && _config->verboseLogging; }

  std::optional<ConsentFlowConfig> _config;
  bool _isReady = false;
  bool _initialized = false;
  services::AttStatus _attStatus = services::AttStatus::NotDetermined;
  services::GdprStatus _gdprStatus = services::GdprStatus::Unknown;
  Signal<> _consentChanged;
};

}  // namespace lorimend::services
