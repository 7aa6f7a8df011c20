/*
 * Simulates particles and draws them as quads. Enabling a system puts it on a shared list, which
 * one frame hook walks to call Step; Step moves and retires the living, then emits from bursts and
 * the rate through Emit and EmitOne. Two flags carry the state: emitting means new particles are
 * due, while playing lasts until the last particle is gone. Draw only reads what Step and Emit
 * left behind.
 */
#include "engine/motion/ParticleSystem.h"

#include "engine/core/Clock.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lorimend {
namespace {

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.f;
constexpr float RANDOM_UNIT = 1.f / 16777216.f;  // 2^-24: a float's worth of random bits

// The systems that step each frame, in the order they were enabled.
std::vector<ParticleSystem*>& Stepping() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

void EnsureMotionHook() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  FrameLoop::Get().AddHook(FramePhase::Motion, [] {
    // A step may enable or disable systems; those that join wait for the next frame.
    auto systems = Stepping();
    for (ParticleSystem* system : systems) {
      // The loop walks a copy, so a system that an earlier step took off the list is skipped here,
      // before its pointer is followed.
      if (std::find(Stepping().begin(), Stepping().end(), system) == Stepping().end()) continue;
      system->Step(system->Settings().unscaledTime ? FrameTime::UnscaledDelta() : FrameTime::Delta());
    }
  });
}

uint32_t FreshSeed() {
  static std::random_device device;
  return device();
}

// Angles turn anticlockwise from up: 0 gives (0, 1) and 90 gives (-1, 0).
Vec2 Direction(float degreesFromUp) {
  float radians = degreesFromUp * DEGREES_TO_RADIANS;
  return {-std::sin(radians), std::cos(radians)};
}

}  // namespace

ParticleSystem& ParticleSystem::CopyTo(Node& node) const {
  auto& copy = node.Add<ParticleSystem>(_settings);
  copy.SetColor(GetColor());
  return copy;
}

template <typename Action>
void ParticleSystem::ForSystems(bool withChildren, Action&& action) {
  if (!withChildren) {
    action(*this);
    return;
  }
  for (ParticleSystem* system : GetNode().FindAllInChildren<ParticleSystem>(true)) action(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& system) {
    if (!system._emitting) system.Restart();
  });
}

void ParticleSystem::Restart() {
  // Particles still out from an earlier play are kept; only the random sequence, the cycle and the
  // debt start afresh.
  _random.seed(_settings.seed != 0 ? _settings.seed : FreshSeed());
  _playing = true;
  _emitting = true;
  _cycleTime = 0;
  _emissionDebt = 0;
  // Bursts at the very start go out with the first step.
  SetDirty();
}

void ParticleSystem::Stop(ParticleStop stop, bool withChildren) {
  ForSystems(withChildren, [stop](ParticleSystem& system) {
    system._emitting = false;
    // ForSystems already visits the children, so each system clears only itself.
    if (stop == ParticleStop::EmittingAndClear) system.Clear(false);
    // With particles still out, playing stays set so that Step goes on ageing them, and Step drops
    // it after the last.
    if (system._particles.empty()) system._playing = false;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& system) {
    if (system._particles.empty()) return;
    system._particles.clear();
    system.SetDirty();
  });
}

void ParticleSystem::Emit(int count) {
  for (int index = 0; index < count; ++index) EmitOne();
  // What was emitted outside a play still lives out its life.
  if (!_particles.empty()) _playing = true;
}

void ParticleSystem::OnEnable() {
  Graphic::OnEnable();
  EnsureMotionHook();
  Stepping().push_back(this);
  if (_settings.playOnEnable) Play(false);
}

void ParticleSystem::OnDisable() {
  Graphic::OnDisable();
  // Particles and flags are kept, so a system disabled in mid-play carries on from there when
  // enabled again.
  std::erase(Stepping(), this);
}

