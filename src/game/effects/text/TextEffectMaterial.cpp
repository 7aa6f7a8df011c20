/*
 * Loading writes an effect's settings into the shader's reference material, takes the checksum of
 * the result and looks it up among that shader's pooled materials, adding a copy if there is none.
 * Releasing runs the other way: it counts down, drops the entry at zero and, with the shader's
 * last entry, the reference material as well. Both maps are keyed by shader id and shared by all
 * callers.
 */
#include "game/effects/text/TextEffectMaterial.h"

namespace lorimend {

TextEffectMaterial::TextEffectMaterial(Made /*made*/, std::shared_ptr<EffectMaterial> material, int id, int shaderId)
    : _effectMaterial(std::move(material)), _id(id), _shaderId(shaderId) {}

std::shared_ptr<TextEffectMaterial> TextEffectMaterial::LoadEffectMaterial(const EffectMaterial& materialRef,
                                                                           const SetMaterial& setMaterialCallback) {
  int shader = materialRef.ShaderId();
  std::shared_ptr<EffectMaterial>& reference = _refMatDic[shader];
  if (!reference || reference->IsDestroyed()) reference = materialRef.Copy(materialRef.Name());
  // Done on each load, because the reference still carries the properties that the previous effect
  // wrote into it.
  reference->CopyPropertiesFrom(materialRef);
  if (setMaterialCallback) setMaterialCallback(*reference);
  int checksum = reference->Checksum();

  auto& looks = _pool[shader];
  if (auto found = looks.find(checksum); found != looks.end()) {
    TextEffectMaterial& pooled = *found->second;
    if (!pooled._effectMaterial || pooled._effectMaterial->IsDestroyed()) {
      // Replaced inside the existing entry, so its present holders, its count and its checksum key
      // stay valid.
      pooled._effectMaterial = reference->Copy(materialRef.Name());
    }
    ++pooled._refCount;
    return found->second;
  }
  // The pool gets a copy, since the next load for this shader overwrites the reference. The count
  // starts at 1 for the caller, which is why only the branch above increments it.
  auto made = std::make_shared<TextEffectMaterial>(Made{}, reference->Copy(materialRef.Name()), checksum, shader);
  looks.emplace(checksum, made);
  return made;
}

void TextEffectMaterial::ReleaseEffectMaterial(const std::shared_ptr<TextEffectMaterial>& material) {
  if (!material) return;
  auto looks = _pool.find(material->_shaderId);
  if (looks == _pool.end()) return;
  auto entry = looks->second.find(material->_id);
  // A holder that gives back a material the pool has already let go must not take a count from its successor.
  if (entry == looks->second.end() || entry->second != material) return;
  // With two labels sharing a look the count is 2: the first release leaves 1 and stops here, the
  // second reaches 0 and goes on.
  if (--entry->second->_refCount > 0) return;
  DestroyMaterial(entry->second->_effectMaterial);
  // The caller's own pointer keeps the object alive past this erase, so its shader id can still be
  // read below.
  looks->second.erase(entry);
  if (!looks->second.empty()) return;
  if (auto reference = _refMatDic.find(material->_shaderId); reference != _refMatDic.end()) {
    DestroyMaterial(reference->second);
    _refMatDic.erase(reference);
  }
  _pool.erase(looks);
}

void TextEffectMaterial::DestroyMaterial(const std::shared_ptr<EffectMaterial>& mat) {
  // A label may still draw the material this frame; it goes once the last holder lets go of it.
  if (mat) mat->Destroy();
}

size_t TextEffectMaterial::PooledCount(int shaderId) {
  auto looks = _pool.find(shaderId);
  return looks == _pool.end() ? 0 : looks->second.size();
}

bool TextEffectMaterial::HasReferenceMaterial(int shaderId) { return _refMatDic.contains(shaderId); }

}  // namespace lorimend
