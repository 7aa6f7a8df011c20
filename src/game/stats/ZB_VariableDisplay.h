#pragma once
// One story stat on the heads-up display: its icon, its localized name in the stat's colour and its value on a themed
// pill. It follows the variable system's changes and counts the number toward each new value with a short pulse,
// shaking on a decrease. Other parts find a stat's widget by name (FindByStat) and may take over the count while an
// icon flies to or from it (external counting); a safety timeout gives the count back after a while.
// Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "game/themes/ThemeSpriteApplier.h"
#include "story/StoryVariable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Image;
class Label;
class LocalizationManager;
class Node;
class Sprite;

class ZB_VariableDisplay final : public Component {
 public:
  static constexpr float EXTERNAL_SAFETY_SECONDS = 5;

  // ---- Authored, or set by Configure on widgets the HUD spawns
  std::string variableName;
  Ref<Label> valueText;
  Ref<Label> nameText;
  // What shakes on a decrease; this widget's own node when unset.
  Ref<Node> shakeTarget;
  Ref<Image> iconImage;
  Ref<Image> statValuePillBg;
  // Where flying icons land and start.
  Ref<Node> iconTarget;

  // The widget showing the stat, compared ignoring case; null for an empty name or when none exists.
  static ZB_VariableDisplay* FindByStat(std::string_view name);

  void Configure(const StoryVariable& variable);
  void RefreshLocalizedName();
  std::shared_ptr<Sprite> CurrentIconSprite() const;
  // Puts the fallback into an empty icon; whether the icon now shows a sprite.
  bool EnsureIconSprite(std::shared_ptr<Sprite> fallback);
  // iconTarget, else shakeTarget, else this widget's own node.
  Node& IconTarget() const;
  Image* FeedbackBackground() const { return statValuePillBg.Get(); }

  int32_t LogicalValue() const { return _logicalValue; }
  int32_t DisplayedValue() const { return _displayedValue; }
  bool IsExternallyDriven() const { return _externallyDriven; }
  // Takes over the count from the shown value snapBack; announced changes then only move the logical value.
  void BeginExternalCount(int32_t snapBack);
  void ExternalIncrement(int32_t delta);
  // Gives the count back and counts to the logical value, without a shake.
  void EndExternalCount();

  std::string DebugInfo() const;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnChanged(const std::string& name, int32_t oldValue, int32_t newValue);
  void Refresh(int32_t value);
  void ApplyStatTextStyles();
  void AnimateValueTransition(int32_t from, int32_t to);
  void StopCount();
  void AnimateShake();
  void ApplyCloudSprites();
  static Task<> ObserveCloudSprites(Task<> applying);
  void RestoreCloudSprites();
  void Register();
  void Unregister();
  LocalizationManager* Localization();

  int32_t _logicalValue = 0;
  int32_t _displayedValue = 0;
  bool _externallyDriven = false;
  TweenHandle _externalSafetyTimeout;
  TweenHandle _countTween;
  TweenHandle _pulseTween;
  std::string _variableColor;
  std::optional<StoryVariable> _vd;
  ScopedConnection _changeConnection;
  ScopedConnection _skinConnection;
  ScopedConnection _locConnection;
  Ref<LocalizationManager> _loc;
  int32_t _skinApplyGeneration = 0;
  // The application under way; a newer one stops it, so a superseded one writes nothing.
  TaskHandle _skinApply;
  std::vector<ThemeSpriteApplier::Target> _spriteTargets;
};

}  // namespace lorimend
