/*
 * Control runs in two stages that share one hold on the player's decisions. OnCreate takes the
 * hold and registers a chapter that is already set; StartWhenReady, launched from OnStart, loads
 * one from the folder if needed, registers it, drops the hold and then asks for playback. The hold
 * has to outlast the registration.
 */
#include "devtools/local/LocalChapterTester.h"

#include "devtools/DeveloperSettings.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/LibraryRouter.h"
#include "game/content/StoryIdKey.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/loader/LocalChapterFolder.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/playback/EpisodeResume.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/save/UserDataManager.h"
#include "story/StoryCreatorData.h"

#include <regex>
#include <tuple>

namespace lorimend {

bool LocalChapterTester::InsideAuthoringEditor() { return !DeveloperSettings::Load().authoringChapter.empty(); }

float LocalChapterTester::Resolve(const StoryCreatorData* asset) {
  if (!asset) return 0;
  if (asset->chapterId > 0) return asset->chapterId;
  // The search ignores case, matches anywhere in the name and allows one underscore or space
  // before the number. "intro_chapter_2.5" captures "2.5", while "Chapter-3" does not match and
  // resolves to 0.
  static const std::regex CHAPTER_NUMBER(R"(Chapter[_\s]?(\d+(?:\.\d+)?))", std::regex::icase);
  std::smatch match;
  if (!std::regex_search(asset->name, match, CHAPTER_NUMBER)) return 0;
  return R2CloudConfig::ParseChapterId(match[1].str());
}

std::string LocalChapterTester::ResolveStoryId() const {
  std::string id = TrimStoryId(storyId);
  if (!id.empty()) return id;
  std::string active = LibraryRouter::ActiveStoryIdOrEmpty();
  return active.empty() ? DEFAULT_STORY_ID : active;
}

void LocalChapterTester::ActivateStory(const std::string& storyId) {
  if (auto* saves = DependencyResolver::Resolve<UserDataManager>()) {
    saves->ActivateStoryContext(storyId);
  } else {
    LibraryRouter::SetActiveStoryId(storyId);
  }
}

float LocalChapterTester::RegisterLocalChapter() {
  float chapterId = Resolve(chapter.get());
  if (chapterId <= 0) {
    Log::Warning("[LocalChapterTester] Couldn't resolve chapter ID for '{}'.", chapter ? chapter->name : "");
    return 0;
  }
  // Resolved once and used for both calls, so the activated story and the registry key agree.
  std::string story = ResolveStoryId();
  ActivateStory(story);
  RemoteEpisodeRegistry::Register(story, chapterId, chapter);
  Log::Info("[LocalChapterTester] Story '{}' Chapter {} → '{}' ({} scenes)", story, ShortestText(chapterId),
            chapter->name, chapter->scenes.size());
  return chapterId;
}

void LocalChapterTester::OnCreate() {
  if (!InsideAuthoringEditor()) {
    // Returning before the hold is taken leaves _holdsDecisions false, so OnDestroy has nothing to
    // release.
    SetEnabled(false);
    return;
  }
  // Until the chapter is registered the episode player would find it missing and fetch the served one in its place.
  EpisodeResume::HoldDecisions();
  _holdsDecisions = true;
  if (chapter) RegisterLocalChapter();
}

void LocalChapterTester::OnStart() { std::ignore = Run(StartWhenReady()); }

void LocalChapterTester::OnDestroy() { ReleaseDecisions(); }

void LocalChapterTester::ReleaseDecisions() {
  // StartWhenReady and OnDestroy both come here. The flag lets the first of them release and turns
  // the second into a no-op, which keeps one release to one hold.
  if (!_holdsDecisions) return;
  _holdsDecisions = false;
  EpisodeResume::ReleaseDecisions();
}

Task<> LocalChapterTester::StartWhenReady() {
  if (!InsideAuthoringEditor()) co_return;
  // A chapter that is already set wins over the folder.
  if (!chapter && !chapterFolder.empty()) {
    // Start-up settles the running story, which a blank story id stands for; the folder's own id keys nothing yet.
    co_await Until([] { return LibraryBootPrep::IsReady(); });
    chapter = co_await LocalChapterFolder::Load(chapterFolder, ResolveStoryId());
  }
  // This runs even for a chapter OnCreate has registered, because the result also decides whether
  // playback is requested below.
  const bool registered = chapter && RegisterLocalChapter() > 0;
  if (registered) co_await NextFrame();
  // Without a chapter of its own the player goes on as it would have, with the served one.
  ReleaseDecisions();
  if (!registered) co_return;
  if (auto* episodePlayer = DependencyResolver::Resolve<ZB_EpisodePlayer>()) episodePlayer->BeginActiveStoryPlayback();
}

}  // namespace lorimend
