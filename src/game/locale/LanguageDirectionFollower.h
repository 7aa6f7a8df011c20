#pragma once
// The part that every direction-following component shares: it listens for language changes while enabled and turns
// its node round whenever the current language's direction differs from the one the node was last laid out for.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

namespace lorimend {

class LocalizationManager;

class LanguageDirectionFollower : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Lays the node out right to left, or back in its authored direction; called only on a change of direction.
  virtual void TurnTo(bool rightToLeft) = 0;
  // The direction the node is laid out for now.
  bool RightToLeft() const { return _rightToLeft; }

 private:
  void Follow();

  Ref<LocalizationManager> _loc;
  ScopedConnection _languageConnection;
  // The direction the node was last laid out for.
  bool _rightToLeft = false;
};

}  // namespace lorimend
