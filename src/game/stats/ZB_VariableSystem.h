#pragma once
// The story's stats (POWER, HEAT, IMAGE, ...) as whole numbers while a chapter plays. The episode player loads them
// from each chapter and sends every stat beat and picked option through it; choices, missions and panels add to them
// by name. Every change is written through to the save and announced on OnVariableChanged. A guard kept in the save
// lets each stat beat and each option apply at most once per chapter, so replays and resumes never count twice; two
// queues carry a picked option's costs and outcomes to the next message, which shows them as badges.
// Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "game/stats/StatNames.h"
#include "story/StoryCreatorData.h"
#include "story/StoryVariable.h"
#include "story/VarDelta.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class UserDataManager;
class ConfigContainer;
struct PlayerCharacteristics;

class ZB_VariableSystem final : public Component {
 public:
  // A link from a story variable to one of the fixed stat fields of the save ("power", "image" or "heat").
  struct VariableBinding {
    std::string variableName;
    std::string userDataField;
  };

  // Variable name, old value, new value: on every effective change, and once per variable (old == new) when a
  // chapter initialises. The name is spelled as the caller of Add passed it.
  static inline Signal<const std::string&, int32_t, int32_t> OnVariableChanged;
  // At the end of every initialisation of a chapter.
  static inline Signal<const StoryCreatorData&> OnStoryInitialized;

  // The prefix of an option's clip id: "opt:" + choice beat id + ":" + zero-based option index.
  static std::string OptionClipId(std::string_view choiceBeatId, int optionIndex);
  // The id under which an option's price is kept as paid, beside its outcome's: "paid:" + its option clip id. Like
  // the outcome, the price is taken at most once per chapter, also when the game died before the pick's scene.
  static std::string PaidOptionClipId(std::string_view choiceBeatId, int optionIndex);

  // ---- Authored
  std::vector<VariableBinding> bindings;

  // Replaces the whole variable set with the chapter's, at their resolved start values.
  void Initialise(const StoryCreatorData& chapter);
  // 0 for a name that is not loaded. Names compare ignoring case.
  int32_t Get(std::string_view name) const;
  // The definition loaded under the name, or null.
  const StoryVariable* Data(std::string_view name) const;
  std::vector<std::string> AllNames() const;
  // Adds to a loaded variable, saturating at the 32-bit bounds; a delta of 0 or an unknown name does nothing.
  void Add(std::string_view name, int32_t delta);

  // Applies the changes, each delta truncated toward zero, at most once per non-empty clip id.
  void ApplyChanges(const std::vector<VarDelta>& changes, const StoryCreatorData& chapter, std::string_view clipId);
  bool IsClipAlreadyApplied(std::string_view clipId);
  // Lists the clip id as applied and saves.
  void MarkClipApplied(std::string_view clipId);
  void ClearAppliedClips();

  void EnqueueVisualCosts(const std::vector<VarDelta>& costs);
  bool HasPendingVisualCosts() const { return !_pendingVisualCosts.empty(); }
  // Empty queue: none. Otherwise the queued entries in order, and the queue is emptied.
  std::optional<std::vector<VarDelta>> DrainVisualCosts();
  void EnqueueVisualOutcomes(const std::vector<VarDelta>& outcomes);
  bool HasPendingVisualOutcomes() const { return !_pendingVisualOutcomes.empty(); }
  std::optional<std::vector<VarDelta>> DrainVisualOutcomes();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  int32_t ResolveStartValue(const StoryVariable& variable, const ConfigContainer* config);
  // The save's fixed stat field bound to the variable, or null (no binding, or a name that is no such field).
  float* GetBoundField(PlayerCharacteristics& stats, std::string_view variableName) const;
  void SyncToUserData(std::string_view name, int32_t value);
  UserDataManager* SaveManager();

  std::map<std::string, int32_t, StatNameLess> _values;
  std::map<std::string, StoryVariable, StatNameLess> _data;
  // The names as the chapter listed them; a later variable of the same name takes the earlier one's place.
  std::vector<std::string> _order;
  Ref<UserDataManager> _udm;
  std::vector<VarDelta> _pendingVisualCosts;
  std::vector<VarDelta> _pendingVisualOutcomes;
};

}  // namespace lorimend
