#pragma once
// One chapter of a story, the one form in which the game sees story content: its scenes in play order, its actors
// and stats, its music, voice-over switches, end-card texts and translations. A chapter is built afresh from the
// content server's files each time it loads and is shared by whoever reads it; the authoring operations below
// build and edit chapters in the tools and are never called in play.

#include "story/StoryActor.h"
#include "story/StoryScene.h"
#include "story/StoryVariable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class AudioClip;
struct StoryLocalizationData;

// Music for some scenes in place of the chapter's.
struct SceneBgmEntry {
  // Counts only for matching: play uses the file.
  std::shared_ptr<AudioClip> clip;
  // A file inside the chapter package.
  std::string fileName;
  float volume = 1;
  float trimStart = 0;
  float trimEnd = 0;
  std::vector<std::string> sceneIds;

  // The clip is an asset reference and is not listed.
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("fileName", fileName);
    v("volume", volume);
    v("trimStart", trimStart);
    v("trimEnd", trimEnd);
    v("sceneIds", sceneIds);
  }
};

// The texts of the card shown when the chapter ends.
struct EndScreenData {
  std::string currentChapterDescription;
  std::string nextChapterNumber;
  std::string nextChapterTitle;
  std::string nextChapterDescription;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("currentChapterDescription", currentChapterDescription);
    v("nextChapterNumber", nextChapterNumber);
    v("nextChapterTitle", nextChapterTitle);
    v("nextChapterDescription", nextChapterDescription);
  }
};

// How the authoring tools generate voice lines, and which kinds of beat play theirs.
struct VoiceoverSettings {
  std::string modelId = "eleven_flash_v2";
  float speed = 1;
  float stability = 0.5f;
  float similarity = 0.75f;
  float style = 0;
  bool speakerBoost = true;
  std::string outputFormat = "mp3_44100_128";
  bool playNarration = true;
  bool playDialogue = true;
  bool playChoice = true;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("modelId", modelId);
    v("speed", speed);
    v("stability", stability);
    v("similarity", similarity);
    v("style", style);
    v("speakerBoost", speakerBoost);
    v("outputFormat", outputFormat);
    v("playNarration", playNarration);
    v("playDialogue", playDialogue);
    v("playChoice", playChoice);
  }
};

struct StoryCreatorData {
  // The asset's own name, which the logs and the developer tools show.
  std::string name;
  // Empty for chapters from the content server: the active story's id comes from the library router.
  std::string storyId;
  std::vector<StoryScene> scenes;
  std::vector<StoryActor> actors;
  std::vector<StoryVariable> variables;
  // Fractional chapters exist.
  float chapterId = 0;
  // Shown before the title.
  std::string chapterNumber;
  std::string chapterTitle = "Untitled Chapter";
  // The loader keeps the segments' hold windows only while this is on.
  bool enableLoopHoldRanges = false;
  // The loader keeps the actors' framing only while this is on.
  bool enablePortraitZoom = false;
  // A pause of the video waits for the end of the current clip.
  bool pauseAtClipEnd = false;
  std::shared_ptr<AudioClip> backgroundMusic;
  float backgroundMusicVolume = 1;
  float backgroundMusicTrimStart = 0;
  float backgroundMusicTrimEnd = 0;
  // A file inside the chapter package.
  std::string backgroundMusicFile;
  // The music's volume factor while a voice line plays.
  float voiceoverDuckLevel = 0.35f;
  std::vector<SceneBgmEntry> sceneBgms;
  std::shared_ptr<StoryLocalizationData> localization;
  EndScreenData endScreen;
  std::string narratorVoiceId;
  std::string choiceVoiceId;
  VoiceoverSettings voiceoverSettings;

  // Lookups take the first match in list order: nothing keeps ids unique.
  const StoryActor* GetActor(std::string_view id) const;
  const StoryVariable* GetVariable(std::string_view id) const;
  // -1 when no scene has the id.
  int GetSceneIndex(std::string_view id) const;
  // The first entry that lists the scene and has music to play; none leaves the chapter's music playing.
  const SceneBgmEntry* ResolveSceneBgm(std::string_view sceneId) const;

  // An empty name becomes "Scene <n>".
  StoryScene& AddScene(std::string_view sceneName);
  // A scene under the parent, placed after the parent and the scenes already under it; none without a parent. A
  // parent that is not among the scenes gets its sub-scene at the end.
  StoryScene* AddSubScene(const StoryScene* parent);
  // As a sub-scene, that also starts the branch the option leads into; none without a parent or an option.
  StoryScene* AddBranchScene(const StoryScene* parent, std::string_view optionId, std::string_view sceneName);
  // Continues the option's branch after its last scene; none when the branch has no scenes yet.
  StoryScene* AddSceneToBranch(std::string_view optionId);
  static bool IsSubScene(const StoryScene& scene) { return !scene.parentSceneId.empty(); }
  static bool IsBranchScene(const StoryScene& scene) { return !scene.branchOptionId.empty(); }
  std::vector<StoryScene*> GetSubScenes(std::string_view parentId);
  std::vector<StoryScene*> GetBranchScenes(std::string_view optionId);
  // An empty name becomes "Actor <n>". The first actor is the player; colours cycle through a palette.
  StoryActor& AddActor(std::string_view actorName);
  // An empty name becomes "Var <n>"; colours cycle through a palette.
  StoryVariable& AddVariable(std::string_view variableName);
  // Options in scene, segment, beat and option order; none for an empty id.
  ChoiceOption* FindOptionById(std::string_view optionId);
  // Whether an export carries the hold windows: the switch is on, or some segment uses one.
  bool ShouldExportLoopHoldRanges() const;
  // Whether an export carries the actors' framing: the switch is on, or some actor frames its portrait.
  bool ShouldExportPortraitZoom() const;

  // Asset references are not listed, nor the translations, which travel in a document of their own.
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("name", name);
    v("storyId", storyId);
    v("scenes", scenes);
    v("actors", actors);
    v("variables", variables);
    v("chapterId", chapterId);
    v("chapterNumber", chapterNumber);
    v("chapterTitle", chapterTitle);
    v("enableLoopHoldRanges", enableLoopHoldRanges);
    v("enablePortraitZoom", enablePortraitZoom);
    v("pauseAtClipEnd", pauseAtClipEnd);
    v("backgroundMusicVolume", backgroundMusicVolume);
    v("backgroundMusicTrimStart", backgroundMusicTrimStart);
    v("backgroundMusicTrimEnd", backgroundMusicTrimEnd);
    v("backgroundMusicFile", backgroundMusicFile);
    v("voiceoverDuckLevel", voiceoverDuckLevel);
    v("sceneBgms", sceneBgms);
    v("endScreen", endScreen);
    v("narratorVoiceId", narratorVoiceId);
    v("choiceVoiceId", choiceVoiceId);
    v("voiceoverSettings", voiceoverSettings);
  }
};

}  // namespace lorimend
