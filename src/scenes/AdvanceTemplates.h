#pragma once
// The controls that move the story on, docked at the bottom of the chat: the warm next button with its waiting look,
// the auto-play toggle beside fast-forward, the chapter-end continue button, and the two pointing hands that hint at
// the next button and at the toggle. The template builds them and answers what the episode player is wired with.

#include "engine/core/Geometry.h"

namespace lorimend {

class AutoPlayController;
class Button;
class CanvasGroup;
class NextButton;
class Node;
class ZB_EpisodePlayer;

struct AdvanceControls {
  NextButton& nextButton;
  AutoPlayController& autoPlayController;
  CanvasGroup& chapterEndContinueGroup;
  Button& chapterEndContinueButton;
  Node& handTutorial;
  Node& handTutorialAutoPlay;
};

// Under parent (the chat's area), awake: the next button in its waiting look, the rest hidden until the player
// shows them.
AdvanceControls BuildAdvanceControls(Node& parent);
// Where a hint about the auto-play toggle points: above the middle of the toggle, at the top of its controls,
// measured from the bottom centre of the controls' parent.
Vec2 AutoPlayToggleTop();
// The top of the docked controls, measured from the bottom of their parent.
float AdvanceControlsTop();
// Hands the controls to the player; before the player wakes.
void WireAdvanceControls(ZB_EpisodePlayer& player, const AdvanceControls& controls);

}  // namespace lorimend
