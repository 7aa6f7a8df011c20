#pragma once
// The boot scene's holder of the authors' settings assets. When created it makes the configuration view that every
// reader of configuration shares and makes itself, and the content-server settings when they are assigned, findable
// through DependencyResolver. Other parts find the holder there and read its fields.

#include "engine/scene/Component.h"
#include "game/content/CommonRemoteConfig.h"
#include "game/content/ConfigContainer.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "services/bootstrap/IapCatalog.h"

#include <memory>
#include <optional>

namespace lorimend {

class AudioClipContainer;

class Containers final : public Component {
 public:
  // ---- Assigned by the authors when the boot scene is built.
  std::optional<services::IapCatalog> iapCatalog;
  // The configuration the game runs with; the common-config router replaces its record as better layers arrive.
  std::optional<CommonRemoteConfigAsset> commonRemoteConfig;
  std::unique_ptr<R2CloudConfig> r2CloudConfig;
  // The interface sounds, loaded once when the holder is created and shared by every audio manager.
  std::shared_ptr<AudioClipContainer> audioClips;

  // The shared configuration view; none before the holder is created.
  const ConfigContainer* GetConfigContainer() const { return _configContainer ? &*_configContainer : nullptr; }

 protected:
  void OnCreate() override;

 private:
  std::optional<ConfigContainer> _configContainer;
};

}  // namespace lorimend
