#pragma once
// A row of a flexible layout that reads in the language's direction: while a right-to-left language is current its
// children stand in reverse order and a row packed to one end packs to the other, so that an icon, its label and its
// control start at the right, and the authored order comes back with a left-to-right language. A row that wraps keeps
// its order and lays each of its lines out from the right, so a grid reads line by line as in English.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

namespace lorimend {

class LocalizationManager;

class RightToLeftRow final : public Component {
 public:
  bool IsReversed() const { return _reversed; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();

  Ref<LocalizationManager> _loc;
  ScopedConnection _languageConnection;
  bool _reversed = false;
};

}  // namespace lorimend
