/*
 * Looks up and grows the parts of one chapter. Scenes, actors and variables sit by value in
 * vectors, so the pointers and references returned here lead into those vectors, and an addition
 * to the same vector can leave them dangling. A scene added under a parent goes through NewScene
 * and InsertUnder, which place it by its parent; AddSceneToBranch instead puts its scene after the
 * branch's last one and links the two. The hierarchy is held in ids on the scenes, parentSceneId
 * and branchOptionId, which ScenesWhere filters by.
 */
#include "story/StoryCreatorData.h"

#include "story/StoryIds.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace lorimend {
namespace {

constexpr std::array<std::string_view, 6> ACTOR_COLORS{"#4a9eff", "#34d399", "#e5a500",
                                                       "#f87171", "#a78bfa", "#22d3ee"};
constexpr std::array<std::string_view, 6> VARIABLE_COLORS{"#e5a500", "#f87171", "#4a9eff",
                                                          "#34d399", "#a78bfa", "#fb923c"};
constexpr std::string_view SUB_SCENE_NAME = "SubScene";
constexpr std::string_view BRANCH_SCENE_NAME = "Branch";

template <typename T>
const T* FindById(const std::vector<T>& items, std::string_view id) {
  auto found = std::ranges::find(items, id, &T::id);
  return found == items.end() ? nullptr : &*found;
}

// The index wraps round: index 6 in a palette of 6 gives the first colour again.
template <size_t N>
std::string PaletteColor(const std::array<std::string_view, N>& palette, size_t index) {
  return std::string(palette[index % N]);
}

StoryScene NewScene(std::string name) {
  StoryScene scene;
  scene.id = NewStoryId(SHORT_ID_LENGTH);
  scene.name = std::move(name);
  scene.mode = SceneMode::Pause;
  return scene;
}

// After the parent and the run of scenes directly below it that hang under it; at the end when the parent is not in
// the list.
StoryScene& InsertUnder(std::vector<StoryScene>& scenes, const StoryScene& parent, StoryScene scene) {
  // The id is read before the insertion, which may move the scenes and leave parent referring to
  // something else.
  scene.parentSceneId = parent.id;
  // Matched by address, not by id: a copy of a listed scene counts as absent.
  auto position = std::ranges::find_if(scenes, [&](const StoryScene& s) { return &s == &parent; });
  if (position != scenes.end()) {
    // With P, a, b, Q in the list and a and b under P, the walk stops at Q and the new scene lands
    // between b and Q.
    ++position;
    while (position != scenes.end() && position->parentSceneId == parent.id) ++position;
  }
  return *scenes.insert(position, std::move(scene));
}

std::vector<StoryScene*> ScenesWhere(std::vector<StoryScene>& scenes, std::string_view id,
                                     std::string StoryScene::* key) {
  std::vector<StoryScene*> result;
  // Top-level scenes have an empty parentSceneId, so an empty id would otherwise match all of
  // them.
  if (id.empty()) return result;
  for (StoryScene& scene : scenes) {
    if (scene.*key == id) result.push_back(&scene);
  }
  return result;
}

}  // namespace

const StoryActor* StoryCreatorData::GetActor(std::string_view id) const { return FindById(actors, id); }

const StoryVariable* StoryCreatorData::GetVariable(std::string_view id) const { return FindById(variables, id); }

int StoryCreatorData::GetSceneIndex(std::string_view id) const {
  const StoryScene* scene = FindById(scenes, id);
  return scene ? static_cast<int>(scene - scenes.data()) : -1;
}

const SceneBgmEntry* StoryCreatorData::ResolveSceneBgm(std::string_view sceneId) const {
  if (sceneId.empty()) return nullptr;
  for (const SceneBgmEntry& entry : sceneBgms) {
    // An entry with neither clip nor file name is passed over, so a later one listing the same
    // scene can still be chosen.
    bool hasMusic = entry.clip || !entry.fileName.empty();
    if (hasMusic && std::ranges::find(entry.sceneIds, sceneId) != entry.sceneIds.end()) return &entry;
  }
  return nullptr;
}

