/*
 * Turns story events into visual effects: chat lines, emotions, stat changes, choices, buttons and
 * taps each end in a copied scene effect or a burst of emoji. A chat line enters through CueLine,
 * is matched to an authored emotion, waits for its message to be laid out, and then plays the
 * emotion and the speaker's or narrator's effect at the message's centre. The presentation flow
 * decides which of three burst kinds an emotion uses. Scene effects and beats come together in
 * SpawnFx, which builds, places, starts and times out a copy, while taps build theirs separately.
 * Bursts and delays are coroutines, so they take their effect by value and check node references
 * again after waiting.
 */
#include "game/effects/emotion/EmotionFXManager.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/input/Raycaster.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/effects/feedback/ReactionImageSpawner.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/playback/EpisodeScriptRegistry.h"
#include "game/stats/DialogueVariableDisplay.h"
#include "story/StoryActor.h"
#include "story/StoryCreatorData.h"
#include "story/StoryScene.h"
#include "story/VideoSegment.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace lorimend {
namespace {

// Share of a response emoji's animation during which it stays fully opaque.
constexpr float RESPONSE_FADE_START = 0.4f;
// Areas thinner than this count as empty, which keeps the tap mapping from dividing by a size near
// zero.
constexpr float ZERO_SIZE_TOLERANCE = 1e-6f;
constexpr std::string_view CASH_ID = "CASH";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds only ASCII letters; texts of different length are never equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Adds up the rotations of the node and all its ancestors, in degrees: a node at 10 under a parent
// at 30 gives 40.
float WorldRotation(const Node& node) {
  float degrees = 0;
  for (const Node* at = &node; at; at = at->Parent()) degrees += at->Rotation();
  return degrees;
}

Vec2 WorldPosition(const Node& node) { return Apply(node.LocalToWorld(), {0, 0}); }

// The offset carried into the marker's space: its rotation and scale apply.
Vec2 TransformedOffset(const Node& marker, Vec2 offset) {
  // Subtracting the marker's own position leaves only the rotated and scaled offset, without the
  // marker's translation.
  return Apply(marker.LocalToWorld(), offset) - WorldPosition(marker);
}

// Puts the node's pivot at a world point, whatever its anchors.
void SetWorldPosition(Node& node, Vec2 world) {
  Node* parent = node.Parent();
  if (!parent) return;
  Vec2 local = Apply(parent->WorldToLocal(), world);
  Rect rect = parent->LocalRect();
  Vec2 anchorMin = rect.Min() + node.AnchorMin() * rect.Size();
  Vec2 anchorMax = rect.Min() + node.AnchorMax() * rect.Size();
  // An anchored position is measured from this point, the pivot's place between the two anchors.
  // With a parent rectangle starting at (-100, -50), sized 200 by 100, and both anchors at (0, 0),
  // the point is (-100, -50), so a local target of (30, 10) becomes an anchored position of (130,
  // 60).
  Vec2 reference = anchorMin + (anchorMax - anchorMin) * node.Pivot();
  node.SetAnchoredPosition(local - reference);
}

void SetWorldRotation(Node& node, float degrees) {
  // The ancestors' rotation is taken off first, since the node's own rotation adds to it: 40 in
  // the world under a parent at 30 is set as 10.
  node.SetRotation(degrees - (node.Parent() ? WorldRotation(*node.Parent()) : 0.f));
}

void RestartParticles(Node& copy) {
  for (ParticleSystem* system : copy.FindAllInChildren<ParticleSystem>(true)) {
    // Inactive systems are left alone, so the copy has to be activated before this runs.
    if (!system->GetNode().ActiveInHierarchy()) continue;
    system->Stop(ParticleStop::EmittingAndClear, true);
    system->Clear(true);
    system->Play(true);
  }
}

bool IsPlacedMarker(const EffectTemplate& fx) { return fx.marker && !fx.marker->IsDestroying(); }

// Copies go beside the marker; beside a scene's root means into that root.
Node& ParentOrSceneRoot(const Node& marker) { return marker.Parent() ? *marker.Parent() : marker.GetScene().Root(); }

Task<> DestroyAfter(Ref<Node> node, float seconds) {
  co_await Seconds(seconds);
  // The node may be gone by the time the wait ends, so the reference is tested first.
  if (node) node->Destroy();
}

}  // namespace

// ---- Life cycle

void EmotionFXManager::OnCreate() {
  // Only a first attempt: each burst resolves what it needs again, so a spawner or menu that
  // appears later is still found.
  ResolveProductionSpawner();
  if (emotionPresentationFlow == EmotionPresentationFlow::LegacyDialogueResponseImage) {
    TryResolveDialogueResponseMenuSetup();
  }
}

