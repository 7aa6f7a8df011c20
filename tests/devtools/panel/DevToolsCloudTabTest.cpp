/*
 * Checks the cloud tab of the developer panel: its text formatting, its lists of downloads, cached
 * chapters and staged chapters, and its summary figures. Static helpers are tested without a
 * scene, while the fixture tests put files or log entries into the media cache, refresh the tab
 * and read the named elements it built. One test opens the whole panel instead, so that its own
 * polling runs during a tap. The cache, the predownloader and the panel's frame samples are the
 * state the tab reads from.
 */
#include "devtools/panel/DevToolsCloudTab.h"
#include "devtools/panel/DevToolsTabFixture.h"
#include "engine/core/Clock.h"
#include "engine/ui/input/PointerInput.h"
#include "game/content/cloud/R2ManifestRouter.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using StageInfo = ChapterPredownloader::StageInfo;
using StageState = ChapterPredownloader::StageState;

constexpr int64_t MIB = 1024 * 1024;

class DevToolsCloudTabTest : public testing::DevToolsTabFixture<DevToolsCloudTab> {
 protected:
  void SetUp() override {
    DevToolsTabFixture::SetUp();
    Launch();
    AddMediaCache();
    cache = R2MediaCache::Instance();
    BuildTab();
  }

  void TearDown() override {
    // Staged chapters are held behind static calls and not in the fixture, so they are cleared
    // here to keep them out of the next test's list.
    ChapterPredownloader::ClearAll();
    DevToolsTabFixture::TearDown();
  }

  // A video of the chapter on disk at this size; the file is sparse, so a large one costs nothing.
  void Cached(float chapter, int64_t bytes) {
    R2MediaCache::SetChapterToken(STORY, chapter, "t");
    const fs::path file = R2MediaCache::VideosDir(STORY, chapter) / "shot.mp4";
    fs::create_directories(file.parent_path());
    // The file is created with one byte and then stretched to the wanted size, and it is
    // registered last, when its final size is on disk.
    testing::WriteFile(file, "x");
    fs::resize_file(file, static_cast<uintmax_t>(bytes));
    cache->RegisterVideo(STORY, chapter, "shot.mp4");
  }

  R2MediaCache* cache = nullptr;
};

TEST(DevToolsCloudTab, DurationsReadInTheLargestUnitsThatFit) {
  // Fractions are cut off, so 59.9 reads 59s. Two units are shown at most: 7380 s is 2 h and 180
  // s, read as 2h3m, and seconds are left out once hours appear.
  for (auto [seconds, text] : {std::pair{0.4, "<1s"},
                               {59.9, "59s"},
                               {60.0, "1m0s"},
                               {125.0, "2m5s"},
                               {3599.0, "59m59s"},
                               {3600.0, "1h0m"},
                               {7380.0, "2h3m"}}) {
    EXPECT_EQ(DevToolsCloudTab::FormatDuration(seconds), text) << seconds;
  }
}

// A download's speed means nothing in its first half second.
TEST(DevToolsCloudTab, SpeedShowsOnceTheDownloadHasRunHalfASecond) {
  const double now = 1'000'000;
  R2MediaCache::EntryInfo entry;
  entry.downloading = true;
  entry.bytesOnDisk = MIB;
  entry.downloadStartUtc = now - 0.3;
  // The download has run for 0.3 s, so a dash is shown although bytes have arrived. At 2 s the
  // same 1 MiB gives 512 KB/s, and with no bytes on disk the dash returns however long it has run.
  EXPECT_EQ(DevToolsCloudTab::SpeedText(entry, now), "—");
  entry.downloadStartUtc = now - 2;
  EXPECT_EQ(DevToolsCloudTab::SpeedText(entry, now), "512 KB/s");
  entry.bytesOnDisk = 0;
  EXPECT_EQ(DevToolsCloudTab::SpeedText(entry, now), "—");
}

