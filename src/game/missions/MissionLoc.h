#pragma once
// Gives a mission its name in the player's language. A chapter carries the name's translations; a starting mission
// copies them into the save, so the name stays translated in later chapters that do not carry it.

#include <string>
#include <string_view>

namespace lorimend {

class LocalizationManager;
struct MissionState;
struct StoryCreatorData;

class MissionLoc {
 public:
  // The translation for the current language, else the authored name; empty without a state.
  static std::string Name(const MissionState* state);
  // Records the beat whose translations hold the name and copies them from the chapter.
  static void Capture(MissionState* state, std::string_view clipId, const StoryCreatorData* chapter);
  // Copies the translations again from this chapter, for an active mission with a recorded beat.
  static void Refresh(MissionState* state, const StoryCreatorData* chapter);

 private:
  static LocalizationManager* Loc();
  static void CopyFrom(MissionState& state, const StoryCreatorData* chapter);
};

}  // namespace lorimend
