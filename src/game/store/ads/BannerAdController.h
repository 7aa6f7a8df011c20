#pragma once
// Shows the one banner advertisement along the bottom of the game scene while the common configuration asks for it
// and ads are not removed. It waits for the service modules and the remote configuration, loads the banner once,
// then every second shows or hides it as those rules ask, and at once when a pack is bought. Whether the banner is
// up is published for the mission bar, which keeps the chat above it. Made by BannerAdBoot. Main thread only.

#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <string>

namespace lorimend {

class ConfigContainer;

class BannerAdController final : public Component {
 public:
  static constexpr const char* PLACEMENT = "bottom";
  static constexpr double SERVICES_POLL_SECONDS = 0.2;
  static constexpr double CONFIG_POLL_SECONDS = 0.2;
  static constexpr double CONFIG_WAIT_LIMIT_SECONDS = 20;
  static constexpr double RECONCILE_SECONDS = 1;

  // True while this controller has the banner shown.
  static bool BannerVisible() { return _bannerVisible; }

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Task<> StartRoutine();
  // Applies the show and hide rules once.
  void Reconcile();
  bool IsAdRemoved() const;
  void HandlePackPurchased(const std::string& localId);
  static const ConfigContainer* Config();

  static inline bool _bannerVisible = false;
  bool _loaded = false;
  bool _shown = false;
  ScopedConnection _packPurchased;
};

}  // namespace lorimend
