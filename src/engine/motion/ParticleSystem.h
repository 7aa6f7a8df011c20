#pragma once
// A graphic that emits and draws textured quads: taps, choice pops, confetti, ambient motes. It steps in the frame's
// motion phase on game or unscaled time. Playing, stopping and clearing reach the systems below it too (its child
// systems) unless asked not to, so an effect made of several systems acts as one.

#include "engine/motion/ParticleSettings.h"
#include "engine/render/Graphic.h"

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace lorimend {

class Node;

struct Particle {
  // In the node's space, or in world space (window pixels) for world simulation.
  Vec2 position{0, 0};
  Vec2 velocity{0, 0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;
  Color color = Color::White();
};

enum class ParticleStop {
  Emitting,          // what is out lives on
  EmittingAndClear,  // everything goes at once
};

class ParticleSystem : public Graphic {
 public:
  // Settings given here are in place before the system is enabled, which may play it. Particles never catch a
  // pointer: an effect over a button must not take its taps.
  explicit ParticleSystem(ParticleSettings settings = {}) : _settings(std::move(settings)) { SetRaycastTarget(false); }

  ParticleSettings& Settings() { return _settings; }
  const ParticleSettings& Settings() const { return _settings; }
  // A new system on another node with these settings and tint, not yet playing unless it plays on enable.
  ParticleSystem& CopyTo(Node& node) const;

  // Starts a cycle from its beginning unless already playing.
  void Play(bool withChildren = true);
  void Stop(ParticleStop stop = ParticleStop::Emitting, bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits at once, whether playing or not, up to the maximum.
  void Emit(int count);

  // Emitting, or particles still out since the last play.
  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _emitting; }
  size_t ParticleCount() const { return _particles.size(); }
  std::span<const Particle> Particles() const { return _particles; }

  // Advances the simulation; the motion phase calls it for every enabled system.
  void Step(float seconds);
  void Draw(DrawList& list) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <typename Action>
  void ForSystems(bool withChildren, Action&& action);
  void Restart();
  void EmitBurstsBetween(float from, float to);
  void EmitOne();
  float Random(const FloatRange& range);
  float Random01();
  float WorldScale() const;

  ParticleSettings _settings;
  std::vector<Particle> _particles;
  std::mt19937 _random;
  bool _playing = false;
  bool _emitting = false;
  float _cycleTime = 0;
  float _emissionDebt = 0;
};

}  // namespace lorimend
