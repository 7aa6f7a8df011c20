#pragma once
// Launches small reaction images (emoji) across the interface: each flies from a start point to an end point along
// its own curve through a random middle point, turning a little, at a random scale, fading near the end, so that a
// burst reads as a loose swarm. Value feedback streams its emoji through SpawnBurst, the emotion effects send their
// bursts here, and the HUD bridge adds one with nothing authored: it then finds a parent by itself and builds its
// own 72 x 72 image template. Images are pooled. Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/motion/Easing.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class Canvas;
class NodePool;
class ReactionImageFloatingItem;
class Sprite;

enum class ReactionType : int32_t { Happy = 0, Sad = 1, Love = 2 };

class ReactionImageSpawner final : public Component {
 public:
  static constexpr std::string_view RUNTIME_TEMPLATE_NAME = "RuntimeReactionImageTemplate";
  static constexpr Vec2 RUNTIME_TEMPLATE_SIZE{72, 72};
  static constexpr float MIN_SPAWN_INTERVAL = 0.01f;
  static constexpr float MIN_TRAVEL_DURATION = 0.05f;
  static constexpr float MIN_SCALE = 0.1f;
  // Where on the way from start to end the middle point lies.
  static constexpr float MIDDLE_POINT_FRACTION = 0.55f;
  // The end angle varies by this share of rotationJitter.
  static constexpr float ROTATION_DRIFT_SHARE = 0.35f;

  // ---- Authored; the defaults hold where nothing is
  Ref<ReactionImageFloatingItem> reactionTemplate;
  Ref<Node> spawnParent;
  Ref<Node> spawnPoint;
  Ref<Node> finalPoint;
  std::shared_ptr<Sprite> happySprite;
  std::shared_ptr<Sprite> sadSprite;
  std::shared_ptr<Sprite> loveSprite;
  float spawnInterval = 0.14f;
  int32_t minSpawnCount = 10;
  int32_t maxSpawnCount = 18;
  bool autoStart = false;
  float travelDuration = 1.8f;
  float travelDurationJitter = 0.24f;
  Easing moveEase = OutCubic;
  Easing fadeEase = OutQuad;
  float rotationJitter = 14;
  float spawnHorizontalJitter = 36;
  float spawnVerticalJitter = 16;
  float swarmHorizontalSpread = 220;
  float swarmVerticalBias = 120;
  float swarmVerticalJitter = 80;
  float endHorizontalJitter = 12;
  float endVerticalJitter = 18;
  float minScale = 0.95f;
  float maxScale = 1.3f;
  // The running ambient loop, if any.
  TaskHandle spawnRoutine;

  const std::shared_ptr<Sprite>& HappySprite() const { return happySprite; }
  const std::shared_ptr<Sprite>& SadSprite() const { return sadSprite; }
  const std::shared_ptr<Sprite>& LoveSprite() const { return loveSprite; }
  float SpawnInterval() const { return spawnInterval; }
  float TravelDuration() const { return travelDuration; }
  float TravelDurationJitter() const { return travelDurationJitter; }
  const std::shared_ptr<Sprite>& SpriteOf(ReactionType type) const;

  // Applies the settings' limits, as authoring does after an edit.
  void Validate();

  void StartSpawning();
  void StopSpawning();
  void SpawnHappy();
  void SpawnSad();
  void SpawnLove();
  void Spawn(ReactionType type, std::optional<Vec2> overrideSpawnWorldPosition = std::nullopt);
  void Spawn(const std::shared_ptr<Sprite>& sprite, std::optional<Vec2> overrideSpawnWorldPosition = std::nullopt,
             std::optional<Vec2> overrideEndWorldPosition = std::nullopt, float startOpacity = 1);
  void SpawnRandomBurst();
  void SpawnBurst(ReactionType type, int amount, std::optional<Vec2> overrideSpawnWorldPosition = std::nullopt);
  // The first image leaves during the call, each further one spawnInterval after the one before; every image that
  // flies calls onItemArrived once.
  void SpawnBurst(std::shared_ptr<Sprite> sprite, int amount,
                  std::optional<Vec2> overrideSpawnWorldPosition = std::nullopt,
                  std::optional<Vec2> overrideEndWorldPosition = std::nullopt, float startOpacity = 1,
                  std::function<void()> onItemArrived = {});

  // The parent images fly under; null when none is found.
  Node* ResolveSpawnParent();
  ReactionImageFloatingItem* ResolveReactionTemplate(Node* resolvedParent);
  // The active, enabled canvas of the active scene that draws last, by sort order, override flag and sibling index;
  // null when none.
  static Canvas* ResolveBestActiveCanvas();
  // Whether a ranks strictly above b.
  static bool CompareCanvasPriority(const Canvas& a, const Canvas& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SpawnInternal(const std::shared_ptr<Sprite>& sprite, std::optional<Vec2> overrideSpawnWorldPosition,
                     std::optional<Vec2> overrideEndWorldPosition, std::string_view label, float startOpacity,
                     std::function<void()> onItemArrived);
  static Task<> SpawnLoop(Ref<ReactionImageSpawner> spawner);
  static Task<> BurstRoutine(Ref<ReactionImageSpawner> spawner, std::shared_ptr<Sprite> sprite, int amount,
                             std::optional<Vec2> start, std::optional<Vec2> end, float startOpacity,
                             std::function<void()> onItemArrived, std::string label);
  NodePool& PoolFor(ReactionImageFloatingItem& itemTemplate);

  std::shared_ptr<NodePool> _pool;
  Ref<ReactionImageFloatingItem> _pooledTemplate;
};

}  // namespace lorimend