void EmotionFXManager::OnEnable() {
  if (continueButtonForFX) {
    _continueClicked = continueButtonForFX->Clicked.Connect([this] { TriggerContinueButtonFx(); });
  }
}

// Paired with the connection made in OnEnable; without it each new enabling would leave one more
// handler on the button.
void EmotionFXManager::OnDisable() { _continueClicked.Disconnect(); }

// Emptying both look-ups makes their sizes differ from any filled table, which is what triggers
// their refill on the next use. Call it after changing a table without changing its length.
void EmotionFXManager::InvalidateCaches() {
  _emotionFxByEmotion.clear();
  _actorFxLookup.clear();
}

// Forgets the last cued line, so that the same line can play its effects again. The minimum
// integer cannot match a real entry, because LinkKeyOf numbers lines from 1.
void EmotionFXManager::ResetRuntimeState() {
  _lastConversationKey.clear();
  _lastTriggeredEntryId = std::numeric_limits<int32_t>::min();
}

void EmotionFXManager::SetStatPanelHighlightActive(bool isActive) {
  if (statPanelHighlight) statPanelHighlight->SetActive(isActive);
}

// ---- Random draws

float EmotionFXManager::Draw(float a, float b) {
  // The bounds may come in either order, so swapped authored limits and a negative jitter passed
  // as (-j, j) still give a valid range.
  auto [low, high] = std::minmax(a, b);
  if (low == high) return low;
  return std::uniform_real_distribution<float>(low, high)(_random);
}

float EmotionFXManager::DrawPause() { return Draw(emotionBurstMinInterval, emotionBurstMaxInterval); }

int EmotionFXManager::BurstCount(std::optional<int> countOverride) {
  // An override is used as it stands; TriggerEmotion raises it to at least 1 and TriggerStatFx
  // passes one only above 1.
  if (countOverride) return *countOverride;
  auto [low, high] = std::minmax(emotionBurstMinSpawns, emotionBurstMaxSpawns);
  // Both ends can be drawn, so limits of 10 and 18 give 10 to 18 spawns. Limits of zero or below
  // still give one.
  return std::max(1, std::uniform_int_distribution<int>(low, high)(_random));
}

// ---- Emotions

const EmotionFX* EmotionFXManager::TryGetEmotionFxConfig(Emotion emotion) {
  // The index is refilled whenever its size differs from the table's. Empty entries are left out
  // of it, and of several entries for one emotion the last wins.
  if (_emotionFxByEmotion.size() != emotionFx.size()) {
    _emotionFxByEmotion.clear();
    for (size_t index = 0; index < emotionFx.size(); ++index) {
      if (!emotionFx[index].Empty()) _emotionFxByEmotion[emotionFx[index].emotion] = index;
    }
  }
  // The cache keeps places in the table, so an entry edited in place is read as it now stands.
  auto found = _emotionFxByEmotion.find(emotion);
  // A place kept from before the table changed may lie past its end or now hold another emotion;
  // both are answered with no entry.
  if (found == _emotionFxByEmotion.end() || found->second >= emotionFx.size()) return nullptr;
  const EmotionFX& entry = emotionFx[found->second];
  return entry.emotion == emotion && !entry.Empty() ? &entry : nullptr;
}

// An emotion without a usable table entry plays nothing. The given position matters only to the
// production emoji flow; the other two take their place from the response menu or from the
// effect's marker or anchor.
void EmotionFXManager::TriggerEmotion(Emotion emotion, std::optional<Vec2> productionEmojiSpawnWorldPosition) {
  const EmotionFX* found = TryGetEmotionFxConfig(emotion);
  if (!found) return;
  // A copy: the table may be refilled while a delayed burst waits.
  const EmotionFX config = *found;
  std::optional<int> countOverride;
  // An override of zero or less still shows one spawn.
  if (config.useOverride) countOverride = std::max(1, config.maxSpawnAmt);
  const float delay = std::max(0.f, spawnDelay);
  switch (emotionPresentationFlow) {
    case EmotionPresentationFlow::FINAL_ProductionEmojis:
      // This flow starts at once: the spawn delay is passed only to the other two.
      PlayProductionEmojiBurst(config, countOverride, productionEmojiSpawnWorldPosition);
      break;
    case EmotionPresentationFlow::LegacyDialogueResponseImage:
      if (config.dialogueResponseEmojiSprite) {
        std::ignore = Run(PlayResponseEmojiBurst(config.dialogueResponseEmojiSprite, countOverride, delay));
      }
      break;
    case EmotionPresentationFlow::ScreenSpecificSceneFx:
      if (config.fxToSpawn) std::ignore = Run(PlaySceneFxBurst(config.fxToSpawn, countOverride, delay));
      break;
  }
}

