#pragma once
// Keeps the widgets of the gameplay screen within reach of effect code: the dialogue text, the emotion effects
// manager, the confidence tracker, the POWER, HEAT and IMAGE displays, the diamond counter and the CASH display.
// The first registry created is the one Instance and survives scene changes; a later one destroys its own node. The
// optional references are found in the loaded scenes when they were not set. It also offers a developer sweep that
// plays the value-change feedback of every linked display in turn. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace lorimend {

class ConfidenceTracker;
class DialogueVariableDisplay;
class EmotionFXManager;
class Node;

class EpisodeScriptRegistry final : public Component {
 public:
  static constexpr float DEFAULT_SWEEP_STEP_DELAY = 0.18f;
  static constexpr float DEFAULT_SWEEP_PASS_PAUSE = 0.7f;
  static constexpr float DEFAULT_SWEEP_MAGNITUDE = 3;
  static constexpr float MIN_SWEEP_MAGNITUDE = 1;

  // The live registry; null before any exists and once it is destroyed.
  static EpisodeScriptRegistry* Instance() { return _instance.Get(); }
  static void SetInstance(EpisodeScriptRegistry* registry) { _instance = registry; }

  // ---- Authored
  Ref<Node> textDialogueMain;
  Ref<EmotionFXManager> emotionFXManager;
  Ref<Node> dialogueSkipRegistry;
  Ref<ConfidenceTracker> confidenceTracker;
  Ref<DialogueVariableDisplay> PowerDisplay;
  Ref<DialogueVariableDisplay> HEATDisplay;
  Ref<DialogueVariableDisplay> IMAGEDisplay;
  Ref<Component> DiamondCurrencyDisplay;
  Ref<DialogueVariableDisplay> CashCurrencyDisplay;
  // Seconds of real time.
  float debugValueFxSweepStepDelay = DEFAULT_SWEEP_STEP_DELAY;
  float debugValueFxSweepPassPause = DEFAULT_SWEEP_PASS_PAUSE;
  float debugValueFxSweepMagnitude = DEFAULT_SWEEP_MAGNITUDE;

  // The display of "POWER", "HEAT" or "IMAGE", compared exactly; null for any other id.
  DialogueVariableDisplay* GetVariableDisplay(std::string_view id) const;
  // The authored tracker, else the first one in the loaded scenes (kept).
  ConfidenceTracker* GetConfidenceTracker();
  // Fills the tracker, the first counter of diamonds and the CASH display when they were not set.
  void ResolveOptionalDisplays();
  // The developer sweep: every linked display plays a rise, then a fall. Stops an earlier sweep.
  void DebugValueFxSweep();
  // The set ones of the POWER, HEAT, IMAGE, diamond and CASH displays, in that order.
  std::vector<Component*> GetLinkedFeedbackTargets() const;
  Task<> PlayLinkedValueFeedbackSweep(float signedDelta);
  // Plays the component's feedback preview when it offers one; nothing otherwise.
  static void TryPreviewFeedback(Component& component, float signedDelta);

 protected:
  void OnCreate() override;

 private:
  Task<> Sweep();

  static inline Ref<EpisodeScriptRegistry> _instance;
};

}  // namespace lorimend
