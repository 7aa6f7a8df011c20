/*
 * Plays the feedback for a changed value: emoji flying to the display, a squash or pop with a
 * colour flash, and a floating number. The public calls set one-call options and pass to Play,
 * which shows the number at once and either starts an emoji stream, whose arrivals trigger the
 * impact, or plays the impact directly. The impact works from the scale and rotation stored at
 * creation and returns to them, so these must be read before anything animates the root. The
 * highlight deadline, label template, flash sprite and default stream source are shared between
 * displays.
 */
#include "game/effects/feedback/UIValueChangeFeedback.h"

#include "engine/core/Approximately.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Wait.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/effects/emotion/EmotionFXManager.h"
#include "game/effects/feedback/ReactionImageSpawner.h"
#include "game/effects/feedback/UIValueFeedbackPoolItem.h"
#include "game/effects/polish/BtnClickEffect.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/playback/EpisodeScriptRegistry.h"
#include "game/stats/DialogueVariableDisplay.h"
#include "game/stats/StatNames.h"
#include "game/stats/ZB_VariableDisplay.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace lorimend {
namespace {

// Intensity of a change: base + per unit of magnitude, at most 1.
constexpr float GAIN_BASE_INTENSITY = 0.6f;
// A loss starts higher than a gain: a change of 2 gives 0.68 + 0.24 = 0.92 against 0.84. It
// reaches the cap at a change of about 2.7, a gain at about 3.3.
constexpr float LOSS_BASE_INTENSITY = 0.68f;
constexpr float INTENSITY_PER_UNIT = 0.12f;

// The impact's stages, as shares of its duration.
constexpr float GAIN_POP_SHARE = 0.28f;
// The three shares of a gain add up to 1, as do those of a loss below. Change them together, or
// the impact no longer lasts its set duration.
constexpr float GAIN_SETTLE_SHARE = 0.26f;
constexpr float GAIN_RETURN_SHARE = 0.46f;
constexpr float GAIN_SETTLE_SCALE_X = 0.05f;
constexpr float GAIN_SETTLE_SCALE_Y = 0.07f;
// The share of the first tilt by which the second stage swings to the other side.
constexpr float GAIN_COUNTER_TILT = 0.72f;
constexpr float LOSS_SQUASH_SHARE = 0.24f;
constexpr float LOSS_REBOUND_SHARE = 0.18f;
constexpr float LOSS_RETURN_SHARE = 0.58f;
constexpr float LOSS_COUNTER_TILT = 0.65f;

constexpr float GAIN_FLASH_SECONDS = 0.42f;
constexpr float LOSS_FLASH_SECONDS = 0.38f;
// Factors on the flash colour's alpha, from intensity 0 to 1. A gain of intensity 0.84 multiplies
// it by 0.9 + 0.3 * 0.84 = 1.152.
constexpr float GAIN_FLASH_ALPHA_FROM = 0.9f;
constexpr float GAIN_FLASH_ALPHA_TO = 1.2f;
constexpr float LOSS_FLASH_ALPHA_FROM = 0.92f;
constexpr float LOSS_FLASH_ALPHA_TO = 1.22f;
// The two shares add up to 1, so a flash lasts exactly the seconds given above.
constexpr float FLASH_RISE_SHARE = 0.18f;
constexpr float FLASH_FALL_SHARE = 0.82f;
constexpr float OVERLAY_FLASH_PEAK = 0.55f;

constexpr float WHOLE_NUMBER_LABEL_FROM = 10;
constexpr float GAIN_LABEL_ROTATION = -12;
constexpr float LOSS_LABEL_ROTATION = 10;
constexpr float GAIN_LABEL_DRIFT = 10;
constexpr float LOSS_LABEL_DRIFT = -8;
constexpr float LABEL_RISE_FROM = 0.92f;
constexpr float LABEL_RISE_TO = 1.22f;
constexpr float LABEL_DURATION_FROM = 0.96f;
constexpr float LABEL_DURATION_TO = 1.24f;

// Streams without a source start this far up the canvas, from its bottom edge.
constexpr float DEFAULT_SOURCE_HEIGHT_SHARE = 0.28f;
// Without a canvas, this far below the display.
constexpr float DEFAULT_SOURCE_DROP = 160;

constexpr Vec2 SHARED_TEMPLATE_SIZE{200, 72};

constexpr std::string_view POWER = "POWER";
constexpr std::string_view HEAT = "HEAT";
constexpr std::string_view IMAGE = "IMAGE";

// The numbers depend on each other: the corner centres lie one radius in from the first and last
// pixel, at 0 + 9 and 31 - 9 = 22. A new size or radius needs new corners.
constexpr int ROUNDED_TEXTURE_SIZE = 32;
constexpr int ROUNDED_CORNER_MIN = 9;
constexpr int ROUNDED_CORNER_MAX = 22;
constexpr int ROUNDED_RADIUS = 9;
constexpr float ROUNDED_EDGE_SOFTNESS = 0.5f;

// The position is clamped, so an intensity outside 0 to 1 cannot push a result past its bounds.
float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.f, 1.f); }

