#pragma once
// Makes a tutorial hand tap by showing its open and its pressed picture in turn, at a steady interval of game time,
// while it is enabled. The picture it shows last stays when it is disabled, and the next enable starts from open.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <memory>

namespace lorimend {

class Image;
class Sprite;

class HandSpriteLoop final : public Component {
 public:
  static constexpr float DEFAULT_INTERVAL = 0.3f;

  // ---- Authored
  Ref<Image> handImage;
  std::shared_ptr<Sprite> normalHandSprite;
  std::shared_ptr<Sprite> pressedHandSprite;
  float interval = DEFAULT_INTERVAL;

  bool IsLooping() const { return _loopRoutine.IsRunning(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static Task<> Loop(Ref<HandSpriteLoop> self);

  bool _isNormal = true;
  TaskHandle _loopRoutine;
};

}  // namespace lorimend
