#pragma once
// Shows the common text of a key on the label of its node, and shows it anew whenever the language or the common
// texts change. Without a key the label's own text is the key, so a label authored in English still localizes.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

#include <string>

namespace lorimend {

class Label;
class LocalizationManager;

class LocalizedText final : public Component {
 public:
  // Set in the scene; may be empty.
  std::string key;

  // The label's current text is the key when newKey is empty.
  void SetKey(std::string newKey);
  void Refresh();
  const std::string& ResolvedKey() const { return _resolvedKey; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Resolve(const std::string& wanted);

  Ref<Label> _label;
  Ref<LocalizationManager> _loc;
  std::string _resolvedKey;
  ScopedConnection _listening;
};

}  // namespace lorimend
