#pragma once
// The base of the effects that give a label a look of their own without touching its font's material: when enabled
// it derives a material from the font's, lets the effect write its settings into it, and hands the label the pooled
// result; when disabled the label gets its font's own material back. The set-up runs once more a moment after each
// enable, for a label whose layout was not ready at first.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace lorimend {

class EffectMaterial;
class Label;
class TextEffectMaterial;
struct TextFontAsset;

class TextEffectBase : public Component {
 public:
  static constexpr float RESETUP_DELAY = 0.2f;

  // The label on the same node, looked up on first use.
  Label* Text();
  // Releases every held material and sets the effect up again, on or off.
  void SetupEffect(bool active);

  // The material the label shows: the pooled one while the effect is on, else its font's own.
  const std::shared_ptr<EffectMaterial>& SharedMaterial() const { return _sharedMaterial; }
  const std::vector<std::shared_ptr<TextEffectMaterial>>& EffectMaterials() const { return _effectMaterials; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual void DoSetup(bool active);
  virtual void DoSetMaterial(EffectMaterial& mat) = 0;

  // The label's font, when it has a label.
  std::shared_ptr<TextFontAsset> Font();

 private:
  static Task<> SetupAgainLater(Ref<TextEffectBase> self);
  void ReleaseAllMats();
  bool CanRender();
  void Show(std::shared_ptr<EffectMaterial> material);

  Ref<Label> _text;
  std::vector<std::shared_ptr<TextEffectMaterial>> _effectMaterials;
  std::shared_ptr<EffectMaterial> _sharedMaterial;
  TaskHandle _setupAgain;
};

}  // namespace lorimend
