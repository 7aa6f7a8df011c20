#pragma once
// The chapter-end celebration: the effects placed as this node's children are switched on one after another, each
// for a while, when the chapter's last scene finishes. Every enabled sequence is registered, so the episode player
// plays them all without knowing where they sit.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <vector>

namespace lorimend {

class Node;

class LevelEndFxSequence : public Component {
 public:
  float childEnableDelay = 0.85f;
  float childActiveDuration = 0.85f;

  // Every enabled sequence, in the order they were enabled.
  static inline std::vector<Ref<LevelEndFxSequence>> ActiveSequences;

  // Plays every registered sequence, dropping those that have been destroyed.
  static void PlayActive();
  // Plays this one from its first child, with every child hidden first.
  void Play();
  bool IsPlaying() const { return _playRoutine.IsRunning(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CacheChildren();
  void HideAll();
  void StopPlayback();
  Task<> PlaySequence();
  Task<> HideAfterDelay(Ref<Node> effect);
  static void PlayParticles(Node& effect);
  static void StopParticles(Node& effect);

  std::vector<Ref<Node>> _effectChildren;
  TaskHandle _playRoutine;
};

}  // namespace lorimend
