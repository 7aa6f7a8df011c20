#pragma once
// A label that reads the application's version, as "v1.4.2", optionally followed by the build's version code.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <string>

namespace lorimend {

class Label;

class BuildVersionLabel final : public Component {
 public:
  static constexpr const char* DEFAULT_PREFIX = "v";

  // ---- Authored
  Ref<Label> versionLabel;
  std::string prefix = DEFAULT_PREFIX;
  bool showBundleVersionCode = false;

  void Refresh();
  // What the label reads for a version and its code.
  static std::string Text(const std::string& prefix, const std::string& version, bool withCode, int versionCode);

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

}  // namespace lorimend