ReactionImageSpawner* EmotionFXManager::ResolveProductionSpawner() {
  // The scenes are searched only while no spawner is set, so an assigned one takes precedence.
  if (!productionEmojiSpawner) productionEmojiSpawner = SceneManager::Get().FindFirst<ReactionImageSpawner>(true);
  return productionEmojiSpawner.Get();
}

void EmotionFXManager::PlayProductionEmojiBurst(const EmotionFX& config, std::optional<int> countOverride,
                                                std::optional<Vec2> startWorldPosition) {
  ReactionImageSpawner* spawner = ResolveProductionSpawner();
  if (!spawner || !config.dialogueResponseEmojiSprite) return;
  spawner->SpawnBurst(config.dialogueResponseEmojiSprite, BurstCount(countOverride), startWorldPosition, std::nullopt,
                      productionEmojiStartOpacity);
}

// ---- Rising response emoji

bool EmotionFXManager::TryResolveDialogueResponseMenuSetup() {
  if (dialogueResponsePanelImageTemplate && emojisParent) return true;
  Node* panel = SceneManager::Get().FindNode(RESPONSE_MENU_PANEL, true);
  if (!panel) return false;
  if (!emojisParent) {
    Node* parent = panel->FindChildPath(EMOJIS_PARENT);
    if (!parent) {
      parent = &panel->AddChild(std::string(EMOJIS_PARENT));
      parent->Stretch();
      parent->SetScale(1);
      parent->SetAsLastSibling();
    }
    emojisParent = parent;
  }
  if (!dialogueResponsePanelImageTemplate) {
    Node* existing = panel->FindChildPath(RESPONSE_IMAGE_TEMPLATE);
    if (existing) {
      dialogueResponsePanelImageTemplate = existing->GetOrAdd<Image>();
    } else {
      Node& made = panel->AddChild(std::string(RESPONSE_IMAGE_TEMPLATE), false);
      made.Place({0.5f, 0.5f}, {RESPONSE_IMAGE_SIZE, RESPONSE_IMAGE_SIZE});
      auto& image = made.Add<Image>();
      image.SetColor(Color::White());
      image.SetPreserveAspect(true);
      image.SetRaycastTarget(false);
      dialogueResponsePanelImageTemplate = image;
    }
  }
  return dialogueResponsePanelImageTemplate && emojisParent;
}

Task<> EmotionFXManager::PlayResponseEmojiBurst(std::shared_ptr<Sprite> sprite, std::optional<int> countOverride,
                                                float delay) {
  if (delay > 0) co_await Seconds(delay);
  // Resolved after the delay, so a menu that appears during the wait is still used.
  if (!TryResolveDialogueResponseMenuSetup()) co_return;
  const int count = BurstCount(countOverride);
  for (int index = 0; index < count; ++index) {
    SpawnResponseEmoji(sprite);
    // Pauses fall between spawns only: three emoji have two pauses, and the coroutine ends right
    // after the last.
    if (index + 1 == count) break;
    if (float pause = DrawPause(); pause > 0) co_await Seconds(pause);
  }
}

void EmotionFXManager::SpawnResponseEmoji(const std::shared_ptr<Sprite>& sprite) {
  // Tested for every emoji, because the menu can be destroyed during a pause of the burst.
  if (!emojisParent || !dialogueResponsePanelImageTemplate) return;
  const Node& templateNode = dialogueResponsePanelImageTemplate->GetNode();
  Node& emoji = emojisParent->AddChild(templateNode.Name());
  // Only the template's name and size are taken over; anchors, pivot and look are set here, so
  // other changes to the template do not reach the emoji.
  emoji.SetSizeDelta(templateNode.SizeDelta());
  emoji.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  emoji.SetPivot({0.5f, 0.5f});
  emoji.SetAnchoredPosition({0, 0});
  auto& image = emoji.Add<Image>();
  image.SetSprite(sprite);
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  image.SetColor(Color::White());
  emoji.SetScale(Draw(dialogueResponseEmojiMinScale, dialogueResponseEmojiMaxScale));
  emoji.SetRotation(Draw(-dialogueResponseEmojiRotationJitter, dialogueResponseEmojiRotationJitter));
  auto& group = emoji.Add<CanvasGroup>();
  group.SetAlpha(1);
  group.SetInteractable(false);
  // Together with the image's raycast setting this lets touches through to the response buttons
  // below.
  group.SetBlocksRaycasts(false);
  std::ignore =
      emoji.Run(AnimateResponseEmoji(emoji, Draw(dialogueResponseEmojiMinRise, dialogueResponseEmojiMaxRise),
                                     Draw(-dialogueResponseEmojiHorizontalDrift, dialogueResponseEmojiHorizontalDrift),
                                     Draw(dialogueResponseEmojiMinDuration, dialogueResponseEmojiMaxDuration)));
}

