#pragma once
// Turns story moments into short effects on the gameplay screen: an emotion plays as the emoji swarm that flies to
// the stat bar, as emoji rising over the response panel, or as particle effects in the scene; lines, decision gates,
// stat changes, button presses and taps spawn their own effects; and the stat panel's highlight is switched while
// stat changes stream in. Every piece is optional: whatever is not set or cannot be found is left out, silently.
// Other code reaches the manager through the gameplay widget registry. Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/effects/emotion/ActorDialogueFX.h"
#include "game/effects/emotion/DialogueEmotionLinkDatabase.h"
#include "game/effects/emotion/EffectTemplate.h"
#include "game/effects/emotion/EmotionFX.h"
#include "game/effects/emotion/EmotionPresentationFlow.h"
#include "game/state/currency/CurrencyType.h"
#include "story/StoryClip.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Button;
class Image;
class Node;
class ReactionImageSpawner;
class Sprite;
class StoryActor;
struct StoryCreatorData;

class EmotionFXManager final : public Component {
 public:
  static constexpr int DEFAULT_BURST_MIN_SPAWNS = 10;
  static constexpr int DEFAULT_BURST_MAX_SPAWNS = 18;
  static constexpr Rect DEFAULT_TAP_INPUT_AREA{0, 0, 1, 0.5f};
  // The name of the response panel the rising emoji show over, and of its two children the manager uses or makes.
  static constexpr std::string_view RESPONSE_MENU_PANEL = "Response Menu Panel";
  static constexpr std::string_view EMOJIS_PARENT = "Emojis Parent";
  static constexpr std::string_view RESPONSE_IMAGE_TEMPLATE = "Dialogue Response Panel Image Prefab";
  static constexpr float RESPONSE_IMAGE_SIZE = 42;
  // Frames the chat takes to lay a new message out.
  static constexpr int LINE_LAYOUT_FRAMES = 2;

  // ---- Authored. Lengths of the response emoji are local units of their parent, angles degrees, times seconds of
  // game time. Positions are world space (window pixels, y up).
  std::shared_ptr<DialogueEmotionLinkDatabase> emotionLinkDatabase;
  EmotionPresentationFlow emotionPresentationFlow = EmotionPresentationFlow::FINAL_ProductionEmojis;
  std::vector<EmotionFX> emotionFx;
  int emotionBurstMinSpawns = DEFAULT_BURST_MIN_SPAWNS;
  int emotionBurstMaxSpawns = DEFAULT_BURST_MAX_SPAWNS;
  float emotionBurstRadius = 0.35f;
  float emotionBurstMinInterval = 0.4f;
  float emotionBurstMaxInterval = 0.8f;
  float emotionBurstDespawnJitter = 0.35f;

  Ref<Image> dialogueResponsePanelImageTemplate;
  Ref<Node> emojisParent;
  float dialogueResponseEmojiMinRise = 120;
  float dialogueResponseEmojiMaxRise = 220;
  float dialogueResponseEmojiMinDuration = 1.1f;
  float dialogueResponseEmojiMaxDuration = 1.8f;
  float dialogueResponseEmojiHorizontalDrift = 36;
  float dialogueResponseEmojiRotationJitter = 18;
  float dialogueResponseEmojiMinScale = 0.8f;
  float dialogueResponseEmojiMaxScale = 1.15f;

  Ref<ReactionImageSpawner> productionEmojiSpawner;
  float productionEmojiStartOpacity = 1;

  Ref<Node> spawnAnchor;
  Ref<Node> spawnedFxParent;
  Vec2 localPositionOffset{0, 0};
  // Degrees added after the anchor's rotation.
  float localEulerOffset = 0;
  Vec2 spawnScaleMultiplier{1, 1};
  float spawnDelay = 0;
  bool autoDespawn = true;
  float autoDespawnDelay = 5;

  bool skipTapSpawnFlow = true;
  bool enableTapSpawn = true;
  bool ignorePointerWhenOverUI = true;
  // The view a tap addresses, in place of a camera: the input area is stretched over its rectangle. The whole
  // screen when absent.
  Ref<Node> tapSpawnCamera;
  // Copied by a tap; its marker is the placed object whose depth plane, rotation, scale and parent the copies take.
  EffectTemplate tapSpawnTemplate;
  Ref<Node> tapSpawnParent;
  Ref<Node> tapInputRect;
  // Fractions of the screen (origin bottom left), used when there is no tapInputRect.
  Rect tapInputNormalizedScreenRect = DEFAULT_TAP_INPUT_AREA;