// Taken from the rectangle and not the node's origin, so the pivot does not shift the point.
Vec2 WorldCentre(const Node& node) { return Apply(node.LocalToWorld(), node.LocalRect().Center()); }

float RandomOffset(float range) {
  static std::mt19937 random{std::random_device{}()};
  // A zero, negative or NaN range means no offset, and would not be a valid range for the
  // distribution.
  if (!(range > 0)) return 0;
  return std::uniform_real_distribution<float>(-range, range)(random);
}

// The caller picks the comparison: StatEmojiSprite gets exact matching for the id of a dialogue
// variable display and SameStatName for the name on the other kind.
bool ExactStat(std::string_view name, std::string_view stat, bool ignoreCase) {
  return ignoreCase ? SameStatName(name, stat) : name == stat;
}

}  // namespace

// The one-call stream source and suppression hold for the call that set them only, however it ends.
class UIValueChangeFeedback::OneShot {
 public:
  OneShot(UIValueChangeFeedback& feedback, Node* source, bool suppress) : _feedback(feedback) {
    _feedback._oneShotEmojiStreamSource = source;
    _feedback._suppressEmojiStreamsOnce = suppress;
  }
  // Clears the options and does not restore earlier ones, so a call nested in another on the same
  // display would end the outer one's options too.
  ~OneShot() {
    _feedback._oneShotEmojiStreamSource = nullptr;
    _feedback._suppressEmojiStreamsOnce = false;
  }
  // The destructor of a copy would clear the options while the call still runs.
  OneShot(const OneShot&) = delete;
  OneShot& operator=(const OneShot&) = delete;

 private:
  UIValueChangeFeedback& _feedback;
};

bool UIValueChangeFeedback::IsApproximatelyZero(float delta) { return ApproximatelyZero(delta); }

// The rest pose is read first, before any impact can alter it. The overlay root comes before the
// template, which may have to be created under it.
void UIValueChangeFeedback::OnCreate() {
  if (!animatedRoot) animatedRoot = GetNode();
  _baseScale = animatedRoot->Scale();
  _baseRotation = animatedRoot->Rotation();
  ResolveValueOwners();
  EnsureFxRoot();
  ResolveTemplate();
  ResolveSpawner();
  ResolveStreamSource();
}

void UIValueChangeFeedback::OnDisable() {
  _backgroundFlashTween.Kill();
  _overlayFlashTween.Kill();
  _impactTween.Kill();
  // Restored by hand as well, since there may have been no running impact whose kill callback
  // would do it.
  RestoreRestPose();
}

void UIValueChangeFeedback::OnDestroy() {
  _backgroundFlashTween.Kill();
  _overlayFlashTween.Kill();
  // The impact belongs to the root, and its callbacks hold a plain pointer to this object, so it
  // has to end while the object still exists.
  _impactTween.Kill();
  if (animatedRoot) KillTweensOf(*animatedRoot);
  RestoreRestPose();
}

