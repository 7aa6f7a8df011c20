#pragma once
// The consent platform of the sandbox: a first layer with "Accept all", "Deny all" and the way to a second layer,
// where each service is switched on or off by itself. Answers persist in a file of their own; no service is granted
// unless the player grants it.

#include "engine/core/Object.h"
#include "vendors/ConsentPlatform.h"
#include "vendors/sandbox/SandboxSettings.h"

#include <filesystem>

namespace lorimend {

class SandboxConsent final : public ConsentPlatform, public Object {
 public:
  static constexpr const char* FILE_NAME = "consent.json";

  explicit SandboxConsent(ConsentSandboxSettings settings);
  // Takes its screen down, which would otherwise hold the input with nobody to answer its buttons.
  ~SandboxConsent() override;

  bool IsSupported() const override { return _settings.consentRequired; }
  const std::string& SettingsId() const override { return _settingsId; }
  void SetSettingsId(std::string id) override { _settingsId = std::move(id); }
  const std::string& RulesetId() const override { return _settings.rulesetId; }
  bool IsInitialized() const override { return _initialized; }

  void Initialize(std::function<void(ConsentReadyStatus)> onReady,
                  std::function<void(std::string error)> onError) override;
  void ShowFirstLayer(ConsentBannerSettings settings, std::function<void(ConsentResponse)> onDismiss) override;
  void ShowSecondLayer(ConsentBannerSettings settings, std::function<void(ConsentResponse)> onDismiss) override;

  // The answers on record.
  struct Record {
    bool answered = false;
    std::vector<ServiceConsent> consents;
  };
  const Record& Stored() const { return _stored; }

 private:
  using DismissHandler = std::function<void(ConsentResponse)>;

  Task<> InitializeNextFrame(std::function<void(ConsentReadyStatus)> onReady,
                             std::function<void(std::string error)> onError);
  void Answer(ConsentInteraction interaction, std::vector<ServiceConsent> consents, const DismissHandler& onDismiss);
  std::vector<ServiceConsent> AllServices(bool granted) const;
  void Load();
  void Save() const;

  ConsentSandboxSettings _settings;
  std::filesystem::path _file;
  std::string _settingsId;
  bool _initialized = false;
  bool _screenOpen = false;
  Record _stored;
  std::vector<ServiceConsent> _draft;
};

}  // namespace lorimend
