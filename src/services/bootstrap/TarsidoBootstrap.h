#pragma once
// Brings the service modules up once per process: runs the consent flow before any other module exists, builds the
// modules its settings switch on, registers them and has the registry initialise them in its fixed order, sends the
// start-up events, preloads ads, loads the product catalog and then tells the game, through TarsidoGame, that the
// services are ready. Placed once in the first scene; it then survives every scene change. A second one destroys
// itself at creation and leaves the running services alone. Destroyed, it shuts the registry down.
//
// Start-up is not awaited by anyone: a failure in it is logged, and the facade then never becomes ready, so the game
// goes on with the facade's fallbacks.

#include "services/bootstrap/TarsidoBootstrapConfig.h"
#include "services/core/modules/IAnalyticsModule.h"
#include "services/core/modules/IGameAnalyticsModule.h"
#include "services/core/modules/IRemoteConfigModule.h"

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>

namespace lorimend::services {

class IAdProvider;
class IIapProvider;
class TarsidoConsentModule;

class TarsidoBootstrap final : public Component {
 public:
  static constexpr std::string_view TAG = "Bootstrap";

  // Without settings nothing starts, which start-up logs.
  explicit TarsidoBootstrap(std::optional<TarsidoBootstrapConfig> config) : _config(std::move(config)) {}

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnQuit() override { _quitting = true; }

 private:
  Task<> InitializeAsync();
  Task<> Start(TarsidoBootstrapConfig config);
  Task<> RunConsentFlow(std::shared_ptr<TarsidoConsentModule> consent, ConsentFlowConfig flowConfig);

  static std::shared_ptr<IAnalyticsModule> BuildSdkAnalytics(const TarsidoBootstrapConfig& config);
  static std::shared_ptr<IGameAnalyticsModule> BuildGameAnalytics(const TarsidoBootstrapConfig& config);
  static std::shared_ptr<IRemoteConfigModule> BuildRemoteConfig(const TarsidoBootstrapConfig& config);
  static std::unique_ptr<IAdProvider> BuildAdProvider(const TarsidoBootstrapConfig& config);
  static std::unique_ptr<IIapProvider> BuildIapProvider();

  std::optional<TarsidoBootstrapConfig> _config;
  // The process is ending: a consent answer that arrives now, as the screens go, starts nothing more.
  bool _quitting = false;
  // The one live bootstrap; reads null once it is gone.
  static inline Ref<TarsidoBootstrap> _instance;
};

}  // namespace lorimend::services
