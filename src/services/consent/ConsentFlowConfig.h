#pragma once
// The authors' settings of the consent module: which consent platform asks for the data-protection answer and how its
// banner is laid out, the soft screen shown before the tracking request, and the limits of the first-run flow.

#include "services/core/modules/ModuleEnums.h"

#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lorimend::services {

enum class CmpKind : int32_t { SystemDialog = 0, ConsentPlatform = 1 };

// Builds the soft pre-prompt screen, inactive, under the node it is given. The name is for log lines.
struct ConsentPrePromptTemplate {
  std::string name;
  std::function<Node&(Node& parent)> build;
};

struct ConsentFlowConfig {
  // Only the bootstrap's log line reads it: the flow always asks the consent platform.
  CmpKind cmp = CmpKind::ConsentPlatform;
  // The consent platform's settings id, a deployment setting.
  std::string consentSettingsId;
  ConsentBannerLayout bannerLayout = ConsentBannerLayout::PopupBottom;
  // Wired by the code that builds the screens, so it has no place in the settings file.
  std::optional<ConsentPrePromptTemplate> attSoftPrePromptTemplate;
  // Handed to the tracking request.
  int32_t attTimeoutSeconds = 60;
  // The bootstrap's limit on the whole flow.
  int32_t maxFlowTimeoutSeconds = 120;
  // Information lines of the flow and of the consent platform's bridge.
  bool verboseLogging = true;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("cmp", cmp);
    v("consentSettingsId", consentSettingsId);
    v("bannerLayout", bannerLayout);
    v("attTimeoutSeconds", attTimeoutSeconds);
    v("maxFlowTimeoutSeconds", maxFlowTimeoutSeconds);
    v("verboseLogging", verboseLogging);
  }
};

}  // namespace lorimend::services