StoryScene& StoryCreatorData::AddScene(std::string_view sceneName) {
  // Sub-scenes and branch scenes count too: after one scene with two sub-scenes the next is "Scene
  // 4".
  std::string named = sceneName.empty() ? fmt::format("Scene {}", scenes.size() + 1) : std::string(sceneName);
  return scenes.emplace_back(NewScene(std::move(named)));
}

StoryScene* StoryCreatorData::AddSubScene(const StoryScene* parent) {
  if (!parent) return nullptr;
  return &InsertUnder(scenes, *parent, NewScene(std::string(SUB_SCENE_NAME)));
}

StoryScene* StoryCreatorData::AddBranchScene(const StoryScene* parent, std::string_view optionId,
                                             std::string_view sceneName) {
  if (!parent || optionId.empty()) return nullptr;
  StoryScene scene = NewScene(sceneName.empty() ? std::string(BRANCH_SCENE_NAME) : std::string(sceneName));
  scene.branchOptionId = optionId;
  // Marks the scene that opens the branch; AddSceneToBranch does not set it on those that follow.
  scene.isBranchTag = true;
  return &InsertUnder(scenes, *parent, std::move(scene));
}

StoryScene* StoryCreatorData::AddSceneToBranch(std::string_view optionId) {
  std::vector<StoryScene*> branch = GetBranchScenes(optionId);
  if (branch.empty()) return nullptr;
  StoryScene& last = *branch.back();
  // The opening scene is counted, so the first continuation is "Scene 1".
  StoryScene scene = NewScene(fmt::format("Scene {}", branch.size()));
  scene.parentSceneId = last.parentSceneId;
  scene.branchOptionId = optionId;
  // The link is written while last still refers to the branch's end and scene still holds its id:
  // the insertion below may move the listed scenes and takes the contents of scene.
  last.nextSceneId = scene.id;
  auto position = scenes.begin() + (&last - scenes.data()) + 1;
  return &*scenes.insert(position, std::move(scene));
}

std::vector<StoryScene*> StoryCreatorData::GetSubScenes(std::string_view parentId) {
  return ScenesWhere(scenes, parentId, &StoryScene::parentSceneId);
}

std::vector<StoryScene*> StoryCreatorData::GetBranchScenes(std::string_view optionId) {
  return ScenesWhere(scenes, optionId, &StoryScene::branchOptionId);
}

StoryActor& StoryCreatorData::AddActor(std::string_view actorName) {
  StoryActor actor;
  actor.id = NewStoryId(SHORT_ID_LENGTH);
  actor.name = actorName.empty() ? fmt::format("Actor {}", actors.size() + 1) : std::string(actorName);
  actor.color = PaletteColor(ACTOR_COLORS, actors.size());
  // Tested before the actor is added, so it is true for the first one alone.
  actor.isPlayer = actors.empty();
  return actors.emplace_back(std::move(actor));
}

StoryVariable& StoryCreatorData::AddVariable(std::string_view variableName) {
  StoryVariable variable;
  variable.id = NewStoryId(SHORT_ID_LENGTH);
  variable.name = variableName.empty() ? fmt::format("Var {}", variables.size() + 1) : std::string(variableName);
  variable.color = PaletteColor(VARIABLE_COLORS, variables.size());
  return variables.emplace_back(std::move(variable));
}

// A later change to the scenes or to the beat's options can leave the returned pointer dangling.
ChoiceOption* StoryCreatorData::FindOptionById(std::string_view optionId) {
  if (optionId.empty()) return nullptr;
  for (StoryScene& scene : scenes) {
    for (VideoSegment& segment : scene.segments) {
      for (StoryClip& clip : segment.clips) {
        for (ChoiceOption& option : clip.options) {
          if (option.id == optionId) return &option;
        }
      }
    }
  }
  return nullptr;
}

bool StoryCreatorData::ShouldExportLoopHoldRanges() const {
  if (enableLoopHoldRanges) return true;
  return std::ranges::any_of(scenes, [](const StoryScene& scene) {
    return std::ranges::any_of(scene.segments, &VideoSegment::useHoldWindow);
  });
}

bool StoryCreatorData::ShouldExportPortraitZoom() const {
  return enablePortraitZoom || std::ranges::any_of(actors, &StoryActor::usePortraitZoom);
}

}  // namespace lorimend
