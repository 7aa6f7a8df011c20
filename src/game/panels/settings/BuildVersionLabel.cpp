/*
 * Writes the application's version into an authored label, on creation and again on every enable;
 * without a label it does nothing.
 */
#include "game/panels/settings/BuildVersionLabel.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/text/Label.h"

namespace lorimend {

void BuildVersionLabel::OnCreate() { Refresh(); }

void BuildVersionLabel::OnEnable() { Refresh(); }

std::string BuildVersionLabel::Text(const std::string& prefix, const std::string& version, bool withCode,
                                    int versionCode) {
  std::string text = prefix + version;
  // Prefix "v", version "1.4.2" and code 57 give "v1.4.2 (57)", or "v1.4.2" without the code.
  if (withCode) text += " (" + std::to_string(versionCode) + ")";
  return text;
}

void BuildVersionLabel::Refresh() {
  if (Label* label = versionLabel.Get()) {
    label->SetText(Text(prefix, DeviceInfo::AppVersion(), showBundleVersionCode, DeviceInfo::AppVersionCode()));
  }
}

}  // namespace lorimend