TEST(DevToolsCloudTab, EachPredownloadStageReadsItsStatusInItsColour) {
  struct Case {
    StageState state;
    float progress;
    std::string text;
    Color color;
  };
  // A progress of 1.5 is held at 100%, and 0.125 reads 12%. Extracted and Ready give the same text
  // and colour, so the reader cannot tell the two states apart.
  for (const Case& c : {Case{StageState::Downloading, 0.125f, "DOWNLOADING 12%", DevToolsUI::WarningHi},
                        Case{StageState::Downloading, 1.5f, "DOWNLOADING 100%", DevToolsUI::WarningHi},
                        Case{StageState::Extracted, 1, "READY · instant switch", DevToolsUI::SuccessHi},
                        Case{StageState::Ready, 1, "READY · instant switch", DevToolsUI::SuccessHi},
                        Case{StageState::Failed, 0, "FAILED · will use fetch screen", DevToolsUI::DangerHi},
                        Case{StageState::Idle, 0, "IDLE", DevToolsUI::TextLow}}) {
    StageInfo stage;
    stage.state = c.state;
    stage.progress = c.progress;
    const DevToolsCloudTab::Status status = DevToolsCloudTab::StageStatus(stage);
    EXPECT_EQ(status.text, c.text);
    EXPECT_EQ(status.color, c.color) << c.text;
  }
}

TEST(DevToolsCloudTab, ThePulseSweepsFromLeftOfTheTrackToPastItsRightEdge) {
  EXPECT_FLOAT_EQ(DevToolsCloudTab::PulseLeft(0), -0.35f);
  // One sweep lasts 1 / 0.6, about 1.67 s. Half way through, the left edge is at 0.325, the middle
  // between -0.35 and 1; after a full sweep it is back at the start.
  EXPECT_NEAR(DevToolsCloudTab::PulseLeft(0.5 / 0.6), 0.325f, 1e-5);
  EXPECT_FLOAT_EQ(DevToolsCloudTab::PulseLeft(1 / 0.6), -0.35f);
}

TEST_F(DevToolsCloudTabTest, IdleTheTabShowsNoDownloadAndNoCachedChapter) {
  tab->RefreshCloud();
  EXPECT_EQ(Texts(Named("activeList")), (std::vector<std::string>{"Idle · no downloads in progress"}));
  EXPECT_EQ(Texts(Named("chaptersList")), (std::vector<std::string>{"No chapters cached yet."}));
  EXPECT_EQ(Texts(Named("predownloadList")),
            (std::vector<std::string>{"Nothing staged — next chapter downloads on demand."}));
}