  EffectTemplate choiceSelectFx;
  EffectTemplate advanceButtonFx;
  Ref<Button> continueButtonForFX;
  EffectTemplate continueButtonFX;

  bool skipStatChangeFxSpawnsAndUseHighlight = true;
  Ref<Node> statPanelHighlight;
  EffectTemplate statFxPowerPositive;
  EffectTemplate statFxPowerNegative;
  EffectTemplate statFxHeatPositive;
  EffectTemplate statFxHeatNegative;
  EffectTemplate statFxImagePositive;
  EffectTemplate statFxImageNegative;

  EffectTemplate narrativeLineFx;
  Vec2 narrativeLineOffset{0, 0};
  EffectTemplate decisionGateFx;
  Vec2 decisionGateOffset{0, 0};
  Vec2 personDialogueOffset{0, 0};
  std::vector<ActorDialogueFX> actorDialogueFxList;

  // ---- Emotions and buttons
  void TriggerEmotion(Emotion emotion) { TriggerEmotion(emotion, std::nullopt); }
  void TriggerEmotion(Emotion emotion, std::optional<Vec2> productionEmojiSpawnWorldPosition);
  void TriggerChoiceSelectFx();
  void TriggerAdvanceButtonFx();
  void TriggerContinueButtonFx();
  void SetStatPanelHighlightActive(bool isActive);
  void ResetRuntimeState();
  DialogueEmotionLinkDatabase* EmotionLinkDatabase() const { return emotionLinkDatabase.get(); }

  // ---- Beats, stats and taps
  void TriggerDialogueSpawnFx(const StoryClip* clip, ContentType contentType, const StoryCreatorData* storyData,
                              Vec2 worldPosition);
  void TriggerDecisionGateFx(Vec2 worldPosition);
  void TriggerStatFx(std::string_view statId, bool positive, int overrideSpawnCount = 0);
  // Window pixels, origin bottom left. True when a copy was made.
  bool SpawnTapObjectAtScreenPosition(Vec2 screenPosition);

  // ---- Lines of the chat
  struct LineLinkKey {
    std::string conversationKey;
    int dialogueEntryId;
  };
  // A line the chat shows: once the message is laid out, the emotion linked to it plays from the message, and the
  // line's own effect at it. A line shown twice in a row plays once.
  void PlayLineEffects(const StoryClip& clip, ContentType contentType,
                       std::shared_ptr<const StoryCreatorData> storyData, Node& message);
  // The same through the registry's manager; nothing without one.
  static void CueLine(const StoryClip& clip, ContentType contentType,
                      const std::shared_ptr<const StoryCreatorData>& storyData, Node& message);
  // What links a line to an emotion: "chapter/scene" as the conversation key, and the line's number among the
  // dialogue and narration lines of its scene, from 1. None for a clip of no scene of the chapter.
  static std::optional<LineLinkKey> LinkKeyOf(const StoryClip& clip, const StoryCreatorData& storyData);

  // ---- Developer actions, for the developer tools
  void DebugTriggerEmotion(Emotion emotion) { TriggerEmotion(emotion); }
  void DebugTriggerChoiceSelectFx() { TriggerChoiceSelectFx(); }
  void DebugTriggerAdvanceButtonFx() { TriggerAdvanceButtonFx(); }
  void DebugTriggerStatFx(std::string_view statId, bool positive) { TriggerStatFx(statId, positive, 0); }
  void DebugTriggerNarrativeLineFx();
  void DebugTriggerDecisionGateFx();
  void DebugTriggerActorDialogueFx(DialogueActorID actor);
  void DebugTriggerPowerPositiveFx() { TriggerStatFx("POWER", true, 1); }
  void DebugTriggerPowerNegativeFx() { TriggerStatFx("POWER", false, 1); }
  void DebugTriggerHeatPositiveFx() { TriggerStatFx("HEAT", true, 1); }
  void DebugTriggerHeatNegativeFx() { TriggerStatFx("HEAT", false, 1); }
  void DebugTriggerImagePositiveFx() { TriggerStatFx("IMAGE", true, 1); }
  void DebugTriggerImageNegativeFx() { TriggerStatFx("IMAGE", false, 1); }
  void DebugPreviewValueFeedback(std::string_view statId, bool positive, float signedDelta);
  void DebugPreviewCurrencyFeedback(CurrencyType currencyType, float signedDelta);
  void DebugPreviewPowerPositiveFeedback() { DebugPreviewValueFeedback("POWER", true, 1); }
  void DebugPreviewPowerNegativeFeedback() { DebugPreviewValueFeedback("POWER", false, -1); }
  void DebugPreviewHeatPositiveFeedback() { DebugPreviewValueFeedback("HEAT", true, 1); }
  void DebugPreviewHeatNegativeFeedback() { DebugPreviewValueFeedback("HEAT", false, -1); }
  void DebugPreviewImagePositiveFeedback() { DebugPreviewValueFeedback("IMAGE", true, 1); }
  void DebugPreviewImageNegativeFeedback() { DebugPreviewValueFeedback("IMAGE", false, -1); }
  void DebugPreviewCashPositiveFeedback() { DebugPreviewValueFeedback("CASH", true, 1); }
  void DebugPreviewCashNegativeFeedback() { DebugPreviewValueFeedback("CASH", false, -1); }
  void DebugPreviewGemsPositiveFeedback() { DebugPreviewCurrencyFeedback(CurrencyType::Diamond, 1); }
  void DebugPreviewGemsNegativeFeedback() { DebugPreviewCurrencyFeedback(CurrencyType::Diamond, -1); }

