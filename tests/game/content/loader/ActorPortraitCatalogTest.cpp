/*
 * Runs ActorPortraitCatalog on real picture files in a temporary data folder, with an offscreen
 * renderer present. The fixture points the game's folders at that place, the tests put pictures
 * into a chapter's ActorIcons folder, and then ask for them by story, chapter and name. Found and
 * missing pictures are both remembered, so a test that changes the files must clear the chapter
 * before the catalog looks again. Comparing sprite pointers tells a remembered picture from a
 * newly loaded one.
 */
#include "engine/io/Folders.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/loader/ActorPortraitCatalog.h"
#include "game/content/media/R2MediaCache.h"
#include "testing/LogCapture.h"
#include "testing/OffscreenRenderer.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::OffscreenRenderer;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

constexpr int RENDER_SIDE = 8;
// Stops just before the chapter number, so it can be counted as it is or extended to match one
// exact message.
constexpr const char* NOT_FOUND = "[ActorPortraitCatalog] portrait NOT FOUND for chapter ";

class ActorPortraitCatalogTest : public ::testing::Test {
 protected:
  // Has to run before ChapterRoot() is asked for a path, or the pictures would not land in the
  // temporary folder.
  void SetUp() override { Folders::Install(Folders::Resolve({.dataDir = data.Path()})); }

  // Puts a picture where the chapter's extracted package keeps its pictures.
  void Place(const std::string& story, float chapter, const std::string& name, const std::string& bytes) {
    fs::path folder = R2MediaCache::ChapterRoot(story, chapter) / "ActorIcons";
    fs::create_directories(folder);
    WriteFile(folder / name, bytes);
  }

  // Needs the LORIMEND_TEST_DATA environment variable to name the test data folder.
  static std::string Png() {
    return ReadFile(fs::path(std::getenv("LORIMEND_TEST_DATA")) / "render" / "quadrants.png");
  }

