/*
 * Holds the current chapter's stat values, announces each change and writes it to the player's
 * save. Initialise must run first: it fills the values, and Add ignores names it did not set up.
 * ApplyChanges turns authored deltas into Add calls and uses clip ids stored in the save so that a
 * clip counts once per chapter. The visual queues are separate from this: they carry deltas to be
 * shown and change no value.
 */
#include "game/stats/ZB_VariableSystem.h"

#include "engine/core/Approximately.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/state/save/UserDataManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace lorimend {
namespace {

constexpr std::string_view OPTION_CLIP_PREFIX = "opt:";
constexpr std::string_view PAID_CLIP_PREFIX = "paid:";

// The sum is formed in 64 bits, so 2147483647 plus 1 stays at 2147483647 instead of overflowing.
int32_t SaturatingAdd(int32_t value, int32_t delta) {
  int64_t sum = static_cast<int64_t>(value) + delta;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void AppendVisible(std::vector<VarDelta>& queue, const std::vector<VarDelta>& deltas) {
  for (const VarDelta& entry : deltas) {
    // Only 0 and denormal values are left out: an authored 0.0001 is still a change the player should see.
    if (!ApproximatelyZero(entry.delta)) queue.push_back(VarDelta{entry.varId, entry.delta});
  }
}

std::optional<std::vector<VarDelta>> Drain(std::vector<VarDelta>& queue) {
  if (queue.empty()) return std::nullopt;
  // The exchange leaves the queue empty, so each entry is handed out once. Callers get nullopt,
  // not an empty list, when nothing is waiting.
  return std::exchange(queue, {});
}

}  // namespace

std::string ZB_VariableSystem::OptionClipId(std::string_view choiceBeatId, int optionIndex) {
  return fmt::format("{}{}:{}", OPTION_CLIP_PREFIX, choiceBeatId, optionIndex);
}

// Beat "b7" with option 1 gives "paid:opt:b7:1" here and "opt:b7:1" above. The two ids differ, so
// marking one as applied does not block the other.
std::string ZB_VariableSystem::PaidOptionClipId(std::string_view choiceBeatId, int optionIndex) {
  return std::string(PAID_CLIP_PREFIX) + OptionClipId(choiceBeatId, optionIndex);
}

void ZB_VariableSystem::OnCreate() { DependencyResolver::Register(*this); }

void ZB_VariableSystem::OnStart() { SaveManager(); }

UserDataManager* ZB_VariableSystem::SaveManager() {
  if (!_udm) _udm = DependencyResolver::Resolve<UserDataManager>();
  UserDataManager* save = _udm.Get();
  // Null until the save data is ready, even if the manager exists. Callers then work on the values
  // in memory alone, and ask again each time.
  return save && save->IsDataReady() ? save : nullptr;
}

void ZB_VariableSystem::Initialise(const StoryCreatorData& chapter) {
  _values.clear();
  _data.clear();
  _order.clear();
  UserDataManager* save = SaveManager();
  const Containers* holder = DependencyResolver::Resolve<Containers>();
  const ConfigContainer* config = holder ? holder->GetConfigContainer() : nullptr;

  // An empty variable list is a chapter like any other: its guard starts over and the HUD hears of it, so no stat
  // widget of the previous chapter stays on screen.
  if (save) {
    ChapterProgress& progress = save->Data().progress;
    // Entering the same chapter again keeps the list, so clips already counted are not added a
    // second time. Another chapter id starts an empty one.
    if (chapter.chapterId != progress.appliedClipsChapter) {
      progress.appliedClipsChapter = chapter.chapterId;
      progress.appliedClipIds.clear();
      save->SaveData();
    }
  }

  for (const StoryVariable& variable : chapter.variables) {
    int32_t start = ResolveStartValue(variable, config);
    // emplace leaves an existing key untouched, so the old entry must go first for a repeated name
    // to take the later definition. In the order list the name keeps its first position but takes
    // the later spelling.
    _values.erase(variable.name);
    _data.erase(variable.name);
    auto listed =
        std::ranges::find_if(_order, [&](const std::string& name) { return SameStatName(name, variable.name); });
    if (listed == _order.end()) {
      _order.push_back(variable.name);
    } else {
      *listed = variable.name;
    }
    _values.emplace(variable.name, start);
    _data.emplace(variable.name, variable);
    // Old and new value are equal here, so this announces a start and not a change. Variables
    // further down the list are not stored yet, and Get returns 0 for them until the loop reaches
    // them.
    OnVariableChanged(variable.name, start, start);
  }

  try {
    OnStoryInitialized(chapter);
  } catch (const std::exception& failure) {
    Log::Error("[ZB_VariableSystem] OnStoryInitialized handler threw: {}", failure.what());
  }
}

// The first source that has a value wins: the saved stat, the configured start, a non-zero
// authored start, the bound save field, then 0. A saved or configured 0 counts as a value and ends
// the search, while an authored 0 falls through to the bound field.
int32_t ZB_VariableSystem::ResolveStartValue(const StoryVariable& variable, const ConfigContainer* config) {
  UserDataManager* save = SaveManager();
  if (save && save->Data().characteristics.HasStat(variable.name)) {
    return RoundToInt(save->Data().characteristics.GetStat(variable.name));
  }
  if (config) {
    if (std::optional<int> configured = config->TryGetStatStartValue(variable.name)) {
      if (save) {
        // Saved at once, so the next launch reads it as the player's own value.
        save->Data().characteristics.SetStat(variable.name, static_cast<float>(*configured));
        save->SaveData();
      }
      return *configured;
    }
  }
  if (!ApproximatelyZero(variable.startVal)) return RoundToInt(variable.startVal);
  if (save) {
    if (const float* field = GetBoundField(save->Data().characteristics, variable.name)) return RoundToInt(*field);
  }
  return 0;
}

// The result points into the given stats, so it must not outlive them. Null when the variable has
// no binding or its binding names a field other than these three.
float* ZB_VariableSystem::GetBoundField(PlayerCharacteristics& stats, std::string_view variableName) const {
  auto binding = std::ranges::find_if(
      bindings, [&](const VariableBinding& entry) { return SameStatName(entry.variableName, variableName); });
  if (binding == bindings.end()) return nullptr;
  if (SameStatName(binding->userDataField, "power")) return &stats.power;
  if (SameStatName(binding->userDataField, "image")) return &stats.image;
  if (SameStatName(binding->userDataField, "heat")) return &stats.heat;
  return nullptr;
}

// An unknown name also gives 0; Data tells the two cases apart by returning null.
int32_t ZB_VariableSystem::Get(std::string_view name) const {
  auto found = _values.find(name);
  return found == _values.end() ? 0 : found->second;
}

const StoryVariable* ZB_VariableSystem::Data(std::string_view name) const {
  auto found = _data.find(name);
  return found == _data.end() ? nullptr : &found->second;
}

std::vector<std::string> ZB_VariableSystem::AllNames() const { return _order; }

void ZB_VariableSystem::Add(std::string_view name, int32_t delta) {
  if (delta == 0) return;
  auto found = _values.find(name);
  if (found == _values.end()) return;
  int32_t old = found->second;
  int32_t now = SaturatingAdd(old, delta);
  // Stored before the save and the announcement, so a handler that calls Get already sees the new
  // value.
  found->second = now;
  SyncToUserData(name, now);
  OnVariableChanged(std::string(name), old, now);
}

void ZB_VariableSystem::SyncToUserData(std::string_view name, int32_t value) {
  UserDataManager* save = SaveManager();
  if (!save) return;
  PlayerCharacteristics& stats = save->Data().characteristics;
  stats.SetStat(name, static_cast<float>(value));
  // The bound field mirrors the stat entry, so both have to be written together to stay equal.
  if (float* field = GetBoundField(stats, name)) *field = static_cast<float>(value);
  save->SaveData();
}

void ZB_VariableSystem::ApplyChanges(const std::vector<VarDelta>& changes, const StoryCreatorData& chapter,
                                     std::string_view clipId) {
  // An empty clip id turns the guard off, and such changes are applied on every call.
  if (!clipId.empty() && IsClipAlreadyApplied(clipId)) return;
  for (const VarDelta& change : changes) {
    if (change.delta == 0) continue;
    const StoryVariable* variable = chapter.GetVariable(change.varId);
    if (!variable) continue;
    // Authored deltas are truncated toward zero: 2.9 adds 2, 0.5 adds nothing.
    Add(variable->name, SaturatingInt(change.delta));
  }
  // Marked even if every change was skipped, so the clip is not looked at again in this chapter.
  if (!clipId.empty()) MarkClipApplied(clipId);
}

bool ZB_VariableSystem::IsClipAlreadyApplied(std::string_view clipId) {
  if (clipId.empty()) return false;
  UserDataManager* save = SaveManager();
  // Without a save there is no record, so every clip counts as new.
  if (!save) return false;
  const std::vector<std::string>& applied = save->Data().progress.appliedClipIds;
  return std::ranges::find(applied, clipId) != applied.end();
}

void ZB_VariableSystem::MarkClipApplied(std::string_view clipId) {
  UserDataManager* save = SaveManager();
  if (!save) return;
  std::vector<std::string>& applied = save->Data().progress.appliedClipIds;
  if (std::ranges::find(applied, clipId) == applied.end()) applied.emplace_back(clipId);
  save->SaveData();
}

// Lets the chapter's clips be applied again. The stat values keep what those clips have already
// added.
void ZB_VariableSystem::ClearAppliedClips() {
  UserDataManager* save = SaveManager();
  if (!save) return;
  save->Data().progress.appliedClipIds.clear();
  save->SaveData();
}

void ZB_VariableSystem::EnqueueVisualCosts(const std::vector<VarDelta>& costs) {
  AppendVisible(_pendingVisualCosts, costs);
}

std::optional<std::vector<VarDelta>> ZB_VariableSystem::DrainVisualCosts() { return Drain(_pendingVisualCosts); }

// Kept apart from the costs, so that each kind can be drained at its own moment.
void ZB_VariableSystem::EnqueueVisualOutcomes(const std::vector<VarDelta>& outcomes) {
  AppendVisible(_pendingVisualOutcomes, outcomes);
}

std::optional<std::vector<VarDelta>> ZB_VariableSystem::DrainVisualOutcomes() { return Drain(_pendingVisualOutcomes); }

}  // namespace lorimend
