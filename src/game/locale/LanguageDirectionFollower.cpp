/*
 * Keeps a node's layout direction in line with the current language. Enabling also checks at once,
 * which catches a language change made while the component was disabled.
 */
#include "game/locale/LanguageDirectionFollower.h"

#include "engine/core/DependencyResolver.h"
#include "game/locale/LocalizationManager.h"

namespace lorimend {

void LanguageDirectionFollower::OnEnable() {
  _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (LocalizationManager* loc = _loc.Get()) _languageConnection = loc->OnLanguageChanged([this] { Follow(); });
  Follow();
}

void LanguageDirectionFollower::OnDisable() { _languageConnection.Disconnect(); }

void LanguageDirectionFollower::Follow() {
  LocalizationManager* loc = _loc.Get();
  bool rightToLeft = loc && loc->IsRtl();
  if (rightToLeft == _rightToLeft) return;
  TurnTo(rightToLeft);
  // Stored after the turn, so RightToLeft() still answers the old direction inside TurnTo.
  _rightToLeft = rightToLeft;
}

}  // namespace lorimend