// Owned by the emoji itself, so it ends with it.
Task<> EmotionFXManager::AnimateResponseEmoji(Ref<Node> emoji, float rise, float drift, float duration) {
  const Vec2 start{0, 0};
  const Vec2 end{drift, rise};
  const float fadeStart = RESPONSE_FADE_START * duration;
  float elapsed = 0;
  while (emoji) {
    auto* group = emoji->Get<CanvasGroup>();
    // Tested before the step, so the frame that reaches the end is still drawn and the emoji goes
    // on the next one. A duration of zero leaves here on the first pass, before anything is
    // divided by it.
    if (elapsed >= duration) {
      emoji->SetAnchoredPosition(end);
      if (group) group->SetAlpha(0);
      emoji->Destroy();
      co_return;
    }
    elapsed += FrameTime::Delta();
    const float t = duration > 0 ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
    // Cubic ease-out: the rise is fast at first and slows down. With a duration of 1, at 0.5
    // seconds the emoji has covered 1 - 0.125 = 0.875 of its way, and its opacity is 1 - 0.1 /
    // 0.6, about 0.83.
    const float eased = 1 - std::pow(1 - t, 3.f);
    emoji->SetAnchoredPosition(start + (end - start) * eased);
    const float opacity =
        elapsed <= fadeStart ? 1.f : 1 - std::clamp((elapsed - fadeStart) / (duration - fadeStart), 0.f, 1.f);
    if (group) group->SetAlpha(opacity);
    co_await NextFrame();
  }
}

// ---- Scene effects

Node& EmotionFXManager::AnchorNode() { return spawnAnchor ? *spawnAnchor : GetNode(); }

// Works out where a copy goes. A placed marker is the basis for position and rotation, else the
// anchor node. The parent is the configured one if set, else the marker's parent or scene root,
// else the anchor itself.
EmotionFXManager::SpawnState EmotionFXManager::BuildSpawnStateForFx(const EffectTemplate& fx, Vec2 offset) {
  Node& basis = IsPlacedMarker(fx) ? *fx.marker : AnchorNode();
  Ref<Node> parent = spawnedFxParent;
  if (!parent) parent = IsPlacedMarker(fx) ? Ref<Node>(&ParentOrSceneRoot(basis)) : Ref<Node>(basis);
  return {WorldPosition(basis) + TransformedOffset(basis, offset), WorldRotation(basis) + localEulerOffset,
          std::move(parent)};
}

// The common end of scene effects and beats: builds the copy under the parent and gives it its
// world placement. The effect's own scale is multiplied, not replaced, so a template of scale 2
// with a multiplier of 1.5 ends at 3.
void EmotionFXManager::SpawnFx(const EffectTemplate& fx, Vec2 worldPosition, float rotation, Node& parent,
                               float despawnDelay) {
  if (!fx) return;
  Node& copy = fx.build(parent);
  SetWorldPosition(copy, worldPosition);
  SetWorldRotation(copy, rotation);
  // Must come before RestartParticles, which skips systems that are not active in the hierarchy.
  copy.SetActive(true);
  copy.SetScale(copy.Scale() * spawnScaleMultiplier);
  RestartParticles(copy);
  // The copy belongs to the scene: its timer runs on the copy, so it goes even when the manager went first.
  if (autoDespawn) std::ignore = copy.Run(DestroyAfter(copy, std::max(0.f, despawnDelay)));
}

void EmotionFXManager::SpawnEmotionFx(const EffectTemplate& fx) {
  SpawnState state = BuildSpawnStateForFx(fx, localPositionOffset);
  if (state.parent) SpawnFx(fx, state.position, state.rotation, *state.parent, autoDespawnDelay);
}

// Spawns at once, without the spawn delay, at an offset chosen by the caller; the developer spawns
// use it.
void EmotionFXManager::SpawnConfiguredFxWithOffset(const EffectTemplate& fx, Vec2 offset) {
  SpawnState state = BuildSpawnStateForFx(fx, offset);
  if (state.parent) SpawnFx(fx, state.position, state.rotation, *state.parent, autoDespawnDelay);
}

