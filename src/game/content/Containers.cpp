/*
 * Builds the configuration view before registering the holder, so whoever resolves Containers
 * finds the view present; audio clips already assigned are kept.
 */
#include "game/content/Containers.h"

#include "engine/core/DependencyResolver.h"
#include "game/audio/AudioClipContainer.h"

namespace lorimend {

void Containers::OnCreate() {
  _configContainer.emplace();
  DependencyResolver::Register(*this);
  if (r2CloudConfig) DependencyResolver::Register(*r2CloudConfig);
  if (!audioClips) audioClips = AudioClipContainer::LoadShipped(*this);
}

}  // namespace lorimend
