#pragma once
// The story SDK's read-only view of the content-server settings. Every member reads the R2CloudConfig registered at
// the time of the call, and answers sensibly when none is.

#include <string>
#include <string_view>

namespace lorimend {

class R2CloudConfig;

class CloudFacade {
 public:
  const R2CloudConfig* Cfg() const;
  // Empty without settings.
  std::string EnvironmentBaseUrl() const;
  bool IsProduction() const;
  int RequestTimeoutSec() const;
  int MaxRetries() const;
  // Empty without settings; the settings refuse an empty story id or version.
  std::string ContentRootForStory(std::string_view storyId, std::string_view contentVersion) const;
};

}  // namespace lorimend
