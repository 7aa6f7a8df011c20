/*
 * Turns spawn requests into flights of pooled images. The ambient loop, the single spawns and the
 * timed bursts all end in SpawnInternal, which settles the parent, end point, sprite and template
 * before it takes a node from the pool, then rolls the random offsets and hands the finished path
 * to the item. The pool, the template it was built for and the handle of the ambient loop are kept
 * between calls. StopSpawning ends that loop alone, since timed bursts leave no handle behind.
 */
#include "game/effects/feedback/ReactionImageSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/feedback/ReactionImageFloatingItem.h"

#include <algorithm>
#include <array>
#include <random>
#include <tuple>

namespace lorimend {
namespace {

constexpr std::string_view POOLED_IMAGE_NAME = "ReactionImage";
constexpr std::string_view NO_LABEL = "spawn request";
constexpr std::array<ReactionType, 3> REACTION_TYPES{ReactionType::Happy, ReactionType::Sad, ReactionType::Love};

// One generator, seeded on first use, serves every roll in these functions. It has no lock, so
// calls must stay on one thread.
std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

float Uniform(float from, float to) {
  // The standard distribution needs its lower bound to be no greater than its upper one. An equal,
  // reversed or NaN range therefore gives from, which lets a jitter of 0 mean no offset.
  if (!(to > from)) return from;
  return std::uniform_real_distribution<float>(from, to)(Random());
}

float Jitter(float range) { return Uniform(-range, range); }

std::string_view TypeName(ReactionType type) {
  switch (type) {
    case ReactionType::Happy:
      return "Happy";
    case ReactionType::Sad:
      return "Sad";
    case ReactionType::Love:
      return "Love";
  }
  return "";
}

Vec2 WorldPosition(const Node& node) { return Apply(node.LocalToWorld(), {0, 0}); }

// Anchored position, under parent with centred anchors, of a world point.
Vec2 AnchoredIn(const Node& parent, Vec2 world) {
  // The local point is measured from the parent's origin, an anchored position from the centre of
  // its rectangle. In a parent whose rectangle spans (0, 0) to (200, 100), local (150, 50) becomes
  // (50, 0).
  return Apply(parent.WorldToLocal(), world) - parent.LocalRect().Center();
}

// Every node has a rectangle; an interface one is drawn on a canvas.
bool IsInterfaceRect(const Node* node) { return node && node->GetInParent<Canvas>(); }

}  // namespace

const std::shared_ptr<Sprite>& ReactionImageSpawner::SpriteOf(ReactionType type) const {
  // The method returns a reference, so a value outside the enum needs an empty pointer that
  // outlives the call.
  static const std::shared_ptr<Sprite> none;
  switch (type) {
    case ReactionType::Happy:
      return happySprite;
    case ReactionType::Sad:
      return sadSprite;
    case ReactionType::Love:
      return loveSprite;
  }
  return none;
}

void ReactionImageSpawner::Validate() {
  spawnInterval = std::max(spawnInterval, MIN_SPAWN_INTERVAL);
  minSpawnCount = std::max(minSpawnCount, 1);
  // Uses the minimum already corrected above, so the order matters: a minimum of 0 and a maximum
  // of -3 become 1 and 1. The scales below follow the same pattern.
  maxSpawnCount = std::max(maxSpawnCount, minSpawnCount);
  travelDuration = std::max(travelDuration, MIN_TRAVEL_DURATION);
  travelDurationJitter = std::max(travelDurationJitter, 0.f);
  spawnHorizontalJitter = std::max(spawnHorizontalJitter, 0.f);
  spawnVerticalJitter = std::max(spawnVerticalJitter, 0.f);
  swarmHorizontalSpread = std::max(swarmHorizontalSpread, 0.f);
  swarmVerticalBias = std::max(swarmVerticalBias, 0.f);
  swarmVerticalJitter = std::max(swarmVerticalJitter, 0.f);
  endHorizontalJitter = std::max(endHorizontalJitter, 0.f);
  endVerticalJitter = std::max(endVerticalJitter, 0.f);
  minScale = std::max(minScale, MIN_SCALE);
  maxScale = std::max({maxScale, MIN_SCALE, minScale});
}

void ReactionImageSpawner::OnEnable() {
  if (autoStart) StartSpawning();
}

void ReactionImageSpawner::OnDisable() { StopSpawning(); }

void ReactionImageSpawner::StartSpawning() {
  // A second start leaves the running loop alone; two loops would double the stream, and only the
  // later one could be stopped.
  if (spawnRoutine.IsRunning()) return;
  spawnRoutine = Run(SpawnLoop(Ref<ReactionImageSpawner>(this)));
}

void ReactionImageSpawner::StopSpawning() {
  spawnRoutine.Stop();
  spawnRoutine = {};
}

// Static and given a Ref, so that after each wait it can tell whether the spawner still exists.
// The interval is read once: a new spawnInterval takes effect at the next StartSpawning.
Task<> ReactionImageSpawner::SpawnLoop(Ref<ReactionImageSpawner> spawner) {
  float interval = spawner->spawnInterval;
  while (spawner && spawner->IsActiveAndEnabled()) {
    spawner->SpawnRandomBurst();
    co_await Seconds(interval);
  }
}

void ReactionImageSpawner::SpawnHappy() { Spawn(ReactionType::Happy); }
void ReactionImageSpawner::SpawnSad() { Spawn(ReactionType::Sad); }
void ReactionImageSpawner::SpawnLove() { Spawn(ReactionType::Love); }

void ReactionImageSpawner::Spawn(ReactionType type, std::optional<Vec2> overrideSpawnWorldPosition) {
  SpawnInternal(SpriteOf(type), overrideSpawnWorldPosition, std::nullopt, TypeName(type), 1, {});
}

void ReactionImageSpawner::Spawn(const std::shared_ptr<Sprite>& sprite, std::optional<Vec2> overrideSpawnWorldPosition,
                                 std::optional<Vec2> overrideEndWorldPosition, float startOpacity) {
  SpawnInternal(sprite, overrideSpawnWorldPosition, overrideEndWorldPosition, "", startOpacity, {});
}

void ReactionImageSpawner::SpawnRandomBurst() {
  // Both ends are included, and all images of the burst leave in the same frame. The inner max
  // keeps the range valid even when Validate has not been run on the settings.
  int count = std::uniform_int_distribution<int>(minSpawnCount, std::max(minSpawnCount, maxSpawnCount))(Random());
  for (int index = 0; index < count; ++index) {
    auto type = REACTION_TYPES[std::uniform_int_distribution<size_t>(0, REACTION_TYPES.size() - 1)(Random())];
    Spawn(type);
  }
}

void ReactionImageSpawner::SpawnBurst(ReactionType type, int amount, std::optional<Vec2> overrideSpawnWorldPosition) {
  if (amount <= 0) return;
  // The sprite is looked up once, for the whole burst. A missing one does not end the call here,
  // so each image logs its own warning with the type's name, whereas the overload below returns
  // silently.
  std::ignore = Run(BurstRoutine(Ref<ReactionImageSpawner>(this), SpriteOf(type), amount, overrideSpawnWorldPosition,
                                 std::nullopt, 1, {}, std::string(TypeName(type))));
}

void ReactionImageSpawner::SpawnBurst(std::shared_ptr<Sprite> sprite, int amount,
                                      std::optional<Vec2> overrideSpawnWorldPosition,
                                      std::optional<Vec2> overrideEndWorldPosition, float startOpacity,
                                      std::function<void()> onItemArrived) {
  if (amount <= 0 || !sprite) return;
  std::ignore = Run(BurstRoutine(Ref<ReactionImageSpawner>(this), std::move(sprite), amount, overrideSpawnWorldPosition,
                                 overrideEndWorldPosition, startOpacity, std::move(onItemArrived), ""));
}

// The parameters are taken by value because the coroutine outlives the call that started it. With
// an interval of 0.14, three images leave at 0, 0.14 and 0.28 seconds.
Task<> ReactionImageSpawner::BurstRoutine(Ref<ReactionImageSpawner> spawner, std::shared_ptr<Sprite> sprite, int amount,
                                          std::optional<Vec2> start, std::optional<Vec2> end, float startOpacity,
                                          std::function<void()> onItemArrived, std::string label) {
  float interval = spawner->spawnInterval;
  for (int index = 0; index < amount; ++index) {
    if (index > 0) co_await Seconds(interval);
    // The spawner may have been destroyed during the wait; the rest of the burst is then dropped.
    if (!spawner) co_return;
    spawner->SpawnInternal(sprite, start, end, label, startOpacity, onItemArrived);
  }
}

// Every check that can fail comes before the pool is touched, so a dropped image never leaves a
// taken node behind. A dropped image does not call onItemArrived either.
void ReactionImageSpawner::SpawnInternal(const std::shared_ptr<Sprite>& sprite,
                                         std::optional<Vec2> overrideSpawnWorldPosition,
                                         std::optional<Vec2> overrideEndWorldPosition, std::string_view label,
                                         float startOpacity, std::function<void()> onItemArrived) {
  Node* parent = ResolveSpawnParent();
  if (!parent) {
    Log::Warning("ReactionImageSpawner needs a UI parent: a UI rectangle is required as parent ({}).",
                 GetNode().Name());
    return;
  }
  if (!overrideEndWorldPosition && !finalPoint) {
    Log::Warning("ReactionImageSpawner needs a final point.");
    return;
  }
  if (!sprite) {
    Log::Warning("ReactionImageSpawner is missing a sprite for {}.", label.empty() ? NO_LABEL : label);
    return;
  }
  ReactionImageFloatingItem* itemTemplate = ResolveReactionTemplate(parent);
  if (!itemTemplate) return;
  Node& node = PoolFor(*itemTemplate).Take();
  // The path below is in this parent's space, so the node must hang under it before Play places
  // it.
  node.SetParent(*parent);
  auto& item = node.GetOrAdd<ReactionImageFloatingItem>();
  // Set on each take, because PoolFor may have replaced the pool since the node last flew. The
  // item holds it weakly and does not keep an old pool alive.
  item.SetPool(_pool);

  Vec2 startWorld =
      overrideSpawnWorldPosition.value_or(spawnPoint ? WorldPosition(*spawnPoint) : WorldPosition(GetNode()));
  // The fallback is evaluated even when an override is given, so finalPoint has to be tested here.
  // The zero vector is never used: without either end point the method has already returned.
  Vec2 endWorld = overrideEndWorldPosition.value_or(finalPoint ? WorldPosition(*finalPoint) : Vec2{0, 0});
  Vec2 localStart = AnchoredIn(*parent, startWorld);
  Vec2 localEnd = AnchoredIn(*parent, endWorld);

  // The offsets are added after the conversion, so they are in the parent's local units and grow
  // or shrink with its scale.
  float sx = Jitter(spawnHorizontalJitter);
  float sy = Jitter(spawnVerticalJitter);
  float ex = Jitter(endHorizontalJitter);
  float ey = Jitter(endVerticalJitter);
  float wx = Jitter(swarmHorizontalSpread);
  float wy = Jitter(swarmVerticalJitter);
  float rotation = Jitter(rotationJitter);
  float rotationDrift = Jitter(ROTATION_DRIFT_SHARE * rotationJitter);
  float durationJitter = Jitter(travelDurationJitter);
  float scale = Uniform(minScale, maxScale);

  Vec2 p0 = localStart + Vec2{sx, sy};
  Vec2 p2 = localEnd + Vec2{ex, ey};
  // With no jitter, a start at (0, 0), an end at (0, 400) and the default bias of 120, the middle
  // point is (0, 220 + 120) = (0, 340).
  Vec2 p1 = p0 + MIDDLE_POINT_FRACTION * (p2 - p0) + Vec2{wx, swarmVerticalBias + wy};
  float duration = std::max(travelDuration + durationJitter, MIN_TRAVEL_DURATION);
  // The end angle is the start angle plus a smaller drift: with the default jitter of 14 the image
  // starts within 14 degrees of upright and turns by at most 4.9 in flight.
  item.Play(sprite, p0, p1, p2, duration, rotation, rotation + rotationDrift, scale, std::clamp(startOpacity, 0.f, 1.f),
            moveEase, fadeEase, std::move(onItemArrived));
}

NodePool& ReactionImageSpawner::PoolFor(ReactionImageFloatingItem& itemTemplate) {
  // A pool serves one template. Another template brings a new pool, while changes to the size or
  // aspect setting of the same one are not picked up, as both are read only here.
  if (!_pool || _pooledTemplate.Get() != &itemTemplate) {
    _pooledTemplate = itemTemplate;
    Node& templateNode = itemTemplate.GetNode();
    Vec2 size = templateNode.Size();
    auto* templateImage = templateNode.Get<Image>();
    bool preserveAspect = !templateImage || templateImage->PreserveAspect();
    // The builder runs later, whenever the pool needs a node, so it captures plain values and not
    // the template. Its copies share the template's size and aspect setting and nothing else.
    _pool = std::make_shared<NodePool>(templateNode, [size, preserveAspect](Node& poolParent) -> Node& {
      Node& copy = poolParent.AddChild(std::string(POOLED_IMAGE_NAME), false);
      copy.Place({0.5f, 0.5f}, size);
      auto& image = copy.Add<Image>();
      image.SetRaycastTarget(false);
      image.SetPreserveAspect(preserveAspect);
      copy.Add<CanvasGroup>();
      copy.Add<ReactionImageFloatingItem>();
      return copy;
    });
  }
  return *_pool;
}

// An authored parent is taken as it is; the next three candidates must lie on a canvas. The points
// offer their parents, so images fly beside them and not inside them.
Node* ReactionImageSpawner::ResolveSpawnParent() {
  if (spawnParent) return spawnParent.Get();
  if (spawnPoint && IsInterfaceRect(spawnPoint->Parent())) return spawnPoint->Parent();
  if (finalPoint && IsInterfaceRect(finalPoint->Parent())) return finalPoint->Parent();
  if (IsInterfaceRect(&GetNode())) return &GetNode();
  if (Canvas* best = ResolveBestActiveCanvas()) return &best->GetNode();
  return nullptr;
}

ReactionImageFloatingItem* ReactionImageSpawner::ResolveReactionTemplate(Node* resolvedParent) {
  if (reactionTemplate) return reactionTemplate.Get();
  if (!resolvedParent) return nullptr;
  Node& node = resolvedParent->AddChild(std::string(RUNTIME_TEMPLATE_NAME), false);
  node.Place({0.5f, 0.5f}, RUNTIME_TEMPLATE_SIZE);
  auto& image = node.Add<Image>();
  image.SetRaycastTarget(false);
  image.SetPreserveAspect(true);
  node.Add<CanvasGroup>();
  // Stored in the authored field, so later spawns reuse it. It stays under the first parent it was
  // built for, even when later images fly under another.
  reactionTemplate = node.Add<ReactionImageFloatingItem>();
  return reactionTemplate.Get();
}

bool ReactionImageSpawner::CompareCanvasPriority(const Canvas& a, const Canvas& b) {
  if (a.SortOrder() != b.SortOrder()) return a.SortOrder() > b.SortOrder();
  if (a.OverrideSorting() != b.OverrideSorting()) return a.OverrideSorting();
  // The last tie-break: between equal sort orders and flags, the later sibling wins. Two full
  // equals rank neither way, so the canvas found first is kept.
  return a.GetNode().SiblingIndex() > b.GetNode().SiblingIndex();
}

Canvas* ReactionImageSpawner::ResolveBestActiveCanvas() {
  // Only the game's own canvases: layers kept across scenes (a vendor's screens among them) stay active once shown
  // and draw over everything, and images parented there would outlive the scene that flew them.
  Scene* scene = SceneManager::Get().Active();
  if (!scene) return nullptr;
  Canvas* best = nullptr;
  for (Canvas* canvas : scene->Root().FindAllInChildren<Canvas>(false)) {
    if (!canvas->IsActiveAndEnabled()) continue;
    if (!best || CompareCanvasPriority(*canvas, *best)) best = canvas;
  }
  return best;
}

}  // namespace lorimend
