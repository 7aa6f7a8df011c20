/*
 * Reapplies the authored mode and the 1124:1750 ratio on each enable; without a fitter it changes
 * nothing.
 */
#include "game/playback/layout/PortraitVideoAspect.h"

#include "engine/scene/Node.h"

namespace lorimend {

void PortraitVideoAspect::OnEnable() { Apply(); }

void PortraitVideoAspect::Apply() {
  if (!_fitter) _fitter = GetNode().Get<AspectFitter>();
  if (!_fitter) return;
  _fitter->SetMode(aspectMode);
  _fitter->SetRatio(SourceAspect);
}

}  // namespace lorimend
