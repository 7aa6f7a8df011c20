/*
 * Holds one shared set of references to gameplay widgets and can play their change feedback as a
 * test. The first instance stays registered; later ones hand over what it lacks and remove
 * themselves. Lookups fill gaps from the loaded scenes and keep what they find. The sweep resolves
 * the optional widgets first, then collects the linked ones and plays them one by one, up and then
 * down.
 */
#include "game/playback/EpisodeScriptRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/emotion/EmotionFXManager.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/playback/FeedbackPreviewTarget.h"
#include "game/stats/ConfidenceTracker.h"
#include "game/stats/DialogueVariableDisplay.h"

#include <algorithm>
#include <tuple>

namespace lorimend {
namespace {

constexpr std::string_view CASH_ID = "CASH";

// A later registry's scene may have replaced the widgets the first one was given: what reads empty there is taken
// from the newcomer, so a reloaded screen keeps its effects.
template <typename T>
void FillWhenEmpty(Ref<T>& kept, const Ref<T>& offered) {
  // A reference that still points to something is never replaced, so the newcomer's widget is
  // ignored in that case.
  if (!kept && offered) kept = offered;
}

}  // namespace

// The handover must come before the node is destroyed, and the early return keeps the newcomer
// from registering itself. Only references move across; the sweep settings of the first registry
// stay as they are.
void EpisodeScriptRegistry::OnCreate() {
  if (EpisodeScriptRegistry* first = Instance(); first && first != this) {
    FillWhenEmpty(first->textDialogueMain, textDialogueMain);
    FillWhenEmpty(first->emotionFXManager, emotionFXManager);
    FillWhenEmpty(first->dialogueSkipRegistry, dialogueSkipRegistry);
    FillWhenEmpty(first->confidenceTracker, confidenceTracker);
    FillWhenEmpty(first->PowerDisplay, PowerDisplay);
    FillWhenEmpty(first->HEATDisplay, HEATDisplay);
    FillWhenEmpty(first->IMAGEDisplay, IMAGEDisplay);
    FillWhenEmpty(first->DiamondCurrencyDisplay, DiamondCurrencyDisplay);
    FillWhenEmpty(first->CashCurrencyDisplay, CashCurrencyDisplay);
    GetNode().Destroy();
    return;
  }
  SetInstance(this);
  SceneManager::Get().KeepAcrossScenes(GetNode());
}

// The CASH and diamond displays are not reachable here: "CASH" gives null, as does "power" in
// lower case.
DialogueVariableDisplay* EpisodeScriptRegistry::GetVariableDisplay(std::string_view id) const {
  if (id == "POWER") return PowerDisplay.Get();
  if (id == "HEAT") return HEATDisplay.Get();
  if (id == "IMAGE") return IMAGEDisplay.Get();
  return nullptr;
}

// A failed search is not remembered, so each call searches again until a tracker turns up.
ConfidenceTracker* EpisodeScriptRegistry::GetConfidenceTracker() {
  if (!confidenceTracker) confidenceTracker = SceneManager::Get().FindFirst<ConfidenceTracker>(true);
  return confidenceTracker.Get();
}

void EpisodeScriptRegistry::ResolveOptionalDisplays() {
  GetConfidenceTracker();
  if (!DiamondCurrencyDisplay) {
    // The ticket counter is a currency counter too, and the top bar builds it first.
    auto counters = SceneManager::Get().FindAll<CurrencyDisplayUI>(true);
    auto diamonds = std::ranges::find_if(
        counters, [](const CurrencyDisplayUI* counter) { return counter->Currency() == CurrencyType::Diamond; });
    if (diamonds != counters.end()) DiamondCurrencyDisplay = *diamonds;
  }
  if (!CashCurrencyDisplay) {
    auto displays = SceneManager::Get().FindAll<DialogueVariableDisplay>(true);
    auto cash = std::ranges::find_if(displays, [](const DialogueVariableDisplay* d) { return d->id == CASH_ID; });
    if (cash != displays.end()) CashCurrencyDisplay = *cash;
  }
}

// The casts give the braced list a single element type, which the loop needs to compile.
std::vector<Component*> EpisodeScriptRegistry::GetLinkedFeedbackTargets() const {
  std::vector<Component*> targets;
  for (Component* target : {static_cast<Component*>(PowerDisplay.Get()), static_cast<Component*>(HEATDisplay.Get()),
                            static_cast<Component*>(IMAGEDisplay.Get()), DiamondCurrencyDisplay.Get(),
                            static_cast<Component*>(CashCurrencyDisplay.Get())}) {
    if (target) targets.push_back(target);
  }
  return targets;
}

void EpisodeScriptRegistry::TryPreviewFeedback(Component& component, float signedDelta) {
  if (auto* target = dynamic_cast<FeedbackPreviewTarget*>(&component)) target->PreviewFeedback(signedDelta);
}

// Earlier tasks are stopped first, otherwise two sweeps would overlap on the same widgets.
void EpisodeScriptRegistry::DebugValueFxSweep() {
  Log::Info("[EpisodeScriptRegistry] Playing value feedback sweep across linked widgets.");
  StopTasks();
  std::ignore = Run(Sweep());
}

// The magnitude is raised to at least 1, so settings of 0.2 or -5 both play +1 and then -1, and
// the rise always comes first.
Task<> EpisodeScriptRegistry::Sweep() {
  ResolveOptionalDisplays();
  const float magnitude = std::max(debugValueFxSweepMagnitude, MIN_SWEEP_MAGNITUDE);
  co_await PlayLinkedValueFeedbackSweep(magnitude);
  co_await RealSeconds(debugValueFxSweepPassPause);
  co_await PlayLinkedValueFeedbackSweep(-magnitude);
}

Task<> EpisodeScriptRegistry::PlayLinkedValueFeedbackSweep(float signedDelta) {
  std::vector<Ref<Component>> targets;
  for (Component* target : GetLinkedFeedbackTargets()) targets.emplace_back(*target);
  for (size_t index = 0; index < targets.size(); ++index) {
    if (Component* target = targets[index].Get()) {
      // Variable displays play their own valueFeedback, and one without it stays still though its
      // step delay still passes. Other widgets go through the preview interface.
      if (auto* display = dynamic_cast<DialogueVariableDisplay*>(target)) {
        if (display->valueFeedback) display->valueFeedback->PlayChange(signedDelta);
      } else {
        TryPreviewFeedback(*target, signedDelta);
      }
    }
    if (index + 1 < targets.size() && debugValueFxSweepStepDelay > 0) co_await RealSeconds(debugValueFxSweepStepDelay);
  }
}

}  // namespace lorimend
