#include "game/content/Containers.h"

#include "engine/core/DependencyResolver.h"

namespace lorimend {

void Containers::OnCreate() {
  _configContainer.emplace();
  DependencyResolver::Register(*this);
  if (r2CloudConfig) DependencyResolver::Register(*r2CloudConfig);
}

}  // namespace lorimend
