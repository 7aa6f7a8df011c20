/*
 * Draws a coloured glow along the edges of a canvas by tinting one generated white texture,
 * stretched over an overlay canvas of its own. Begin builds the overlay if needed, fades the glow
 * in and then hands over to an endless pulse; End fades it out and hides the node. Play is Begin
 * with an End queued behind it. The fades and their callbacks live in sequence and the pulse in
 * pulseTween, so the pulse can go on while End replaces the sequence.
 */
#include "game/effects/confidence/ConfidenceScreenFeedback.h"

#include "engine/motion/TweenTargets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lorimend {
namespace {

// The band's fall-off: a soft shoulder at the edge that dies out well before the middle.
constexpr float GLOW_FALLOFF_POWER = 1.7f;
constexpr float GLOW_PIXELS_PER_UNIT = 100;
// Dividing by the last index rather than the size puts the outermost pixels at exactly 0 and 1.
constexpr float LAST_PIXEL = ConfidenceScreenFeedback::TEXTURE_SIZE - 1;

float SmoothStep(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// Builds the overlay ahead of the first glow. If no canvas is found yet, Begin tries again.
void ConfidenceScreenFeedback::OnCreate() { EnsureOverlay(); }

void ConfidenceScreenFeedback::OnDestroy() {
  KillTweens();
  // The image keeps showing the sprite it holds; without a texture behind it, it would draw a flat sheet.
  if (overlayImage) {
    overlayImage->SetSprite(nullptr);
    overlayImage->GetNode().SetActive(false);
  }
  glowSprite.reset();
}

void ConfidenceScreenFeedback::Begin(bool positive) { Begin(positive ? positiveGlowColor : negativeGlowColor); }

void ConfidenceScreenFeedback::Begin(Color baseColor) {
  EnsureOverlay();
  if (!overlayImage) return;
  // Also cuts off a fade-out still running, whose closing callback would otherwise hide the glow
  // just begun.
  KillTweens();
  Image& image = *overlayImage;
  Node& node = image.GetNode();
  node.SetActive(true);
  image.SetColor(baseColor.WithAlpha(0));
  node.SetScale(startScale);
  // The scale tween runs for the hold time on top of the fade-in, so the glow goes on settling
  // after it has reached its peak alpha.
  sequence = Sequence::Create(*this)
                 .Unscaled()
                 .Append(TweenColor(image, baseColor.WithAlpha(peakAlpha), fadeInDuration).Ease(fadeInEase))
                 .Join(TweenScale(node, overlayBaseScale, fadeInDuration + holdDuration).Ease(OutCubic))
                 .AppendCallback([this] { StartPulse(); });
}

void ConfidenceScreenFeedback::Play(bool positive) { Play(positive ? positiveGlowColor : negativeGlowColor); }

void ConfidenceScreenFeedback::Play(Color baseColor) {
  Begin(baseColor);
  // Without an overlay Begin starts nothing, and then there is no sequence to extend.
  if (sequence.IsActive()) sequence.AppendInterval(holdDuration).AppendCallback([this] { End(); });
}

void ConfidenceScreenFeedback::End() {
  if (!overlayImage) return;
  // Drops callbacks still waiting, so that no pulse starts in the middle of the fade-out.
  sequence.Kill();
  Image& image = *overlayImage;
  sequence = Sequence::Create(*this)
                 .Unscaled()
                 .Append(TweenAlpha(image, 0, fadeOutDuration).Ease(fadeOutEase))
                 .AppendCallback([this] {
                   pulseTween.Kill();
                   pulseTween = {};
                   // The image may have gone while the fade was running.
                   if (!overlayImage) return;
                   overlayImage->GetNode().SetScale(overlayBaseScale);
                   overlayImage->GetNode().SetActive(false);
                 });
}

bool ConfidenceScreenFeedback::IsShowing() const {
  // False at the very start of a glow, while alpha is still 0, and true during the fade-out.
  return overlayImage && overlayImage->GetNode().ActiveSelf() && overlayImage->Alpha() > 0;
}

void ConfidenceScreenFeedback::StartPulse() {
  pulseTween.Kill();
  if (!overlayImage) return;
  Node& node = overlayImage->GetNode();
  // The yoyo swings between the scale it starts from and its target, so it must start from the
  // base scale.
  node.SetScale(overlayBaseScale);
  pulseTween = TweenScale(node, overlayBaseScale * pulseScale, pulseDuration)
                   .Ease(InOutSine)
                   .Loops(-1, LoopType::Yoyo)
                   .Unscaled()
                   .Owner(*this);
}

void ConfidenceScreenFeedback::KillTweens() {
  sequence.Kill();
  pulseTween.Kill();
  sequence = {};
  pulseTween = {};
  // A tween killed midway would leave the node at an odd size. Alpha and the active flag are left
  // to the caller.
  if (overlayImage) overlayImage->GetNode().SetScale(overlayBaseScale);
}

// An assigned canvas wins, then the nearest one above this node, then one found in the scene; null
// when there is none.
Canvas* ConfidenceScreenFeedback::FindHostCanvas() const {
  if (targetCanvas) return targetCanvas.Get();
  if (auto* own = GetNode().GetInParent<Canvas>()) return own;
  return SceneManager::Get().FindFirst<Canvas>(true);
}

void ConfidenceScreenFeedback::EnsureOverlay() {
  // The early returns below come before any node is added, so a failed attempt leaves nothing
  // behind and can be repeated.
  if (overlayImage) return;
  Canvas* host = FindHostCanvas();
  if (!host) return;
  std::shared_ptr<Sprite> sprite = GetGlowSprite();
  // Without the generated frame the image would be a flat tint over the whole screen: no glow at all is better.
  if (!sprite) return;

  Node& overlay = host->GetNode().AddChild(std::string(OVERLAY_NAME));
  StretchToParent(overlay);
  auto& canvas = overlay.Add<Canvas>();
  canvas.SetOverrideSorting(true);
  // Read once: with a host order of 5 and an offset of 10 the overlay stays at 15, even if the
  // host's order changes later.
  canvas.SetSortOrder(host->SortOrder() + sortingOffset);
  overlayCanvas = &canvas;

  Node& glow = overlay.AddChild(std::string(IMAGE_NAME), false);
  StretchToParent(glow);
  auto& image = glow.Add<Image>();
  // The image covers the whole canvas and would otherwise catch the input meant for what lies
  // beneath.
  image.SetRaycastTarget(false);
  image.SetSprite(std::move(sprite));
  image.SetType(Image::Type::Simple);
  // The square texture stretches with the canvas, so the band is a share of each side: a width of
  // 0.1 on 1920 by 1080 is 192 across and 108 down.
  image.SetPreserveAspect(false);
  image.SetColor({1, 1, 1, 0});
  overlayImage = &image;
  overlayBaseScale = glow.Scale();
}

float ConfidenceScreenFeedback::GlowAlphaAt(int x, int y, float edgeWidth) {
  const float fx = static_cast<float>(x) / LAST_PIXEL;
  const float fy = static_cast<float>(y) / LAST_PIXEL;
  // The nearest edge alone counts, so corners are no brighter than sides. At the edge alpha is 1,
  // and halfway through the band it is 0.5 to the power 1.7, about 0.31.
  const float d = std::min({fx, 1 - fx, fy, 1 - fy});
  // A band of no width is all centre: nothing glows.
  const float t = edgeWidth > 0 ? std::clamp(d / edgeWidth, 0.0f, 1.0f) : 1.0f;
  return std::pow(1 - SmoothStep(t), GLOW_FALLOFF_POWER);
}

std::shared_ptr<Sprite> ConfidenceScreenFeedback::GetGlowSprite() {
  // Made once and kept, so a later change of edgeWidth does not alter a sprite that already
  // exists.
  if (glowSprite) return glowSprite;
  Bitmap pixels(TEXTURE_SIZE, TEXTURE_SIZE);
  pixels.Fill([this](int x, int y) { return Color::White().WithAlpha(GlowAlphaAt(x, y, edgeWidth)); });
  glowSprite = Sprite::FromBitmap(pixels, Sprite::Options{.rect = {},
                                                          .pivot = {0.5f, 0.5f},
                                                          .pixelsPerUnit = GLOW_PIXELS_PER_UNIT,
                                                          .border = {},
                                                          .name = std::string(SPRITE_NAME)});
  return glowSprite;
}

// Anchors at opposite corners with no extra size make the node follow its parent's size.
void ConfidenceScreenFeedback::StretchToParent(Node& rect) {
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({0, 0});
}

}  // namespace lorimend
