/*
 * Covers LocalChapterTester on its own and inside a running scene. The plain tests call its
 * resolving and registering methods directly; the lifecycle tests place it before an episode
 * player, finish the boot preparation and let frames run. In both the outcome is read from shared
 * state: the active story in LibraryRouter and the chapter that RemoteEpisodeRegistry holds for a
 * story and a number. The lifecycle tests also record the chapters that start, to show that each
 * runs once.
 */
#include "devtools/local/LocalChapterTester.h"

#include "engine/io/Settings.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/LibraryRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/playback/EpisodePlayerFixture.h"
#include "story/StoryCreatorData.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace lorimend {
namespace {

// An id of 0 stands for a chapter without one, so that its name has to supply it. The two scenes
// are what the log line in a later test counts.
std::shared_ptr<StoryCreatorData> Chapter(std::string name, float chapterId = 0) {
  auto chapter = std::make_shared<StoryCreatorData>();
  chapter->name = std::move(name);
  chapter->chapterId = chapterId;
  chapter->scenes.resize(2);
  return chapter;
}

TEST(LocalChapterTester, ResolvesTheChapterIdFromTheChapterOrItsName) {
  struct Case {
    const char* name;
    float chapterId;
    float expected;
  };
  // An id above zero wins, so "Chapter_9" with id 4 gives 4. With 0 or -1 the number is read from
  // the name in any case of letters, with an underscore, a space or nothing before it, and with
  // decimals, as in 2.5. No number gives 0.
  for (auto [name, chapterId, expected] : {Case{"Chapter_3", 0, 3},
                                           {"chapter 2.5 finale", 0, 2.5f},
                                           {"Intro", 0, 0},
                                           {"Chapter_9", 4, 4},
                                           {"CHAPTER12", -1, 12}}) {
    EXPECT_FLOAT_EQ(LocalChapterTester::Resolve(Chapter(name, chapterId).get()), expected) << name;
  }
  EXPECT_FLOAT_EQ(LocalChapterTester::Resolve(nullptr), 0);
}

TEST(LocalChapterTester, ABlankStoryIdFallsBackToTheActiveStoryThenTheDefault) {
  LocalChapterTester tester;
  struct Case {
    const char* setting;
    std::optional<std::string> active;
    const char* expected;
  };
  // No active story and an active story with an empty id both lead to the default. A setting with
  // text is trimmed and wins over the active story.
  for (const auto& [setting, active, expected] : {Case{"  ", std::nullopt, "ProjectOVRIN"},
                                                  {"", std::string(""), "ProjectOVRIN"},
                                                  {"", "wexborne", "wexborne"},
                                                  {" harbour ", "wexborne", "harbour"}}) {
    // The router is shared, so the active story is set anew in each turn and no case sees the one
    // before it.
    LibraryRouter::SetActiveStoryId(active);
    tester.storyId = setting;
    EXPECT_EQ(tester.ResolveStoryId(), expected) << "'" << setting << "'";
  }
}

TEST(LocalChapterTester, RegistersUnderTheStoryAndActivatesItAndALaterOneReplacesIt) {
  testing::LogCapture log;
  LocalChapterTester first;
  // The spaces must be gone before the chapter is stored, as the lookup below asks for the trimmed
  // id.
  first.storyId = " harbour ";
  first.chapter = Chapter("Chapter_2");
  EXPECT_FLOAT_EQ(first.RegisterLocalChapter(), 2);
  EXPECT_EQ(LibraryRouter::ActiveStoryId(), "harbour");
  EXPECT_EQ(RemoteEpisodeRegistry::GetOrNull("harbour", 2), first.chapter);
  EXPECT_TRUE(log.Contains("[LocalChapterTester] Story 'harbour' Chapter 2 → 'Chapter_2' (2 scenes)"));

  LocalChapterTester second;
  second.storyId = "harbour";
  // This name holds no number, so the id of 2 decides. It gives the same key as the first chapter,
  // whose place it takes.
  second.chapter = Chapter("the finale", 2);
  EXPECT_FLOAT_EQ(second.RegisterLocalChapter(), 2);
  EXPECT_EQ(RemoteEpisodeRegistry::GetOrNull("harbour", 2), second.chapter);
}

TEST(LocalChapterTester, AChapterWithoutAnIdIsNeitherActivatedNorRegistered) {
  testing::LogCapture log;
  // A different story is active beforehand, so a wrong activation would show as a change to
  // "harbour".
  LibraryRouter::SetActiveStoryId("wexborne");
  LocalChapterTester tester;
  tester.storyId = "harbour";
  tester.chapter = Chapter("Intro");
  // 0 is the answer for a chapter whose id could not be resolved.
  EXPECT_FLOAT_EQ(tester.RegisterLocalChapter(), 0);
  EXPECT_TRUE(log.Contains("[LocalChapterTester] Couldn't resolve chapter ID for 'Intro'."));
  EXPECT_EQ(LibraryRouter::ActiveStoryId(), "wexborne");
  EXPECT_TRUE(RemoteEpisodeRegistry::AllKeys().empty());
}

// The tester in the game's own scene order: made before an episode player on a fresh launch, with the served chapter 1
// on the loopback content server.
class LocalChapterTesterLifecycle : public testing::EpisodePlayerFixture {
 protected:
  // Stepped time, meant to cover start-up, loading and the start of the episode.
  static constexpr double SETTLE_SECONDS = 3;
  static constexpr const char* SERVED_SCENE = "served";

  void SetUp() override {
    EpisodePlayerFixture::SetUp();
    // Editor settings and the served chapter are in place before the launch, so start-up finds
    // both.
    InsideEditor(true);
    Publish({{1, testing::Scenes({fmt::format(R"("id":"{}","segments":[])", SERVED_SCENE)})}});
    Launch();
  }
  void TearDown() override {
    // Settings are global, so an empty set is installed to keep the editor switch from reaching
    // later tests.
    Settings::Install(JsonValue());
    EpisodePlayerFixture::TearDown();
  }

