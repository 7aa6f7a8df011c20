#pragma once
// Everything that describes a particle effect, apart from its state: a plain value, so an effect is copied by
// copying its settings. Lengths are the emitter node's own units, angles degrees, times seconds.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/motion/Keyframes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lorimend {

class Sprite;

struct FloatRange {
  float min = 0;
  float max = 0;
};

struct ColorRange {
  Color min = Color::White();
  Color max = Color::White();
};

// Where particles start, and which way they go.
enum class EmitterShape {
  Point,     // at the node's pivot, in every direction
  Circle,    // anywhere inside the radius, outwards from the centre
  Box,       // anywhere inside the box, straight up
  ConeEdge,  // along a base as wide as twice the radius, fanning out to the cone angle at its ends
};

// Local particles move with their node; world particles stay where they were born when the node moves.
enum class SimulationSpace { Local, World };

struct ParticleBurst {
  // Seconds into each cycle.
  float time = 0;
  int count = 1;
};

struct ParticleSettings {
  // One cycle of emission; a looping effect starts the next cycle when one ends.
  float duration = 1;
  bool looping = true;
  bool playOnEnable = true;
  // Unscaled time keeps an effect moving while the game's time is slowed or stopped.
  bool unscaledTime = false;
  SimulationSpace space = SimulationSpace::Local;
  int maxParticles = 200;
  // The same seed plays the same effect; 0 draws a new seed at each play.
  uint32_t seed = 0;

  FloatRange lifetime{1, 1};
  FloatRange speed{100, 100};
  FloatRange size{20, 20};
  FloatRange rotation{0, 0};
  ColorRange color{};
  // Units a second squared, along the node's axes.
  Vec2 gravity{0, 0};

  // Particles a second, and extra ones at set times of each cycle.
  float rate = 10;
  std::vector<ParticleBurst> bursts;

  EmitterShape shape = EmitterShape::Point;
  float radius = 0;
  Vec2 boxSize{0, 0};
  // Either side of straight up.
  float coneAngle = 25;

  // Over each particle's life, from birth (0) to its end (1).
  Keyframes<float> sizeOverLifetime{1.f};
  Keyframes<Color> colorOverLifetime{Color::White()};
  Keyframes<float> alphaOverLifetime{1.f};

  // A plain square of the colour without one.
  std::shared_ptr<Sprite> sprite;
};

}  // namespace lorimend
