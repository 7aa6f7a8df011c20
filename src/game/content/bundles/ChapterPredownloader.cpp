/*
 * Downloads the next chapter's zip ahead of time, unpacks it beside the zip and hands the result
 * over on request. A loaded chapter leads from OnChapterLoaded to PredownloadAsync, which
 * registers a shared record and runs Stage, and Stage goes on to ExtractStagedAsync. The record's
 * state carries the outcome: Ready lets TryClaimStaged answer with the zip, Extracted lets
 * TryClaimExtracted answer with the folder, and both also demand the same version token. Only one
 * predownload is active at a time, since starting another cancels the current one through the
 * shared active key and token.
 */
#include "game/content/bundles/ChapterPredownloader.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Wait.h"
#include "engine/io/CancelToken.h"
#include "engine/io/Folders.h"
#include "engine/io/Zip.h"
#include "game/content/StoryIdKey.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/http/SdkHttp.h"

#include <cmath>
#include <map>
#include <mutex>
#include <system_error>

namespace lorimend {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view STAGE_FOLDER = "r2predownload";
constexpr std::string_view EXTRACTED_SUFFIX = "_x";
constexpr double MILLISECONDS = 1000.0;
constexpr int64_t KILOBYTE = int64_t{1} << 10;
constexpr int64_t MEGABYTE = int64_t{1} << 20;
constexpr int64_t GIGABYTE = int64_t{1} << 30;

using Record = std::shared_ptr<ChapterPredownloader::StageInfo>;

// The lock covers stage, cts and activeKey; the last two are set together and taken together, so a
// key under the lock has its token. Records are shared pointers, so a running predownload keeps
// its own alive after the map has dropped it.
struct StageState {
  std::mutex lock;
  std::map<std::string, Record> stage;
  std::optional<CancelToken> cts;
  std::optional<std::string> activeKey;
  bool enabled = true;
  ScopedConnection chapterLoaded;
  // Runs the predownloads started for loaded chapters; main thread only.
  Object owner;
};

StageState& State() {
  static StageState state;
  return state;
}

std::string Key(std::string_view storyId, float chapterId) {
  return std::string(storyId) + ":" + R2CloudConfig::ChapterIdString(chapterId);
}

// State changes pass through here so that updatedUtc stays in step with the state.
void Touch(ChapterPredownloader::StageInfo& record, ChapterPredownloader::StageState state) {
  record.state = state;
  record.updatedUtc = Clock::Get().UtcSeconds();
}

std::string StoryNote(std::string_view storyId) {
  return storyId.empty() ? std::string() : fmt::format(" (story={})", storyId);
}

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Takes the active predownload's token when the test holds, and cancels it outside the lock.
template <typename Test>
void CancelWhere(Test test) {
  // The token is moved to a local because std::mutex is not recursive: code reached from Cancel
  // may need this lock. A moved-from optional still counts as filled, hence the explicit reset of
  // cts. The test itself runs under the lock and must not take it.
  std::optional<CancelToken> taken;
  {
    std::scoped_lock lock(State().lock);
    if (State().activeKey && test(*State().activeKey)) {
      taken = std::move(State().cts);
      State().cts.reset();
      State().activeKey.reset();
    }
  }
  if (taken) taken->Cancel();
}

// Clears the active key and token when the predownload that set them ends, however it ends.
class ActiveGuard {
 public:
  explicit ActiveGuard(std::string key) : _key(std::move(key)) {}
  ActiveGuard(const ActiveGuard&) = delete;
  ActiveGuard& operator=(const ActiveGuard&) = delete;
  ~ActiveGuard() {
    std::scoped_lock lock(State().lock);
    // The key is compared because another chapter's predownload may have taken over meanwhile; its
    // key and token must survive the end of this one.
    if (State().activeKey == _key) {
      State().activeKey.reset();
      State().cts.reset();
    }
  }

