#pragma once
// Makes every change of a shown value felt, on the display itself: an impact (squash-and-pop with a slight tilt,
// then a flash of the stat widget's value pill or of an overlay), a floating "+3" that pops, rises and fades, and one
// to three emoji that fly in from whatever caused the change. When emoji fly, the impact waits for them and plays
// once per arriving image, and the stat panel highlight stays on until the last one has landed. Sits on stat
// widgets, dialogue value labels and currency counters. No change spawns shards: their settings are kept for
// authored scenes only. Interface polish: everything runs on unscaled time. Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class CurrencyDisplayUI;
class EmotionFXManager;
class DialogueVariableDisplay;
class Image;
class ReactionImageSpawner;
class Sprite;
class UIValueFeedbackPoolItem;
class ZB_VariableDisplay;

class UIValueChangeFeedback final : public Component {
 public:
  static constexpr std::string_view FX_ROOT_NAME = "ValueFeedbackFx";
  static constexpr std::string_view SHARED_TEMPLATE_NAME = "SharedUIValueFeedbackTemplate";
  static constexpr std::string_view REGISTRY_NAME = "REGISTRY";
  static constexpr std::string_view ADVANCE_BUTTON_NAME = "button (ADVANCE-CONV)";
  static constexpr std::string_view ROUNDED_TEXTURE_NAME = "UIValueChangeFeedbackRoundedTexture";
  static constexpr std::string_view ROUNDED_SPRITE_NAME = "UIValueChangeFeedbackRoundedSprite";
  static constexpr float MIN_HIGHLIGHT_SECONDS = 0.05f;
  static constexpr float MIN_STREAM_COMPLETION_SECONDS = 0.05f;

  // ---- Authored; the defaults hold where nothing is
  Ref<Node> animatedRoot;
  Ref<Node> fxRoot;
  Ref<UIValueFeedbackPoolItem> sharedTemplate;
  Ref<UIValueFeedbackPoolItem> positiveParticleTemplate;
  Ref<UIValueFeedbackPoolItem> negativeParticleTemplate;
  Color positiveFlashColor{0.32f, 1, 0.88f, 0.3f};
  Color positiveParticleColor{0.66f, 1, 0.9f, 1};
  Color positiveTextColor{0.82f, 1, 0.94f, 1};
  std::string positivePrefix = "+";
  Color negativeFlashColor{1, 0.34f, 0.3f, 0.34f};
  Color negativeParticleColor{1, 0.62f, 0.4f, 1};
  Color negativeTextColor{1, 0.8f, 0.72f, 1};
  std::string negativePrefix = "-";
  float positiveDuration = 0.72f;
  float negativeDuration = 0.58f;
  float positiveScaleX = 0.36f;
  float positiveScaleY = 0.48f;
  float negativeCompressX = 0.16f;
  float negativeCompressY = 0.28f;
  float negativeReboundX = 0.10f;
  float negativeReboundY = 0.06f;
  float positiveRotateDegrees = 3.2f;
  float negativeRotateDegrees = 2.4f;
  int32_t positiveParticleCount = 11;
  int32_t negativeParticleCount = 9;
  Vec2 positiveParticleSizeRange{28, 52};
  Vec2 negativeParticleWidthRange{36, 68};
  Vec2 negativeParticleHeightRange{10, 20};
  Vec2 positiveParticleDistanceRange{58, 112};
  Vec2 negativeParticleDistanceRange{34, 68};
  Vec2 positiveParticleDurationRange{0.8f, 1.25f};
  Vec2 negativeParticleDurationRange{0.62f, 0.96f};
  bool showFloatingText = true;
  float floatingTextDuration = 1.85f;
  float floatingTextRise = 130;
  float floatingTextDrift = 30;
  float floatingTextScaleBoost = 0.32f;
  std::optional<std::string> floatingTextFontAsset;
  int32_t floatingTextFontSize = 46;
  bool useEmojiStreams = true;
  Ref<ReactionImageSpawner> emojiSpawner;
  Ref<Node> emojiStreamSource;
  int32_t maxEmojiStreamsPerFeedback = 3;
  std::shared_ptr<Sprite> powerEmojiSprite;
  std::shared_ptr<Sprite> heatEmojiSprite;
  std::shared_ptr<Sprite> imageEmojiSprite;
  std::shared_ptr<Sprite> cashEmojiSprite;
  std::shared_ptr<Sprite> diamondEmojiSprite;
  std::shared_ptr<Sprite> fallbackPositiveEmojiSprite;
  std::shared_ptr<Sprite> fallbackNegativeEmojiSprite;