void EmotionFXManager::SpawnAfterDelay(const EffectTemplate& fx) {
  if (!fx) return;
  if (spawnDelay > 0) {
    std::ignore = Run(SpawnEmotionFxLater(fx, spawnDelay));
  } else {
    SpawnEmotionFx(fx);
  }
}

// The placement is worked out after the wait, so the copy appears where the marker or anchor is by
// then. The effect is held by value because the caller's reference need not outlive the wait.
Task<> EmotionFXManager::SpawnEmotionFxLater(EffectTemplate fx, float delay) {
  co_await Seconds(delay);
  SpawnEmotionFx(fx);
}

Task<> EmotionFXManager::PlaySceneFxBurst(EffectTemplate fx, std::optional<int> countOverride, float delay) {
  if (delay > 0) co_await Seconds(delay);
  // Taken once, so all copies of a burst scatter around the same centre even when the marker or
  // anchor moves meanwhile.
  const SpawnState state = BuildSpawnStateForFx(fx, localPositionOffset);
  const int count = BurstCount(countOverride);
  for (int index = 0; index < count; ++index) {
    // Uniform inside the disc: the square root keeps the centre from crowding.
    const float angle = Draw(0, 2 * std::numbers::pi_v<float>);
    // With a radius of 10 a draw of 0.25 gives a distance of 5: a quarter of the copies fall
    // within half the radius, which holds a quarter of the area.
    const float distance = std::sqrt(Draw(0, 1)) * emotionBurstRadius;
    const Vec2 position = state.position + Vec2(std::cos(angle), std::sin(angle)) * distance;
    float despawnDelay = autoDespawnDelay;
    if (autoDespawn)
      despawnDelay = std::max(0.f, despawnDelay + Draw(-emotionBurstDespawnJitter, emotionBurstDespawnJitter));
    // The parent can be destroyed during a pause; the remaining rounds then spawn nothing.
    if (state.parent) SpawnFx(fx, position, state.rotation, *state.parent, despawnDelay);
    if (index + 1 == count) break;
    if (float pause = DrawPause(); pause > 0) co_await Seconds(pause);
  }
}

void EmotionFXManager::TriggerChoiceSelectFx() { SpawnAfterDelay(choiceSelectFx); }
void EmotionFXManager::TriggerAdvanceButtonFx() { SpawnAfterDelay(advanceButtonFx); }
void EmotionFXManager::TriggerContinueButtonFx() { SpawnAfterDelay(continueButtonFX); }

// ---- Beats

void EmotionFXManager::PlaceBeatFx(const EffectTemplate& fx, Vec2 offset, Vec2 worldPosition) {
  if (!fx) return;
  const Vec2 position =
      IsPlacedMarker(fx) ? WorldPosition(*fx.marker) + TransformedOffset(*fx.marker, offset) : worldPosition + offset;
  if (spawnDelay > 0) {
    std::ignore = Run(SpawnBeatFxLater(fx, position, spawnDelay));
  } else {
    SpawnBeatFx(fx, position);
  }
}

Task<> EmotionFXManager::SpawnBeatFxLater(EffectTemplate fx, Vec2 worldPosition, float delay) {
  co_await Seconds(delay);
  SpawnBeatFx(fx, worldPosition);
}

void EmotionFXManager::SpawnBeatFx(const EffectTemplate& fx, Vec2 worldPosition) {
  // Unlike other scene effects, a beat goes under the manager's own node when no parent is
  // configured, even with a marker, and it is spawned unrotated.
  Node& parent = spawnedFxParent ? *spawnedFxParent : GetNode();
  SpawnFx(fx, worldPosition, 0, parent, autoDespawnDelay);
}

void EmotionFXManager::TriggerDecisionGateFx(Vec2 worldPosition) {
  PlaceBeatFx(decisionGateFx, decisionGateOffset, worldPosition);
}

