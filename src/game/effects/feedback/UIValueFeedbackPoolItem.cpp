/*
 * Runs floating value labels and plain coloured shapes on recycled nodes. Spawn gives a template
 * its pool on first use, takes a copy from it and puts that copy at rest; the caller then prepares
 * it as text or image and starts the matching animation, whose end sends the copy back. Preparing
 * has to come before animating, because the animations start from the rotation and graphic that
 * preparing set. One timeline per item drives the motion, and _graphic points at the image or
 * label in use, so that alpha resets reach the right one.
 */
#include "game/effects/feedback/UIValueFeedbackPoolItem.h"

#include "engine/motion/TweenTargets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Pool.h"
#include "engine/text/Label.h"

namespace lorimend {
namespace {

constexpr int DEFAULT_SPRITE_PIXELS = 4;
// The label pops during this share of its duration, then settles, moves and fades over one whole duration.
constexpr float TEXT_POP_SHARE = 0.18f;
// With a duration of 1 s the scale is back at 1 after 0.18 + 0.82 = 1 s, while the move, turn and
// fade, which start at 0.18 s, run on to 1.18 s.
constexpr float TEXT_SETTLE_SHARE = 1 - TEXT_POP_SHARE;

}  // namespace

std::shared_ptr<Sprite> UIValueFeedbackPoolItem::DefaultSprite() {
  // Without a device there is nothing to upload; the image then draws its plain colour, which looks the same.
  static const std::shared_ptr<Sprite> sprite = [] {
    Bitmap white(DEFAULT_SPRITE_PIXELS, DEFAULT_SPRITE_PIXELS);
    white.Fill([](int, int) { return Color::White(); });
    return Sprite::FromBitmap(
        white, {.pixelsPerUnit = Sprite::DEFAULT_PIXELS_PER_UNIT, .name = std::string(DEFAULT_SPRITE_NAME)});
  }();
  return sprite;
}

UIValueFeedbackPoolItem* UIValueFeedbackPoolItem::Spawn(UIValueFeedbackPoolItem& itemTemplate, Node& parent) {
  if (itemTemplate.IsDestroying() || itemTemplate.GetNode().IsDestroying()) return nullptr;
  if (!itemTemplate._pool) {
    Node& templateNode = itemTemplate.GetNode();
    // Captured by value when the pool is first made, so resizing the template later does not
    // change the size given to new copies.
    Vec2 size = templateNode.Size();
    itemTemplate._pool = std::make_shared<NodePool>(templateNode, [size](Node& poolParent) -> Node& {
      Node& copy = poolParent.AddChild(std::string(SHARED_COPY_NAME), false);
      copy.Place({0.5f, 0.5f}, size);
      copy.Add<UIValueFeedbackPoolItem>();
      return copy;
    });
  }
  Node& node = itemTemplate._pool->Take();
  node.SetParent(parent);
  auto* item = node.Get<UIValueFeedbackPoolItem>();
  if (!item) {
    itemTemplate._pool->Return(node);
    return nullptr;
  }
  // Held weakly on the copy: a label still in the air does not keep the pool of a destroyed
  // template alive.
  item->_home = itemTemplate._pool;
  // Must come before OnSpawned, which resets the alpha through the _graphic chosen here.
  item->CacheReferences();
  item->OnSpawned();
  return item;
}

void UIValueFeedbackPoolItem::OnCreate() { CacheReferences(); }

void UIValueFeedbackPoolItem::OnDestroy() { _timeline.Kill(); }

void UIValueFeedbackPoolItem::CacheReferences() {
  Node& node = GetNode();
  _rectTransform = node;
  if (_baseSize.x == 0 && _baseSize.y == 0) _baseSize = node.Size();
  // Looks at direct children only and keeps references already held, so running it again for a
  // reused copy replaces nothing found before.
  for (size_t index = 0; index < node.ChildCount(); ++index) {
    Node& child = node.Child(index);
    if (!_imageHost && child.Name() == IMAGE_HOST_NAME) _imageHost = child;
    if (!_textHost && child.Name() == TEXT_HOST_NAME) _textHost = child;
  }
  if (_imageHost && !_image) _image = _imageHost->Get<Image>();
  if (_textHost && !_label) _label = _textHost->Get<Label>();
  // An enabled image wins. PrepareText disables the image, so a copy last used as text resolves to
  // its label here.
  if (_image && _image->Enabled()) {
    _graphic = Ref<Graphic>(_image.Get());
  } else if (_label) {
    _graphic = Ref<Graphic>(_label.Get());
  }
}

Node& UIValueFeedbackPoolItem::EnsureHost(std::string_view name) {
  Ref<Node>& host = name == TEXT_HOST_NAME ? _textHost : _imageHost;
  if (!host) {
    // One positive side is enough for the item's own size to be used; DEFAULT_SIZE serves items
    // without any.
    Vec2 size = _baseSize.x > 0 || _baseSize.y > 0 ? _baseSize : DEFAULT_SIZE;
    Node& created = GetNode().AddChild(std::string(name));
    created.Place({0.5f, 0.5f}, size);
    created.SetScale(1);
    host = created;
  }
  return *host;
}

void UIValueFeedbackPoolItem::PrepareText(std::string_view text, const Color& color, int32_t fontSize, float rotation,
                                          std::optional<std::string> fontAsset) {
  if (!_label) _label = EnsureHost(TEXT_HOST_NAME).GetOrAdd<Label>();
  _label->SetEnabled(true);
  _label->SetRaycastTarget(false);
  if (_image) _image->SetEnabled(false);
  _graphic = Ref<Graphic>(_label.Get());
  _label->SetText(text);
  _label->SetFontSize(static_cast<float>(fontSize));
  if (fontAsset) _label->SetFontFamily(std::move(*fontAsset));
  _label->SetColor(color);
  GetNode().SetRotation(rotation);
}

void UIValueFeedbackPoolItem::AnimateText(Vec2 offset, float duration, float peakScale, float rotationDrift) {
  Node& node = GetNode();
  _timeline.Kill();
  float pop = TEXT_POP_SHARE * duration;
  // Relative to the rotation the item has now: prepared at -4 degrees with a drift of 10, it ends
  // at 6.
  float endRotation = node.Rotation() + rotationDrift;
  Sequence timeline = Sequence::Create(*this).Unscaled();
  timeline.Insert(0, TweenScale(node, peakScale, pop).Ease(OutBack{}));
  timeline.Insert(pop, TweenScale(node, 1, TEXT_SETTLE_SHARE * duration).Ease(OutSine));
  timeline.Insert(pop, TweenAnchoredPosition(node, offset, duration).Ease(OutCubic));
  timeline.Insert(pop, TweenRotation(node, endRotation, duration).Ease(OutSine));
  if (_label) timeline.Insert(pop, TweenAlpha(*_label, 0, duration).Ease(InQuad));
  timeline.OnComplete([this] { ReturnToPool(); });
  _timeline = timeline;
}

void UIValueFeedbackPoolItem::PrepareGraphic(Vec2 size, const Color& color, float rotation, Image::Type imageType) {
  if (!_image) _image = EnsureHost(IMAGE_HOST_NAME).GetOrAdd<Image>();
  if (_label) _label->SetEnabled(false);
  // An image is taken only from _imageHost, here or in CacheReferences, so the host is set
  // whenever _image is.
  _imageHost->SetSize(size);
  _baseSize = size;
  GetNode().SetRotation(rotation);
  _image->SetType(imageType);
  _image->SetSprite(DefaultSprite());
  _image->SetColor(color);
  _image->SetRaycastTarget(false);
  _image->SetEnabled(true);
  _graphic = Ref<Graphic>(_image.Get());
}

void UIValueFeedbackPoolItem::AnimateGraphic(Vec2 offset, float duration, float endScale, float rotationDrift) {
  Node& node = GetNode();
  _timeline.Kill();
  Sequence timeline = Sequence::Create(*this).Unscaled();
  timeline.Insert(0, TweenAnchoredPosition(node, offset, duration).Ease(OutCubic));
  timeline.Insert(0, TweenScale(node, endScale, duration).Ease(OutQuad));
  timeline.Insert(0, TweenRotation(node, node.Rotation() + rotationDrift, duration).Ease(OutSine));
  if (_image) timeline.Insert(0, TweenAlpha(*_image, 0, duration).Ease(OutQuad));
  timeline.OnComplete([this] { ReturnToPool(); });
  _timeline = timeline;
}

void UIValueFeedbackPoolItem::KillTweens() {
  _timeline.Kill();
  // Also stops tweens started on these targets outside the timeline, which would otherwise go on
  // moving a copy after its reuse.
  KillTweensOf(GetNode());
  if (_graphic) KillTweensOf(*_graphic);
  if (_label) KillTweensOf(*_label);
}

void UIValueFeedbackPoolItem::OnSpawned() {
  KillTweens();
  Node& node = GetNode();
  node.SetAnchoredPosition({0, 0});
  node.SetScale(1);
  node.SetRotation(0);
  if (_graphic) _graphic->SetAlpha(1);
}

void UIValueFeedbackPoolItem::OnDespawned() {
  KillTweens();
  if (_graphic) _graphic->SetAlpha(0);
}

// Hides the copy before handing it back; OnSpawned undoes the zero alpha at the next use.
void UIValueFeedbackPoolItem::ReturnToPool() {
  OnDespawned();
  if (auto pool = _home.lock()) {
    pool->Return(GetNode());
  } else {
    // The template and its pool are gone; nothing would ever take this copy again.
    GetNode().Destroy();
  }
}

}  // namespace lorimend