// The size bars compare the chapters: the biggest fills its track.
TEST_F(DevToolsCloudTabTest, EachCachedChapterGetsARowWithASizeBarAgainstTheBiggest) {
  Cached(1, 100 * MIB);
  Cached(2, 25 * MIB);
  tab->RefreshCloud();
  // The bars are compared by their laid-out widths, so frames run between the refresh and the
  // reading of the rectangles.
  frames.Step(2);
  std::vector<std::string> rows;
  std::vector<float> shares;
  for (DevElement* row : Children(Named("chaptersList"))) {
    // Children without a size label are not chapter rows and are passed over.
    if (!row->FindByName("size")) continue;
    rows.push_back(row->FindByName("chapter")->Text() + " " + row->FindByName("counts")->Text() + " " +
                   row->FindByName("size")->Text());
    const float track = row->FindByName("sizeTrack")->GetNode().WorldRect().width;
    // Dividing by the track's width makes the result independent of the screen layout: 25 MiB
    // against the biggest chapter's 100 MiB should fill a quarter.
    shares.push_back(row->FindByName("sizeFill")->GetNode().WorldRect().width / track);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Ch 1 1v / 0a 100.0 MB", "Ch 2 1v / 0a 25.0 MB"}));
  // This must stop the test on a wrong count, because the lines below index both entries.
  ASSERT_EQ(shares.size(), 2U);
  EXPECT_NEAR(shares[0], 1, 0.01);
  EXPECT_NEAR(shares[1], 0.25, 0.01);
}

TEST_F(DevToolsCloudTabTest, AWipeDeletesTheChaptersFilesAndItsRow) {
  Cached(1, MIB);
  tab->RefreshCloud();
  DevElement* wipe = Named("chaptersList").FindByName("wipe");
  ASSERT_NE(wipe, nullptr);
  EXPECT_EQ(wipe->Text(), "Wipe");
  Click(*wipe);
  // The tab is not refreshed by the test after the click, so the row has to go as a result of the
  // wipe itself.
  frames.Step();
  EXPECT_FALSE(fs::exists(R2MediaCache::VideosDir(STORY, 1) / "shot.mp4"));
  EXPECT_EQ(Texts(Named("chaptersList")), (std::vector<std::string>{"No chapters cached yet."}));
  EXPECT_EQ(cache->SessionDeletes(), 1);
}

// The open panel polls its tab four times a second; a finger resting on Wipe meanwhile must not lose its button.
TEST_F(DevToolsCloudTabTest, ATapOnWipeOutlastsThePollsWhileThePointerIsDown) {
  using testing::SCREEN;
  Cached(1, MIB);
  // Opening the real panel, rather than calling the refresh by hand, brings in the polling that
  // could replace the button under the finger.
  panel->Open();
  panel->SwitchTab(DevToolsPanel::Tab::Cloud);
  frames.Step(2);
  Node* wipe = panel->GetNode().FindDescendant("wipe");
  ASSERT_NE(wipe, nullptr);
  const Vec2 centre = wipe->WorldRect().Center();
  // The pointer's vertical axis runs opposite to that of the world rectangle, so y is measured
  // from the other edge of the screen.
  const Vec2 finger{centre.x, SCREEN.y - centre.y};

  PointerInput::Press(finger);
  // One second covers about four polls. The file must still be there, because pressing alone does
  // not wipe; the release has to find the same button that took the press.
  frames.StepSeconds(1);
  EXPECT_TRUE(fs::exists(R2MediaCache::VideosDir(STORY, 1) / "shot.mp4"));
  PointerInput::Release(finger);
  frames.Step(2);
  EXPECT_FALSE(fs::exists(R2MediaCache::VideosDir(STORY, 1) / "shot.mp4"));
}

// Builds a cache entry by hand so that lane, size and start time can be chosen freely without a
// real transfer. A start time of 0 stands for a download whose start is not known.
R2MediaCache::EntryInfo Downloading(R2MediaCache::LaneKind kind, float chapter, std::string file, int64_t bytes,
                                    double startUtc) {
  R2MediaCache::EntryInfo entry;
  entry.kind = kind;
  entry.chapterId = chapter;
  entry.fileName = std::move(file);
  entry.downloading = true;
  entry.bytesOnDisk = bytes;
  entry.downloadStartUtc = startUtc;
  return entry;
}

// One row per file in flight, coloured by its lane; a file not downloading gets none, and rows go with their download.
TEST_F(DevToolsCloudTabTest, EachDownloadInFlightGetsARowNamingItsFileSizeAndTime) {
  using LaneKind = R2MediaCache::LaneKind;
  const double now = Clock::Get().UtcSeconds();
  R2MediaCache::EntryInfo done = Downloading(LaneKind::Video, 1, "done.mp4", MIB, now - 10);
  done.downloading = false;
  // The start times give both readings of the elapsed column: 125 s ago reads 2m5s, and a start of
  // 0 reads as a dash. The finished entry sits between the two live ones to show that it is
  // skipped without disturbing their order.
  tab->RefreshActive({Downloading(LaneKind::Video, 1, "shot.mp4", 2 * MIB, now - 125), done,
                      Downloading(LaneKind::Audio, 1.5f, "theme.ogg", MIB / 2, 0)});
  std::vector<std::string> rows;
  std::vector<Color> sizeColours;
  for (DevElement* row : Children(Named("activeList"))) {
    // A missing file label means the row is of another kind, such as the idle line; stopping here
    // avoids a null access and prints that row's text.
    ASSERT_NE(row->FindByName("file"), nullptr) << row->Text();
    rows.push_back(row->FindByName("file")->Text() + " | " + row->FindByName("size")->Text() + " | " +
                   row->FindByName("elapsed")->Text());
    sizeColours.push_back(row->FindByName("size")->TextColor());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"VIDEO  Ch1 / shot.mp4 | 2.0 MB | downloading · 2m5s",
                                            "AUDIO  Ch1.5 / theme.ogg | 512 KB | downloading · —"}));
  EXPECT_EQ(sizeColours, (std::vector<Color>{DevToolsUI::WarningHi, DevToolsUI::PurpleHi}));

  // Passing a list with nothing in flight must remove the earlier rows and bring the idle line
  // back.
  tab->RefreshActive({done});
  EXPECT_EQ(Texts(Named("activeList")), (std::vector<std::string>{"Idle · no downloads in progress"}));
}

