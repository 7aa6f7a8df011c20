/*
 * Builds the scene's particle layer: an effects canvas whose OffscreenLayer draws into a render
 * texture, and a display canvas with the picture that shows it. Settings start in OneShot or
 * Looping, get their numbers in a Build function and become a node through Emitter. No emitter
 * plays on enable, so something must start each one. The tap, choice, premium and mission effects
 * are inactive templates handed to spawners, while the celebration and the background stand
 * directly under the effects root. BuildSceneFx wires it all while both canvases are inactive and
 * wakes them last.
 */
#include "scenes/FxTemplates.h"

#include "engine/motion/ParticleSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureImage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/effects/particles/ChoiceClickFxSpawner.h"
#include "game/effects/particles/LevelEndFxSequence.h"
#include "game/effects/particles/MissionPanelAmbientFx.h"
#include "game/effects/particles/ScreenFxCameraSync.h"
#include "game/effects/particles/ScreenTapFxSpawner.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <memory>
#include <string>
#include <string_view>

namespace lorimend {
namespace {

using Fade = Keyframes<float>;

// The particle pictures are small: the layer is drawn at a third of the screen's pixels.
constexpr Vec2 SPRITE_SIZE{64, 64};
// Glows shown across much of the screen are drawn larger, so that they stay smooth.
constexpr Vec2 LARGE_SPRITE_SIZE{256, 256};
constexpr const char* GLOW = "fx-glow.svg";
constexpr const char* SPARK = "fx-spark.svg";
constexpr const char* RING = "fx-ring.svg";
constexpr const char* CONFETTI = "fx-confetti.svg";
constexpr const char* DIAMOND = "fx-diamond.svg";
constexpr const char* STAR = "fx-star.svg";

// Where the choice buttons rise in: the lower part of the chat, above the advance controls.
constexpr Vec2 CHOICE_REFERENCE{0.5f, 0.2f};
// The choice burst takes shares of this width: the bloom 380, the glints 684 and the sweep all
// 760.
constexpr float CHOICE_ROW_WIDTH = 760;
// The premium burst plays at the button itself, which is about this size.
constexpr Vec2 PREMIUM_BUTTON{820, 110};
// The box the motes are born in, wider than the 1080 that the background and the shower spread
// over.
constexpr Vec2 MISSION_AREA{1500, 1300};
// The mission motes gather around the pop-up's card rather than under its button.
constexpr Vec2 MISSION_OFFSET{0, 0.1f};

// The celebration's layers follow each other closely and overlap. Each stays on until its last particle has faded:
// the shower, emitting longest and living longest, sets that time.
constexpr float LEVEL_END_STAGGER = 0.3f;
// Shared by the shower's settings and the layer time below, so that changing the shower also moves
// the moment its layer goes off.
constexpr float SHOWER_SECONDS = 0.6f;
constexpr FloatRange SHOWER_LIFETIME{1.2f, 1.5f};
// 0.6 + 1.5 = 2.1 s. The other layers end sooner: confetti by 0.1 + 1.7 = 1.8 s, stars by 0.45 + 1
// = 1.45 s and bloom by 1.1 s. Lengthening one of them past 2.1 s would cut it off unless this
// grows too.
constexpr float LEVEL_END_LAYER_SECONDS = SHOWER_SECONDS + SHOWER_LIFETIME.max;
constexpr Vec2 LEVEL_END_CENTRE{0.5f, 0.56f};
constexpr float CONFETTI_AIM = 24;  // degrees inwards from straight up

// With a rate of 0 nothing is emitted until the caller adds bursts or a rate. Emission lasts only
// 0.1 s, so callers with later bursts or a stream also raise the duration. Pass unscaled as true
// for effects that must keep moving while the game is paused.
ParticleSettings OneShot(std::string_view sprite, bool unscaled, Vec2 spriteSize = SPRITE_SIZE) {
  ParticleSettings settings;
  settings.looping = false;
  settings.playOnEnable = false;
  settings.unscaledTime = unscaled;
  settings.rate = 0;
  settings.duration = 0.1f;
  settings.sprite = ArtSprite(sprite, spriteSize);
  return settings;
}

// The rate is in particles per second, and the rate times the average lifetime gives the number
// alive once the loop has filled. With no bursts set, the one-second cycle has no visible beat.
ParticleSettings Looping(std::string_view sprite, float rate, Vec2 spriteSize = SPRITE_SIZE) {
  ParticleSettings settings;
  settings.looping = true;
  settings.playOnEnable = false;
  // Pop-ups pause the game; what plays behind them keeps moving.
  settings.unscaledTime = true;
  settings.rate = rate;
  settings.duration = 1;
  settings.sprite = ArtSprite(sprite, spriteSize);
  return settings;
}

// Takes its own copy of the settings, so they must be complete before the call; later edits to the
// caller's variable do not reach the system. The node has no size: it is a point at the anchor, a
// fraction of the parent's rectangle. The system is returned for callers that still have to turn
// its node.
ParticleSystem& Emitter(Node& parent, std::string_view name, Vec2 anchor, ParticleSettings settings) {
  Node& node = parent.AddChild(std::string(name));
  node.Place(anchor, {0, 0});
  return node.Add<ParticleSystem>(std::move(settings));
}

// A template: never shown itself, copied through the pool wherever it plays.
Node& Template(Node& fxRoot, std::string_view name, Vec2 anchor) {
  // Inactive and without size, so an emitter inside sits on the template's own point and follows
  // wherever a copy is placed.
  Node& node = fxRoot.AddChild(std::string(name), false);
  node.Place(anchor, {0, 0});
  return node;
}

// Fills its parent, unlike a template, so that emitter anchors inside it are fractions of the
// whole area: {0.5, 1} is the middle of the top edge.
Node& Layer(Node& parent, std::string_view name) {
  Node& node = parent.AddChild(std::string(name));
  node.Stretch();
  return node;
}

// A warm flash, a ring that opens and sparks thrown outwards: quick enough to follow fast tapping.
void BuildTapBurst(Node& node) {
  // All four tap emitters run on unscaled time, so a tap still answers while a pop-up has paused
  // the game. The choice and celebration bursts pass false and follow game time.
  ParticleSettings flash = OneShot(GLOW, true);
  flash.bursts = {{0, 1}};
  flash.lifetime = {0.22f, 0.22f};
  flash.speed = {0, 0};
  flash.size = {150, 150};
  flash.color = {Style::FX_CREAM, Style::FX_CREAM};
  flash.sizeOverLifetime = Fade({{0, 0.6f}, {1, 1.2f}});
  flash.alphaOverLifetime = Fade({{0, 0.85f}, {1, 0}});
  Emitter(node, "flash", {0.5f, 0.5f}, flash);

  ParticleSettings ring = OneShot(RING, true);
  ring.bursts = {{0, 1}};
  ring.lifetime = {0.42f, 0.42f};
  ring.speed = {0, 0};
  ring.size = {110, 110};
  ring.color = {Style::FX_WARM, Style::FX_WARM};
  // Opens from 110 * 0.3 = 33 to 110 * 1.9 = 209 across within 0.42 s.
  ring.sizeOverLifetime = Fade({{0, 0.3f}, {1, 1.9f}});
  ring.alphaOverLifetime = Fade({{0, 0.95f}, {0.6f, 0.5f}, {1, 0}});
  Emitter(node, "ring", {0.5f, 0.5f}, ring);

  ParticleSettings sparks = OneShot(SPARK, true);
  sparks.bursts = {{0, 9}};
  sparks.lifetime = {0.32f, 0.55f};
  sparks.speed = {280, 520};
  sparks.size = {24, 38};
  sparks.rotation = {0, 90};
  sparks.color = {Style::FX_WARM, Style::FX_GOLD};
  sparks.gravity = {0, -420};
  // No alpha curve is set for the sparks: shrinking to nothing is what ends them without a pop.
  sparks.sizeOverLifetime = Fade({{0, 1}, {1, 0}});
  Emitter(node, "sparks", {0.5f, 0.5f}, sparks);

  ParticleSettings dots = OneShot(GLOW, true);
  dots.bursts = {{0, 6}};
  dots.lifetime = {0.5f, 0.8f};
  dots.speed = {80, 180};
  dots.size = {14, 24};
  dots.color = {Style::FX_CREAM, Style::FX_WARM};
  dots.alphaOverLifetime = Fade({{0, 1}, {1, 0}});
  Emitter(node, "dots", {0.5f, 0.5f}, dots);
}

// A line of warm light where the choices rise in, lifting off in soft dots and a few glints.
void BuildChoiceBurst(Node& node) {
  ParticleSettings bloom = OneShot(GLOW, false, LARGE_SPRITE_SIZE);
  bloom.bursts = {{0, 2}};
  bloom.shape = EmitterShape::Box;
  // A box without height is a line: the two glows are born somewhere along the middle 380 of the
  // row.
  bloom.boxSize = {CHOICE_ROW_WIDTH * 0.5f, 0};
  bloom.lifetime = {0.5f, 0.6f};
  bloom.speed = {0, 10};
  bloom.size = {380, 480};
  bloom.color = {Style::FX_WARM, Style::FX_GOLD};
  bloom.sizeOverLifetime = Fade({{0, 0.5f}, {1, 1.1f}});
  bloom.alphaOverLifetime = Fade({{0, 0}, {0.2f, 0.4f}, {1, 0}});
  Emitter(node, "bloom", {0.5f, 0.5f}, bloom);

  ParticleSettings sweep = OneShot(GLOW, false);
  sweep.bursts = {{0, 24}};
  sweep.shape = EmitterShape::Box;
  sweep.boxSize = {CHOICE_ROW_WIDTH, 12};
  sweep.lifetime = {0.8f, 1.2f};
  sweep.speed = {60, 170};
  sweep.size = {36, 64};
  sweep.color = {Style::FX_GOLD, Style::FX_CREAM};
  // Dots are born transparent and reach full strength at 0.15 of their life, 0.12 to 0.18 s in,
  // when they are already rising. Without the first key all 24 would appear at once as a row.
  sweep.alphaOverLifetime = Fade({{0, 0}, {0.15f, 1}, {1, 0}});
  Emitter(node, "sweep", {0.5f, 0.5f}, sweep);

  ParticleSettings glints = OneShot(SPARK, false);
  glints.bursts = {{0, 6}};
  glints.shape = EmitterShape::Box;
  glints.boxSize = {CHOICE_ROW_WIDTH * 0.9f, 60};
  glints.lifetime = {0.7f, 1.1f};
  glints.speed = {20, 60};
  glints.size = {56, 92};
  glints.rotation = {-15, 15};
  glints.color = {Style::FX_CREAM, Style::FX_GOLD};
  // Growing from zero hides the birth as the alpha curve does for the dots.
  glints.sizeOverLifetime = Fade({{0, 0}, {0.3f, 1}, {1, 0}});
  Emitter(node, "glints", {0.5f, 0.5f}, glints);
}

// Violet diamonds and glints rising off a button priced in diamonds.
void BuildPremiumBurst(Node& node) {
  ParticleSettings halo = OneShot(GLOW, false, LARGE_SPRITE_SIZE);
  halo.bursts = {{0, 3}};
  halo.shape = EmitterShape::Box;
  // 820 * 0.7 = 574, which keeps the centres of the wide glows well inside the button's ends.
  halo.boxSize = {PREMIUM_BUTTON.x * 0.7f, 0};
  halo.lifetime = {0.6f, 0.7f};
  halo.speed = {0, 10};
  halo.size = {260, 340};
  halo.color = {Style::FX_VIOLET_DEEP, Style::FX_VIOLET};
  halo.alphaOverLifetime = Fade({{0, 0}, {0.2f, 0.45f}, {1, 0}});
  Emitter(node, "halo", {0.5f, 0.5f}, halo);

  ParticleSettings diamonds = OneShot(DIAMOND, false);
  diamonds.bursts = {{0, 5}, {0.08f, 3}};
  diamonds.duration = 0.2f;
  diamonds.shape = EmitterShape::Box;
  diamonds.boxSize = PREMIUM_BUTTON;
  diamonds.lifetime = {1, 1.4f};
  diamonds.speed = {90, 200};
  // Weak against the launch speed: at 90 a diamond rises for 90 / 80 = 1.1 s of its 1 to 1.4 s,
  // and a faster one is still rising when it fades.
  diamonds.gravity = {0, -80};
  diamonds.size = {60, 92};
  diamonds.rotation = {-25, 25};
  // Overshoots to 1.1 and settles at 1, a small pop. No colour range is set for the diamonds, so
  // they keep the default of ParticleSettings.
  diamonds.sizeOverLifetime = Fade({{0, 0.2f}, {0.2f, 1.1f}, {0.35f, 1}, {1, 0.6f}});
  diamonds.alphaOverLifetime = Fade({{0, 0}, {0.12f, 1}, {0.7f, 1}, {1, 0}});
  Emitter(node, "diamonds", {0.5f, 0.5f}, diamonds);

  ParticleSettings glints = OneShot(SPARK, false);
  glints.bursts = {{0, 8}, {0.12f, 5}};
  // The second burst comes at 0.12 s, after the 0.1 s of emission that OneShot allows, so the
  // duration has to be raised.
  glints.duration = 0.2f;
  glints.shape = EmitterShape::Box;
  // About 886 by 119, so that some glints appear just outside the button's edge.
  glints.boxSize = PREMIUM_BUTTON * 1.08f;
  glints.lifetime = {0.5f, 0.9f};
  glints.speed = {10, 40};
  glints.size = {40, 70};
  glints.rotation = {0, 45};
  glints.color = {Style::FX_VIOLET, Color::White()};
  glints.sizeOverLifetime = Fade({{0, 0}, {0.4f, 1}, {1, 0}});
  Emitter(node, "glints", {0.5f, 0.5f}, glints);

  ParticleSettings motes = OneShot(GLOW, false);
  motes.bursts = {{0, 16}};
  motes.shape = EmitterShape::ConeEdge;
  // 410, half the button's width, makes the cone as wide as the button.
  motes.radius = PREMIUM_BUTTON.x * 0.5f;
  motes.coneAngle = 20;
  motes.lifetime = {0.6f, 1};
  motes.speed = {120, 260};
  motes.size = {18, 32};
  motes.color = {Style::FX_VIOLET, Style::FX_VIOLET_DEEP};
  motes.alphaOverLifetime = Fade({{0, 1}, {1, 0}});
  Emitter(node, "motes", {0.5f, 0.5f}, motes);
}

// Slow warm and violet motes with a few glints and a faint haze, drifting up around the pop-up.
void BuildMissionAmbience(Node& node) {
  // At 0.9 a second and 3 to 4 s of life, about three hazes overlap at a time. Each is up to 1100
  // across, so a peak alpha of 0.16 keeps them faint.
  ParticleSettings haze = Looping(GLOW, 0.9f, LARGE_SPRITE_SIZE);
  haze.shape = EmitterShape::Box;
  haze.boxSize = MISSION_AREA * 0.6f;
  haze.lifetime = {3, 4};
  haze.speed = {5, 15};
  haze.size = {800, 1100};
  haze.color = {Style::FX_WARM_DEEP, Style::FX_VIOLET_DEEP};
  haze.alphaOverLifetime = Fade({{0, 0}, {0.5f, 0.16f}, {1, 0}});
  Emitter(node, "haze", {0.5f, 0.5f}, haze);

  // 22 a second with an average life of 2.9 s holds about 64 motes; the violet ones below, at 10 a
  // second, about 29. Raising a rate or a lifetime raises these counts, and the drawing cost, in
  // proportion.
  ParticleSettings warm = Looping(GLOW, 22);
  warm.shape = EmitterShape::Box;
  warm.boxSize = MISSION_AREA;
  warm.lifetime = {2.2f, 3.6f};
  warm.speed = {30, 90};
  warm.size = {26, 50};
  warm.color = {Style::FX_GOLD, Style::FX_WARM};
  warm.alphaOverLifetime = Fade({{0, 0}, {0.25f, 1}, {0.75f, 0.7f}, {1, 0}});
  Emitter(node, "warmMotes", {0.5f, 0.5f}, warm);

  ParticleSettings violet = Looping(GLOW, 10);
  violet.shape = EmitterShape::Box;
  violet.boxSize = MISSION_AREA;
  violet.lifetime = {2.2f, 3.6f};
  violet.speed = {20, 70};
  violet.size = {28, 52};
  violet.color = {Style::FX_VIOLET, Style::FX_VIOLET_DEEP};
  violet.alphaOverLifetime = Fade({{0, 0}, {0.25f, 1}, {0.75f, 0.6f}, {1, 0}});
  Emitter(node, "violetMotes", {0.5f, 0.5f}, violet);

  ParticleSettings glints = Looping(SPARK, 4);
  glints.shape = EmitterShape::Box;
  glints.boxSize = MISSION_AREA;
  glints.lifetime = {1, 1.6f};
  glints.speed = {10, 30};
  glints.size = {48, 80};
  glints.rotation = {0, 45};
  glints.color = {Style::FX_CREAM, Style::FX_GOLD};
  glints.sizeOverLifetime = Fade({{0, 0}, {0.5f, 1}, {1, 0}});
  Emitter(node, "glints", {0.5f, 0.5f}, glints);
}

void BuildBloomLayer(Node& layer) {
  ParticleSettings bloom = OneShot(GLOW, false, LARGE_SPRITE_SIZE);
  bloom.bursts = {{0, 2}};
  bloom.lifetime = {0.9f, 1.1f};
  bloom.speed = {0, 20};
  bloom.size = {700, 860};
  bloom.color = {Style::FX_GOLD, Style::FX_WARM};
  bloom.sizeOverLifetime = Fade({{0, 0.3f}, {1, 1.2f}});
  bloom.alphaOverLifetime = Fade({{0, 0}, {0.15f, 0.55f}, {1, 0}});
  Emitter(layer, "bloom", LEVEL_END_CENTRE, bloom);

  ParticleSettings ring = OneShot(RING, false, LARGE_SPRITE_SIZE);
  ring.bursts = {{0, 1}, {0.12f, 1}};
  // Leaves room for the second ring at 0.12 s, which follows the first as an echo.
  ring.duration = 0.2f;
  ring.lifetime = {0.8f, 0.8f};
  ring.speed = {0, 0};
  ring.size = {320, 320};
  ring.color = {Style::FX_GOLD, Style::FX_CREAM};
  // Grows from 64 to 320 * 3.4 = 1088 across, hence the large sprite.
  ring.sizeOverLifetime = Fade({{0, 0.2f}, {1, 3.4f}});
  ring.alphaOverLifetime = Fade({{0, 0.9f}, {1, 0}});
  Emitter(layer, "ring", LEVEL_END_CENTRE, ring);
}

// Confetti thrown up and inwards from both lower corners, in the game's warm, gold, violet and rose.
void BuildConfettiLayer(Node& layer) {
  struct Side {
    const char* name;
    Vec2 anchor;
    float aim;
  };
  struct Tint {
    const char* name;
    Color from, to;
  };
  // Positive angles turn counter-clockwise, so the left thrower needs the negative one to lean
  // right, towards the middle, and the right thrower the positive one.
  const Side sides[] = {{"left", {0.04f, 0.02f}, -CONFETTI_AIM}, {"right", {0.96f, 0.02f}, CONFETTI_AIM}};
  const Tint tints[] = {{"warm", Style::FX_WARM_DEEP, Style::FX_GOLD},
                        {"violet", Style::FX_VIOLET_DEEP, Style::FX_ROSE},
                        {"fresh", Style::FX_MINT, Style::FX_CREAM}};
  // Each emitter mixes one pair of colours, so every side needs one emitter per tint: 2 * 3
  // emitters with 16 pieces each, 96 in all. A further tint adds 32.
  for (const Side& side : sides) {
    for (const Tint& tint : tints) {
      ParticleSettings confetti = OneShot(CONFETTI, false);
      // Thrown pieces fall where they were thrown, whichever way the thrower points.
      confetti.space = SimulationSpace::World;
      confetti.bursts = {{0, 10}, {0.1f, 6}};
      confetti.duration = 0.2f;
      confetti.shape = EmitterShape::ConeEdge;
      confetti.radius = 40;
      confetti.coneAngle = 16;
      confetti.lifetime = {1.3f, 1.7f};
      confetti.speed = {1500, 2300};
      // At 2300, thrown 24 degrees off vertical, a piece has about 2100 of upward speed: it climbs
      // for some 0.95 s to about 1000 units, then falls for the rest of its 1.3 to 1.7 s. The
      // slowest, at 1500, reach about 430.
      confetti.gravity = {0, -2200};
      confetti.size = {26, 40};
      confetti.rotation = {0, 360};
      confetti.color = {tint.from, tint.to};
      // Pieces seem to flutter as they turn edge-on and back.
      confetti.sizeOverLifetime = Fade({{0, 1}, {0.2f, 0.65f}, {0.4f, 1}, {0.6f, 0.65f}, {0.8f, 1}, {1, 0.7f}});
      confetti.alphaOverLifetime = Fade({{0, 1}, {0.8f, 1}, {1, 0}});
      ParticleSystem& system = Emitter(layer, std::string(side.name) + "-" + tint.name, side.anchor, confetti);
      // Turns the whole thrower. World space, set above, is what keeps gravity pointing straight
      // down instead of turning with the node.
      system.GetNode().SetRotation(side.aim);
    }
  }
}

void BuildStarsLayer(Node& layer) {
  ParticleSettings stars = OneShot(STAR, false);
  stars.bursts = {{0, 4}, {0.15f, 4}, {0.3f, 4}, {0.45f, 4}};
  // The last of the four waves comes at 0.45 s, just inside this; another wave at the same pace
  // would need a longer duration.
  stars.duration = 0.5f;
  stars.shape = EmitterShape::Box;
  stars.boxSize = {880, 760};
  stars.lifetime = {0.7f, 1};
  stars.speed = {20, 60};
  stars.size = {44, 84};
  stars.rotation = {-20, 20};
  stars.color = {Style::FX_GOLD, Style::FX_CREAM};
  stars.sizeOverLifetime = Fade({{0, 0}, {0.25f, 1.15f}, {0.4f, 1}, {1, 0}});
  Emitter(layer, "stars", LEVEL_END_CENTRE, stars);
}

void BuildShowerLayer(Node& layer) {
  ParticleSettings shower = OneShot(SPARK, false);
  shower.duration = SHOWER_SECONDS;
  // The one OneShot effect that streams instead of bursting: 70 a second for 0.6 s gives about 42
  // sparks.
  shower.rate = 70;
  shower.shape = EmitterShape::Box;
  shower.boxSize = {1080, 10};
  shower.lifetime = SHOWER_LIFETIME;
  // Negative speeds send the sparks down from the top edge, against the emitter's upward
  // direction, and gravity adds to the fall. The fastest and longest-lived drop 650 * 1.5 + 150 *
  // 1.5 * 1.5, about 1310 units.
  shower.speed = {-650, -350};
  shower.gravity = {0, -300};
  shower.size = {16, 32};
  shower.rotation = {0, 45};
  shower.color = {Style::FX_GOLD, Style::FX_CREAM};
  shower.alphaOverLifetime = Fade({{0, 0}, {0.1f, 1}, {0.8f, 1}, {1, 0}});
  Emitter(layer, "shower", {0.5f, 1}, shower);
}

// The sequence gets two times and no list of layers, so what it runs is the children of its own
// node, in the order they are built here. Reordering these calls reorders the celebration, and a
// helper node added beside the layers would count as one more.
LevelEndFxSequence& BuildLevelEnd(Node& fxRoot) {
  Node& node = Layer(fxRoot, "LevelEndFx");
  BuildBloomLayer(Layer(node, "Bloom"));
  BuildConfettiLayer(Layer(node, "Confetti"));
  BuildStarsLayer(Layer(node, "Stars"));
  BuildShowerLayer(Layer(node, "Shower"));
  auto& sequence = node.Add<LevelEndFxSequence>();
  // Starts 0.3 s apart put the last of the four layers 0.9 s after the first, so the whole
  // celebration is over about 0.9 + 2.1 = 3 s after the first begins.
  sequence.childEnableDelay = LEVEL_END_STAGGER;
  sequence.childActiveDuration = LEVEL_END_LAYER_SECONDS;
  return sequence;
}

// Faint, slow glows over the whole screen that give the layer depth while any effect plays.
void BuildBackground(Node& fxRoot) {
  // Nothing in BuildSceneFx passes this node on; it carries the name that ScreenFxCameraSync
  // defines for it.
  Node& node = Layer(fxRoot, ScreenFxCameraSync::FX_BACKGROUND_NAME);
  ParticleSettings glow = Looping(GLOW, 1.5f, LARGE_SPRITE_SIZE);
  glow.shape = EmitterShape::Box;
  glow.boxSize = {1080, 1920};
  glow.lifetime = {2.5f, 3.5f};
  glow.speed = {5, 20};
  glow.size = {260, 420};
  glow.color = {Style::FX_WARM_DEEP, Style::FX_VIOLET_DEEP};
  // About 4.5 glows are alive at a time (1.5 a second for 3 s on average), each peaking at an
  // alpha of only 0.07.
  glow.alphaOverLifetime = Fade({{0, 0}, {0.5f, 0.07f}, {1, 0}});
  Emitter(node, "glow", {0.5f, 0.5f}, glow);
}

}  // namespace

SceneFx BuildSceneFx(Scene& scene) {
  // A 1 by 1 placeholder, shared by the offscreen layer that draws into it and the sync, which
  // also receives the picture and the render scale.
  auto texture = std::make_shared<RenderTexture>(1, 1);

  // The layer's picture, over the game and its panels; it lets every touch through.
  Node& display = scene.Root().AddChild("FxDisplay", false);
  auto& displayCanvas = display.Add<Canvas>();
  displayCanvas.SetSortOrder(Style::FX_SORT_ORDER);
  displayCanvas.SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  Node& picture = display.AddChild("picture");
  picture.Stretch();
  auto& image = picture.Add<TextureImage>();
  image.SetRaycastTarget(false);

  Node& canvasNode = scene.Root().AddChild("FxCanvas", false);
  auto& fxCanvas = canvasNode.Add<Canvas>();
  fxCanvas.SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  // Where the device draws the layer straight onto the screen, it takes the picture's place.
  fxCanvas.SetSortOrder(Style::FX_SORT_ORDER);
  auto& camera = canvasNode.Add<OffscreenLayer>();
  camera.SetTarget(texture);
  Node& fxRoot = Layer(canvasNode, ScreenFxCameraSync::FX_ROOT_NAME);

  BuildBackground(fxRoot);
  Node& tap = Template(fxRoot, "TapFx", {0.5f, 0.5f});
  BuildTapBurst(tap);
  Node& choice = Template(fxRoot, "ChoiceFx", CHOICE_REFERENCE);
  BuildChoiceBurst(choice);
  Node& premium = Template(fxRoot, "PremiumChoiceFx", CHOICE_REFERENCE);
  BuildPremiumBurst(premium);
  Node& mission = Template(fxRoot, "MissionFx", {0.5f, 0.5f});
  BuildMissionAmbience(mission);
  LevelEndFxSequence& levelEnd = BuildLevelEnd(fxRoot);

  Node& spawners = canvasNode.AddChild("Spawners");
  auto& taps = spawners.Add<ScreenTapFxSpawner>();
  taps.effectTemplate = tap;
  taps.screenFxCamera = camera;
  // Two spawners of the same type share this node, so a lookup by type cannot tell them apart:
  // reach them through the returned SceneFx.
  auto& choiceBurst = spawners.Add<ChoiceClickFxSpawner>();
  choiceBurst.effectTemplate = choice;
  auto& premiumBurst = spawners.Add<ChoiceClickFxSpawner>();
  premiumBurst.effectTemplate = premium;
  auto& ambience = spawners.Add<MissionPanelAmbientFx>();
  ambience.effectTemplate = mission;
  ambience.screenFxCamera = camera;
  // A fraction of the view, not canvas units: 0.1 lifts the motes by a tenth of its height.
  ambience.viewportOffset = MISSION_OFFSET;

  auto& sync = canvasNode.Add<ScreenFxCameraSync>();
  sync.fxCamera = camera;
  sync.targetTexture = texture;
  sync.targetImage = image;
  sync.renderScale = Style::FX_RENDER_SCALE;

  // Last, so that every component wakes with its template, camera and texture already set.
  display.SetActive(true);
  canvasNode.SetActive(true);
  // Filled by position, in the order SceneFx declares its members. The two choice bursts have the
  // same type, so swapping them would still compile and play each effect for the other's choices.
  return {canvasNode, sync, taps, choiceBurst, premiumBurst, ambience, levelEnd};
}

}  // namespace lorimend