 private:
  std::string _key;
};

// Extracts the staged zip beside it; on success the zip moves into the extracted folder. A failed or cancelled
// extraction leaves the record Ready with its zip, for the bundle manager to extract at switch time.
Task<> ExtractStagedAsync(Record record, CancelToken token) {
  fs::path folder = ChapterPredownloader::ExtractedDir(record->storyId, record->chapterId);
  std::string cid = R2CloudConfig::ChapterIdString(record->chapterId);
  // Leftovers of an earlier extraction are removed first, so that the folder holds files of this
  // package only.
  Folders::RemoveAll(folder);
  Folders::EnsureDirectory(folder);
  ZipResult result = co_await Zip::Extract(record->zipPath, folder, {}, token);
  if (token.IsCancelled() || result.error == ZipError::Cancelled) {
    Folders::RemoveAll(folder);
    co_return;
  }
  if (!result.Ok()) {
    Folders::RemoveAll(folder);
    Log::Warning("[ChapterPredownloader] pre-extract failed ({}) — staged zip will extract at switch time instead.",
                 result.message);
    co_return;
  }
  // The zip moves in only after extraction has succeeded. A file already at the target name is
  // removed first, and if the rename fails the folder goes while the zip stays where the record
  // says it is.
  fs::path moved = folder / (R2CloudConfig::ChapterFolderName(record->chapterId) + ".zip");
  std::error_code error;
  fs::remove(moved, error);
  fs::rename(record->zipPath, moved, error);
  if (error) {
    Folders::RemoveAll(folder);
    Log::Warning("[ChapterPredownloader] pre-extract failed ({}) — staged zip will extract at switch time instead.",
                 error.message());
    co_return;
  }
  // Both paths are set before the state changes, so a record marked Extracted has its folder
  // filled in.
  record->zipPath = moved;
  record->extractedDir = folder;
  Touch(*record, ChapterPredownloader::StageState::Extracted);
  Log::Info("[ChapterPredownloader] chapter {} pre-extracted — next switch is instant.", cid);
}

// The head start, the download and the pre-extraction of one record.
Task<> Stage(Record record, std::string url, CancelToken cts) {
  std::string cid = R2CloudConfig::ChapterIdString(record->chapterId);
  Folders::EnsureDirectory(ChapterPredownloader::StageDir(record->storyId));
  // The wait lasts 4000 / 1000.0 = 4 seconds and ends early on cancellation, so the token has to
  // be checked again before the download starts.
  co_await Until([cts] { return cts.IsCancelled(); }, ChapterPredownloader::HEAD_START_MS / MILLISECONDS);
  if (cts.IsCancelled()) {
    ChapterPredownloader::SafeDelete(record->zipPath);
    Touch(*record, ChapterPredownloader::StageState::Idle);
    co_return;
  }
  Log::Info("[ChapterPredownloader] background download starting — chapter {}{}", cid, StoryNote(record->storyId));
  int stall = ChapterBundleManager::STALL_TIMEOUT_FACTOR * R2CloudConfig::requestTimeoutSeconds;
  // The progress callback holds the record by shared pointer, so it may still write after
  // MarkConsumed or ClearAll has dropped the record from the map.
  Result<bool> result = co_await SdkHttp::DownloadFileAsync(
      url, record->zipPath.string(), stall, ChapterBundleManager::DOWNLOAD_TRIES,
      [record](float progress) { record->progress = progress; }, cts);
  // The token is checked as well as the result, so a cancel that arrives just as the download
  // completes still discards the zip. The record returns to Idle rather than Failed, and a later
  // request can start afresh.
  if (cts.IsCancelled() || result.Kind() == SdkErrorKind::Cancelled) {
    ChapterPredownloader::SafeDelete(record->zipPath);
    Touch(*record, ChapterPredownloader::StageState::Idle);
    co_return;
  }
  std::error_code error;
  // Success needs both a good result and a file on disk. Ready is set before the extraction
  // begins, so the zip can be claimed while it is still being unpacked.
  if (result.Ok() && fs::is_regular_file(record->zipPath, error)) {
    record->bytes = ChapterPredownloader::SafeFileSize(record->zipPath);
    record->progress = 1;
    Touch(*record, ChapterPredownloader::StageState::Ready);
    Log::Info("[ChapterPredownloader] chapter {} staged ({}).", cid, ChapterPredownloader::FormatBytes(record->bytes));
    co_await ExtractStagedAsync(record, cts);
    co_return;
  }
  ChapterPredownloader::SafeDelete(record->zipPath);
  record->error = result.Ok() ? std::string("file missing after download")
                              : fmt::format("{} {}", SdkErrorKindName(result.Kind()), result.Message());
  Touch(*record, ChapterPredownloader::StageState::Failed);
  Log::Warning("[ChapterPredownloader] chapter {} predownload failed: {} — a fetch screen will be used instead.", cid,
               record->error);
}

}  // namespace