  // Counts lines, so a second report of the same missing picture is noticed, which a plain
  // Contains would not show.
  static long Count(const LogCapture& log, std::string_view text) {
    auto lines = log.Lines();
    return std::ranges::count_if(lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  OffscreenRenderer renderer{RENDER_SIDE, RENDER_SIDE};
  TempFolder data;
};

TEST_F(ActorPortraitCatalogTest, PicturesLoadOnceAsWholeCentredSpritesAndMissingOnesAreReportedOnce) {
  Place("s1", 2, "mara.png", Png());
  Place("s1", 2, "A.png", Png());
  std::shared_ptr<Sprite> portrait = ActorPortraitCatalog::GetPortrait("s1", 2, "mara.png");
  ASSERT_TRUE(portrait);
  EXPECT_EQ(portrait->Pivot(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(portrait->PixelsPerUnit(), 100);
  EXPECT_EQ(portrait->PixelRect().width, static_cast<float>(portrait->GetTexture()->Width()));
  EXPECT_EQ(portrait->Name(), "mara.png");
  // The same pointer as before, so the picture was not loaded a second time.
  EXPECT_EQ(ActorPortraitCatalog::GetPortrait("s1", 2, "mara.png"), portrait);
  EXPECT_TRUE(ActorPortraitCatalog::GetDisplayImage("s1", 2, "mara.png"));
  EXPECT_EQ(ActorPortraitCatalog::GetPortrait("s1", 2, ""), nullptr);

  // Names compare exactly: a.png is not A.png.
  LogCapture log;
  EXPECT_TRUE(ActorPortraitCatalog::GetPortrait("s1", 2, "A.png"));
  // Asked for twice on purpose: the miss is remembered, and only the first request writes to the
  // log.
  EXPECT_EQ(ActorPortraitCatalog::GetPortrait("s1", 2, "a.png"), nullptr);
  EXPECT_EQ(ActorPortraitCatalog::GetPortrait("s1", 2, "a.png"), nullptr);
  EXPECT_EQ(Count(log, NOT_FOUND), 1);
  EXPECT_TRUE(log.Contains(std::string(NOT_FOUND) + "2 (story=s1) — expected at "));

  // A file that is no picture is missing too, without a read failure.
  Place("", 2, "notes.png", "not a picture");
  // The call without a story id reads the empty story's folder, and its message has no
  // "(story=...)" part.
  EXPECT_EQ(ActorPortraitCatalog::GetPortrait(2, "notes.png"), nullptr);
  EXPECT_TRUE(log.Contains(std::string(NOT_FOUND) + "2 — expected at "));
  EXPECT_FALSE(log.Contains("failed to load"));
  // Display images have a message of their own, so the two kinds of miss can be told apart.
  EXPECT_EQ(ActorPortraitCatalog::GetDisplayImage(2, "gone.png"), nullptr);
  EXPECT_TRUE(log.Contains("[ActorPortraitCatalog] displayImage NOT FOUND for chapter 2"));
}

TEST_F(ActorPortraitCatalogTest, ClearingAChapterKeepsOtherChaptersAndStories) {
  // Chapters 1 and 1.5 share their whole number, and s2 has a chapter 1 too. Clearing must
  // therefore match both the story and the full chapter number.
  for (auto [story, chapter] : {std::pair{"s1", 1.f}, {"s1", 1.5f}, {"s2", 1.f}}) Place(story, chapter, "a.png", Png());
  auto first = ActorPortraitCatalog::GetPortrait("s1", 1, "a.png");
  auto fraction = ActorPortraitCatalog::GetPortrait("s1", 1.5f, "a.png");
  auto other = ActorPortraitCatalog::GetPortrait("s2", 1, "a.png");
  ASSERT_TRUE(first && fraction && other);

  // With both s1 files gone, a sprite for s1 can only come from memory. That is how the checks
  // below tell a kept chapter from a cleared one.
  fs::remove(R2MediaCache::ChapterRoot("s1", 1.5f) / "ActorIcons" / "a.png");
  fs::remove(R2MediaCache::ChapterRoot("s1", 1) / "ActorIcons" / "a.png");
  ActorPortraitCatalog::ClearChapter("s1", 1);
  EXPECT_EQ(ActorPortraitCatalog::GetPortrait("s1", 1.5f, "a.png"), fraction);
  EXPECT_EQ(ActorPortraitCatalog::GetPortrait("s2", 1, "a.png"), other);
  // Cleared: asked again, the file is read again, and it is gone now.
  EXPECT_EQ(ActorPortraitCatalog::GetPortrait("s1", 1, "a.png"), nullptr);

  // The file for chapter 1.5 was deleted earlier, so once everything is forgotten its portrait is
  // missing as well.
  ActorPortraitCatalog::ClearAll();
  EXPECT_EQ(ActorPortraitCatalog::GetPortrait("s1", 1.5f, "a.png"), nullptr);
}

TEST_F(ActorPortraitCatalogTest, ANameThatLeavesThePictureFolderIsMissing) {
  // A real picture where each hostile name would lead.
  WriteFile(data / "outside.png", Png());
  WriteFile(R2MediaCache::ChapterRoot("s1", 2) / "outside.png", Png());
  // Also creates ActorIcons, so the ".." steps start from a folder that exists.
  Place("s1", 2, "inside.png", Png());
  // The names climb with "..", are absolute, or start inside the folder and then leave it. An
  // absolute name needs its own check, because joining it to a path with std::filesystem replaces
  // the folder in front of it.
  for (const char* name : {"../outside.png", "../../../../../outside.png", "/etc/hostname", "..", "a/../../b.png"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ActorPortraitCatalog::GetPortrait("s1", 2, name), nullptr);
    EXPECT_EQ(ActorPortraitCatalog::GetDisplayImage("s1", 2, name), nullptr);
  }
}

}  // namespace
}  // namespace lorimend