// Sets fixed values and adds nothing, so it can run several times in a row, as happens when a kill
// callback and its caller both use it.
void UIValueChangeFeedback::RestoreRestPose() {
  if (!animatedRoot) return;
  // A press that began during the impact is still held: the impact ends on the press pose, not under it.
  auto* click = animatedRoot->Get<BtnClickEffect>();
  // With useAnimEffect off, a held press does not count and the plain rest scale applies.
  if (click && click->IsPressed() && click->useAnimEffect) {
    animatedRoot->SetScale({BtnClickEffect::PressScaleX * _baseScale.x, BtnClickEffect::PressScaleY * _baseScale.y});
  } else {
    animatedRoot->SetScale(_baseScale);
  }
  animatedRoot->SetRotation(_baseRotation);
}

void UIValueChangeFeedback::PlayChange(float delta) {
  OneShot call(*this, nullptr, false);
  Play(delta);
}

void UIValueChangeFeedback::PlayChangeFrom(float delta, Node& source) {
  OneShot call(*this, &source, false);
  Play(delta);
}

void UIValueChangeFeedback::PlayChangeWithoutEmojiStreams(float delta) {
  OneShot call(*this, nullptr, true);
  Play(delta);
}

void UIValueChangeFeedback::Play(float delta) {
  // A change of nothing shows nothing. The lookups after this are repeated on each play, so an
  // owner, overlay root or template not found at creation can still be picked up.
  if (IsApproximatelyZero(delta) || !animatedRoot) return;
  ResolveValueOwners();
  EnsureFxRoot();
  ResolveTemplate();
  float magnitude = std::abs(delta);
  bool positive = delta > 0;
  float base = positive ? GAIN_BASE_INTENSITY : LOSS_BASE_INTENSITY;
  float intensity = std::clamp(base + INTENSITY_PER_UNIT * magnitude, 0.f, 1.f);
  // One or the other: a started stream plays the impact on arrival, otherwise it plays now. The
  // number does not wait in either case.
  if (!TryPlayEmojiStreams(magnitude, positive, intensity)) PlayImpact(positive, intensity);
  SpawnFloatingText(magnitude, positive, intensity);
}

int32_t UIValueChangeFeedback::EmojiStreamCount(float magnitude) const {
  // At least one emoji flies, even for a change of 0.3, which rounds to 0. The inner max keeps the
  // clamp's bounds in order if the cap is 0 or less; with a cap of 5, a change of 7 sends 5.
  return std::clamp(RoundToInt(magnitude), 1, std::max(1, maxEmojiStreamsPerFeedback));
}

// Tests the same conditions as TryPlayEmojiStreams and gives 0 where no stream would start. Keep
// the two in step.
float UIValueChangeFeedback::EstimateEmojiStreamCompletionDelay(float magnitude, bool positive) {
  if (_suppressEmojiStreamsOnce || !(magnitude > 0) || !useEmojiStreams || !animatedRoot) return 0;
  ReactionImageSpawner* spawner = ResolveSpawner();
  if (!spawner || !ResolveEmojiSprite(positive) || !spawner->ResolveSpawnParent()) return 0;
  auto later = static_cast<float>(EmojiStreamCount(magnitude) - 1);
  // Takes the longest flight plus the wait of the last emoji. With the spawner's defaults, three
  // emoji give 1.8 + 0.24 + 0.14 * 2 = 2.32 seconds. Arrivals are reported before a flight ends,
  // so the estimate errs on the long side.
  float delay = spawner->TravelDuration() + spawner->TravelDurationJitter() + spawner->SpawnInterval() * later;
  return std::max(delay, MIN_STREAM_COMPLETION_SECONDS);
}

bool UIValueChangeFeedback::TryPlayEmojiStreams(float magnitude, bool positive, float intensity) {
  if (_suppressEmojiStreamsOnce || !(magnitude > 0) || !useEmojiStreams || !animatedRoot) return false;
  ReactionImageSpawner* spawner = ResolveSpawner();
  if (!spawner) return false;
  std::shared_ptr<Sprite> sprite = ResolveEmojiSprite(positive);
  // A spawner with nowhere to fly would drop every image, and the impact that waits for them would never play.
  if (!sprite || !spawner->ResolveSpawnParent()) return false;
  // A source given for this call wins over the display's own, which is left unchanged.
  Node* source = _oneShotEmojiStreamSource ? _oneShotEmojiStreamSource.Get() : ResolveStreamSource();
  Vec2 start = StreamStart(source);
  // Fixed for the whole burst: emoji that leave later still head for where the display stood at
  // this moment.
  Vec2 end = WorldCentre(*animatedRoot);
  // Runs once for each arriving emoji, so three of them play three impacts, each cutting off the
  // one before. Sign and intensity are captured because the call is long over by then, and the Ref
  // covers a display that has gone.
  spawner->SpawnBurst(sprite, EmojiStreamCount(magnitude), start, end, 1,
                      [self = Ref<UIValueChangeFeedback>(this), positive, intensity] {
                        if (self) self->PlayImpact(positive, intensity);
                      });
  HoldStatHighlight(EstimateEmojiStreamCompletionDelay(magnitude, positive));
  return true;
}

