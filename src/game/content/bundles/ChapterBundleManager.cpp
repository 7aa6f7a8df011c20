/*
 * Turns a published chapter into an extracted folder on disk. EnsureBundleAsync lets one request
 * own each story and chapter pair, while later callers for the same pair await its result. The
 * owner runs Fetch, which prefers a pre-extracted folder, then a staged package, then a download
 * with retries, and unpacks whatever package it got. Progress and readiness go out through two
 * signals and, unless suppressed, a panel. The package is kept inside the chapter's folder, from
 * where TryRecoverFromZip can restore single files later.
 */
#include "game/content/bundles/ChapterBundleManager.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Folders.h"
#include "engine/io/Workers.h"
#include "engine/io/Zip.h"
#include "engine/platform/Reachability.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/analytics/FirstLaunchTelemetry.h"
#include "game/content/bundles/ChapterPredownloader.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/http/SdkHttp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

namespace lorimend {
namespace fs = std::filesystem;
namespace {

// A double, so dividing whole milliseconds by it keeps the fraction: 1500 ms becomes 1.5 s, not 1
// s.
constexpr double MILLISECONDS = 1000.0;
constexpr std::string_view CHAPTER_PREFIX = "Chapter";
constexpr std::string_view ZIP_SUFFIX = ".zip";
constexpr std::string_view DOWNLOAD_STAGE = "chapter_download";
constexpr std::string_view UNZIP_STAGE = "chapter_unzip";
constexpr std::string_view NOT_FOUND_CODE = "404";

struct PanelState {
  bool suppress = false;
  FetchingPanelResolver resolver;
};

PanelState& Panel() {
  static PanelState state;
  return state;
}

// Guards Active(). It is held only for short map operations, never across a co_await or while
// joiners are being answered.
std::mutex& ActiveLock() {
  static std::mutex lock;
  return lock;
}

// A request in flight; a joiner waits on the owner's completion.
struct Slot {
  // Tells whether the entry under a key is still the one this request put there.
  uint64_t id;
  Completion<bool> done;
};

std::map<std::string, Slot>& Active() {
  static std::map<std::string, Slot> active;
  return active;
}

uint64_t NextRequestId() {
  static uint64_t last = 0;
  return ++last;
}

std::string ActiveKey(std::string_view storyId, float chapterId) {
  return std::string(storyId) + ":" + R2CloudConfig::ChapterIdString(chapterId);
}

// Asks the resolver afresh at each use, so no panel pointer is held across a co_await. Null when
// no resolver is set, which callers must expect.
FetchingPanelView* ResolvePanel() { return Panel().resolver ? Panel().resolver() : nullptr; }

void ShowPanel() {
  if (auto* panel = ResolvePanel()) {
    panel->Show();
    panel->SetProgress(0);
  }
}

void SetProgress(float progress) {
  // Listeners get progress even while the panel is suppressed; only the panel's own update depends
  // on the flag.
  ChapterBundleManager::OnFetchProgress().Emit(progress);
  if (Panel().suppress) return;
  if (auto* panel = ResolvePanel()) panel->SetProgress(progress);
}

void DeleteQuietly(const fs::path& path) {
  std::error_code ignored;
  if (!path.empty()) fs::remove(path, ignored);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// 0 when the file is missing or cannot be read.
int64_t SafeFileLength(const fs::path& path) {
  std::error_code error;
  auto length = fs::file_size(path, error);
  // On failure file_size returns the largest unsigned value, so the error has to be tested before
  // the length is used.
  return error ? 0 : static_cast<int64_t>(length);
}

int64_t ElapsedMs(const Stopwatch& stopwatch) { return std::llround(stopwatch.ElapsedSeconds() * MILLISECONDS); }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// This chapter's packages: "Chapter{cid}.zip", or a download "Chapter{cid}.{ticks}.zip..." of it. Nothing of
// another chapter whose id merely begins the same way (10 after 1, 1.5 after 1) matches.
bool IsChapterPackageName(std::string_view name, std::string_view cid) {
  std::string stem = std::string(CHAPTER_PREFIX) + std::string(cid);
  if (!name.starts_with(stem)) return false;
  std::string_view rest = name.substr(stem.size());
  if (rest.starts_with(ZIP_SUFFIX)) return true;
  if (!rest.starts_with('.')) return false;
  rest.remove_prefix(1);
  size_t digits = 0;
  while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
  return digits > 0 && rest.substr(digits).starts_with(ZIP_SUFFIX);
}

bool IsChapterFolderName(std::string_view name, std::string_view cid) {
  std::string exact = std::string(CHAPTER_PREFIX) + std::string(cid);
  // For cid "1" this accepts "Chapter1" and "Chapter1_x" but neither "Chapter10" nor "Chapter1.5",
  // because an underscore must follow the id.
  return name == exact || name.starts_with(exact + "_");
}

// Deletes the chapter's earlier folders and packages at the top of the story root; what cannot go is left.
void CleanStoryRoot(const fs::path& storyRoot, std::string_view cid) {
  std::error_code error;
  if (!fs::is_directory(storyRoot, error)) return;
  // Matches are collected first and deleted after the walk, since a directory iterator gives no
  // promise about entries removed while it runs.
  std::vector<fs::path> folders;
  std::vector<fs::path> packages;
  for (fs::directory_iterator it(storyRoot, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    std::error_code typeError;
    if (it->is_directory(typeError) && IsChapterFolderName(name, cid)) folders.push_back(it->path());
    if (it->is_regular_file(typeError) && IsChapterPackageName(name, cid)) packages.push_back(it->path());
  }
  for (const fs::path& folder : folders) Folders::RemoveAll(folder);
  for (const fs::path& package : packages) DeleteQuietly(package);
}

// Moves a folder into place; across file systems it is copied and the original removed.
void MoveFolder(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return;
  // Any other failure is thrown; ServePreExtracted catches it and lets Fetch go on to a download.
  if (error != std::errc::cross_device_link) throw fs::filesystem_error("cannot move the folder", from, to, error);
  fs::copy(from, to, fs::copy_options::recursive);
  // Reached only once the whole copy has succeeded, as a failing copy throws and leaves the source
  // in place.
  fs::remove_all(from);
}

// The working state of one owning request.
struct Request {
  std::string storyId;
  ChapterManifestEntry chapter;
  std::string cid;
  // Set while this request is entitled to the panel. HidePanel does nothing without it, so a
  // request that never showed the panel cannot close one that is up for another reason.
  bool showPanel = false;
};

void HidePanel(const Request& request) {
  if (!request.showPanel) return;
  if (auto* panel = ResolvePanel()) panel->Hide();
}

std::string StoryNote(std::string_view storyId) {
  return storyId.empty() ? std::string() : fmt::format(" (story={})", storyId);
}

// Downloads the package to zipPath with the outer retries; true once it is there.
Task<bool> Download(Request request, std::string url, fs::path zipPath) {
  float chapterId = request.chapter.chapterId;
  Log::Info("[ChapterBundleManager] downloading bundle for chapter {}{} from {}", ShortestText(chapterId),
            StoryNote(request.storyId), url);
  // Started once, outside the loop, so the reported download time includes offline waits, back-off
  // and failed attempts. The start event is likewise sent once for the whole series.
  Stopwatch stopwatch;
  AnalyticsLocal::ChapterDownloadStart(chapterId);
  int stall = ChapterBundleManager::STALL_TIMEOUT_FACTOR * R2CloudConfig::requestTimeoutSeconds;
  // Scales the transfer's own 0..1 to its share of the bar; the final 1 is reported by Fetch after
  // extraction.
  auto progress = [](float p) { SetProgress(ChapterBundleManager::DOWNLOAD_PROGRESS_SHARE * p); };
  // The loop has no bound of its own and ends through the returns inside. A pass lost to a dropped
  // connection raises the counter too.
  for (int outerAttempts = 1;; ++outerAttempts) {
    // Waits for as long as the device is offline, and uses up no attempt while doing so.
    while (!Reachability::IsReachable()) {
      SetProgress(0);
      co_await RealSeconds(ChapterBundleManager::OFFLINE_POLL_MS / MILLISECONDS);
    }
    Result<bool> result = co_await SdkHttp::DownloadFileAsync(url, zipPath.string(), stall,
                                                              ChapterBundleManager::DOWNLOAD_TRIES, progress);
    if (result.Ok()) {
      AnalyticsLocal::ChapterDownloadComplete(chapterId, ElapsedMs(stopwatch), SafeFileLength(zipPath));
      co_return true;
    }
    // Tested before the error kind, so a lost connection is neither reported as a failed start nor
    // a reason to give up; the next pass waits at the top of the loop.
    if (!Reachability::IsReachable()) {
      Log::Warning("[ChapterBundleManager] internet lost during download — will retry when restored (outer #{})",
                   outerAttempts);
      DeleteQuietly(zipPath);
      continue;
    }
    std::string_view kind = SdkErrorKindName(result.Kind());
    if (result.Kind() == SdkErrorKind::NotFound) {
      Log::Error(
          "[ChapterBundleManager] bundle NOT FOUND (404) for chapter {} at {} — missing/incorrect upload; giving up "
          "without retry.",
          request.cid, url);
      DeleteQuietly(zipPath);
      AnalyticsLocal::StartupError(FirstLaunchTelemetry::BootCount(), DOWNLOAD_STAGE, NOT_FOUND_CODE, chapterId);
      co_return false;
    }
    if (outerAttempts >= ChapterBundleManager::OUTER_ATTEMPTS) {
      Log::Error("[ChapterBundleManager] giving up after {} outer attempts — last error: {} {}", outerAttempts, kind,
                 result.Message());
      AnalyticsLocal::StartupError(FirstLaunchTelemetry::BootCount(), DOWNLOAD_STAGE, kind, chapterId);
      co_return false;
    }
    // The wait grows by one step per attempt up to the cap. With a step of 1000 and a cap of 2500,
    // for instance, the waits would be 1000, 2000, 2500 and 2500 ms.
    int delay = std::min(ChapterBundleManager::BACKOFF_STEP_MS * outerAttempts, ChapterBundleManager::BACKOFF_MAX_MS);
    Log::Warning("[ChapterBundleManager] download failed ({} {}) — retrying in {}ms (outer #{})", kind,
                 result.Message(), delay, outerAttempts);
    // Removes what the failed attempt left, so the next one does not start on top of a partial
    // file.
    DeleteQuietly(zipPath);
    co_await RealSeconds(delay / MILLISECONDS);
  }
}

// Moves a claimed pre-extracted folder into place; false, with a warning, when that fails.
Task<bool> ServePreExtracted(Request request, fs::path stagedDir, fs::path chapterRoot) {
  float chapterId = request.chapter.chapterId;
  std::string failure;
  try {
    if (!chapterRoot.parent_path().empty() && !Folders::EnsureDirectory(chapterRoot.parent_path()))
      throw std::runtime_error("cannot create " + chapterRoot.parent_path().string());
    // Runs on a worker because a move across file systems becomes a full copy. The paths are
    // captured by value, so the job does not depend on this coroutine's frame.
    co_await Workers::Run([stagedDir, chapterRoot] { MoveFolder(stagedDir, chapterRoot); });
    ChapterPredownloader::MarkConsumed(request.storyId, chapterId);
    Log::Info("[ChapterBundleManager] chapter {} served pre-extracted — instant switch, no fetch screen.", request.cid);
    // Emits directly instead of calling SetProgress, so the panel, which this path never showed,
    // is not touched.
    ChapterBundleManager::OnFetchProgress().Emit(1);
    ChapterBundleManager::OnBundleReady().Emit(chapterId);
    co_return true;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  Log::Warning("[ChapterBundleManager] pre-extracted move failed ({}) — falling back to normal fetch.", failure);
  // The claim is marked consumed on failure as well as on success; the caller then downloads the
  // chapter anew.
  ChapterPredownloader::MarkConsumed(request.storyId, chapterId);
  co_return false;
}

// Steps from the claims to the ready folder; the result is the request's. The request is shared with the owner,
// which hides a panel this request showed when a step fails unexpectedly.
Task<bool> Fetch(std::shared_ptr<Request> shared) {
  Request& request = *shared;
  float chapterId = request.chapter.chapterId;
  const std::string& publishedAtUtc = request.chapter.publishedAtUtc;
  // The extracted folder is asked for first because it needs no unpacking. A staged package is
  // claimed only when there is no such folder, so a request never holds both.
  std::optional<fs::path> stagedDir =
      ChapterPredownloader::TryClaimExtracted(request.storyId, chapterId, publishedAtUtc);
  std::optional<fs::path> stagedZip;
  if (!stagedDir) stagedZip = ChapterPredownloader::TryClaimStaged(request.storyId, chapterId, publishedAtUtc);
  bool fromStage = stagedZip.has_value();
  // Only a request that has to download shows the panel; either kind of claim is expected to be
  // quick.
  request.showPanel = !stagedDir && !stagedZip && !Panel().suppress;

  const R2CloudConfig* cfg = DependencyResolver::Resolve<R2CloudConfig>();
  // Tested before the panel is shown and before old files are cleared, so a missing configuration
  // leaves the chapter's existing files alone.
  if (!cfg) {
    Log::Error("[ChapterBundleManager] R2CloudConfig not registered.");
    co_return false;
  }
  if (request.showPanel) ShowPanel();

  R2MediaCache::SetChapterToken(request.storyId, chapterId, publishedAtUtc);
  fs::path chapterRoot = R2MediaCache::ChapterRoot(request.storyId, chapterId);
  // Must come before the move or the extraction: a rename cannot replace a folder that still has
  // contents, and leftovers from an earlier package would mix with the new files.
  CleanStoryRoot(R2MediaCache::StoryRoot(request.storyId), request.cid);

  fs::path zipPath;
  // Also true when an extracted folder was claimed. A successful move returns before this is read,
  // so in that case it takes effect only after a failed move.
  bool needsDownload = !stagedZip;
  if (stagedDir) {
    if (co_await ServePreExtracted(request, *stagedDir, chapterRoot)) co_return true;
    // The quick path is gone and a download follows, so the panel is decided again. The flag is
    // read anew because it may have changed during the await.
    request.showPanel = !Panel().suppress;
    if (request.showPanel) ShowPanel();
  } else if (stagedZip) {
    Log::Info("[ChapterBundleManager] chapter {} served from predownload cache — no fetch screen.", request.cid);
    zipPath = *stagedZip;
  }

  if (needsDownload) {
    ChapterPredownloader::Cancel(request.storyId, chapterId);
    std::string url = ChapterBundleManager::ResolveBundleUrl(request.storyId, request.chapter, cfg);
    // For cid "2" and ticks 638 the name is "Chapter2.638.zip.tmp". The ticks keep this download
    // apart from one left by an earlier request.
    zipPath = R2MediaCache::CacheRoot() /
              fmt::format("{}{}.{}{}.tmp", CHAPTER_PREFIX, request.cid, UtcTicksNow(), ZIP_SUFFIX);
    if (!co_await Download(request, url, zipPath)) {
      HidePanel(request);
      co_return false;
    }
  }

  // Covers a staged package that has vanished since it was claimed as well as a download that left
  // no file.
  if (zipPath.empty() || !IsFile(zipPath)) {
    Log::Error("[ChapterBundleManager] bundle zip missing before extract (chapter {}).", request.cid);
    HidePanel(request);
    co_return false;
  }
  if (request.showPanel) {
    if (auto* panel = ResolvePanel()) panel->CreepToDownloadCap();
  }

  // A package that is corrupt or would write outside its folder fails the same way: nothing of it stays.
  Folders::EnsureDirectory(chapterRoot);
  // A separate stopwatch, so the unzip time does not include the download.
  Stopwatch unzipStopwatch;
  ZipResult extracted = co_await Zip::Extract(zipPath, chapterRoot);
  if (!extracted.Ok()) {
    Log::Error("[ChapterBundleManager] unzip failed for chapter {} ({}) — clearing partial folder + zip.", request.cid,
               extracted.message);
    // The whole folder goes, not just the failing entry, so a half-filled chapter cannot be taken
    // for a complete one.
    Folders::RemoveAll(chapterRoot);
    DeleteQuietly(zipPath);
    AnalyticsLocal::StartupError(FirstLaunchTelemetry::BootCount(), UNZIP_STAGE, ZipErrorName(extracted.error),
                                 chapterId);
    HidePanel(request);
    co_return false;
  }
  AnalyticsLocal::ChapterUnzipComplete(chapterId, ElapsedMs(unzipStopwatch));

  // The package moves in only after extraction, when its folder is known to be good. This is the
  // path TryRecoverFromZip reads.
  fs::path kept = ChapterBundleManager::GetLocalZipPath(request.storyId, chapterId);
  std::error_code keepError;
  // Removing a file that does not exist sets no error, so the usual case of no earlier copy goes
  // straight on to the rename.
  fs::remove(kept, keepError);
  if (!keepError) fs::rename(zipPath, kept, keepError);
  // Not being able to keep the package does not fail the request: the chapter is already
  // extracted, and only later recovery from the package is lost.
  if (keepError) {
    Log::Warning("[ChapterBundleManager] could not preserve zip for recovery: {}", keepError.message());
    DeleteQuietly(zipPath);
  }
  // Done last, so a staged package whose extraction failed is not marked consumed here.
  if (fromStage) ChapterPredownloader::MarkConsumed(request.storyId, chapterId);

  ChapterBundleManager::OnFetchProgress().Emit(1);
  // On success the panel is left up at full progress; within this code only the failing paths hide
  // it.
  if (request.showPanel) SetProgress(1);
  Log::Info("[ChapterBundleManager] chapter {}{} bundle ready{} at {}", ShortestText(chapterId),
            StoryNote(request.storyId), fromStage ? " (predownloaded)" : "", chapterRoot.string());
  // Emitted while the request is still listed as active, so a handler that asks for the same
  // chapter joins this request and does not start a second one.
  ChapterBundleManager::OnBundleReady().Emit(chapterId);
  co_return true;
}

// Takes the key out of the map however the owning request ends, and answers its joiners if nobody did.
class ActiveGuard {
 public:
  ActiveGuard(std::string key, Slot slot) : _key(std::move(key)), _slot(std::move(slot)) {}
  ActiveGuard(const ActiveGuard&) = delete;
  ActiveGuard& operator=(const ActiveGuard&) = delete;
  // Also runs after an explicit Finish. The key is then already released, and the code relies on
  // the first Complete being the one that counts.
  ~ActiveGuard() { Finish(false); }

  // The key leaves the map before anyone resumes, so a joiner that asks again starts afresh.
  void Finish(bool ready) {
    {
      std::scoped_lock lock(ActiveLock());
      // Compares ids because ResetForStart may have emptied the map meanwhile. If request 7 ends
      // after request 8 has taken the key, the entry holds 8 and stays.
      if (auto found = Active().find(_key); found != Active().end() && found->second.id == _slot.id)
        Active().erase(found);
    }
    _slot.done.Complete(ready);
  }

 private:
  std::string _key;
  Slot _slot;
};

}  // namespace

Signal<float>& ChapterBundleManager::OnFetchProgress() {
  static Signal<float> signal;
  return signal;
}

Signal<float>& ChapterBundleManager::OnBundleReady() {
  static Signal<float> signal;
  return signal;
}

bool ChapterBundleManager::SuppressFetchingPanel() { return Panel().suppress; }
void ChapterBundleManager::SetSuppressFetchingPanel(bool suppress) { Panel().suppress = suppress; }
void ChapterBundleManager::UseFetchingPanel(FetchingPanelResolver resolver) { Panel().resolver = std::move(resolver); }

// Forgets the running requests without stopping them. Each owner keeps its slot in its guard and
// still answers its joiners, but a new call for the same chapter starts its own request. The panel
// resolver is kept.
void ChapterBundleManager::ResetForStart() {
  {
    std::scoped_lock lock(ActiveLock());
    Active().clear();
  }
  Panel().suppress = false;
}

// Arguments are taken by value because the coroutine can outlive the caller's own objects.
Task<bool> ChapterBundleManager::EnsureBundleAsync(std::string storyId, std::optional<ChapterManifestEntry> chapter) {
  if (!chapter) {
    Log::Error("[ChapterBundleManager] chapter is null");
    co_return false;
  }
  std::string key = ActiveKey(storyId, chapter->chapterId);
  // The map, the guard and each joiner hold copies of this completion, so copies have to share one
  // state for an answer to reach everybody.
  Slot slot{NextRequestId(), Completion<bool>()};
  std::optional<Completion<bool>> running;
  {
    std::scoped_lock lock(ActiveLock());
    // Looks up and inserts in one step under the lock, so of several callers with the same key
    // exactly one becomes the owner. An existing entry is left untouched.
    auto [found, inserted] = Active().try_emplace(key, slot);
    if (!inserted) running = found->second.done;
  }
  // Awaited after the lock is released. A joiner gets the owner's answer as it is, false included,
  // and does not try again by itself.
  if (running) co_return co_await *running;

  // Created before anything that can throw or suspend, so the key is released on every way out.
  ActiveGuard guard(key, slot);
  auto request =
      std::make_shared<Request>(Request{storyId, *chapter, R2CloudConfig::ChapterIdString(chapter->chapterId), false});
  bool ready = false;
  try {
    ready = co_await Fetch(request);
  } catch (...) {
    Log::Error("[ChapterBundleManager] exception: {}", DescribeError(std::current_exception()));
    // Fetch's frame is gone by now; the shared request still records whether a panel was shown.
    HidePanel(*request);
    ready = false;
  }
  // Finished explicitly to pass the real result on, as the destructor could only answer false.
  guard.Finish(ready);
  co_return ready;
}

Task<bool> ChapterBundleManager::EnsureBundleAsync(std::optional<ChapterManifestEntry> chapter) {
  // With an empty story id, ResolveBundleUrl can resolve only an absolute bundle url.
  return EnsureBundleAsync("", std::move(chapter));
}

// An absolute url is used as it stands, a relative one is joined to the story's content root, and
// an empty one gives the chapter's standard package url. The last two need a story id, a
// configuration and a resolved content version; without them the result is empty.
std::string ChapterBundleManager::ResolveBundleUrl(std::string_view storyId, const ChapterManifestEntry& chapter,
                                                   const R2CloudConfig* cfg) {
  std::string url = chapter.bundle.url;
  if (!StartsWithIgnoringCase(url, "http://") && !StartsWithIgnoringCase(url, "https://")) {
    if (!cfg || storyId.empty()) {
      Log::Error("[ChapterBundleManager] cannot resolve bundle URL — storyId missing and bundle.url is not absolute.");
      return {};
    }
    std::string version = R2ManifestRouter::ResolvedContentVersion(storyId).value_or("");
    if (version.empty()) {
      Log::Error("[ChapterBundleManager] cannot resolve bundle URL — pathrouter.json hasn't been loaded for story={}",
                 storyId);
      return {};
    }
    if (url.empty()) {
      url = cfg->GetChapterZipUrl(storyId, version, chapter.chapterId);
    } else {
      std::string root = cfg->GetContentRootUrl(storyId, version);
      while (root.ends_with('/')) root.pop_back();
      std::string_view relative = url;
      while (relative.starts_with('/')) relative.remove_prefix(1);
      // Slashes were trimmed on both sides, so "root/" and "/a.zip" join as "root/a.zip" with a
      // single slash.
      url = root + "/" + std::string(relative);
    }
  }
  if (!chapter.publishedAtUtc.empty()) {
    // The publication stamp makes a republished package a different url, so a copy cached under
    // the old one is not served. "a.zip" gets "?v=", while "a.zip?x=1" gets "&v=".
    url += url.find('?') == std::string::npos ? "?" : "&";
    url += "v=" + R2CloudConfig::EscapeFileName(chapter.publishedAtUtc);
  }
  return url;
}

fs::path ChapterBundleManager::GetLocalZipPath(std::string_view storyId, float chapterId) {
  // The package lives inside the chapter's own folder, so removing that folder removes it as well.
  return R2MediaCache::ChapterRoot(storyId, chapterId) /
         fmt::format("{}{}{}", CHAPTER_PREFIX, R2CloudConfig::ChapterIdString(chapterId), ZIP_SUFFIX);
}

fs::path ChapterBundleManager::GetLocalZipPath(float chapterId) { return GetLocalZipPath("", chapterId); }

// Restores one media file from the kept package. It does its work on the calling thread and never
// downloads, so false means the caller has to get the file elsewhere.
bool ChapterBundleManager::TryRecoverFromZip(std::string_view storyId, float chapterId, R2MediaCache::LaneKind kind,
                                             std::string_view fileName, const fs::path& destPath) {
  if (fileName.empty() || destPath.empty()) return false;
  fs::path zip = GetLocalZipPath(storyId, chapterId);
  if (!IsFile(zip)) return false;
  // Video files are looked up under "Videos/" and every other kind under "Audio/", so a video
  // "intro.mp4" is the entry "Videos/intro.mp4".
  std::string entry = (kind == R2MediaCache::LaneKind::Video ? "Videos/" : "Audio/") + std::string(fileName);
  // A name that would leave the folder is no entry of a package the extractor accepted.
  if (!Folders::SafeJoin(fs::path(), entry)) return false;
  std::error_code folderError;
  fs::create_directories(destPath.parent_path(), folderError);
  if (folderError) {
    Log::Warning("[ChapterBundleManager] zip recovery failed for {}: {}", entry, folderError.message());
    return false;
  }
  ZipResult result = Zip::ExtractEntry(zip, entry, destPath);
  if (result.Ok()) return true;
  // An entry that is simply not in the package is an ordinary answer and is not logged; other
  // failures are.
  if (result.error != ZipError::MissingEntry)
    Log::Warning("[ChapterBundleManager] zip recovery failed for {}: {}", entry, result.message);
  return false;
}

bool ChapterBundleManager::TryRecoverFromZip(float chapterId, R2MediaCache::LaneKind kind, std::string_view fileName,
                                             const fs::path& destPath) {
  return TryRecoverFromZip("", chapterId, kind, fileName, destPath);
}

}  // namespace lorimend
