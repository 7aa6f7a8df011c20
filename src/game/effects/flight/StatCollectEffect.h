#pragma once
// A "collect" burst for a story stat on the gameplay canvas: copies of one particle template pop out at a start
// point, burst outwards, hover, pull back and fly along an arc into the stat's HUD icon with glowing trails; every
// few particles bounce the icon's panel, and the caller hears of each landing. Each particle shows the stat's own
// icon. Nothing in play starts it; it is there for authored bindings and developer tools, found through the service
// locator. Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorimend {

class Canvas;
class GameManager;
class Image;
class Node;
class Sprite;

class StatCollectEffect final : public Component {
 public:
  // Builds one particle under the parent: a rectangle with an image.
  using ParticleTemplate = std::function<Node&(Node& parent)>;
  // (landings so far, this one included; particles in the batch)
  using LandedCallback = std::function<void(int landed, int total)>;

  struct ParticleData {
    Ref<Node> obj;
    Ref<Node> rect;
    Ref<Image> img;
    Ref<Image> glowImg;
    std::vector<Ref<Image>> trailImages;
    Sequence seq;
    bool destroyed = false;
    float baseScale = 1;
    std::string effectId;

    bool IsValid() const { return !destroyed && obj && rect; }
    void Kill();
  };

  // ---- Authored
  Ref<GameManager> _gameManager;
  ParticleTemplate particleTemplate;
  float flightDuration = 0.65f;
  float spreadRadius = 140;
  float arcHeight = 200;
  float spawnDelay = 0.03f;
  float subtleRotation = 12;
  float scaleMultiplier = 1;
  float pullbackDistance = 35;
  bool enableGlow = true;
  bool enableTrail = true;
  Color glowColor{1, 0.9f, 0.4f, 0.5f};
  int trailDensity = 8;
  float trailVisibility = 0.7f;
  int bounceEveryNParticles = 5;
  float bounceScale = 1.15f;
  float bounceDuration = 0.2f;
  float bounceAtFlightProgress = 0.8f;
  std::string testStatName = "BOND";
  int testCount = 15;
  Ref<Node> testStartRect;
  Ref<Node> testTargetRect;

  // Plays one batch. Without a start each particle starts where its template copy sits; onParticleLanded may be
  // empty.
  void StartStatCollection(int count, std::string statName, Node* start, Node* target,
                           LandedCallback onParticleLanded = {});
  // The authoring test: testCount particles of testStatName to testTargetRect, else to the stat's HUD icon.
  void Debug_TestStatCollect();

  // ---- Read by tests and tools
  size_t LiveParticleCount() const;
  int BounceCount() const { return _bounceTriggered; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  using Particle = std::shared_ptr<ParticleData>;

  void ClearAll();
  void ClearEffectBatch(const std::string& effectId);
  std::shared_ptr<Sprite> ResolveStatIcon(std::string_view statName) const;
  Vec2 GetPos(const Node& rect) const;
  void PlaceAt(Node& rect, Vec2 position) const;
  Task<> SpawnSequence(int count, std::shared_ptr<Sprite> icon, bool useSelfAsStart, Ref<Node> target,
                       std::string effectId, Vec2 startPos, LandedCallback onLanded);
  void SpawnParticle(int index, int total, const std::shared_ptr<Sprite>& icon, bool useSelfAsStart, Node& target,
                     const std::string& effectId, Vec2 startPos, const std::function<void()>& onLanded);
  void CreateTrailParticle(ParticleData& p, Vec2 pos);
  // p is held by the caller, not only by its batch, so it outlives its removal.
  void Collect(const Particle& p);
  void PlayTargetBounce(Node& target);
  // The scale a bounced panel returns to. Its value feedback squash-pops it too, so a scale read mid-impact would
  // shrink or swell the panel for good; the feedback's own rest is taken when there is one.
  Vec2 RestScaleOf(Node& panel);
  void PlayHapticLight();

  std::map<std::string, std::vector<Particle>> _activeBatches;
  Ref<Canvas> _rootCanvas;
  TaskHandle _spawnRoutine;
  int _bounceTriggered = 0;
  Sequence _targetBounceSeq;
  // Rest scales of panels without a value feedback, read at the effect's first sight of each, before it bounces it.
  std::vector<std::pair<Ref<Node>, Vec2>> _panelRests;
};

}  // namespace lorimend