void UIValueChangeFeedback::PlayImpact(bool positive, float intensity) {
  if (!animatedRoot) return;
  Node& root = *animatedRoot;
  // Its kill callback puts the root back at rest, and it must not be left to run against the new
  // impact for the same scale and rotation.
  _impactTween.Kill();
  KillTweensOf(root);
  // A counter's press or pop writes the same scale: the impact takes over from it rather than fight it each frame.
  if (auto* click = root.Get<BtnClickEffect>(); click && click->IsAnimating()) click->CancelTransientScaleAnimation();
  RestoreRestPose();
  // Stage targets are worked out from the stored rest pose and not from the current one, so
  // impacts that interrupt each other cannot make the display creep in size or angle.
  Vec2 base = _baseScale;
  float tilt = _baseRotation;
  float length = positive ? positiveDuration : negativeDuration;
  // Owned by the root, so that whoever ends the root's tweens ends the impact too.
  Sequence impact = Sequence::Create(root).Unscaled();
  // Appends the scale and joins the rotation to it, so both run side by side and the next stage
  // waits for them. The append has to come first.
  auto stage = [&](Vec2 scale, float rotation, float seconds, Easing ease) {
    impact.Append(TweenScale(root, scale, seconds).Ease(ease));
    impact.Join(TweenRotation(root, rotation, seconds).Ease(ease));
  };
  if (positive) {
    // A gain pops up, settles with an opposite tilt and returns. With a base width of 1,
    // positiveScaleX 0.2 and intensity 0.5, the pop reaches 1.1.
    stage({base.x * (1 + positiveScaleX * intensity), base.y * (1 + positiveScaleY * intensity)},
          tilt + positiveRotateDegrees * intensity, GAIN_POP_SHARE * length, OutExpo);
    stage({base.x * (1 + GAIN_SETTLE_SCALE_X * intensity), base.y * (1 + GAIN_SETTLE_SCALE_Y * intensity)},
          tilt - GAIN_COUNTER_TILT * positiveRotateDegrees * intensity, GAIN_SETTLE_SHARE * length, OutSine);
    stage(base, tilt, GAIN_RETURN_SHARE * length, OutBack{});
  } else {
    // A loss runs the other way: it first shrinks below the rest size, then rebounds past it with
    // the tilt reversed.
    stage({base.x * (1 - negativeCompressX * intensity), base.y * (1 - negativeCompressY * intensity)},
          tilt - negativeRotateDegrees * intensity, LOSS_SQUASH_SHARE * length, OutExpo);
    stage({base.x * (1 + negativeReboundX * intensity), base.y * (1 + negativeReboundY * intensity)},
          tilt + LOSS_COUNTER_TILT * negativeRotateDegrees * intensity, LOSS_REBOUND_SHARE * length, OutQuad);
    stage(base, tilt, LOSS_RETURN_SHARE * length, OutBack{});
  }
  // The last stage ends on the rest scale, but a button pressed meanwhile needs its press pose,
  // which only RestoreRestPose works out. The kill callback covers an impact cut off half way.
  impact.OnComplete([this] { RestoreRestPose(); });
  impact.OnKill([this] { RestoreRestPose(); });
  _impactTween = impact;

  Color flash = positive ? positiveFlashColor : negativeFlashColor;
  // The product can pass 1; the mixing share used for a pill is clamped for that reason.
  flash.a *= positive ? Lerp(GAIN_FLASH_ALPHA_FROM, GAIN_FLASH_ALPHA_TO, intensity)
                      : Lerp(LOSS_FLASH_ALPHA_FROM, LOSS_FLASH_ALPHA_TO, intensity);
  PlayFlash(flash, positive ? GAIN_FLASH_SECONDS : LOSS_FLASH_SECONDS);
}

