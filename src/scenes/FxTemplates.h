#pragma once
// The scene's particle effects: the "Scene FX" layer, drawn offscreen at a third of the screen's pixels and shown
// over the game and its panels, with a burst at every tap, the choice-entry and premium-choice bursts, the motes
// behind the mission pop-ups, the chapter-end celebration and the "FX BG" glow that runs while any of them does.

namespace lorimend {

class ChoiceClickFxSpawner;
class LevelEndFxSequence;
class MissionPanelAmbientFx;
class Node;
class Scene;
class ScreenFxCameraSync;
class ScreenTapFxSpawner;

struct SceneFx {
  Node& root;
  ScreenFxCameraSync& layer;
  ScreenTapFxSpawner& taps;
  ChoiceClickFxSpawner& choiceBurst;
  ChoiceClickFxSpawner& premiumChoiceBurst;
  MissionPanelAmbientFx& missionAmbience;
  LevelEndFxSequence& levelEnd;
};

// On the scene's root, beside the game's canvas; active once built.
SceneFx BuildSceneFx(Scene& scene);

}  // namespace lorimend
