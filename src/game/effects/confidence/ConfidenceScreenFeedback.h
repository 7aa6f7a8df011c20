#pragma once
// The full-screen edge glow that answers a change of confidence or mission progress: a soft frame, generated once,
// on an overlay canvas above the screen's own. Begin fades it in and leaves it pulsing until End fades it out; Play
// is the same glow for a short while. It never takes a touch. Runs on unscaled time; main thread only.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string_view>

namespace lorimend {

class Canvas;
class Image;
class Node;
class Sprite;

class ConfidenceScreenFeedback final : public Component {
 public:
  static constexpr int TEXTURE_SIZE = 256;
  static constexpr std::string_view OVERLAY_NAME = "Confidence Screen Feedback Overlay";
  static constexpr std::string_view IMAGE_NAME = "Edge Glow";
  static constexpr std::string_view SPRITE_NAME = "Generated Confidence Edge Glow";

  // The canvas to draw on; when unset the nearest canvas above this node, else the scene's first.
  Ref<Canvas> targetCanvas;
  int sortingOffset = 20;
  Color positiveGlowColor{0.25f, 1, 0.42f, 1};
  Color negativeGlowColor{1, 0.28f, 0.12f, 1};
  float peakAlpha = 0.26f;
  // The glow band's width as a share of the texture's side.
  float edgeWidth = 0.1f;
  float fadeInDuration = 0.12f;
  float holdDuration = 0.05f;
  float fadeOutDuration = 0.42f;
  float startScale = 1.03f;
  float pulseScale = 1.03f;
  float pulseDuration = 1.15f;
  Easing fadeInEase = OutCubic;
  Easing fadeOutEase = OutQuad;

  // ---- Built at run time
  Ref<Canvas> overlayCanvas;
  Ref<Image> overlayImage;
  Sequence sequence;
  Tween pulseTween;
  std::shared_ptr<Sprite> glowSprite;
  Vec2 overlayBaseScale{1, 1};

  // Fades the glow in, in the colour of a rise or of a fall, and leaves it pulsing. Restarts in any state.
  void Begin(bool positive);
  // Only the colour's red, green and blue are used.
  void Begin(Color baseColor);
  // Fades the glow out and hides it; harmless in any state.
  void End();
  // A glow that ends by itself after its hold.
  void Play(bool positive);
  void Play(Color baseColor);
  void PlayPositive() { Play(true); }
  void PlayNegative() { Play(false); }

  // Builds the overlay once a canvas is found; nothing without one.
  void EnsureOverlay();
  void KillTweens();
  // The soft frame, made once; none without a graphics device.
  std::shared_ptr<Sprite> GetGlowSprite();
  // The glow's alpha at a pixel of the generated frame, for a band of the given width.
  static float GlowAlphaAt(int x, int y, float edgeWidth);
  // Anchors the node to fill its parent with no offsets.
  static void StretchToParent(Node& rect);

  bool IsShowing() const;
  bool IsPulsing() const { return pulseTween.IsActive(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void StartPulse();
  Canvas* FindHostCanvas() const;
};

}  // namespace lorimend