// A display with its own background pill has that pill tinted and put back; the others use the
// overlay image. Without either there is no flash.
void UIValueChangeFeedback::PlayFlash(const Color& color, float length) {
  Image* pill = _zbVariableDisplay ? _zbVariableDisplay->FeedbackBackground() : nullptr;
  if (pill) {
    // Killing the previous flash puts the pill back on its own colour first, so B is never a flash colour.
    _backgroundFlashTween.Kill();
    KillTweensOf(*pill);
    Color rest = pill->GetColor();
    float share = std::clamp(color.a, 0.f, 1.f);
    // The flash alpha serves as a mixing share and the pill keeps its own alpha. From a red of 0.2
    // towards 1, a share of 0.5 peaks at 0.6.
    Color peak{rest.r + share * (color.r - rest.r), rest.g + share * (color.g - rest.g),
               rest.b + share * (color.b - rest.b), rest.a};
    // The callback can outlive the pill, so it holds a Ref and checks it. It restores the exact
    // colour whether the flash finishes or is killed.
    Ref<Image> target(pill);
    auto restore = [target, rest] {
      if (target) target->SetColor(rest);
    };
    _backgroundFlashTween = Sequence::Create(*pill)
                                .Unscaled()
                                .Append(TweenColor(*pill, peak, FLASH_RISE_SHARE * length).Ease(OutQuad))
                                .Append(TweenColor(*pill, rest, FLASH_FALL_SHARE * length).Ease(OutCubic))
                                .OnComplete(restore)
                                .OnKill(restore);
    return;
  }
  if (!_flashImage) return;
  Image& overlay = *_flashImage;
  // Each flash replaces the previous one: a sequence is not among the overlay's own tweens, so it is ended by hand.
  _overlayFlashTween.Kill();
  KillTweensOf(overlay);
  // The overlay takes the full flash colour at once and the sequence then changes only its alpha:
  // from 0.5 to 0.275 in the first share, then to 0.
  overlay.SetColor(color);
  _overlayFlashTween =
      Sequence::Create(*this)
          .Unscaled()
          .Append(TweenAlpha(overlay, OVERLAY_FLASH_PEAK * color.a, FLASH_RISE_SHARE * length).Ease(OutQuad))
          .Append(TweenAlpha(overlay, 0, FLASH_FALL_SHARE * length).Ease(OutCubic));
}

void UIValueChangeFeedback::SpawnFloatingText(float magnitude, bool positive, float intensity) {
  if (!showFloatingText || !fxRoot) return;
  UIValueFeedbackPoolItem* itemTemplate = ResolveTemplate();
  if (!itemTemplate) return;
  // Items are placed under the overlay root, so without one there is no label.
  UIValueFeedbackPoolItem* item = UIValueFeedbackPoolItem::Spawn(*itemTemplate, *fxRoot);
  if (!item) return;
  std::string number =
      magnitude >= WHOLE_NUMBER_LABEL_FROM ? std::to_string(RoundToInt(magnitude)) : OptionalDecimalsText(magnitude, 1);
  std::string text = (positive ? positivePrefix : negativePrefix) + number;
  // A loss must read as negative. If the prefix does not begin with a minus sign it is replaced,
  // not extended: a prefix of "Loss " with 3 shows as "-3".
  if (!positive && !text.starts_with('-')) text = "-" + number;
  item->PrepareText(text, positive ? positiveTextColor : negativeTextColor, floatingTextFontSize,
                    positive ? GAIN_LABEL_ROTATION : LOSS_LABEL_ROTATION, LabelFont());
  float share = std::clamp(intensity, 0.f, 1.f);
  // Stronger changes rise further and stay longer. Intensity 0.84 gives 0.92 + 0.3 * 0.84 = 1.172
  // times the set rise and about 1.195 times the set duration.
  Vec2 offset{RandomOffset(floatingTextDrift), Lerp(LABEL_RISE_FROM, LABEL_RISE_TO, share) * floatingTextRise};
  float duration = Lerp(LABEL_DURATION_FROM, LABEL_DURATION_TO, share) * floatingTextDuration;
  item->AnimateText(offset, duration, 1 + floatingTextScaleBoost * intensity,
                    positive ? GAIN_LABEL_DRIFT : LOSS_LABEL_DRIFT);
}

