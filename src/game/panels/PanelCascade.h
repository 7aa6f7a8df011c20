#pragma once
// A panel's cascade: on open its elements squash, stretch, land and settle one after another; on close they swell,
// shrink, drop and fade, the last first. The elements are the panel's drawn children, with full-screen backgrounds
// fading instead, and layout groups split into their children up to a budget. Runs on unscaled time, so it plays
// while the game is paused.

#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"
#include "game/panels/CascadeItem.h"

#include <functional>
#include <vector>

namespace lorimend {

class PanelCascade {
 public:
  static constexpr float CascadeOpenStartDelay = 0.05f;
  static constexpr float CascadeOpenStagger = 0.07f;
  static constexpr float CascadeOpenMaxStaggerSpan = 0.65f;
  static constexpr float CascadeOpenFadeDuration = 0.16f;
  static constexpr float CascadeOpenSquashX = 0.8f;
  static constexpr float CascadeOpenSquashY = 0.55f;
  static constexpr float CascadeOpenStretchX = 0.94f;
  static constexpr float CascadeOpenStretchY = 1.12f;
  static constexpr float CascadeOpenLandX = 1.08f;
  static constexpr float CascadeOpenLandY = 0.94f;
  static constexpr float CascadeOpenRiseDuration = 0.2f;
  static constexpr float CascadeOpenLandDuration = 0.13f;
  static constexpr float CascadeOpenSettleDuration = 0.18f;
  static constexpr float CascadeOpenSettlePunch = 2.6f;
  static constexpr float CascadeOpenRise = 36;
  static constexpr float CascadeMoveDuration = 0.34f;
  static constexpr float CascadeHeroBoost = 1.35f;
  static constexpr float CascadeBgFadeDuration = 0.16f;
  static constexpr float CascadeCloseStagger = 0.04f;
  static constexpr float CascadeCloseMaxStaggerSpan = 0.36f;
  static constexpr float CascadeCloseSwellScale = 1.07f;
  static constexpr float CascadeCloseSwellDuration = 0.1f;
  static constexpr float CascadeCloseShrinkX = 0.75f;
  static constexpr float CascadeCloseShrinkY = 0.5f;
  static constexpr float CascadeCloseShrinkDuration = 0.2f;
  static constexpr float CascadeClosePunch = 2.2f;
  static constexpr float CascadeCloseFadeDelay = 0.08f;
  static constexpr float CascadeCloseFadeDuration = 0.14f;
  static constexpr float CascadeCloseDrop = 28;
  static constexpr int CascadeExplodeBudget = 2;

  // Scales a factor's distance from 1 by k.
  static float Boost(float v, float k) { return (v - 1) * k + 1; }
  static float OpenGap(int contentCount);
  static float CloseGap(int contentCount);

  // The panel component owns the cascade and its timelines, which end with it; its node is the panel.
  explicit PanelCascade(Component& owner) : _owner(owner) {}

  const std::vector<CascadeItem>& Items() const { return _items; }
  Node* Hero() const { return _hero.Get(); }
  bool Hiding() const { return _hiding; }
  void SetHiding(bool hiding) { _hiding = hiding; }
  bool Running() const { return _sequence.IsActive(); }

  void Capture();
  void Kill();
  void Restore();
  void PlayOpen();
  // Calls finish when the close has run, or when it is cut short while still hiding; at once without elements.
  void PlayClose(const std::function<void()>& finish);

 private:
  void Collect(Node& parent, int budget);
  void Add(Node& node, bool isBackground, bool allowMove);
  int ContentCount() const;

  Node& Panel() const { return _owner.GetNode(); }

  Component& _owner;
  std::vector<CascadeItem> _items;
  Ref<Node> _hero;
  Sequence _sequence;
  bool _hiding = false;
};

}  // namespace lorimend
