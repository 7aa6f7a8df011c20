/*
 * Moves an icon to the primary pointer every frame and swaps its sprite when that pointer goes
 * down or up. Other pointers are skipped, and without an icon or a parent canvas nothing moves.
 */
#include "game/effects/polish/HandCursor.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/input/PointerInput.h"

namespace lorimend {

void HandCursor::OnStart() {
  if (!HandImgIcon) return;
  _canvas = HandImgIcon->GetNode().GetInParent<Canvas>();
  if (_canvas) _canvasRect = _canvas->GetNode();
  // The icon sits under the pointer, so as a raycast target it could take the touches meant for
  // the controls below.
  HandImgIcon->SetRaycastTarget(false);
  Show(normalHandSprite);
}

void HandCursor::Update() {
  if (!HandImgIcon || !_canvasRect) return;
  for (const Touch& touch : PointerInput::Touches()) {
    if (touch.pointerId != PRIMARY_POINTER) continue;
    // The touch is brought into the canvas's local space, and the offset is added in canvas units.
    Vec2 local = Apply(_canvasRect->WorldToLocal(), touch.position);
    HandImgIcon->GetNode().SetAnchoredPosition(local + handOffset);
    if (touch.phase == TouchPhase::Began && !_isMousePressed) {
      _isMousePressed = true;
      Show(pressedHandSprite);
    } else if (touch.phase == TouchPhase::Ended && _isMousePressed) {
      _isMousePressed = false;
      Show(normalHandSprite);
    }
  }
}

void HandCursor::Show(const std::shared_ptr<Sprite>& sprite) {
  // A missing sprite leaves the current picture in place.
  if (sprite && HandImgIcon) HandImgIcon->SetSprite(sprite);
}

}  // namespace lorimend
