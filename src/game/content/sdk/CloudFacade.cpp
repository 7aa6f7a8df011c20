/*
 * Looks the settings up again on each call and keeps no pointer, turning a failed lookup into an
 * empty string or false. The timeout and retry count are static members of R2CloudConfig, so they
 * are answered even when no settings are registered.
 */
#include "game/content/sdk/CloudFacade.h"

#include "engine/core/DependencyResolver.h"
#include "game/content/cloud/R2CloudConfig.h"

namespace lorimend {

const R2CloudConfig* CloudFacade::Cfg() const { return DependencyResolver::Resolve<R2CloudConfig>(); }

std::string CloudFacade::EnvironmentBaseUrl() const {
  const R2CloudConfig* config = Cfg();
  return config ? config->EnvironmentBaseUrl() : std::string();
}

bool CloudFacade::IsProduction() const {
  const R2CloudConfig* config = Cfg();
  // False also means no settings, not just another mode.
  return config && config->mode == R2CloudConfig::Mode::Prod;
}

int CloudFacade::RequestTimeoutSec() const { return R2CloudConfig::requestTimeoutSeconds; }

int CloudFacade::MaxRetries() const { return R2CloudConfig::maxRetries; }

std::string CloudFacade::ContentRootForStory(std::string_view storyId, std::string_view contentVersion) const {
  const R2CloudConfig* config = Cfg();
  return config ? config->GetContentRootUrl(storyId, contentVersion) : std::string();
}

}  // namespace lorimend
