/*
 * Hands the node's image to the shared theme registry on enable and withdraws it on disable, with
 * this component as the owner.
 */
#include "game/themes/ThemeImageBind.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/themes/ThemeBinding.h"

namespace lorimend {

void ThemeImageBind::OnCreate() { _img = GetNode().Get<Image>(); }

void ThemeImageBind::OnEnable() {
  if (!_img) _img = GetNode().Get<Image>();
  ThemeBinding::For(this).Sprite(_img.Get(), slotKey, fallbackSprite);
}

void ThemeImageBind::OnDisable() { ThemeBinding::Release(this); }

}  // namespace lorimend