  // Authoring changed the tables: both caches are rebuilt at their next use.
  void InvalidateCaches();
  // For tests: the random draws (counts, pauses, scatter) repeat for a seed.
  void SeedRandom(uint32_t seed) { _random.seed(seed); }

  // Trimmed, with every blank, "-", "_" and "'" removed; empty for a blank name.
  static std::string NormalizeActorName(std::string_view name);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct SpawnState {
    Vec2 position;
    float rotation;
    Ref<Node> parent;
  };

  const EmotionFX* TryGetEmotionFxConfig(Emotion emotion);
  int BurstCount(std::optional<int> countOverride);
  float DrawPause();
  float Draw(float a, float b);

  // The three emotion flows.
  void PlayProductionEmojiBurst(const EmotionFX& config, std::optional<int> countOverride,
                                std::optional<Vec2> startWorldPosition);
  Task<> PlayResponseEmojiBurst(std::shared_ptr<Sprite> sprite, std::optional<int> countOverride, float delay);
  void SpawnResponseEmoji(const std::shared_ptr<Sprite>& sprite);
  static Task<> AnimateResponseEmoji(Ref<Node> emoji, float rise, float drift, float duration);
  bool TryResolveDialogueResponseMenuSetup();
  Task<> PlaySceneFxBurst(EffectTemplate fx, std::optional<int> countOverride, float delay);

  // Spawning.
  SpawnState BuildSpawnStateForFx(const EffectTemplate& fx, Vec2 offset);
  void SpawnEmotionFx(const EffectTemplate& fx);
  void SpawnFx(const EffectTemplate& fx, Vec2 worldPosition, float rotation, Node& parent, float despawnDelay);
  void SpawnConfiguredFxWithOffset(const EffectTemplate& fx, Vec2 offset);
  void SpawnAfterDelay(const EffectTemplate& fx);
  Task<> SpawnEmotionFxLater(EffectTemplate fx, float delay);
  void PlaceBeatFx(const EffectTemplate& fx, Vec2 offset, Vec2 worldPosition);
  Task<> SpawnBeatFxLater(EffectTemplate fx, Vec2 worldPosition, float delay);
  void SpawnBeatFx(const EffectTemplate& fx, Vec2 worldPosition);
  Node& AnchorNode();
  ReactionImageSpawner* ResolveProductionSpawner();

  Task<> PlayLineEffectsWhenLaidOut(StoryClip clip, ContentType contentType,
                                    std::shared_ptr<const StoryCreatorData> storyData, Ref<Node> message,
                                    std::optional<Emotion> emotion);

  // Actors.
  void RefreshActorFxCache();
  const EffectTemplate* TryResolveActorFx(const StoryActor* actor);

  // Taps.
  bool ShouldProcessPointer(Vec2 screenPosition, int pointerId = -1) const;
  std::optional<Vec2> TryGetTapInputNormalizedPosition(Vec2 screenPosition) const;

  // Where each emotion's entry stands in emotionFx.
  std::map<Emotion, size_t> _emotionFxByEmotion;
  std::map<int, EffectTemplate> _actorFxLookup;
  std::string _lastConversationKey;
  int32_t _lastTriggeredEntryId = std::numeric_limits<int32_t>::min();
  bool _usePerPointStatFxSpawnOverride = true;
  std::mt19937 _random{std::random_device{}()};
  ScopedConnection _continueClicked;
};

}  // namespace lorimend