  void PlayChange(float delta);
  // Emoji streams start at the centre of source, for this call only.
  void PlayChangeFrom(float delta, Node& source);
  // No emoji streams for this call: the impact plays at once.
  void PlayChangeWithoutEmojiStreams(float delta);
  // Seconds from now until the last emoji of such a change lands; 0 when no stream would fly.
  float EstimateEmojiStreamCompletionDelay(float magnitude, bool positive);

  // The highlight deadline shared by every instance, in unscaled seconds.
  static double GlobalStatHighlightActiveUntil() { return s_GlobalStatHighlightActiveUntil; }
  // The animated root's scale at creation, which every impact returns to.
  Vec2 RestScale() const { return _baseScale; }
  // Approximately zero in single precision, relative to the larger magnitude.
  static bool IsApproximatelyZero(float delta);
  // Emoji images of a change of this magnitude.
  int32_t EmojiStreamCount(float magnitude) const;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  class OneShot;

  void Play(float delta);
  bool TryPlayEmojiStreams(float magnitude, bool positive, float intensity);
  void PlayImpact(bool positive, float intensity);
  void PlayFlash(const Color& color, float length);
  void SpawnFloatingText(float magnitude, bool positive, float intensity);
  void HoldStatHighlight(float seconds);
  static Task<> HoldStatHighlightRoutine(Ref<EmotionFXManager> manager, Ref<UIValueChangeFeedback> holder);

  void ResolveValueOwners();
  void EnsureFxRoot();
  UIValueFeedbackPoolItem* ResolveTemplate();
  ReactionImageSpawner* ResolveSpawner();
  Node* ResolveStreamSource();
  Vec2 StreamStart(const Node* source) const;
  std::shared_ptr<Sprite> ResolveEmojiSprite(bool positive);
  // None when the name is not one of the three stats.
  std::optional<std::shared_ptr<Sprite>> StatEmojiSprite(std::string_view statName, bool ignoreCase, bool positive);
  std::shared_ptr<Sprite> FallbackEmojiSprite(bool positive, bool preferLove);
  std::optional<std::string> LabelFont() const;
  void RestoreRestPose();
  static std::shared_ptr<Sprite> DefaultFlashSprite();

  Ref<Image> _flashImage;
  TweenHandle _backgroundFlashTween;
  TweenHandle _overlayFlashTween;
  TweenHandle _impactTween;
  Vec2 _baseScale{1, 1};
  float _baseRotation = 0;
  Ref<DialogueVariableDisplay> _variableDisplay;
  Ref<ZB_VariableDisplay> _zbVariableDisplay;
  Ref<CurrencyDisplayUI> _currencyDisplay;
  TaskHandle _statHighlightRoutine;
  Ref<Node> _oneShotEmojiStreamSource;
  bool _suppressEmojiStreamsOnce = false;

  static inline Ref<UIValueFeedbackPoolItem> s_SharedTemplate;
  static inline std::shared_ptr<Sprite> s_DefaultFlashSprite;
  static inline Ref<Node> s_DefaultEmojiStreamSource;
  static inline double s_GlobalStatHighlightActiveUntil = 0;
};

}  // namespace lorimend
