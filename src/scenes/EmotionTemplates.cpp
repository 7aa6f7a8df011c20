#include "scenes/EmotionTemplates.h"

#include "engine/io/Settings.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/FlexItem.h"
#include "game/effects/emotion/EmotionEffectsSettings.h"
#include "game/effects/emotion/EmotionFXManager.h"
#include "game/effects/emotion/StatPanelGlow.h"
#include "game/effects/emotion/TapRipple.h"
#include "game/effects/feedback/ReactionImageSpawner.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/playback/EpisodeScriptRegistry.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

namespace lorimend {
namespace {

std::shared_ptr<DialogueEmotionLinkDatabase> EmotionTable(EmotionFXManager& manager) {
  EmotionEffectsSettings settings;
  Settings::Read(EmotionEffectsSettings::SECTION, settings);
  manager.emotionPresentationFlow = settings.emotionPresentationFlow;
  manager.emotionBurstMinSpawns = settings.emotionBurstMinSpawns;
  manager.emotionBurstMaxSpawns = settings.emotionBurstMaxSpawns;
  manager.emotionBurstMinInterval = settings.emotionBurstMinInterval;
  manager.emotionBurstMaxInterval = settings.emotionBurstMaxInterval;
  manager.productionEmojiStartOpacity = settings.productionEmojiStartOpacity;
  for (const EmotionArt& art : settings.emotions) {
    EmotionFX entry;
    entry.emotion = art.emotion;
    entry.useOverride = art.useOverride;
    entry.maxSpawnAmt = art.maxSpawnAmt;
    if (!art.sprite.empty()) entry.dialogueResponseEmojiSprite = ArtSprite(art.sprite, Style::EMOTION_EMOJI_ART);
    manager.emotionFx.push_back(std::move(entry));
  }
  return std::make_shared<DialogueEmotionLinkDatabase>(std::move(settings.episodes));
}

// The halo of the stat panel: over the panel's face and under its stats, reaching past its edges.
Node& StatPanelHighlight(Node& statPanel) {
  Node& glow = statPanel.AddChild("statPanelHighlight", false);
  glow.Add<FlexItem>().SetIgnoreLayout(true);
  glow.Stretch({-Style::STAT_GLOW_SPREAD_X, -Style::STAT_GLOW_SPREAD_X, -Style::STAT_GLOW_SPREAD_DOWN,
                -Style::STAT_GLOW_SPREAD_UP});
  // Right after the panel's face, which its template builds first.
  glow.SetSiblingIndex(1);
  auto& image = glow.Add<Image>();
  image.SetSprite(ArtSprite("stat-panel-glow.svg", Style::STAT_GLOW_ART));
  image.SetRaycastTarget(false);
  auto& group = glow.Add<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  group.SetInteractable(false);
  glow.Add<StatPanelGlow>().group = group;
  return glow;
}

Node& TapRippleTemplate(Node& parent) {
  Node& ripple = parent.AddChild("tapRipple", false);
  ripple.Place({0.5f, 0.5f}, {Style::TAP_RIPPLE_SIZE, Style::TAP_RIPPLE_SIZE});
  auto& image = ripple.Add<Image>();
  image.SetSprite(ArtSprite("tap-ripple.svg", {Style::TAP_RIPPLE_SIZE, Style::TAP_RIPPLE_SIZE}));
  image.SetRaycastTarget(false);
  auto& group = ripple.Add<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  ripple.Add<TapRipple>().group = group;
  return ripple;
}

}  // namespace

EmotionFXManager& BuildEmotionEffects(Node& sceneRoot, Node& root, const EmotionEffectsTargets& targets) {
  // Over everything else of the screen, and never in the way of a tap.
  Node& layer = root.AddChild("EmotionFX", false);
  layer.Stretch();
  auto& layerGroup = layer.Add<CanvasGroup>();
  layerGroup.SetBlocksRaycasts(false);
  layerGroup.SetInteractable(false);

  // The line's emoji fly up into the stat panel.
  Node& emojiTarget = targets.statPanel.AddChild("emotionEmojiTarget");
  emojiTarget.Add<FlexItem>().SetIgnoreLayout(true);
  emojiTarget.Place({0.5f, 0.5f}, {0, 0});
  auto& spawner = layer.AddChild("emotionEmojiSpawner").Add<ReactionImageSpawner>();
  spawner.spawnParent = layer;
  spawner.finalPoint = emojiTarget;

  Node& tapArea = layer.AddChild("emotionTapArea");
  tapArea.SetAnchors({0, targets.tapAreaBottom}, {1, 1});
  tapArea.SetSizeDelta({0, -targets.topBarHeight});
  tapArea.SetAnchoredPosition({0, -targets.topBarHeight / 2});

  auto& manager = layer.Add<EmotionFXManager>();
  manager.emotionLinkDatabase = EmotionTable(manager);
  manager.productionEmojiSpawner = spawner;
  manager.statPanelHighlight = StatPanelHighlight(targets.statPanel);
  manager.skipTapSpawnFlow = false;
  // The picture is interface too; the area alone decides.
  manager.ignorePointerWhenOverUI = false;
  manager.tapInputRect = tapArea;
  manager.tapSpawnCamera = tapArea;
  manager.tapSpawnTemplate.build = TapRippleTemplate;
  manager.tapSpawnParent = layer;

  // At the scene's root: the registry carries itself over into the scenes that follow.
  Node& registryNode = sceneRoot.AddChild("REGISTRY", false);
  auto& registry = registryNode.Add<EpisodeScriptRegistry>();
  registry.emotionFXManager = manager;
  registry.DiamondCurrencyDisplay = targets.diamonds;
  // The story's stats are Courage and Trust and it keeps no CASH: the POWER, HEAT, IMAGE and CASH links stay empty.

  layer.SetActive(true);
  registryNode.SetActive(true);
  return manager;
}

}  // namespace lorimend
