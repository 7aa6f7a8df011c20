/*
 * Builds the value-change feedback on a canvas that is still being assembled. BuildValueFeedback
 * gives both currency counters a flash overlay and emoji, adds an inactive diamond burst, then
 * places one node that holds the emoji spawner and the bridge it returns. AddStatFeedback sets up
 * the same feedback component on a stat widget, without an overlay. The overlay and the burst are
 * created under names that the feedback classes define, and neither node is passed on, so those
 * names are the link.
 */
#include "scenes/FeedbackTemplates.h"

#include "engine/motion/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/effects/feedback/ReactionImageSpawner.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/stats/ZB_LocalHudFeedbackBridge.h"
#include "scenes/HudTemplates.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

namespace lorimend {
namespace {

constexpr Vec2 EMOJI_SIZE{Style::FEEDBACK_EMOJI, Style::FEEDBACK_EMOJI};
// The flash sprite's corner, in its own pixels; a pill's round ends need it drawn larger.
constexpr float FLASH_SPRITE_CORNER = 9;

std::shared_ptr<Sprite> Emoji(std::string_view file) { return ArtSprite(file, EMOJI_SIZE); }

// The overlay the counter flashes, laid over its rounded face rather than its whole touch target.
void CounterFlash(Node& counter) {
  Node* face = counter.FindChildPath("pill");
  Node& flash = counter.AddChild(std::string(UIValueChangeFeedback::FX_ROOT_NAME));
  // Keeps a layout on the counter from placing the overlay as one more item.
  flash.SetIgnoreLayout(true);
  if (face) {
    // Face and overlay share a parent, so the copied anchors and offsets resolve to the same
    // rectangle. They are copied once: later changes to the face do not reach the overlay.
    flash.SetAnchors(face->AnchorMin(), face->AnchorMax());
    flash.SetSizeDelta(face->SizeDelta());
    flash.SetAnchoredPosition(face->AnchoredPosition());
  } else {
    flash.Stretch();
  }
  auto& image = flash.Add<Image>();
  image.SetRaycastTarget(false);
  image.SetColor(Color::Clear());
  // Scales the corner to half the pill's height. Were the pill 72 high, 9 / 36 = 0.25 would draw
  // the 9-pixel corner four times as large, at 36.
  image.SetPixelsPerUnitMultiplier(FLASH_SPRITE_CORNER / (Style::COUNTER_PILL_HEIGHT / 2));
}

UIValueChangeFeedback& CounterFeedback(CurrencyDisplayUI& counter) {
  Node& node = counter.GetNode();
  CounterFlash(node);
  auto& feedback = node.GetOrAdd<UIValueChangeFeedback>();
  // A number rising from the top bar would leave the screen before it could be read.
  feedback.floatingTextRise = -Style::COUNTER_FEEDBACK_DROP;
  feedback.cashEmojiSprite = Emoji("emoji-ticket.svg");
  feedback.diamondEmojiSprite = Emoji("emoji-diamond.svg");
  feedback.fallbackPositiveEmojiSprite = Emoji("emoji-fallback-positive.svg");
  feedback.fallbackNegativeEmojiSprite = Emoji("emoji-fallback-negative.svg");
  return feedback;
}

// A small violet burst: bright four-point sparks thrown out and falling away, over a soft glow that swells and fades.
void BuildDiamondPulse(Node& canvas) {
  // Built inactive, and with playOnEnable off in both emitters, so waking the node does not by
  // itself start a particle.
  Node& pulse = canvas.AddChild(std::string(ZB_LocalHudFeedbackBridge::DIAMOND_PULSE_NAME), false);
  pulse.Place({0.5f, 0.5f}, {0, 0});

  ParticleSettings glow;
  glow.duration = 0.5f;
  glow.looping = false;
  glow.playOnEnable = false;
  glow.unscaledTime = true;
  glow.rate = 0;
  glow.bursts = {{0, 1}};
  glow.lifetime = {0.42f, 0.42f};
  glow.speed = {0, 0};
  glow.size = {Style::DIAMOND_PULSE_GLOW, Style::DIAMOND_PULSE_GLOW};
  glow.color = {Style::DIAMOND_PULSE_GLOW_TINT, Style::DIAMOND_PULSE_GLOW_TINT};
  // Keys are fractions of a life: 0.4 of 0.42 s puts the swell to 0.95 at about 0.17 s, while the
  // alpha below is already falling.
  glow.sizeOverLifetime = Keyframes<float>({{0, 0.35f}, {0.4f, 0.95f}, {1, 1.15f}});
  glow.alphaOverLifetime = Keyframes<float>({{0, 0.9f}, {0.35f, 0.7f}, {1, 0}});
  glow.sprite = ArtSprite("fx-sparkle.svg", {Style::DIAMOND_PULSE_GLOW, Style::DIAMOND_PULSE_GLOW});
  pulse.AddChild("glow").Add<ParticleSystem>(glow).SetRaycastTarget(false);

  ParticleSettings sparks;
  sparks.duration = 0.6f;
  sparks.looping = false;
  sparks.playOnEnable = false;
  sparks.unscaledTime = true;
  sparks.rate = 0;
  // 18 sparks in two waves. One born at 0.08 s can live 0.85 s, so the burst needs about 0.93 s to
  // finish, longer than the 0.6 s duration.
  sparks.bursts = {{0, 12}, {0.08f, 6}};
  sparks.lifetime = {0.45f, 0.85f};
  sparks.speed = {160, 380};
  sparks.size = {Style::DIAMOND_PULSE_SPARK * 0.6f, Style::DIAMOND_PULSE_SPARK * 1.3f};
  sparks.rotation = {-30, 30};
  sparks.color = {Style::DIAMOND_PULSE_VIOLET, Style::DIAMOND_PULSE_LIGHT};
  // Thrown straight up at 160, a spark turns after 160 / 420 = 0.38 s and falls; at 380 it would
  // need 0.9 s and is gone before it turns.
  sparks.gravity = {0, -420};
  sparks.shape = EmitterShape::Circle;
  sparks.radius = Style::GRID * 2;
  sparks.sizeOverLifetime = Keyframes<float>({{0, 0.5f}, {0.18f, 1.1f}, {1, 0}});
  sparks.alphaOverLifetime = Keyframes<float>({{0, 1}, {0.6f, 0.9f}, {1, 0}});
  sparks.sprite = ArtSprite("fx-sparkle.svg", {Style::DIAMOND_PULSE_SPARK, Style::DIAMOND_PULSE_SPARK});
  pulse.AddChild("sparks").Add<ParticleSystem>(sparks).SetRaycastTarget(false);
}

}  // namespace

ZB_LocalHudFeedbackBridge& BuildValueFeedback(Node& canvas, const TopBar& bar) {
  CounterFeedback(bar.tickets);
  CounterFeedback(bar.diamonds);
  BuildDiamondPulse(canvas);

  // The swarm flies over everything on the canvas; the bridge points it at the canvas that draws last.
  Node& node = canvas.AddChild("HudFeedbackBridge");
  auto& spawner = node.Add<ReactionImageSpawner>();
  spawner.happySprite = Emoji("emoji-happy.svg");
  spawner.sadSprite = Emoji("emoji-sad.svg");
  spawner.loveSprite = Emoji("emoji-love.svg");
  auto& bridge = node.Add<ZB_LocalHudFeedbackBridge>();
  // Only the diamond counter is handed over here; the bridge gets no ticket display.
  bridge.diamonds.display = &bar.diamonds;
  return bridge;
}

// Calling this again on a widget reuses its component and writes the same values.
UIValueChangeFeedback& AddStatFeedback(Node& widget) {
  auto& feedback = widget.GetOrAdd<UIValueChangeFeedback>();
  feedback.floatingTextRise = Style::STAT_FEEDBACK_RISE;
  feedback.powerEmojiSprite = Emoji("emoji-stat-power.svg");
  feedback.heatEmojiSprite = Emoji("emoji-stat-heat.svg");
  feedback.imageEmojiSprite = Emoji("emoji-stat-image.svg");
  feedback.fallbackPositiveEmojiSprite = Emoji("emoji-fallback-positive.svg");
  feedback.fallbackNegativeEmojiSprite = Emoji("emoji-fallback-negative.svg");
  return feedback;
}

}  // namespace lorimend
