/*
 * Builds small archives, extracts them into a temporary folder and checks both the returned result
 * and what is left on disk. Most tests start a coroutine and step frames until the worker's result
 * arrives, while single entries are extracted by a direct call. The failure cases check that
 * refused, damaged or cancelled archives leave nothing new behind and report which error occurred.
 * The output folder does not exist at first in most tests, so its absence afterwards is the proof.
 */
#include "engine/io/Workers.h"
#include "engine/io/Zip.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "testing/ZipFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::ReadFile;
using testing::SteppedFrames;
using testing::TempFolder;
using testing::WriteFile;

constexpr int MAX_FRAMES = 600;

using testing::ZipEntry;

void MakeZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
  ASSERT_TRUE(testing::WriteZip(path, entries));
}

// One folder and three files of 300,000, 1000 and 1 bytes, 301,001 in all. The order matters too:
// the video is the first file, so a cancellation at the first progress report names it.
std::vector<ZipEntry> Package() {
  return {{"Videos/", "", S_IFDIR},
          {"Videos/intro.mp4", std::string(300'000, 'v')},
          {"Audio/theme.ogg", std::string(1000, 'a')},
          {".version", "7"}};
}

// The parameters are taken by value so that they live in the coroutine frame while it is
// suspended.
Task<ZipResult> Extracting(fs::path archive, fs::path into, Zip::Progress progress) {
  co_return co_await Zip::Extract(archive, into, std::move(progress));
}

class ZipTest : public ::testing::Test {
 protected:
  ZipResult AwaitExtract(const fs::path& archive, const fs::path& into, Zip::Progress progress = {}) {
    Task<ZipResult> task = Extracting(archive, into, std::move(progress));
    for (int frame = 0; frame < MAX_FRAMES && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.Succeeded());
    // Result is read only from a task that succeeded; otherwise an empty result is returned and
    // the expectation above has already failed the test.
    return task.Succeeded() ? task.Result() : ZipResult{};
  }

  SteppedFrames frames;
  TempFolder folder;
  // Needs folder to be declared before it. Nothing creates this path up front, so extraction has
  // to.
  fs::path out = folder / "out";
};

TEST_F(ZipTest, ExtractsEveryEntryOnAWorkerWithRisingProgress) {
  MakeZip(folder / "package.zip", Package());
  std::vector<float> fractions;
  ZipResult result = AwaitExtract(folder / "package.zip", out, [&](float f) { fractions.push_back(f); });
  ASSERT_TRUE(result.Ok()) << result.message;
  // The folder entry is not counted as a file.
  EXPECT_EQ(result.files, 3);
  EXPECT_EQ(result.bytes, 301'001);
  EXPECT_EQ(ReadFile(out / "Videos" / "intro.mp4"), std::string(300'000, 'v'));
  EXPECT_EQ(ReadFile(out / "Audio" / "theme.ogg"), std::string(1000, 'a'));
  EXPECT_EQ(ReadFile(out / ".version"), "7");
  ASSERT_GT(fractions.size(), 2u);
  // Equal neighbours are allowed: progress may stand still but must not go back.
  for (size_t index = 1; index < fractions.size(); ++index) EXPECT_GE(fractions[index], fractions[index - 1]);
  EXPECT_EQ(fractions.back(), 1.f);
}

TEST_F(ZipTest, RefusesTheWholeArchiveForOneEntryThatWouldLeaveItsFolder) {
  struct Case {
    ZipEntry hostile;
  };
  // Covers parent steps, absolute paths, a drive letter, a backslash and entries that are neither
  // file nor folder. In the second case "Videos/.." leads back to out and the next ".." to its
  // parent, so the text would land in folder / "escaped.txt", which is checked below.
  for (const auto& [hostile] : {Case{{"../escaped.txt", "x"}},
                                {{"Videos/../../escaped.txt", "x"}},
                                {{"/tmp/escaped.txt", "x"}},
                                {{"C:/escaped.txt", "x"}},
                                {{"Videos\\escaped.txt", "x"}},
                                {{"link", "/etc/passwd", S_IFLNK}},
                                {{"pipe", "", S_IFIFO}}}) {
    SCOPED_TRACE(hostile.name);
    LogCapture log;
    auto entries = Package();
    // Put after three sound entries, so a missing out folder shows that those were not left behind
    // either.
    entries.push_back(hostile);
    MakeZip(folder / "hostile.zip", entries);
    ZipResult result = AwaitExtract(folder / "hostile.zip", out);
    EXPECT_EQ(result.error, ZipError::UnsafeEntry);
    EXPECT_EQ(result.entry, hostile.name);
    EXPECT_TRUE(log.Contains(hostile.name));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(folder / "escaped.txt"));
  }
}

TEST_F(ZipTest, RefusesToWriteThroughASymbolicLinkAlreadyInItsFolder) {
  struct Case {
    std::string link;
    bool toFolder;
    ZipEntry hostile;
  };
  // In the first three cases a link leads to another folder, directly or below Videos, and the
  // entry's path passes through it. In the last the entry's own name is a link to a file, so
  // writing to it would overwrite "outside".
  for (const auto& [link, toFolder, hostile] : {Case{"x", true, {"x/y", "escaped"}},
                                                {"x", true, {"x/y/", "", S_IFDIR}},
                                                {"Videos/x", true, {"Videos/x/y", "escaped"}},
                                                {"x", false, {"x", "escaped"}}}) {
    SCOPED_TRACE(hostile.name);
    // Each pass starts from fresh folders, since a link left by the case before would make
    // create_symlink fail.
    fs::remove_all(out);
    fs::remove_all(folder / "elsewhere");
    fs::create_directories(folder / "elsewhere");
    WriteFile(folder / "elsewhere" / "file", "outside");
    // For "Videos/x" this makes out/Videos, for "x" just out, so that the link has a folder to sit
    // in.
    fs::create_directories((out / link).parent_path());
    fs::create_symlink(toFolder ? folder / "elsewhere" : folder / "elsewhere" / "file", out / link);
    auto entries = Package();
    entries.push_back(hostile);
    MakeZip(folder / "hostile.zip", entries);
    LogCapture log;
    ZipResult result = AwaitExtract(folder / "hostile.zip", out);
    EXPECT_EQ(result.error, ZipError::UnsafeEntry) << result.message;
    EXPECT_EQ(result.entry, hostile.name);
    EXPECT_TRUE(log.Contains(hostile.name));
    EXPECT_EQ(ReadFile(folder / "elsewhere" / "file"), "outside");
    EXPECT_FALSE(fs::exists(folder / "elsewhere" / "y"));
    EXPECT_TRUE(fs::is_symlink(out / link));
    // This entry comes before the refused one in the archive, so its absence shows that the
    // archive was refused as a whole.
    EXPECT_FALSE(fs::exists(out / ".version"));
  }
}

TEST_F(ZipTest, AFailedExtractionKeepsWhatWasThereBefore) {
  fs::create_directories(out / "Audio");
  WriteFile(out / ".version", "6");
  WriteFile(out / "Audio" / "theme.ogg", "older theme");
  WriteFile(out / "Audio" / "other.ogg", "other");
  // The damaged video comes last, so the two entries before it have already replaced their older
  // files when the failure is found.
  MakeZip(folder / "package.zip", {{".version", "7"},
                                   {"Audio/theme.ogg", std::string(1000, 'a')},
                                   {"Videos/intro.mp4", std::string(300'000, 'v')}});
  std::string damaged = ReadFile(folder / "package.zip");
  // Finding the run of letters works because the entry's bytes are stored uncompressed. Changing
  // one of them leaves sizes and headers intact, so the checksum is what reveals the damage.
  damaged[damaged.find(std::string(1000, 'v')) + 500] = 'X';
  WriteFile(folder / "damaged.zip", damaged);
  LogCapture log;
  EXPECT_EQ(AwaitExtract(folder / "damaged.zip", out).error, ZipError::Corrupt);
  // Files already replaced keep their new content: the failure does not bring back "6". It removes
  // what the extraction created, such as Videos, and leaves other.ogg untouched.
  EXPECT_EQ(ReadFile(out / ".version"), "7");
  EXPECT_EQ(ReadFile(out / "Audio" / "theme.ogg"), std::string(1000, 'a'));
  EXPECT_EQ(ReadFile(out / "Audio" / "other.ogg"), "other");
  EXPECT_FALSE(fs::exists(out / "Videos"));
}

TEST_F(ZipTest, FailsCleanlyOnWhatIsNoSoundArchive) {
  MakeZip(folder / "good.zip", Package());
  std::string good = ReadFile(folder / "good.zip");
  std::string damaged = good;
  damaged[damaged.find(std::string(1000, 'v')) + 500] = 'X';
  struct Case {
    std::string name, bytes;
    ZipError error;
  };
  // A zip's directory of entries sits at its end, so cutting off the second half leaves nothing to
  // open and gives NotAZip. The damaged archive still opens and fails later, as Corrupt.
  for (const auto& [name, bytes, error] : {Case{"empty", "", ZipError::NotAZip},
                                           {"random", std::string(4096, '\x5a'), ZipError::NotAZip},
                                           {"truncated", good.substr(0, good.size() / 2), ZipError::NotAZip},
                                           {"damaged", damaged, ZipError::Corrupt}}) {
    SCOPED_TRACE(name);
    LogCapture log;
    WriteFile(folder / name, bytes);
    ZipResult result = AwaitExtract(folder / name, out);
    EXPECT_EQ(result.error, error) << result.message;
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_FALSE(fs::exists(out));
  }
  // A file that does not exist gives the same error as one that is no archive.
  EXPECT_EQ(AwaitExtract(folder / "missing.zip", out).error, ZipError::NotAZip);
}

Task<ZipResult> ExtractCancellingAtFirstProgress(fs::path archive, fs::path into) {
  co_return co_await Workers::Run([archive, into](const CancelToken& cancel) {
    // Cancels from inside the first progress call, on the worker itself, so the moment does not
    // depend on how frames and threads interleave.
    return Zip::ExtractNow(archive, into, [&cancel](float) { cancel.Cancel(); }, cancel);
  });
}

TEST_F(ZipTest, CancellingStopsEarlyAndRemovesWhatWasWritten) {
  MakeZip(folder / "package.zip", Package());
  LogCapture log;
  Task<ZipResult> task = ExtractCancellingAtFirstProgress(folder / "package.zip", out);
  for (int frame = 0; frame < MAX_FRAMES && !task.IsDone(); ++frame) frames.Step();
  // A cancelled extraction is still a task that succeeded: the cancellation is reported in the
  // result, and no error is logged for it.
  ASSERT_TRUE(task.Succeeded());
  EXPECT_EQ(task.Result().error, ZipError::Cancelled);
  EXPECT_EQ(task.Result().entry, "Videos/intro.mp4");
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ZipTest, ExtractsOneEntryByItsExactName) {
  MakeZip(folder / "package.zip", Package());
  ZipResult found = Zip::ExtractEntry(folder / "package.zip", "Audio/theme.ogg", folder / "theme.ogg");
  ASSERT_TRUE(found.Ok()) << found.message;
  EXPECT_EQ(ReadFile(folder / "theme.ogg"), std::string(1000, 'a'));
  // The full path within the archive has to match, so "theme.ogg" does not find "Audio/theme.ogg",
  // and no output file is left for it.
  EXPECT_EQ(Zip::ExtractEntry(folder / "package.zip", "theme.ogg", folder / "other.ogg").error, ZipError::MissingEntry);
  EXPECT_FALSE(fs::exists(folder / "other.ogg"));
}

}  // namespace
}  // namespace lorimend