// The labels of the tile or session cell whose caption is given.
std::pair<DevElement*, DevElement*> Reading(DevElement& pane, std::string_view caption) {
  std::vector<DevElement*> pending{&pane};
  while (!pending.empty()) {
    DevElement* element = pending.back();
    pending.pop_back();
    DevElement* label = element->FindByName("label");
    if (!label) label = element->FindByName("caption");
    // The name lookup can reach into nested cells, so a caption counts only if its parent is the
    // element being examined. Without this check an outer container could match and return some
    // other cell's value.
    if (label && label->Parent() == element && label->Text() == caption) {
      return {element->FindByName("value"), element->FindByName("trend")};
    }
    Node& node = element->GetNode();
    // Children without a DevElement are not followed, so a cell below such a node would not be
    // found.
    for (size_t i = 0; i < node.ChildCount(); ++i) {
      if (auto* child = node.Child(i).Get<DevElement>()) pending.push_back(child);
    }
  }
  ADD_FAILURE() << caption;
  return {nullptr, nullptr};
}

TEST_F(DevToolsCloudTabTest, TheTilesAndTotalsReadTheCacheAndTheFrameSamples) {
  Cached(1, 3 * MIB);
  tab->RefreshCloud();
  auto text = [this](std::string_view caption) { return Reading(*pane, caption).first->Text(); };
  auto colour = [this](std::string_view caption) { return Reading(*pane, caption).first->TextColor(); };
  EXPECT_EQ(text("ACTIVE"), "0");
  EXPECT_EQ(colour("ACTIVE"), DevToolsUI::TextHi);
  EXPECT_EQ(Reading(*pane, "ACTIVE").second->Text(), "idle");
  EXPECT_EQ(text("CACHED"), "3.0 MB");
  EXPECT_EQ(Reading(*pane, "CACHED").second->Text(), "1 file · 1 ch");
  EXPECT_EQ(text("FAILED"), "0");
  EXPECT_EQ(colour("FAILED"), DevToolsUI::TextMid);

  // One successful and one failed download are logged, which should raise the downloaded and
  // failed counts to 1 each and turn the failed count red.
  cache->LogJsonDownload(STORY, 1, "chapter.json", MIB, true);
  cache->LogJsonDownload(STORY, 2, "chapter.json", 0, false);
  // The first frames of a session are loading noise: no lowest frame rate until they have passed.
  for (int i = 0; i < FrameSamples::FPS_HISTORY; ++i) panel->Samples().SampleFps(1.f / 30);
  tab->RefreshCloud();
  EXPECT_EQ(text("FILES DOWNLOADED"), "1");
  EXPECT_EQ(text("FAILED"), "1");
  EXPECT_EQ(colour("FAILED"), DevToolsUI::DangerHi);
  EXPECT_EQ(text("DELETED"), "0");
  EXPECT_EQ(text("LOWEST FPS"), "—");
  EXPECT_EQ(text("FPS"), "30.0");
  EXPECT_EQ(colour("FPS"), DevToolsUI::DangerHi);

  panel->Samples().SampleFps(1.f / 30);
  tab->RefreshCloud();
  EXPECT_EQ(text("LOWEST FPS"), "30.0");
  EXPECT_EQ(colour("LOWEST FPS"), DevToolsUI::DangerHi);
}