// Drops spaces, hyphens, underscores and apostrophes anywhere, then trims other white space at the
// ends, so "TV Commentator A" becomes "TVCommentatorA". Case is kept; TryResolveActorFx ignores it
// when comparing.
std::string EmotionFXManager::NormalizeActorName(std::string_view name) {
  std::string normalized;
  for (char c : name) {
    if (c != ' ' && c != '-' && c != '_' && c != '\'') normalized += c;
  }
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  auto first = std::ranges::find_if_not(normalized, blank);
  auto last = std::find_if_not(normalized.rbegin(), normalized.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

void EmotionFXManager::RefreshActorFxCache() {
  if (_actorFxLookup.size() == actorDialogueFxList.size()) return;
  _actorFxLookup.clear();
  for (const ActorDialogueFX& entry : actorDialogueFxList) {
    // Holds copies of the effects, not places in the list as the emotion index does. Entries
    // without an effect are skipped, and the last entry for an actor wins.
    if (entry.fx) _actorFxLookup[static_cast<int>(entry.actor)] = entry.fx;
  }
}

// Matches the actor's name to a role, then the role to its effect. The result points into the
// look-up, so it is valid only until that is next cleared or refilled.
const EffectTemplate* EmotionFXManager::TryResolveActorFx(const StoryActor* actor) {
  if (!actor) return nullptr;
  const std::string name = NormalizeActorName(actor->name);
  if (name.empty()) return nullptr;
  RefreshActorFxCache();
  for (const DialogueActorIDName& member : DialogueActorIDNames()) {
    if (!EqualsIgnoringCase(NormalizeActorName(member.name), name)) continue;
    auto found = _actorFxLookup.find(static_cast<int>(member.actor));
    // The first role with the name settles the answer, even when no effect is authored for it.
    return found == _actorFxLookup.end() ? nullptr : &found->second;
  }
  return nullptr;
}

void EmotionFXManager::TriggerDialogueSpawnFx(const StoryClip* clip, ContentType contentType,
                                              const StoryCreatorData* storyData, Vec2 worldPosition) {
  if (!clip) return;
  if (contentType != ContentType::Narration) {
    const StoryActor* speaker = storyData ? storyData->GetActor(clip->actorId) : nullptr;
    // The player's own lines get no spawn effect, not even the narrative one.
    if (speaker && speaker->isPlayer) return;
    if (const EffectTemplate* fx = TryResolveActorFx(speaker)) {
      PlaceBeatFx(*fx, personDialogueOffset, worldPosition);
      return;
    }
  }
  // Reached by narration and also by dialogue whose speaker is unknown or has no effect of their
  // own.
  PlaceBeatFx(narrativeLineFx, narrativeLineOffset, worldPosition);
}

// ---- Stats

void EmotionFXManager::TriggerStatFx(std::string_view statId, bool positive, int overrideSpawnCount) {
  // With the highlight replacing stat effects nothing is spawned, unless the per-point override is
  // on. The ids below are matched exactly, in capitals, and any other id plays nothing.
  if (skipStatChangeFxSpawnsAndUseHighlight && !_usePerPointStatFxSpawnOverride) return;
  const EffectTemplate* fx = nullptr;
  if (statId == "POWER") fx = positive ? &statFxPowerPositive : &statFxPowerNegative;
  if (statId == "HEAT") fx = positive ? &statFxHeatPositive : &statFxHeatNegative;
  if (statId == "IMAGE") fx = positive ? &statFxImagePositive : &statFxImageNegative;
  if (!fx || !*fx) return;
  const float delay = std::max(0.f, spawnDelay);
  // Only a count above 1 makes a burst; otherwise a single copy is spawned after the delay.
  if (_usePerPointStatFxSpawnOverride && overrideSpawnCount > 1) {
    std::ignore = Run(PlaySceneFxBurst(*fx, overrideSpawnCount, delay));
    return;
  }
  SpawnAfterDelay(*fx);
}

// ---- Developer spawns

void EmotionFXManager::DebugTriggerNarrativeLineFx() {
  if (narrativeLineFx) SpawnConfiguredFxWithOffset(narrativeLineFx, narrativeLineOffset);
}

void EmotionFXManager::DebugTriggerDecisionGateFx() {
  if (decisionGateFx) SpawnConfiguredFxWithOffset(decisionGateFx, decisionGateOffset);
}

void EmotionFXManager::DebugTriggerActorDialogueFx(DialogueActorID actor) {
  RefreshActorFxCache();
  auto found = _actorFxLookup.find(static_cast<int>(actor));
  if (found == _actorFxLookup.end()) return;
  const EffectTemplate fx = found->second;
  SpawnConfiguredFxWithOffset(fx, personDialogueOffset);
}

// ---- Taps

void EmotionFXManager::Update() {
  if (skipTapSpawnFlow || !enableTapSpawn || !tapSpawnTemplate) return;
  // The mouse arrives as the primary pointer among the touches, so one pass serves both.
  for (const Touch& touch : PointerInput::Touches()) {
    if (touch.phase != TouchPhase::Began) continue;
    // The first touch that spawns something ends the pass, so at most one object appears per
    // frame; a refused touch lets the next be tried.
    if (ShouldProcessPointer(touch.position, touch.pointerId) && SpawnTapObjectAtScreenPosition(touch.position)) return;
  }
}

bool EmotionFXManager::ShouldProcessPointer(Vec2 screenPosition, int /*pointerId*/) const {
  if (!TryGetTapInputNormalizedPosition(screenPosition)) return false;
  // The tap area is tested first, so the raycast is made only for touches inside it.
  return !(ignorePointerWhenOverUI && Raycaster::Topmost(screenPosition) != nullptr);
}

// Gives the touch as a share of the tap area, 0 to 1 on both axes, or nothing when it lies outside
// or the area has no size. An assigned node's rectangle takes precedence over the screen fraction.
std::optional<Vec2> EmotionFXManager::TryGetTapInputNormalizedPosition(Vec2 screenPosition) const {
  Rect area;
  if (tapInputRect) {
    area = tapInputRect->LocalRect();
    const Vec2 local = Apply(tapInputRect->WorldToLocal(), screenPosition);
    if (!area.Contains(local)) return std::nullopt;
    if (std::abs(area.width) < ZERO_SIZE_TOLERANCE || std::abs(area.height) < ZERO_SIZE_TOLERANCE) return std::nullopt;
    return glm::clamp((local - area.Min()) / area.Size(), Vec2(0), Vec2(1));
  }
  const Vec2 screen = SceneManager::Get().ScreenSize();
  const Rect& fraction = tapInputNormalizedScreenRect;
  // A fraction of (0, 0.5, 1, 0.5) on a screen of 1000 by 2000 gives an area from (0, 1000), sized
  // 1000 by 1000; a touch at (250, 1500) then maps to (0.25, 0.5).
  area = {fraction.x * screen.x, fraction.y * screen.y, fraction.width * screen.x, fraction.height * screen.y};
  if (std::abs(area.width) < ZERO_SIZE_TOLERANCE || std::abs(area.height) < ZERO_SIZE_TOLERANCE) return std::nullopt;
  const bool inside = screenPosition.x >= area.x && screenPosition.x < area.x + area.width &&
                      screenPosition.y >= area.y && screenPosition.y < area.y + area.height;
  if (!inside) return std::nullopt;
  return glm::clamp((screenPosition - area.Min()) / area.Size(), Vec2(0), Vec2(1));
}

bool EmotionFXManager::SpawnTapObjectAtScreenPosition(Vec2 screenPosition) {
  if (!tapSpawnTemplate) return false;
  std::optional<Vec2> normalized = TryGetTapInputNormalizedPosition(screenPosition);
  if (!normalized) return false;
  const Vec2 screen = SceneManager::Get().ScreenSize();
  const Rect view = tapSpawnCamera ? tapSpawnCamera->WorldRect() : Rect{0, 0, screen.x, screen.y};
  if (view.Empty()) return false;
  // Carries the share over to the camera's view: (0.25, 0.5) in a view from (0, 0) sized 400 by
  // 200 is the point (100, 100).
  const Vec2 point = view.Min() + *normalized * view.Size();
  const Node* marker = IsPlacedMarker(tapSpawnTemplate) ? tapSpawnTemplate.marker.Get() : nullptr;
  Node* parent = tapSpawnParent ? tapSpawnParent.Get() : (marker ? &ParentOrSceneRoot(*marker) : &GetNode());
  if (!parent) return false;
  Node& copy = tapSpawnTemplate.build(*parent);
  SetWorldPosition(copy, point);
  // For taps the marker lends parent, rotation and scale, but never the position, which comes from
  // the touch.
  if (marker) {
    SetWorldRotation(copy, WorldRotation(*marker));
    copy.SetScale(marker->Scale());
  }
  copy.SetActive(true);
  return true;
}

// ---- Lines of the chat

std::optional<EmotionFXManager::LineLinkKey> EmotionFXManager::LinkKeyOf(const StoryClip& clip,
                                                                         const StoryCreatorData& storyData) {
  if (clip.id.empty()) return std::nullopt;
  for (const StoryScene& scene : storyData.scenes) {
    int line = 0;
    for (const VideoSegment& segment : scene.segments) {
      for (const StoryClip& candidate : segment.clips) {
        if (candidate.contentType != ContentType::Dialogue && candidate.contentType != ContentType::Narration) continue;
        ++line;
        if (candidate.id == clip.id) {
          return LineLinkKey{fmt::format("{}/{}", R2CloudConfig::ChapterIdString(storyData.chapterId), scene.id), line};
        }
      }
    }
  }
  return std::nullopt;
}

void EmotionFXManager::CueLine(const StoryClip& clip, ContentType contentType,
                               const std::shared_ptr<const StoryCreatorData>& storyData, Node& message) {
  EpisodeScriptRegistry* registry = EpisodeScriptRegistry::Instance();
  // Without a registry, or with no manager set in it, the line simply plays no effects.
  if (registry && registry->emotionFXManager) {
    registry->emotionFXManager->PlayLineEffects(clip, contentType, storyData, message);
  }
}

void EmotionFXManager::PlayLineEffects(const StoryClip& clip, ContentType contentType,
                                       std::shared_ptr<const StoryCreatorData> storyData, Node& message) {
  if (!IsActiveAndEnabled()) return;
  std::optional<Emotion> emotion;
  if (storyData && emotionLinkDatabase) {
    if (std::optional<LineLinkKey> key = LinkKeyOf(clip, *storyData)) {
      const std::string conversation = DialogueEmotionLinkDatabase::NormalizeKey(key->conversationKey);
      // A line cued twice in a row plays once, and the return drops its spawn effect as well as
      // its emotion. Only the last line is remembered, so coming back to it after another plays it
      // again.
      if (conversation == _lastConversationKey && key->dialogueEntryId == _lastTriggeredEntryId) return;
      // Stored before the link is looked up, so lines without a link are also kept from repeating.
      _lastConversationKey = conversation;
      _lastTriggeredEntryId = key->dialogueEntryId;
      std::optional<EmotionLink> link = emotionLinkDatabase->TryGetLink(conversation, key->dialogueEntryId);
      if (link && !link->disabled) emotion = link->emotion;
    }
  }
  std::ignore = Run(PlayLineEffectsWhenLaidOut(clip, contentType, std::move(storyData), message, emotion));
}

// Takes the clip by value and a share of the story data, because both are used after the frames of
// waiting, when the caller's own may be gone.
Task<> EmotionFXManager::PlayLineEffectsWhenLaidOut(StoryClip clip, ContentType contentType,
                                                    std::shared_ptr<const StoryCreatorData> storyData,
                                                    Ref<Node> message, std::optional<Emotion> emotion) {
  for (int frame = 0; frame < LINE_LAYOUT_FRAMES; ++frame) co_await NextFrame();
  if (!message || message->IsDestroying()) co_return;
  // Read only now, since the message's rectangle is settled by layout after it was added.
  const Vec2 at = message->WorldRect().Center();
  if (emotion) TriggerEmotion(*emotion, at);
  TriggerDialogueSpawnFx(&clip, contentType, storyData.get(), at);
}

// ---- Developer previews

void EmotionFXManager::DebugPreviewValueFeedback(std::string_view statId, bool positive, float signedDelta) {
  EpisodeScriptRegistry* registry = EpisodeScriptRegistry::Instance();
  if (!registry) registry = SceneManager::Get().FindFirst<EpisodeScriptRegistry>(true);
  DialogueVariableDisplay* display = registry ? registry->GetVariableDisplay(statId) : nullptr;
  if (!display && registry && EqualsIgnoringCase(statId, CASH_ID)) display = registry->CashCurrencyDisplay.Get();
  if (!display) {
    for (DialogueVariableDisplay* candidate : SceneManager::Get().FindAll<DialogueVariableDisplay>(true)) {
      if (EqualsIgnoringCase(candidate->id, statId)) {
        display = candidate;
        break;
      }
    }
  }
  if (!display) {
    Log::Warning("[EmotionFXManager] Missing HUD feedback display for '{}' ({}).", statId, positive ? "+" : "-");
    return;
  }
  if (display->valueFeedback) display->valueFeedback->PlayChange(signedDelta);
}

void EmotionFXManager::DebugPreviewCurrencyFeedback(CurrencyType currencyType, float signedDelta) {
  EpisodeScriptRegistry* registry = EpisodeScriptRegistry::Instance();
  if (!registry) registry = SceneManager::Get().FindFirst<EpisodeScriptRegistry>(true);
  auto* display = registry ? dynamic_cast<CurrencyDisplayUI*>(registry->DiamondCurrencyDisplay.Get()) : nullptr;
  // The registry's display is used only if it shows the requested currency; otherwise the first
  // matching one in the scenes is taken.
  if (!display || display->Currency() != currencyType) {
    display = nullptr;
    for (CurrencyDisplayUI* candidate : SceneManager::Get().FindAll<CurrencyDisplayUI>(true)) {
      if (candidate->Currency() == currencyType) {
        display = candidate;
        break;
      }
    }
  }
  if (!display) {
    Log::Warning("[EmotionFXManager] Missing HUD currency feedback display for '{}'.",
                 currencyType == CurrencyType::Diamond ? "Diamond" : "Ticket");
    return;
  }
  EpisodeScriptRegistry::TryPreviewFeedback(*display, signedDelta);
}

}  // namespace lorimend
