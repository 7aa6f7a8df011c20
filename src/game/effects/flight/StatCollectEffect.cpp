/*
 * Sends a burst of icon particles from a start point to a stat's icon, one every spawnDelay
 * seconds. A start request resolves the icon and positions, then a coroutine spawns the particles
 * under the root canvas. A single tween sequence carries each particle from pop-up to landing.
 * Particles are grouped by batch id, and that map owns their records; landing or clearing kills
 * the record and takes it out. Positions are exchanged in the root canvas's local space, so GetPos
 * and PlaceAt have to stay a matching pair.
 */
#include "game/effects/flight/StatCollectEffect.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/motion/Easing.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/state/GameManager.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <random>

namespace lorimend {

namespace {

// Share of a burst that stays near the middle. With 8 particles the limit is 1.6, so indices 0 and
// 1 go to the inner disc and the other six to the outer ring.
constexpr float INNER_FRACTION = 0.2f;
constexpr float INNER_RADIUS = 0.2f;
constexpr float OUTER_RADIUS = 0.6f;
constexpr float SWAY = 25;
constexpr float HOVER_LIFT = 15;
constexpr float HOVER_BASE = 0.3f;
constexpr float PER_INDEX = 0.02f;
constexpr float PULLBACK_SECONDS = 0.15f;
constexpr float MIN_DIRECTION = 1e-5f;
constexpr float TRAIL_BELOW = 0.9f;
// A threshold, not a probability: a trail is dropped when a draw between 0 and 1 exceeds it, so on
// about 40 percent of the eligible ticks.
constexpr float TRAIL_CHANCE = 0.6f;
// Eased flight progress that counts as landed. Under the in-out sine ease it is reached after
// about 86 percent of the flight time.
constexpr float LANDING = 0.95f;
constexpr float GLOW_SCALE = 1.2f;
constexpr float TRAIL_SCALE = 0.85f;
constexpr float TRAIL_GLOW_SCALE = 1.3f;
constexpr float TRAIL_GLOW_ALPHA = 0.6f;
constexpr float TRAIL_SECONDS = 0.4f;
constexpr float TRAIL_END_SCALE = 0.3f;

// One generator, seeded on first use and shared by every draw here. It has no lock, so keep the
// draws on one thread.
std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

float Uniform(float min, float max) { return std::uniform_real_distribution<float>(min, max)(Random()); }

// Builds a random id in the version 4 UUID layout by forcing the version digit to 4 and the
// variant digit to 8, 9, a or b. For instance b = 0x1234abcd gives the groups 1234-4bcd.
std::string NewBatchId() {
  std::uniform_int_distribution<uint32_t> word;
  uint32_t a = word(Random()), b = word(Random()), c = word(Random()), d = word(Random());
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", a, b >> 16U, (b & 0x0FFFU) | 0x4000U,
                     ((c >> 16U) & 0x3FFFU) | 0x8000U, c & 0xFFFFU, d);
}

// Cubic Bezier: t = 0 gives p0 and t = 1 gives p3 exactly, while p1 and p2 merely pull the curve.
// At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
Vec2 Bezier3(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  float u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// The glow is a child, so it moves, scales and is destroyed with its parent. It takes the parent's
// size at the time of the call, and ignores raycasts so that it cannot catch input.
Image& AddGlow(Node& parent, std::string name, const std::shared_ptr<Sprite>& sprite, Color color, float scale) {
  Node& glow = parent.AddChild(std::move(name));
  glow.SetAsFirstSibling();
  glow.Place({0.5f, 0.5f}, parent.Size());
  glow.SetScale(scale);
  auto& image = glow.Add<Image>();
  image.SetSprite(sprite);
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

}  // namespace

// Ends a particle early or on landing. The flag goes up first, so a tween callback that still
// holds the record sees it as finished. Trails are siblings rather than children of the particle,
// hence their separate removal; some may already have destroyed themselves, which the check allows
// for.
void StatCollectEffect::ParticleData::Kill() {
  destroyed = true;
  seq.Kill();
  for (const Ref<Image>& trail : trailImages) {
    if (trail) trail->GetNode().Destroy();
  }
  trailImages.clear();
  if (obj) obj->Destroy();
}

void StatCollectEffect::OnCreate() {
  _rootCanvas = GetNode().GetInParent<Canvas>();
  // With no canvas above this node, any canvas found in the scenes serves. If there is none at
  // all, SpawnParticle returns without creating anything.
  if (!_rootCanvas) _rootCanvas = SceneManager::Get().FindFirst<Canvas>(true);
  DependencyResolver::Register(*this);
}

void StatCollectEffect::OnStart() {
  if (!_gameManager) _gameManager = DependencyResolver::Resolve<GameManager>();
}

void StatCollectEffect::OnDisable() { ClearAll(); }

void StatCollectEffect::OnDestroy() {
  // Spawning stops before the clearing, so the coroutine cannot add a particle to a batch that has
  // just been emptied.
  _spawnRoutine.Stop();
  ClearAll();
}

// Sums over the batches, since collections started close together overlap. Trail images are not
// counted.
size_t StatCollectEffect::LiveParticleCount() const {
  size_t count = 0;
  for (const auto& [id, particles] : _activeBatches) count += particles.size();
  return count;
}

void StatCollectEffect::StartStatCollection(int count, std::string statName, Node* start, Node* target,
                                            LandedCallback onParticleLanded) {
  if (!particleTemplate) {
    Log::Warning("[StatCollectEffect] No particle template is assigned; nothing to collect.");
    return;
  }
  if (!target) {
    Log::Warning(
        "[StatCollectEffect] The target of '{}' is missing: pass one, or set it as the icon target of the "
        "stat's ZB_VariableDisplay.",
        statName);
    return;
  }
  // The result is dropped on purpose: the call records the panel's scale now, before a bounce
  // changes it, so that later bounces return to the right size.
  if (Node* panel = target->Parent()) RestScaleOf(*panel);
  std::shared_ptr<Sprite> icon = ResolveStatIcon(statName);
  const bool useSelfAsStart = start == nullptr;
  // The start is read once, here, so the start node may move or vanish afterwards. The target is
  // passed on as a reference and read again on each tick; targetPos serves the log alone.
  const Vec2 startPos = start ? GetPos(*start) : Vec2{};
  const Vec2 targetPos = GetPos(*target);
  std::string from = useSelfAsStart ? "<self>" : fmt::format("({:.0f}, {:.0f})", startPos.x, startPos.y);
  Log::Info("[StatCollectEffect] Spawning {}\u00d7 '{}' from {} \u2192 target '{}' @ ({:.0f}, {:.0f}) (icon={})", count,
            statName, from, target->Name(), targetPos.x, targetPos.y, icon ? icon->Name() : "<none>");
  _bounceTriggered = 0;
  _spawnRoutine = Run(SpawnSequence(count, std::move(icon), useSelfAsStart, target, NewBatchId(), startPos,
                                    std::move(onParticleLanded)));
}

void StatCollectEffect::Debug_TestStatCollect() {
  Node* target = testTargetRect.Get();
  if (!target) {
    if (ZB_VariableDisplay* widget = ZB_VariableDisplay::FindByStat(testStatName)) target = &widget->IconTarget();
  }
  // The null target is still passed on; StartStatCollection then logs its own warning and returns.
  if (!target) Log::Warning("[StatCollectEffect] The test target of '{}' is unresolved.", testStatName);
  StartStatCollection(testCount, testStatName, testStartRect.Get(), target);
}

// Null is a normal result, for an empty name, no variable system or an unknown stat. The particle
// then keeps the sprite its template came with.
std::shared_ptr<Sprite> StatCollectEffect::ResolveStatIcon(std::string_view statName) const {
  if (statName.empty()) return nullptr;
  auto* variables = DependencyResolver::Resolve<ZB_VariableSystem>();
  if (!variables) return nullptr;
  const StoryVariable* variable = variables->Data(statName);
  return variable ? variable->icon : nullptr;
}

// Centre of the rect in canvas space, or in world space when there is no canvas.
Vec2 StatCollectEffect::GetPos(const Node& rect) const {
  Vec2 world = rect.WorldRect().Center();
  return _rootCanvas ? Apply(_rootCanvas->GetNode().WorldToLocal(), world) : world;
}

// Expects a rect whose parent is the canvas node, as particles and trails are, and whose anchors
// form a point, since AnchorMin alone is read. With a parent from x = -400 and 800 wide, a centred
// anchor lies at 0, so x = 100 stays 100; a left anchor lies at -400 and gives 500.
void StatCollectEffect::PlaceAt(Node& rect, Vec2 position) const {
  // Anchored positions are measured from the anchor point, the canvas's centre for a centred particle.
  Vec2 anchor{0, 0};
  if (_rootCanvas && rect.Parent()) {
    Rect parent = rect.Parent()->LocalRect();
    anchor = {parent.x + parent.width * rect.AnchorMin().x, parent.y + parent.height * rect.AnchorMin().y};
  }
  rect.SetAnchoredPosition(position - anchor);
}

Task<> StatCollectEffect::SpawnSequence(int count, std::shared_ptr<Sprite> icon, bool useSelfAsStart, Ref<Node> target,
                                        std::string effectId, Vec2 startPos, LandedCallback onLanded) {
  ClearEffectBatch(effectId);
  PlayHapticLight();
  // Shared, because the callback is copied into every particle's flight tween and all copies must
  // advance one count.
  auto landed = std::make_shared<int>(0);
  std::function<void()> onEach;
  if (onLanded) {
    // The first argument runs 1, 2, 3 in landing order, not spawn order. Particles killed by a
    // clear, or never spawned because the target went away, are not counted, so the total may not
    // be reached.
    onEach = [landed, count, onLanded] { onLanded(++*landed, count); };
  }
  for (int index = 0; index < count; ++index) {
    if (target) SpawnParticle(index, count, icon, useSelfAsStart, *target, effectId, startPos, onEach);
    co_await Seconds(spawnDelay);
  }
  _spawnRoutine = {};
}

void StatCollectEffect::SpawnParticle(int index, int total, const std::shared_ptr<Sprite>& icon, bool useSelfAsStart,
                                      Node& target, const std::string& effectId, Vec2 startPos,
                                      const std::function<void()>& onLanded) {
  if (!_rootCanvas) return;
  Node& copy = particleTemplate(_rootCanvas->GetNode());
  auto p = std::make_shared<ParticleData>();
  p->obj = copy;
  p->rect = copy;
  p->img = copy.Get<Image>();
  p->effectId = effectId;
  // Has to be read before the scale is set to 0 below; every later scale step is a multiple of it.
  p->baseScale = copy.Scale().x * scaleMultiplier;
  if (p->img && icon) p->img->SetSprite(icon);
  _activeBatches[effectId].push_back(p);

  if (!p->IsValid()) {
    p->Kill();
    return;
  }
  Node& rect = *p->rect;
  // Comes after the icon has been set, because the glow copies the sprite the image holds at this
  // moment.
  if (enableGlow && p->img) {
    p->glowImg = AddGlow(rect, "Glow", p->img->GetSprite(), glowColor.WithAlpha(0), GLOW_SCALE);
  }

  // When starting from itself, the particle's position as the template placed it is the origin, so
  // this must be read before PlaceAt.
  const Vec2 start = useSelfAsStart ? GetPos(rect) : startPos;
  const float radius = static_cast<float>(total) * INNER_FRACTION > static_cast<float>(index)
                           ? Uniform(0, INNER_RADIUS * spreadRadius)
                           : Uniform(OUTER_RADIUS * spreadRadius, spreadRadius);
  const float angle = Uniform(0, 2 * std::numbers::pi_v<float>);
  const Vec2 burst = start + radius * Vec2(std::cos(angle), std::sin(angle));

  PlaceAt(rect, start);
  rect.SetScale(0);
  rect.SetRotation(0);
  if (p->img) p->img->SetColor(Color::White().WithAlpha(0));

  const float b = p->baseScale;
  const float a = glowColor.a;
  // Later particles hover and fly slightly longer, which spreads the landings: index 5 adds 0.1 s
  // to each of the two phases.
  const float hover = HOVER_BASE + PER_INDEX * static_cast<float>(index);
  const float flight = flightDuration + PER_INDEX * static_cast<float>(index);
  const float sway = Uniform(-SWAY, SWAY);
  Image* img = p->img.Get();
  Image* glow = p->glowImg.Get();
  // The record owns the sequence and the sequence owns its callbacks, so a shared pointer in a
  // callback would form a cycle and keep the record alive.
  std::weak_ptr<ParticleData> weak = p;
  Ref<Node> targetRef = target;
  Ref<StatCollectEffect> self = this;

  Sequence seq = Sequence::Create(rect);
  // 1 pop, 2 grow, 3 settle
  seq.Append(TweenScale(rect, 0.3f * b, 0.08f).Ease(OutQuad));
  seq.Append(TweenScale(rect, 1.2f * b, 0.22f).Ease(OutBack{1.5f}));
  if (img) seq.Join(TweenAlpha(*img, 1, 0.2f).Ease(OutQuad));
  if (glow) seq.Join(TweenAlpha(*glow, a, 0.2f));
  seq.Append(TweenScale(rect, b, 0.12f).Ease(OutElastic{0.6f}));
  // 4 burst
  seq.Append(TweenAnchoredPosition(rect, burst - (GetPos(rect) - rect.AnchoredPosition()), 0.35f).Ease(OutBack{0.8f}));
  if (subtleRotation > 0) {
    seq.Join(TweenRotation(rect, Uniform(-subtleRotation, subtleRotation), 0.35f).Ease(OutBack{0.6f}));
  }
  seq.Join(TweenScale(rect, 1.15f * b, 0.21f).Ease(OutQuad));
  // 5 breathe
  seq.Append(TweenScale(rect, 1.05f * b, 0.14f).Ease(InOutSine));
  if (glow) seq.Join(TweenAlpha(*glow, 1.2f * a, 0.35f).Ease(InOutQuad));
  // 6 hover
  seq.Append(TweenFloat(rect, 0, 1, hover, [self, weak, burst, sway](float t) {
               auto particle = weak.lock();
               if (!self || !particle || !particle->IsValid()) return;
               self->PlaceAt(*particle->rect, {burst.x + (1 - t) * sway,
                                               burst.y + HOVER_LIFT * std::sin(std::numbers::pi_v<float> * t)});
             }).Ease(InOutSine));
  seq.Join(TweenScale(rect, 1.2f * b, hover / 2).Ease(OutQuad));
  seq.Join(TweenScale(rect, 1.1f * b, hover / 2).Ease(InOutSine));
  if (glow) seq.Join(TweenAlpha(*glow, 1.1f * a, hover).Ease(InOutSine));
  // 7 pull-back
  seq.Append(TweenFloat(rect, 0, 1, PULLBACK_SECONDS, [self, weak, targetRef](float t) {
               auto particle = weak.lock();
               if (!self || !particle || !particle->IsValid() || !targetRef) return;
               Vec2 here = self->GetPos(*particle->rect);
               Vec2 towards = self->GetPos(*targetRef) - here;
               float length = std::hypot(towards.x, towards.y);
               // A particle practically on top of the target has no direction; the zero vector
               // avoids a division by zero and leaves it in place.
               Vec2 d = length < MIN_DIRECTION ? Vec2{0, 0} : towards / length;
               self->PlaceAt(*particle->rect, here - d * self->pullbackDistance * t);
             }).Ease(OutQuad));
  seq.Join(TweenScale(rect, 0.9f * b, PULLBACK_SECONDS).Ease(OutQuad));
  if (glow) seq.Join(TweenAlpha(*glow, 1.4f * a, PULLBACK_SECONDS).Ease(OutQuad));
  // 8 flight
  auto bounced = std::make_shared<bool>(false);
  // Both ends of the curve are read anew on each tick, so a moving target is followed, and p0 is
  // the particle's current position rather than where the flight began. The locked pointer also
  // keeps the record alive while Collect removes it from its batch.
  seq.Append(TweenFloat(rect, 0, 1, flight, [self, weak, targetRef, index, bounced, onLanded](float t) {
               auto particle = weak.lock();
               if (!self || !particle || !particle->IsValid() || !targetRef) return;
               StatCollectEffect& fx = *self;
               const Vec2 p0 = fx.GetPos(*particle->rect);
               const Vec2 p3 = fx.GetPos(*targetRef);
               const Vec2 d = p3 - p0;
               const Vec2 up{0, 1};
               const Vec2 p1 = p0 + 0.25f * d + 0.8f * fx.arcHeight * up;
               const Vec2 p2 = p0 + 0.6f * d + 1.2f * fx.arcHeight * up;
               const Vec2 position = Bezier3(p0, p1, p2, p3, t);
               fx.PlaceAt(*particle->rect, position);
               const int every = std::abs(fx.bounceEveryNParticles);
               // A setting of 3 bounces for indices 2, 5 and 8; 0 turns bouncing off, and is
               // tested before the modulo to avoid dividing by zero. A progress threshold above
               // LANDING may never be met, as landing ends the flight.
               if (!*bounced && t >= fx.bounceAtFlightProgress && every != 0 && (index + 1) % every == 0) {
                 *bounced = true;
                 ++fx._bounceTriggered;
                 fx.PlayTargetBounce(*targetRef);
               }
               if (t < TRAIL_BELOW && fx.enableTrail && Uniform(0, 1) > TRAIL_CHANCE) {
                 fx.CreateTrailParticle(*particle, position);
               }
               // The destroyed flag makes landing, and with it the callback, happen once per
               // particle even if another tick arrives.
               if (t >= LANDING && !particle->destroyed) {
                 fx.Collect(particle);
                 if (onLanded) onLanded();
               }
             }).Ease(InOutSine));
  if (subtleRotation > 0) seq.Join(TweenRotation(rect, 0, 0.7f * flight).Ease(OutQuad));
  seq.Join(TweenScale(rect, 1.2f * b, 0.3f * flight).Ease(OutSine));
  seq.Join(TweenScale(rect, 0.7f * b, 0.7f * flight).Ease(InQuad));
  if (glow) seq.Join(TweenAlpha(*glow, 0, 0.8f * flight).Ease(InQuad));
  // The icon is fully transparent after 70 percent of the flight time, ahead of the landing, so
  // its removal is not seen as a pop.
  if (img) seq.Join(TweenAlpha(*img, 0, 0.7f * flight).Ease(InQuad));
  p->seq = seq;
}

void StatCollectEffect::CreateTrailParticle(ParticleData& p, Vec2 pos) {
  // Faded trails keep their entry until the particle is killed, so this limits the trails of a
  // whole lifetime, not those visible at once. With trailDensity = 3 the check first refuses at 7
  // entries, which allows 7 trails.
  if (std::ssize(p.trailImages) > 2 * trailDensity || !p.IsValid() || !_rootCanvas) return;
  Node& rect = *p.rect;
  Node& trail = _rootCanvas->GetNode().AddChild("Trail");
  trail.SetSiblingIndex(rect.SiblingIndex());
  // Must precede PlaceAt, which works out the position from the anchors.
  trail.SetAnchors(rect.AnchorMin(), rect.AnchorMax());
  auto& image = trail.Add<Image>();
  std::shared_ptr<Sprite> sprite = p.img ? p.img->GetSprite() : nullptr;
  Color color = p.img ? p.img->GetColor() : Color::White();
  image.SetSprite(sprite);
  image.SetColor(color.WithAlpha(trailVisibility));
  image.SetRaycastTarget(false);
  PlaceAt(trail, pos);
  trail.SetScale(rect.Scale() * TRAIL_SCALE);
  trail.SetRotation(rect.Rotation());
  if (enableGlow) {
    AddGlow(trail, "TrailGlow", sprite, glowColor.WithAlpha(glowColor.a * TRAIL_GLOW_ALPHA), TRAIL_GLOW_SCALE);
  }
  p.trailImages.emplace_back(image);
  Ref<Node> trailRef = trail;
  Sequence::Create(trail)
      .Append(TweenAlpha(image, 0, TRAIL_SECONDS).Ease(InQuad))
      .Join(TweenScale(trail, trail.Scale() * TRAIL_END_SCALE, TRAIL_SECONDS).Ease(InQuad))
      .AppendCallback([trailRef] {
        if (trailRef) trailRef->Destroy();
      });
}

// Pass a pointer held outside the batch, as the flight callback does: std::erase compares against
// p while it shifts the vector's elements. The last particle to land removes the batch entry too.
void StatCollectEffect::Collect(const Particle& p) {
  if (!p || p->destroyed) return;
  p->Kill();
  auto batch = _activeBatches.find(p->effectId);
  if (batch == _activeBatches.end()) return;
  std::erase(batch->second, p);
  if (batch->second.empty()) _activeBatches.erase(batch);
}

void StatCollectEffect::PlayTargetBounce(Node& target) {
  Node* panel = target.Parent();
  if (!panel) return;
  // Ending the running bounce puts its panel back to rest before this one's rest is read.
  _targetBounceSeq.Kill();
  const Vec2 rest = RestScaleOf(*panel);
  panel->SetScale(rest);
  Ref<Node> panelRef = panel;
  auto toRest = [panelRef, rest] {
    if (panelRef) panelRef->SetScale(rest);
  };
  Ref<StatCollectEffect> self = this;
  // The pulse takes half of bounceDuration to grow and half to shrink. The haptic is tied to
  // completion, so a bounce cut short by the next one restores the scale without a buzz.
  _targetBounceSeq = Sequence::Create(*panel)
                         .Append(TweenScale(*panel, rest * bounceScale, bounceDuration / 2).Ease(OutQuad))
                         .Append(TweenScale(*panel, rest, bounceDuration / 2).Ease(InOutSine))
                         .OnComplete([self, toRest] {
                           if (self) self->PlayHapticLight();
                           toRest();
                         })
                         .OnKill(toRest);
}

Vec2 StatCollectEffect::RestScaleOf(Node& panel) {
  // A feedback component that animates this same panel may be in mid-change, so its stored rest
  // scale is used rather than the current one.
  if (const auto* feedback = panel.Get<UIValueChangeFeedback>(); feedback && feedback->animatedRoot.Get() == &panel) {
    return feedback->RestScale();
  }
  std::erase_if(_panelRests, [](const auto& entry) { return !entry.first; });
  // The scale seen first is kept for as long as the panel exists. A panel resized on purpose later
  // would still bounce back to that first scale.
  for (const auto& [known, rest] : _panelRests) {
    if (known.Get() == &panel) return rest;
  }
  return _panelRests.emplace_back(panel, panel.Scale()).second;
}

void StatCollectEffect::PlayHapticLight() {
  if (_gameManager && _gameManager->audioManager) _gameManager->audioManager->PlayHapticLight();
}

void StatCollectEffect::ClearEffectBatch(const std::string& effectId) {
  auto batch = _activeBatches.find(effectId);
  if (batch == _activeBatches.end()) return;
  // The batch leaves the map before its particles are killed, so nothing that runs during the kill
  // can find it or disturb the loop.
  std::vector<Particle> particles = std::move(batch->second);
  _activeBatches.erase(batch);
  for (const Particle& p : particles) p->Kill();
}

void StatCollectEffect::ClearAll() {
  auto batches = std::move(_activeBatches);
  // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
  _activeBatches.clear();
  for (auto& [id, particles] : batches) {
    for (const Particle& p : particles) p->Kill();
  }
  _bounceTriggered = 0;
  // Killing the bounce runs its kill handler, which puts the panel back to its rest scale.
  _targetBounceSeq.Kill();
}

}  // namespace lorimend
