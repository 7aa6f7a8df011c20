#pragma once
// The pool of derived text materials. Labels whose effects come out identical share one material: materials are
// pooled by shader and by checksum, each with a count of its holders, and a material goes when its last holder lets
// go. Each shader has one reference material, the scratch space an effect writes its settings into before the
// result is looked up; it goes with the shader's last pooled material. Main thread only.

#include "game/effects/text/EffectMaterial.h"

#include <functional>
#include <map>
#include <memory>

namespace lorimend {

class TextEffectMaterial {
 public:
  using SetMaterial = std::function<void(EffectMaterial&)>;

  // A pooled material equal to materialRef with the callback's settings written in, holding one reference for the
  // caller. The callback may be empty.
  static std::shared_ptr<TextEffectMaterial> LoadEffectMaterial(const EffectMaterial& materialRef,
                                                                const SetMaterial& setMaterialCallback);
  // Gives one reference back; a material that is no longer pooled is left alone.
  static void ReleaseEffectMaterial(const std::shared_ptr<TextEffectMaterial>& material);

  // The shared derived material.
  const std::shared_ptr<EffectMaterial>& Material() const { return _effectMaterial; }
  // The checksum of the material's state when it was made.
  int ID() const { return _id; }
  int ShaderID() const { return _shaderId; }
  int RefCount() const { return _refCount; }

  // What the pools hold, for tools and tests.
  static size_t PooledCount(int shaderId);
  static bool HasReferenceMaterial(int shaderId);

 private:
  // Only the pool makes them.
  struct Made {};

 public:
  TextEffectMaterial(Made made, std::shared_ptr<EffectMaterial> material, int id, int shaderId);

 private:
  static void DestroyMaterial(const std::shared_ptr<EffectMaterial>& mat);

  static inline std::map<int, std::shared_ptr<EffectMaterial>> _refMatDic;
  static inline std::map<int, std::map<int, std::shared_ptr<TextEffectMaterial>>> _pool;

  std::shared_ptr<EffectMaterial> _effectMaterial;
  int _id;
  int _shaderId;
  int _refCount = 1;
};

}  // namespace lorimend