std::optional<std::string> UIValueChangeFeedback::LabelFont() const {
  if (floatingTextFontAsset) return floatingTextFontAsset;
  // Without a font of its own, the number borrows that of a label found under the display. With no
  // label either, the choice is left to the item.
  if (auto* label = GetNode().FindInChildren<Label>(true)) return label->FontFamily();
  return std::nullopt;
}

void UIValueChangeFeedback::HoldStatHighlight(float seconds) {
  EpisodeScriptRegistry* registry = EpisodeScriptRegistry::Instance();
  EmotionFXManager* manager = registry ? registry->emotionFXManager.Get() : nullptr;
  if (!manager) return;
  // Unscaled time, so slowing or pausing the game clock does not stretch the hold.
  double deadline = FrameTime::UnscaledTime() + std::max(seconds, MIN_HIGHLIGHT_SECONDS);
  // The deadline only moves later: if it stands at 12.0, a request ending at 11.5 leaves it there,
  // so a short hold cannot cut a longer one.
  s_GlobalStatHighlightActiveUntil = std::max(s_GlobalStatHighlightActiveUntil, deadline);
  manager->SetStatPanelHighlightActive(true);
  // Replaces this display's own wait. Waits started by other displays go on and read the same
  // deadline.
  _statHighlightRoutine.Stop();
  // The manager owns the hold, not this display: a display that goes away before its emoji land must not leave the
  // highlight on for good.
  _statHighlightRoutine =
      manager->Run(HoldStatHighlightRoutine(Ref<EmotionFXManager>(manager), Ref<UIValueChangeFeedback>(this)));
}

// The deadline is read again each frame, so a hold extended by any display keeps earlier waits
// going too, and none switches the highlight off early. Both Refs are checked because either
// object may vanish during the wait.
Task<> UIValueChangeFeedback::HoldStatHighlightRoutine(Ref<EmotionFXManager> manager,
                                                       Ref<UIValueChangeFeedback> holder) {
  while (FrameTime::UnscaledTime() < s_GlobalStatHighlightActiveUntil) co_await NextFrame();
  if (manager) manager->SetStatPanelHighlightActive(false);
  if (holder) holder->_statHighlightRoutine = {};
}

// Looks up only what is still empty, so an owner once found is kept even if the display moves to
// another parent.
void UIValueChangeFeedback::ResolveValueOwners() {
  if (!_variableDisplay) _variableDisplay = GetNode().GetInParent<DialogueVariableDisplay>();
  if (!_zbVariableDisplay) _zbVariableDisplay = GetNode().GetInParent<ZB_VariableDisplay>();
  if (!_currencyDisplay) _currencyDisplay = GetNode().GetInParent<CurrencyDisplayUI>();
}

void UIValueChangeFeedback::EnsureFxRoot() {
  if (!fxRoot && animatedRoot) {
    Node& root = *animatedRoot;
    // Searches the direct children by name before creating one, so an existing overlay root is
    // reused and not doubled.
    for (size_t index = 0; index < root.ChildCount() && !fxRoot; ++index) {
      if (root.Child(index).Name() == FX_ROOT_NAME) fxRoot = root.Child(index);
    }
    if (!fxRoot) {
      Node& created = root.AddChild(std::string(FX_ROOT_NAME));
      // Drawn over the display, and never moved by the display's own layout.
      created.SetIgnoreLayout(true);
      created.Stretch();
      created.SetPivot({0.5f, 0.5f});
      created.SetAsLastSibling();
      created.Add<Image>();
      fxRoot = created;
    }
  }
  // Kept apart from the creation above so that an assigned overlay root is set up too. Its image
  // loses its own sprite and colour here; a root without an image gives no overlay flash.
  if (fxRoot && !_flashImage) {
    if (Image* overlay = fxRoot->Get<Image>()) {
      overlay->SetSprite(DefaultFlashSprite());
      overlay->SetType(Image::Type::Sliced);
      // The overlay covers the whole display and would otherwise take the clicks meant for it.
      overlay->SetRaycastTarget(false);
      overlay->SetColor(Color::Clear());
      _flashImage = overlay;
    }
  }
}

