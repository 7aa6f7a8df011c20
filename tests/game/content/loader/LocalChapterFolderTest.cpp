/*
 * Loads chapters from authoring folders on disk through LocalChapterFolder::Load and looks at the
 * resulting StoryCreatorData. The fixture writes chapter.json and copies one video and one sound
 * next to it, and each test varies that folder. Two levels of failure are kept apart: a media file
 * that cannot be used leaves its clip null and logs a message, while an unusable folder or chapter
 * JSON gives no chapter and one error.
 */
#include "game/content/loader/LocalChapterFolder.h"

#include "engine/media/AudioClip.h"
#include "engine/media/VideoClip.h"
#include "game/content/loader/RemoteAssetMap.h"
#include "story/StoryCreatorData.h"
#include "testing/MediaTesting.h"
#include "testing/TempFolder.h"

#include <filesystem>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using testing::MediaPath;
using testing::TempFolder;
using testing::WriteFile;

// Two segments share a video; one beat has a sound, another a voice line.
constexpr const char* CHAPTER = R"json({
  "format": "Lorimend.ChapterV1", "chapterId": 3, "musicFile": "tone.ogg",
  "variables": [{"id": "courage", "name": "Courage"}],
  "scenes": [{"id": "dock", "mode": "Loop", "segments": [
    {"videoFile": "dock.mp4", "clips": [
      {"contentType": "SFX", "start": 0.5, "audioFile": "tone.ogg"},
      {"contentType": "Dialogue", "start": 1, "text": "Ticket, love.", "voiceFile": "tone.ogg"}]},
    {"videoFile": "dock.mp4", "start": 2, "clips": []},
    {"videoFile": "VIDEO", "start": 4, "clips": []}]}]
})json";

class LocalChapterFolderTest : public testing::MediaTest {
 protected:
  // A chapter folder with the chapter JSON, the one video and the one sound.
  fs::path MakeFolder(const std::string& lastVideo = "dock.mp4") {
    // The folder's name matters: it becomes the name of the loaded chapter.
    fs::path folder = temp / "authoring" / "chapter_003";
    fs::create_directories(folder / "Videos");
    fs::create_directories(folder / "Audio");
    // copy_file throws when the target exists, so a test that calls MakeFolder again must remove
    // the old folder first.
    fs::copy_file(MediaPath("counted.mp4"), folder / "Videos" / "dock.mp4");
    fs::copy_file(MediaPath("tone.ogg"), folder / "Audio" / "tone.ogg");
    std::string chapter = CHAPTER;
    // Swaps the marker in the third segment for the given name. The search is case-sensitive, so
    // the "videoFile" keys are not hit, and 5 is the marker's length.
    chapter.replace(chapter.find("VIDEO"), 5, lastVideo);
    WriteFile(folder / "chapter.json", chapter);
    return folder;
  }

  std::shared_ptr<StoryCreatorData> Load(const fs::path& folder) {
    return Await(LocalChapterFolder::Load(folder, "wexborne"));
  }

  TempFolder temp;
};

TEST_F(LocalChapterFolderTest, BuildsTheChapterWithItsMediaAttachedAsClips) {
  std::shared_ptr<StoryCreatorData> chapter = Load(MakeFolder());
  ASSERT_NE(chapter, nullptr);
  EXPECT_EQ(chapter->name, "chapter_003");
  EXPECT_FLOAT_EQ(chapter->chapterId, 3);
  const std::vector<VideoSegment>& segments = chapter->scenes.at(0).segments;
  ASSERT_EQ(segments.size(), 3u);
  ASSERT_NE(segments[0].videoClip, nullptr);
  EXPECT_EQ(segments[0].videoClip->Width(), 320);
  // The same clip object, not just an equal one: a file named by two segments is shared.
  EXPECT_EQ(segments[1].videoClip, segments[0].videoClip);
  // The episode player plays a segment's own clip when no record sends it to the media cache.
  for (const VideoSegment& segment : segments) EXPECT_FALSE(RemoteAssetMap::Get(&segment));
  ASSERT_NE(segments[0].clips[0].audioClip, nullptr);
  // Sharing works across uses as well, since the sound effect and the voice line name the same
  // file.
  EXPECT_EQ(segments[0].clips[1].voiceClip, segments[0].clips[0].audioClip);
  EXPECT_NE(chapter->backgroundMusic, nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LocalChapterFolderTest, LeavesOutMediaThatIsMissingOrOutsideTheFolder) {
  struct Case {
    const char* video;
    const char* warning;
  };
  // The first name stays inside the folder but has no file. The second leads out of Videos and
  // must be refused, whether or not a file is there.
  for (auto [video, warning] : {Case{"gone.mp4", "missing Videos/gone.mp4"}, {"../secret.mp4", "refused"}}) {
    SCOPED_TRACE(video);
    // The log is not emptied between rounds, but the two warnings differ, so the first cannot
    // satisfy the second check.
    fs::remove_all(temp / "authoring");
    fs::path folder = MakeFolder(video);
    // A real video where the escaping name points.
    fs::copy_file(MediaPath("counted.mp4"), folder / "secret.mp4", fs::copy_options::overwrite_existing);
    std::shared_ptr<StoryCreatorData> chapter = Load(folder);
    ASSERT_NE(chapter, nullptr);
    // Only the third segment carries the bad name. The chapter still loads, and the first segment
    // keeps its video.
    EXPECT_EQ(chapter->scenes[0].segments[2].videoClip, nullptr);
    EXPECT_NE(chapter->scenes[0].segments[0].videoClip, nullptr);
    EXPECT_TRUE(log.Contains(warning));
  }
}

TEST_F(LocalChapterFolderTest, ABadFolderIsOneLoggedErrorAndNoChapter) {
  // Built before the failures and loaded after them, to show that a failed load does not spoil the
  // next one.
  fs::path good = MakeFolder();
  fs::path broken = temp / "broken";
  fs::create_directories(broken);
  // The JSON breaks off inside the scenes array, so the file is found but cannot be parsed.
  WriteFile(broken / "chapter.json", R"({"scenes": [)");
  fs::path empty = temp / "empty";
  fs::create_directories(empty);
  struct Case {
    fs::path folder;
    const char* error;
  };
  for (const auto& [folder, error] : {Case{temp / "nowhere", "no chapter folder"},
                                      {empty, "no chapter.json"},
                                      {broken, "couldn't parse the chapter JSON"}}) {
    SCOPED_TRACE(folder.string());
    // The log gathers errors over all cases, so each one is measured against the count before it
    // and must add exactly one.
    size_t before = log.Errors().size();
    EXPECT_EQ(Load(folder), nullptr);
    std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), before + 1);
    EXPECT_NE(errors.back().find(error), std::string::npos) << errors.back();
  }
  EXPECT_NE(Load(good), nullptr);
}

}  // namespace
}  // namespace lorimend
