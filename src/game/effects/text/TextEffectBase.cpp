/*
 * Enabling, disabling and SetupEffect share one path: give back the pooled materials held, then
 * run DoSetup. That shows the font's own material first and, if the effect is on and the label can
 * render, derives a pooled one and shows it instead. _effectMaterials holds one entry for each
 * reference taken from the pool, and _sharedMaterial names what was last shown.
 */
#include "game/effects/text/TextEffectBase.h"

#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/effects/text/EffectMaterial.h"
#include "game/effects/text/TextEffectMaterial.h"
#include "game/effects/text/TextFontAsset.h"

namespace lorimend {

Label* TextEffectBase::Text() {
  if (!_text) _text = GetNode().Get<Label>();
  return _text.Get();
}

std::shared_ptr<TextFontAsset> TextEffectBase::Font() {
  Label* label = Text();
  return label ? TextFontAsset::For(*label) : nullptr;
}

void TextEffectBase::OnEnable() {
  ReleaseAllMats();
  DoSetup(true);
  _setupAgain.Stop();
  _setupAgain = Run(SetupAgainLater(*this));
}

void TextEffectBase::OnDisable() {
  _setupAgain.Stop();
  ReleaseAllMats();
  // Must follow the release: this puts the font's material back in place of the pooled one just
  // given up.
  DoSetup(false);
}

void TextEffectBase::OnDestroy() { ReleaseAllMats(); }

// Static and handed a Ref because the component may be destroyed during the wait, so self is
// tested before it is used.
Task<> TextEffectBase::SetupAgainLater(Ref<TextEffectBase> self) {
  co_await RealSeconds(RESETUP_DELAY);
  // A component disabled meanwhile has already given its label the font's material back.
  if (!self || !self->IsActiveAndEnabled()) co_return;
  self->ReleaseAllMats();
  self->DoSetup(true);
}

void TextEffectBase::SetupEffect(bool active) {
  ReleaseAllMats();
  DoSetup(active);
}

void TextEffectBase::ReleaseAllMats() {
  // Each entry stands for one reference, so the list is emptied right after the loop; a second
  // call then finds nothing to give back twice.
  for (const auto& material : _effectMaterials) TextEffectMaterial::ReleaseEffectMaterial(material);
  _effectMaterials.clear();
}

bool TextEffectBase::CanRender() {
  Label* label = Text();
  if (!label || !label->GetNode().ActiveInHierarchy() || !label->Enabled()) return false;
  std::shared_ptr<TextFontAsset> font = Font();
  // Sizes and padding divide the effect's widths; none of them may be zero.
  return font && font->material && !font->material->IsDestroyed() && font->pointSize > 0 && font->atlasPadding > 0 &&
         label->FontSize() > 0;
}

void TextEffectBase::Show(std::shared_ptr<EffectMaterial> material) {
  // Taken before any check, so that a font without a material never leaves a released pooled one named here.
  _sharedMaterial = std::move(material);
  Label* label = Text();
  std::shared_ptr<TextFontAsset> font = Font();
  if (!label || !font || !_sharedMaterial) return;
  if (font->pointSize <= 0 || font->atlasPadding <= 0) return;
  // The inverse of the scale in TextEffect::DoSetMaterial, in label units per full padding: a
  // label size of 45 with padding 9 and point size 90 gives 4.5.
  _sharedMaterial->ApplyTo(*label, label->FontSize() * static_cast<float>(font->atlasPadding) / font->pointSize);
}

void TextEffectBase::DoSetup(bool active) {
  std::shared_ptr<TextFontAsset> font = Font();
  // Needed even when the effect is to be on: the derived material is built from _sharedMaterial,
  // which must be the font's own and not an earlier effect's result. CanRender then makes sure it
  // is not null before it is dereferenced.
  Show(font ? font->material : nullptr);
  if (!CanRender() || !active) return;
  std::shared_ptr<TextEffectMaterial> derived =
      TextEffectMaterial::LoadEffectMaterial(*_sharedMaterial, [this](EffectMaterial& mat) { DoSetMaterial(mat); });
  _effectMaterials.push_back(derived);
  Show(derived->Material());
}

}  // namespace lorimend
