/*
 * SetUp follows the order the parts depend on: the save is launched, the chapter filled, the
 * variable system initialised from that chapter, and the manager built over the system last. Tests
 * then act through Start or through clips of their own and read the result from the live save with
 * State and Diamonds.
 */
#pragma once
// A launched game state for the mission pieces: the save with its currency manager, a chapter with two stats in a
// variable system, and the mission manager over it. Chapters and beats are built in the test.

#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/missions/MissionManager.h"
#include "game/state/SaveFixture.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"

#include <optional>
#include <string>
#include <vector>

namespace lorimend::testing {

inline constexpr float MISSION_CHAPTER = 2;

class MissionFixture : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    save = &Launch({.currency = true});
    chapter.chapterId = MISSION_CHAPTER;
    for (const char* id : {"courage", "trust"}) {
      StoryVariable& variable = chapter.variables.emplace_back();
      variable.id = id;
      // The id and the name differ only in their capital, and stats are looked up by name. The
      // std::string makes this compare text instead of pointers.
      variable.name = id == std::string("courage") ? "Courage" : "Trust";
    }
    Node& holder = SceneManager::Get().Active()->Root().AddChild("variables", false);
    variables = &holder.Add<ZB_VariableSystem>();
    holder.SetActive(true);
    variables->Initialise(chapter);
    // Held in an optional so that a test can build it anew, for instance with a null variable
    // system.
    manager.emplace(variables);
  }

  static StoryClip StartBeat(float start, std::vector<MissionRewardBracket> brackets) {
    StoryClip clip;
    clip.id = "start";
    clip.contentType = ContentType::MissionStart;
    clip.missionId = "7";
    clip.missionName = "The green seal";
    clip.missionStartProgress = start;
    clip.missionRewardBrackets = std::move(brackets);
    return clip;
  }
  static MissionRewardBracket Bracket(float goal, int gems, std::vector<VarDelta> stats = {}) {
    return {.goalPercent = goal, .gems = gems, .statRewards = std::move(stats)};
  }

  void Start(float start, std::vector<MissionRewardBracket> brackets) {
    manager->StartMission(StartBeat(start, std::move(brackets)), &chapter, 0);
  }
  // Refers into the save that the save pointer names, so a test that relaunches has to reassign
  // that pointer first.
  MissionState& State() { return save->Data().progress.activeMission; }
  // Needs a currency manager to resolve; a test launched without one reads the stored balance
  // instead.
  float Diamonds() { return DependencyResolver::Resolve<CurrencyManager>()->GetCurrency(CurrencyType::Diamond); }

  UserDataManager* save = nullptr;
  StoryCreatorData chapter;
  ZB_VariableSystem* variables = nullptr;
  std::optional<MissionManager> manager;
};

}  // namespace lorimend::testing
