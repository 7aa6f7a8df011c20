/*
 * Alternates two sprites on an image from a task that starts on enabling and is stopped on
 * disabling. It doesn't start unless the image and both sprites are set.
 */
#include "game/effects/polish/HandSpriteLoop.h"

#include "engine/core/Wait.h"
#include "engine/render/Image.h"

namespace lorimend {

void HandSpriteLoop::OnEnable() {
  if (!handImage || !normalHandSprite || !pressedHandSprite) return;
  handImage->SetSprite(normalHandSprite);
  _loopRoutine = Run(Loop(*this));
}

void HandSpriteLoop::OnDisable() { _loopRoutine.Stop(); }

Task<> HandSpriteLoop::Loop(Ref<HandSpriteLoop> self) {
  while (self) {
    co_await Seconds(self->interval);
    // The component or its image may have been destroyed during the wait, so both are tested again
    // before use.
    if (!self || !self->handImage) co_return;
    self->handImage->SetSprite(self->_isNormal ? self->pressedHandSprite : self->normalHandSprite);
    self->_isNormal = !self->_isNormal;
  }
}

}  // namespace lorimend