bool ChapterPredownloader::Enabled() { return State().enabled; }
void ChapterPredownloader::SetEnabled(bool enabled) { State().enabled = enabled; }

void ChapterPredownloader::Follow(ScopedConnection connection) { State().chapterLoaded = std::move(connection); }

// The next whole chapter comes from rounding down and adding one: after 2 or 2.5 it is 3. While
// predownloading is off, the loaded chapter's record is left in place too.
void ChapterPredownloader::OnChapterLoaded(const std::string& storyId, float chapterId) {
  if (!Enabled()) return;
  MarkConsumed(storyId, chapterId);
  static_cast<void>(State().owner.Run(PredownloadAsync(storyId, std::floor(chapterId) + 1)));
}

Task<> ChapterPredownloader::PredownloadAsync(std::string storyId, float chapterId) {
  std::string key = Key(storyId, chapterId);
  {
    // A chapter being fetched or already staged is not fetched twice; an Idle or Failed record
    // does not block a new try. The lock is released before the manifest lookup.
    std::scoped_lock lock(State().lock);
    auto found = State().stage.find(key);
    if (found != State().stage.end() &&
        (found->second->state == StageState::Downloading || found->second->state == StageState::Ready))
      co_return;
  }
  std::optional<ChapterManifestEntry> entry = R2ManifestRouter::GetChapter(storyId, chapterId);
  if (!entry) co_return;
  const R2CloudConfig* cfg = DependencyResolver::Resolve<R2CloudConfig>();
  if (!cfg) co_return;
  std::string url = ChapterBundleManager::ResolveBundleUrl(storyId, *entry, cfg);
  if (url.empty()) co_return;

  // The running predownload is cancelled only once the new one has an entry and a URL, so a
  // request that cannot start leaves it undisturbed.
  CancelActive();
  CancelToken cts;
  auto record = std::make_shared<StageInfo>();
  record->storyId = storyId;
  record->chapterId = chapterId;
  record->token = entry->publishedAtUtc;
  record->zipPath = StagedZipPath(storyId, chapterId);
  Touch(*record, StageState::Downloading);
  {
    std::scoped_lock lock(State().lock);
    State().stage[key] = record;
    State().cts = cts;
    State().activeKey = key;
  }

  // Lives in the coroutine frame, so the active key is also released when the routine is destroyed
  // while it waits.
  ActiveGuard guard(key);
  try {
    co_await State().owner.Run(Stage(record, url, cts));
  } catch (...) {
    std::string error = DescribeError(std::current_exception());
    SafeDelete(record->zipPath);
    record->error = error;
    Touch(*record, StageState::Failed);
    Log::Warning("[ChapterPredownloader] predownload exception: {}", error);
  }
}

std::optional<fs::path> ChapterPredownloader::TryClaimExtracted(std::string_view storyId, float chapterId,
                                                                std::string_view expectedToken) {
  if (!Enabled()) return std::nullopt;
  fs::path folder;
  {
    std::scoped_lock lock(State().lock);
    auto found = State().stage.find(Key(storyId, chapterId));
    if (found == State().stage.end()) return std::nullopt;
    const StageInfo& record = *found->second;
    if (record.state != StageState::Extracted || record.token != expectedToken) return std::nullopt;
    // The path is copied out so that the disk is checked without holding the lock. A folder
    // deleted since then makes the claim fail.
    folder = record.extractedDir;
  }
  if (folder.empty() || !IsDirectory(folder)) return std::nullopt;
  return folder;
}

