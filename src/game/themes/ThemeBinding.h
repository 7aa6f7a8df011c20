#pragma once
// Keeps an owner's labels and images in step with the active theme. An owner binds them once when it becomes active
// (For(this).Text(...).Sprite(...)); they take the theme at once and again at every theme change, and Release puts
// them back to their baselines when the owner becomes inactive. Binding again replaces an owner's earlier bindings.
// Main thread only.

#include "engine/core/Object.h"
#include "game/themes/ThemeSlotKeys.h"

#include <memory>
#include <string>
#include <string_view>

namespace lorimend {

class Image;
class Label;
class Sprite;

class ThemeBinding {
 public:
  // Chains the bindings of one owner; a binder without owner does nothing.
  class Binder {
   public:
    // Binds the label and colours it at once; nothing for a missing label.
    Binder& Text(Label* label, ThemeTextSlotKey key, std::string_view languageCode);
    // Binds the image and starts showing the theme on it; the fallback is the image's current sprite when none is
    // given. Nothing for a missing image.
    Binder& Sprite(Image* image, ThemeSpriteSlotKey key, const std::shared_ptr<lorimend::Sprite>& fallback = nullptr);

   private:
    friend class ThemeBinding;
    explicit Binder(const Object* owner) : _owner(owner) {}
    const Object* _owner;
  };

  // Clears the owner's bindings (without restoring them), or starts its entry.
  static Binder For(Object* owner);
  // Restores every label and image of the owner and forgets it.
  static void Release(Object* owner);
  // Applies the owner's bindings again.
  static void Refresh(Object* owner);
};

}  // namespace lorimend