  static void InsideEditor(bool inside) {
    // An authoring chapter in the developer settings is what counts as being inside the editor; an
    // empty object counts as outside.
    Settings::Install(*JsonValue::Parse(inside ? R"({"developer": {"authoringChapter": "chapter_001"}})" : "{}"));
  }

  LocalChapterTester& AddTester(std::shared_ptr<StoryCreatorData> local, std::filesystem::path folder = {}) {
    // Created inactive so that story, chapter and folder are set before the tester wakes. A test
    // passes a chapter or a folder and leaves the other empty.
    Node& node = SceneManager::Get().Active()->Root().AddChild("LocalChapterTester", false);
    auto& tester = node.Add<LocalChapterTester>();
    tester.storyId = STORY;
    tester.chapter = std::move(local);
    tester.chapterFolder = std::move(folder);
    node.SetActive(true);
    return tester;
  }

  static std::shared_ptr<StoryCreatorData> LocalChapter() {
    auto local = std::make_shared<StoryCreatorData>();
    local->name = "Chapter_1";
    local->scenes.resize(1);
    // Marks the chapter as the local one, since the served chapter has the same number but a scene
    // called "served".
    local->scenes[0].id = "local";
    return local;
  }

  std::shared_ptr<StoryCreatorData> Playing() const { return RemoteEpisodeRegistry::GetOrNull(STORY, 1); }

  testing::LogCapture log;
  std::vector<float> started;
  // Declared after the vector it fills, so it is destroyed first and the handler cannot write to a
  // vector that is gone.
  ScopedConnection startWatch =
      ZB_EpisodePlayer::OnEpisodeStarted.Connect([this](float chapter) { started.push_back(chapter); });
};

TEST_F(LocalChapterTesterLifecycle, OutsideTheEditorItSwitchesOffAndTheServedChapterPlays) {
  // Replaces the setting made in SetUp, and has to come before the tester is added and wakes.
  InsideEditor(false);
  std::shared_ptr<StoryCreatorData> local = LocalChapter();
  LocalChapterTester& tester = AddTester(local);
  AddPlayer();
  LibraryBootPrep::Finish();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_FALSE(tester.Enabled());
  ASSERT_NE(Playing(), nullptr);
  // The registry holds a chapter, but not the object given to the tester, so it came from the
  // server.
  EXPECT_NE(Playing(), local);
  EXPECT_EQ(started, std::vector<float>{1});
}

// The player's own start waits for the tester, plays the registered chapter, and the tester's request after it
// starts nothing more.
TEST_F(LocalChapterTesterLifecycle, TheRegisteredChapterStartsOnceAndNothingIsFetchedForIt) {
  std::shared_ptr<StoryCreatorData> local = LocalChapter();
  AddTester(local);
  AddPlayer();
  LibraryBootPrep::Finish();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(Playing(), local);
  EXPECT_EQ(started, std::vector<float>{1});
  // The loader's line for chapter 1 would appear if the served chapter had been fetched as well.
  EXPECT_FALSE(log.Contains("[R2ChapterLoader] Chapter 1"));
}

// A folder is read only once start-up is ready, frames after the player could have decided: the player waits for it
// instead of fetching the served chapter.
TEST_F(LocalChapterTesterLifecycle, ThePlayerWaitsForTheFolderToBeRead) {
  testing::TempFolder temp;
  const std::filesystem::path folder = temp.Path() / "chapter_001";
  std::filesystem::create_directories(folder);
  testing::WriteFile(
      folder / "chapter.json",
      R"({"format": "Lorimend.ChapterV1", "chapterId": 1, "scenes": [{"id": "local", "segments": []}]})");
  // With no chapter object the tester has to build one from the folder.
  AddTester(nullptr, folder);
  AddPlayer();
  LibraryBootPrep::Finish();
  frames.StepSeconds(SETTLE_SECONDS);
  ASSERT_NE(Playing(), nullptr);
  // The JSON gives no name, so the chapter is called after its folder.
  EXPECT_EQ(Playing()->name, "chapter_001");
  EXPECT_EQ(started, std::vector<float>{1});
  EXPECT_FALSE(log.Contains("[R2ChapterLoader] Chapter 1"));
}

// A folder that cannot be read leaves the player to go on with the served chapter rather than wait for ever.
TEST_F(LocalChapterTesterLifecycle, AnUnreadableFolderReleasesThePlayer) {
  testing::TempFolder temp;
  // The temporary folder exists, but this one inside it is never created, so reading it fails.
  AddTester(nullptr, temp.Path() / "missing");
  AddPlayer();
  LibraryBootPrep::Finish();
  frames.StepSeconds(SETTLE_SECONDS);
  ASSERT_NE(Playing(), nullptr);
  EXPECT_NE(Playing()->scenes.at(0).id, "local");
  EXPECT_EQ(started, std::vector<float>{1});
}

TEST_F(LocalChapterTesterLifecycle, WithoutAPlayerItRegistersSilentlyAndALaterPlayerIsNotHeld) {
  std::shared_ptr<StoryCreatorData> local = LocalChapter();
  AddTester(local);
  LibraryBootPrep::Finish();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(Playing(), local);
  // The message after the check is evaluated on failure alone, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  // The player arrives when the tester has long finished. It must start the registered chapter
  // once, without waiting for a signal that has already passed.
  AddPlayer();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(started, std::vector<float>{1});
  EXPECT_EQ(Playing(), local);
}

}  // namespace
}  // namespace lorimend
