#pragma once
// A strip that runs in the language's direction, such as a progress track: while a right-to-left language is current
// its children stand mirrored across its middle, and a fill that grows from one side grows from the other, so that
// progress starts at the right. The authored placement comes back with a left-to-right language.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

namespace lorimend {

class LocalizationManager;
class Node;

class RightToLeftMirror final : public Component {
 public:
  // Optional children shown only in one direction: the two drawings of a picture whose meaning runs along the strip,
  // such as a gradient from bad to good.
  Ref<Node> leftToRightOnly;
  Ref<Node> rightToLeftOnly;

  bool IsMirrored() const { return _mirrored; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();

  Ref<LocalizationManager> _loc;
  ScopedConnection _languageConnection;
  bool _mirrored = false;
};

}  // namespace lorimend
