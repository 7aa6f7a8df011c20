#pragma once
// The pooled host of one floating value label ("+3"), with an image mode for plain coloured shapes. An item is taken
// from the pool of its template, prepared, animated, and returns itself to that pool when its timeline ends. Main
// thread only.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/motion/Sequence.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class Graphic;
class Label;
class NodePool;
class Sprite;

class UIValueFeedbackPoolItem final : public Component {
 public:
  static constexpr std::string_view DEFAULT_SPRITE_NAME = "UIValueFeedbackDefaultSprite";
  static constexpr std::string_view TEXT_HOST_NAME = "TextHost";
  static constexpr std::string_view IMAGE_HOST_NAME = "ImageHost";
  static constexpr Vec2 DEFAULT_SIZE{200, 72};
  static constexpr std::string_view SHARED_COPY_NAME = "ValueFeedbackLabel";

  // The plain white sprite of the image mode, made once.
  static std::shared_ptr<Sprite> DefaultSprite();

  // An item from the template's pool, under parent, at its rest pose; null when none can be made.
  static UIValueFeedbackPoolItem* Spawn(UIValueFeedbackPoolItem& itemTemplate, Node& parent);

  // Label mode. The font family only when given; rotation in degrees.
  void PrepareText(std::string_view text, const Color& color, int32_t fontSize, float rotation,
                   std::optional<std::string> fontAsset = std::nullopt);
  // The label pops to peakScale, moves to offset, turns and fades, then the item returns to its pool.
  void AnimateText(Vec2 offset, float duration, float peakScale, float rotationDrift);
  // Image mode.
  void PrepareGraphic(Vec2 size, const Color& color, float rotation, Image::Type imageType);
  void AnimateGraphic(Vec2 offset, float duration, float endScale, float rotationDrift);

  // The pool's notices when it hands the item out and when it takes it back.
  void OnSpawned();
  void OnDespawned();

  Label* GetLabel() const { return _label.Get(); }
  Image* GetImage() const { return _image.Get(); }
  bool IsAnimating() const { return _timeline.IsActive(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void CacheReferences();
  Node& EnsureHost(std::string_view name);
  void KillTweens();
  void ReturnToPool();

  Ref<Node> _rectTransform;
  Ref<Graphic> _graphic;
  Ref<Label> _label;
  Ref<Image> _image;
  Ref<Node> _imageHost;
  Ref<Node> _textHost;
  Vec2 _baseSize{0, 0};
  Sequence _timeline;
  // On a template: the pool of its copies. On a copy: the pool it returns to.
  std::shared_ptr<NodePool> _pool;
  std::weak_ptr<NodePool> _home;
};

}  // namespace lorimend