std::shared_ptr<Sprite> UIValueChangeFeedback::DefaultFlashSprite() {
  static bool made = false;
  // Drawn once and then shared by all displays.
  if (!made) {
    made = true;
    Bitmap pixels(ROUNDED_TEXTURE_SIZE, ROUNDED_TEXTURE_SIZE);
    // The corners' edge pixels take their share of cover: a pill's round ends draw these corners several times
    // larger, where a hard edge would show its steps.
    pixels.Fill([](int x, int y) {
      // The distance to the nearest point of the inner square from 9 to 22. It is 0 inside that
      // square, and beside it only one axis counts, which keeps the sides straight.
      int dx = x - std::clamp(x, ROUNDED_CORNER_MIN, ROUNDED_CORNER_MAX);
      int dy = y - std::clamp(y, ROUNDED_CORNER_MIN, ROUNDED_CORNER_MAX);
      float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // Cover falls from 1 to 0 over one pixel around the radius. Pixel (2, 3) lies about 9.22
      // from its corner centre and gets 0.28; pixel (0, 0) lies about 12.7 away and gets 0.
      float cover = std::clamp(static_cast<float>(ROUNDED_RADIUS) + ROUNDED_EDGE_SOFTNESS - distance, 0.f, 1.f);
      return Color::White().WithAlpha(cover);
    });
    // The border equals the radius, so sliced drawing stretches the middle and leaves the round
    // corners in shape.
    auto border = static_cast<float>(ROUNDED_RADIUS);
    s_DefaultFlashSprite = Sprite::FromBitmap(pixels, {.pixelsPerUnit = Sprite::DEFAULT_PIXELS_PER_UNIT,
                                                       .border = {border, border, border, border},
                                                       .name = std::string(ROUNDED_SPRITE_NAME)});
  }
  return s_DefaultFlashSprite;
}

// Goes from the display's own template to the shared one, then to one found by name in the scenes,
// and creates one last. Whatever is found or created is remembered for the other displays.
UIValueFeedbackPoolItem* UIValueChangeFeedback::ResolveTemplate() {
  if (sharedTemplate) return sharedTemplate.Get();
  if (s_SharedTemplate) return s_SharedTemplate.Get();
  auto& scenes = SceneManager::Get();
  for (UIValueFeedbackPoolItem* item : scenes.FindAll<UIValueFeedbackPoolItem>(true)) {
    if (item->GetNode().Name() == SHARED_TEMPLATE_NAME) {
      s_SharedTemplate = item;
      return item;
    }
  }
  Node* parent = scenes.FindNode(REGISTRY_NAME, true);
  // Under the overlay root the template lives only as long as this display. With no parent at all
  // the result is null and the label is skipped.
  if (!parent) parent = fxRoot.Get();
  if (!parent) return nullptr;
  Node& node = parent->AddChild(std::string(SHARED_TEMPLATE_NAME), false);
  node.Place({0.5f, 0.5f}, SHARED_TEMPLATE_SIZE);
  node.SetScale(1);
  s_SharedTemplate = node.Add<UIValueFeedbackPoolItem>();
  return s_SharedTemplate.Get();
}

ReactionImageSpawner* UIValueChangeFeedback::ResolveSpawner() {
  // A found spawner is kept; while there is none, each call searches again, so one added later is
  // still found.
  if (!emojiSpawner) emojiSpawner = SceneManager::Get().FindFirst<ReactionImageSpawner>(true);
  return emojiSpawner.Get();
}