// The claim leaves the record in place; MarkConsumed is the step that drops it. Cancelling by key
// leaves another chapter's predownload running.
std::optional<fs::path> ChapterPredownloader::TryClaimStaged(std::string_view storyId, float chapterId,
                                                             std::string_view expectedToken) {
  if (!Enabled()) return std::nullopt;
  std::string key = Key(storyId, chapterId);
  fs::path zip;
  {
    std::scoped_lock lock(State().lock);
    auto found = State().stage.find(key);
    if (found == State().stage.end()) return std::nullopt;
    const StageInfo& record = *found->second;
    if (record.state != StageState::Ready || record.token != expectedToken) return std::nullopt;
    zip = record.zipPath;
  }
  std::error_code error;
  if (!fs::is_regular_file(zip, error) || !IsValidZip(zip)) return std::nullopt;
  // A pre-extraction still at work would move the zip away from its claimant.
  CancelWhere([&key](const std::string& active) { return active == key; });
  return zip;
}

// Only the map entry goes: a predownload of this chapter that is still running is not cancelled
// and carries on with its own reference to the record.
void ChapterPredownloader::MarkConsumed(std::string_view storyId, float chapterId) {
  std::scoped_lock lock(State().lock);
  State().stage.erase(Key(storyId, chapterId));
}

void ChapterPredownloader::Cancel(std::string_view storyId, float chapterId) {
  std::string key = Key(storyId, chapterId);
  CancelWhere([&key](const std::string& active) { return active == key; });
}

void ChapterPredownloader::CancelActive() {
  CancelWhere([](const std::string&) { return true; });
}

void ChapterPredownloader::Stop() {
  // Cancelling comes first, while the tasks still exist; StopTasks then ends those the owner runs.
  CancelActive();
  State().owner.StopTasks();
}

void ChapterPredownloader::ClearAll() {
  // The active download is cancelled before its records and files go, and the folder is deleted
  // after the lock is released.
  CancelActive();
  {
    std::scoped_lock lock(State().lock);
    State().stage.clear();
    State().activeKey.reset();
  }
  std::error_code error;
  fs::remove_all(StageRoot(), error);
  if (error) Log::Warning("[ChapterPredownloader] ClearAll failed: {}", error.message());
}

std::vector<ChapterPredownloader::StageInfo> ChapterPredownloader::GetSnapshot() {
  std::scoped_lock lock(State().lock);
  std::vector<StageInfo> records;
  records.reserve(State().stage.size());
  for (const auto& [key, record] : State().stage) records.push_back(*record);
  return records;
}

fs::path ChapterPredownloader::StageRoot() { return Folders::Get().Temp() / STAGE_FOLDER; }

fs::path ChapterPredownloader::StageDir(std::string_view storyId) {
  if (storyId.empty()) return StageRoot();
  return StageRoot() / StoryFolderName(storyId);
}

fs::path ChapterPredownloader::StagedZipPath(std::string_view storyId, float chapterId) {
  return StageDir(storyId) / (R2CloudConfig::ChapterFolderName(chapterId) + ".zip");
}

fs::path ChapterPredownloader::ExtractedDir(std::string_view storyId, float chapterId) {
  return StageDir(storyId) / (R2CloudConfig::ChapterFolderName(chapterId) + std::string(EXTRACTED_SUFFIX));
}

bool ChapterPredownloader::IsValidZip(const fs::path& path) {
  std::optional<int64_t> entries = Zip::EntryCount(path);
  return entries && *entries > 0;
}

void ChapterPredownloader::SafeDelete(const fs::path& path) {
  if (path.empty()) return;
  std::error_code ignored;
  fs::remove(path, ignored);
}

// A missing or unreadable file counts as 0 bytes instead of throwing.
int64_t ChapterPredownloader::SafeFileSize(const fs::path& path) {
  std::error_code error;
  auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<int64_t>(size);
}

// Units are powers of 1024: 1023 stays "1023 B", and 1572864 / 1048576 gives "1.5 MB".
std::string ChapterPredownloader::FormatBytes(int64_t bytes) {
  if (bytes < KILOBYTE) return fmt::format("{} B", bytes);
  if (bytes < MEGABYTE) return FixedText(static_cast<double>(bytes) / KILOBYTE, 0) + " KB";
  if (bytes < GIGABYTE) return FixedText(static_cast<double>(bytes) / MEGABYTE, 1) + " MB";
  return FixedText(static_cast<double>(bytes) / GIGABYTE, 2) + " GB";
}

}  // namespace lorimend