// A failed stage says why in its detail column; the stages are listed by chapter.
TEST_F(DevToolsCloudTabTest, AFailedPredownloadShowsItsErrorAndStagesRunInChapterOrder) {
  Publish({}, 0, {3, 2});
  static_cast<void>(R2ManifestRouter::EnsureLoadedAsync(STORY));
  // The manifest must be loaded before the predownloads start, so frames are stepped until the
  // router reports it for this story.
  ASSERT_TRUE(StepUntil([] { return R2ManifestRouter::IsLoadedFor(STORY); }));
  // Chapter 3 is requested before chapter 2, so rows in chapter order cannot come from the order
  // of the requests.
  for (float chapter : {3.f, 2.f}) {
    static_cast<void>(ChapterPredownloader::PredownloadAsync(STORY, chapter));
    ASSERT_TRUE(StepUntil([chapter] {
      // A chapter not yet in the snapshot counts as not failed, so the stepping goes on until its
      // stage appears and fails.
      for (const StageInfo& stage : ChapterPredownloader::GetSnapshot()) {
        if (stage.chapterId == chapter) return stage.state == StageState::Failed;
      }
      return false;
    }));
  }
  std::map<std::string, std::string> errors;
  for (const StageInfo& stage : ChapterPredownloader::GetSnapshot()) {
    EXPECT_FALSE(stage.error.empty());
    // The key is built exactly like the row's chapter title, so each row can look up its own
    // error. The expected text comes from the snapshot and is not written out here.
    errors["Chapter " + R2CloudConfig::ChapterIdString(stage.chapterId)] = stage.error;
  }
  tab->RefreshCloud();
  std::vector<std::string> rows;
  for (DevElement* row : Children(Named("predownloadList"))) {
    ASSERT_NE(row->FindByName("detail"), nullptr) << row->Text();
    const std::string chapter = row->FindByName("chapter")->Text();
    rows.push_back(chapter + " " + row->FindByName("status")->Text());
    EXPECT_EQ(row->FindByName("detail")->Text(), errors[chapter]);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Chapter 2 FAILED · will use fetch screen",
                                            "Chapter 3 FAILED · will use fetch screen"}));
}

// Each chapter load starts a new media-cache session: the frame-rate and memory history start over with it.
TEST_F(DevToolsCloudTabTest, ANewMediaSessionEmptiesTheSamples) {
  // This first refresh lets the tab see the current session before samples are added. The refresh
  // after them then finds the same session and must leave them alone.
  tab->RefreshCloud();
  // The ten samples beyond the history length get past the ones ignored at the start, so there is
  // a lowest rate for the reset to clear.
  for (int i = 0; i < FrameSamples::FPS_HISTORY + 10; ++i) panel->Samples().SampleFps(1.f / 60);
  tab->RefreshCloud();
  EXPECT_FALSE(panel->Samples().Fps().empty());

  // Time moves on before the reset, so the new session does not begin at the same clock reading as
  // the old one.
  frames.StepSeconds(1);
  cache->ResetSession();
  tab->RefreshCloud();
  EXPECT_TRUE(panel->Samples().Fps().empty());
  EXPECT_TRUE(panel->Samples().Memory().empty());
  EXPECT_EQ(panel->Samples().LowestFps(), FrameSamples::NO_LOWEST);
}

}  // namespace
}  // namespace lorimend