Node* UIValueChangeFeedback::ResolveStreamSource() {
  if (emojiStreamSource) return emojiStreamSource.Get();
  if (!s_DefaultEmojiStreamSource) s_DefaultEmojiStreamSource = SceneManager::Get().FindNode(ADVANCE_BUTTON_NAME, true);
  // The shared default is copied into this display's own field, so later calls return from the
  // first line. If nothing was found both stay empty and the next call searches again.
  emojiStreamSource = s_DefaultEmojiStreamSource;
  return emojiStreamSource.Get();
}

// Tries the source's centre, then a point low on the canvas, then a point below the display.
Vec2 UIValueChangeFeedback::StreamStart(const Node* source) const {
  if (source) return WorldCentre(*source);
  if (!animatedRoot) return {0, 0};
  if (auto* canvas = animatedRoot->GetInParent<Canvas>()) {
    const Node& canvasNode = canvas->GetNode();
    Rect rect = canvasNode.LocalRect();
    // Measured from the bottom edge: a canvas with y = -540 and height 1080 gives -540 + 0.28 *
    // 1080 = -237.6, at the canvas's local x of 0.
    return Apply(canvasNode.LocalToWorld(), {0, rect.y + DEFAULT_SOURCE_HEIGHT_SHARE * rect.height});
  }
  return Apply(animatedRoot->LocalToWorld(), {0, 0}) - Vec2{0, DEFAULT_SOURCE_DROP};
}

std::shared_ptr<Sprite> UIValueChangeFeedback::ResolveEmojiSprite(bool positive) {
  ResolveValueOwners();
  if (_variableDisplay) {
    // Tests the optional and not the sprite: a recognised stat ends the search even if its sprite
    // is null, and then no stream starts.
    if (auto sprite = StatEmojiSprite(_variableDisplay->id, false, positive)) return *sprite;
  }
  if (_zbVariableDisplay) {
    // The icon now shown on the display comes before the stat's own emoji, so what flies matches
    // what the player sees.
    if (auto icon = _zbVariableDisplay->CurrentIconSprite()) return icon;
    if (auto sprite = StatEmojiSprite(_zbVariableDisplay->variableName, true, positive)) return *sprite;
  }
  if (_currencyDisplay) {
    CurrencyType currency = _currencyDisplay->Currency();
    if (currency == CurrencyType::Ticket && cashEmojiSprite) return cashEmojiSprite;
    if (currency == CurrencyType::Diamond && diamondEmojiSprite) return diamondEmojiSprite;
  }
  return FallbackEmojiSprite(positive, false);
}

// An empty optional means the name is none of the three stats and the caller should look further.
// A null sprite inside it means the stat is known but has nothing to show.
std::optional<std::shared_ptr<Sprite>> UIValueChangeFeedback::StatEmojiSprite(std::string_view statName,
                                                                              bool ignoreCase, bool positive) {
  if (ExactStat(statName, POWER, ignoreCase)) {
    return powerEmojiSprite ? powerEmojiSprite : FallbackEmojiSprite(positive, false);
  }
  if (ExactStat(statName, HEAT, ignoreCase)) {
    // The one stat whose fallback for a gain prefers the love sprite to the happy one.
    return heatEmojiSprite ? heatEmojiSprite : FallbackEmojiSprite(positive, true);
  }
  if (ExactStat(statName, IMAGE, ignoreCase)) {
    return imageEmojiSprite ? imageEmojiSprite : FallbackEmojiSprite(positive, false);
  }
  return std::nullopt;
}

// The display's own fallback for the sign comes first, then the spawner's sprites. A loss takes
// the sad sprite, or the happy one if that is missing. The result can be null, which callers treat
// as no stream.
std::shared_ptr<Sprite> UIValueChangeFeedback::FallbackEmojiSprite(bool positive, bool preferLove) {
  if (positive && fallbackPositiveEmojiSprite) return fallbackPositiveEmojiSprite;
  if (!positive && fallbackNegativeEmojiSprite) return fallbackNegativeEmojiSprite;
  ReactionImageSpawner* spawner = ResolveSpawner();
  if (!spawner) return nullptr;
  if (positive) {
    if (preferLove && spawner->LoveSprite()) return spawner->LoveSprite();
    return spawner->HappySprite();
  }
  return spawner->SadSprite() ? spawner->SadSprite() : spawner->HappySprite();
}

}  // namespace lorimend
