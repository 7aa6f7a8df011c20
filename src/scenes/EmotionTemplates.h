#pragma once
// The emotion effects of the gameplay screen: the widget registry ("REGISTRY") with its emotion effects manager, the
// emoji that fly from a story line to the stat panel, the glow behind the stat panel while changes stream in, and a
// ripple where the story's picture is tapped. The emotion table and the line links come from the settings section
// "emotion_effects".

namespace lorimend {

class CurrencyDisplayUI;
class EmotionFXManager;
class Node;

struct EmotionEffectsTargets {
  // The stat panel: the emoji fly to it and its glow sits behind it.
  Node& statPanel;
  CurrencyDisplayUI& diamonds;
  // Taps on the picture ripple: above this share of the screen's height and below the top bar.
  float tapAreaBottom;
  float topBarHeight;
};

// The registry goes at the scene's root, the effects on the screen's canvas.
EmotionFXManager& BuildEmotionEffects(Node& sceneRoot, Node& root, const EmotionEffectsTargets& targets);

}  // namespace lorimend