void ParticleSystem::Step(float seconds) {
  if (!_playing || seconds <= 0) return;
  bool hadParticles = !_particles.empty();
  // World particles were scaled by the node at birth, so gravity must be scaled to match; local
  // ones get the node's scale in Draw.
  float scale = _settings.space == SimulationSpace::World ? WorldScale() : 1.f;
  Vec2 gravity = _settings.gravity * scale;
  for (Particle& particle : _particles) {
    particle.age += seconds;
    particle.velocity += gravity * seconds;
    particle.position += particle.velocity * seconds;
  }
  std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

  // Emission comes after the movement, so a new particle is first drawn where it was born, at age
  // 0.
  if (_emitting) {
    float from = _cycleTime;
    _cycleTime += seconds;
    float duration = std::max(_settings.duration, 1e-3f);
    EmitBurstsBetween(from, std::min(_cycleTime, duration));
    // The debt carries fractions of a particle between frames. At rate 10 and steps of 0.016 it
    // grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12. Particles refused
    // at the maximum are not owed later.
    _emissionDebt += _settings.rate * seconds;
    int due = static_cast<int>(_emissionDebt);
    _emissionDebt -= static_cast<float>(due);
    Emit(due);
    if (_cycleTime >= duration) {
      if (_settings.looping) {
        // A step across the end covers both sides of it: with duration 1, going from 0.95 to 1.05
        // sends the bursts in 0.95 to 1 above and those in 0 to 0.05 here.
        _cycleTime = std::fmod(_cycleTime, duration);
        EmitBurstsBetween(0, _cycleTime);
      } else {
        _emitting = false;
      }
    }
  }
  if (!_emitting && _particles.empty()) _playing = false;
  // The step that removes the last particle must also redraw, or its quad would stay on screen.
  if (hadParticles || !_particles.empty()) SetDirty();
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
  for (const ParticleBurst& burst : _settings.bursts) {
    // Half-open, so a burst at the start of a cycle goes out once, on the cycle's first step.
    if (burst.time >= from && burst.time < to) Emit(burst.count);
  }
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(_particles.size()) >= _settings.maxParticles) return;
  Particle particle;
  Vec2 direction;
  switch (_settings.shape) {
    case EmitterShape::Point:
      direction = Direction(Random01() * 360.f);
      break;
    case EmitterShape::Circle: {
      float angle = Random01() * 360.f;
      // The square root spreads births evenly over the disc's area rather than bunching them at the centre.
      float reach = _settings.radius * std::sqrt(Random01());
      direction = Direction(angle);
      particle.position = direction * reach;
      break;
    }
    case EmitterShape::Box:
      // Braces evaluate left to right, which fixes the order of the draws; a seed repeats an
      // effect only while that order holds.
      particle.position = {(Random01() - 0.5f) * _settings.boxSize.x, (Random01() - 0.5f) * _settings.boxSize.y};
      direction = {0, 1};
      break;
    case EmitterShape::ConeEdge: {
      float along = Random01() * 2 - 1;
      particle.position = {along * _settings.radius, 0};
      // The tilt follows the place on the base: at the right end, along = 1 with a cone angle of
      // 25 leans 25 degrees right. With no radius there is just one place, so the tilt is drawn at
      // random.
      float tilt = _settings.radius > 0 ? along : Random01() * 2 - 1;
      direction = Direction(-tilt * _settings.coneAngle);
      break;
    }
  }
  particle.velocity = direction * Random(_settings.speed);
  // The floor keeps the lifetime above 0, as Draw divides by it.
  particle.lifetime = std::max(Random(_settings.lifetime), 1e-3f);
  particle.size = Random(_settings.size);
  particle.rotation = Random(_settings.rotation);
  // One draw serves all channels, so the colour lies on the line between the two ends.
  particle.color = Lerp(_settings.color.min, _settings.color.max, Random01());
  if (_settings.space == SimulationSpace::World) {
    // Born where the node is now, and from then on independent of it.
    const Affine& transform = GetNode().LocalToWorld();
    float scale = WorldScale();
    particle.position = Apply(transform, particle.position);
    // The 2x2 part turns and scales the velocity but leaves out the node's translation.
    particle.velocity = glm::mat2(transform) * particle.velocity;
    particle.size *= scale;
  }
  _particles.push_back(particle);
  SetDirty();
}

// The top 24 bits fit a float exactly, so the result runs from 0 to just below 1.
float ParticleSystem::Random01() { return static_cast<float>(_random() >> 8) * RANDOM_UNIT; }

float ParticleSystem::Random(const FloatRange& range) { return range.min + (range.max - range.min) * Random01(); }

// The length of the transformed x axis stands for the whole scale.
float ParticleSystem::WorldScale() const { return glm::length(glm::vec2(GetNode().LocalToWorld()[0])); }

void ParticleSystem::Draw(DrawList& list) {
  if (_particles.empty()) return;
  const Texture* texture = _settings.sprite ? _settings.sprite->GetTexture().get() : nullptr;
  Rect uv = _settings.sprite ? _settings.sprite->Uv() : Rect{0, 0, 1, 1};
  bool local = _settings.space == SimulationSpace::Local;
  const Affine& transform = GetNode().LocalToWorld();
  for (const Particle& particle : _particles) {
    float life = particle.age / particle.lifetime;
    float half = particle.size * _settings.sizeOverLifetime.Evaluate(life) * 0.5f;
    if (half <= 0) continue;
    Color color = particle.color * _settings.colorOverLifetime.Evaluate(life) * GetColor();
    color.a *= _settings.alphaOverLifetime.Evaluate(life);
    float radians = particle.rotation * DEGREES_TO_RADIANS;
    // Both axes are half the quad's side long, so the corners are the centre plus or minus each.
    Vec2 across = Vec2{std::cos(radians), std::sin(radians)} * half;
    Vec2 up{-across.y, across.x};
    Vec2 corners[4] = {particle.position - across - up, particle.position - across + up,
                       particle.position + across + up, particle.position + across - up};
    // World particles already hold world positions; transforming them again would make them follow
    // the node.
    if (local) {
      for (Vec2& corner : corners) corner = Apply(transform, corner);
    }
    list.AddQuad(texture, corners, uv, color);
  }
}

}  // namespace lorimend
