#pragma once
// Plays a chapter from this machine through the game's own episode player, in place of the one the content server
// would send: it makes the chapter's story the active one, registers the chapter as that story's loaded chapter, and
// asks the episode player to start the active story, which then plays the registered chapter whenever that chapter
// is the one it resumes or starts at. From the tester's creation until then the player's decisions wait, so the
// served chapter is neither fetched in its place nor started first. It works only inside the authoring editor (an
// authoring chapter is named in the developer settings) and switches itself off anywhere else; it must be created
// before the episode player so that the player's first decision waits too.

#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lorimend {

struct StoryCreatorData;

class LocalChapterTester : public Component {
 public:
  static constexpr const char* DEFAULT_STORY_ID = "ProjectOVRIN";

  // The story the chapter is registered under; blank falls back to the active story, then to the default.
  std::string storyId = DEFAULT_STORY_ID;
  std::shared_ptr<StoryCreatorData> chapter;
  // Read into chapter once start-up is ready, when no chapter is set: the authoring editor's unpacked folder.
  std::filesystem::path chapterFolder;

  // The chapter's own id when above 0, else the number after the word Chapter in its name; 0 without either.
  static float Resolve(const StoryCreatorData* asset);
  // The chapter id registered, 0 when none could be resolved (nothing is then activated or registered).
  float RegisterLocalChapter();
  std::string ResolveStoryId() const;
  // Through the save manager when there is one, so the save switches to the story's progress as well.
  static void ActivateStory(const std::string& storyId);

  // The developer settings name an authoring chapter.
  static bool InsideAuthoringEditor();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  Task<> StartWhenReady();
  void ReleaseDecisions();

  bool _holdsDecisions = false;
};

}  // namespace lorimend
