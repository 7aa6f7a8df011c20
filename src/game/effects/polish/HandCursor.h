#pragma once
// A hand that follows the pointer over the interface and closes while the primary button is held, for recordings
// and demonstrations. Without an icon it stays idle; the icon never takes a touch.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <memory>

namespace lorimend {

class Canvas;
class Image;
class Node;
class Sprite;

class HandCursor final : public Component {
 public:
  // ---- Authored
  Ref<Image> HandImgIcon;
  std::shared_ptr<Sprite> normalHandSprite;
  std::shared_ptr<Sprite> pressedHandSprite;
  Vec2 handOffset{0, 0};

  bool IsMousePressed() const { return _isMousePressed; }

 protected:
  void OnStart() override;
  void Update() override;

 private:
  void Show(const std::shared_ptr<Sprite>& sprite);

  bool _isMousePressed = false;
  Ref<Canvas> _canvas;
  Ref<Node> _canvasRect;
};

}  // namespace lorimend
