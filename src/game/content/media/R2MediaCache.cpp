/*
 * Keeps a record for each registered video or audio file of a chapter and gets the file onto disk
 * when asked. A file must be registered before it is requested; Ensure then takes it from disk,
 * from the chapter's local zip or from a download, and callers asking for the same key share one
 * download. Downloads queue in separate lanes for video and audio. Since entries can be wiped
 * while a coroutine waits, each registration carries a generation number that is compared after
 * the wait. Chapter tokens are static and locked, and pick the folder a chapter is stored in.
 */
#include "game/content/media/R2MediaCache.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/scene/Node.h"
#include "game/content/StoryIdKey.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/http/SdkHttp.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>

namespace lorimend {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view CACHE_FOLDER = "r2cache";
constexpr std::string_view STALE_DOWNLOAD_SUFFIX = ".zip.tmp";
// A chapter folder that holds files but not this marker directly inside it is removed by the
// clean-up at start-up.
constexpr std::string_view VERSION_MARKER = ".version";
constexpr std::string_view CHAPTER_PREFIX = "Chapter";
constexpr std::string_view RECOVERED_NOTE = " · recovered from zip";

Ref<R2MediaCache>& LiveInstance() {
  static Ref<R2MediaCache> instance;
  return instance;
}

// Guards ChapterTokens: each read, write and erase of that map holds this lock.
std::mutex& TokenLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, std::string>& ChapterTokens() {
  static std::map<std::string, std::string> tokens;
  return tokens;
}

std::string TokenKey(std::string_view storyId, float chapterId) {
  return std::string(storyId) + ":" + R2CloudConfig::ChapterIdString(chapterId);
}

std::string_view KindNote(R2MediaCache::LaneKind kind) {
  return kind == R2MediaCache::LaneKind::Video ? "video" : "audio";
}

// For example "video::s1::2.5::intro.mp4". The kind comes first so that a video and an audio file
// of the same name stay separate entries.
std::string MakeKey(std::string_view kind, std::string_view storyId, float chapterId, std::string_view fileName) {
  return fmt::format("{}::{}::{}::{}", kind, storyId, R2CloudConfig::ChapterIdString(chapterId), fileName);
}

// The file's length; 0 when it is missing or cannot be read.
int64_t FileLength(const fs::path& path) {
  std::error_code error;
  // On failure the size is the largest unsigned value, so the error must be tested before the
  // number is used.
  auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<int64_t>(size);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool HoldsAnyFile(const fs::path& folder) {
  std::error_code error;
  // Stops at the first regular file. A folder that is missing or cannot be read counts as holding
  // none, which makes CleanStaleLeftovers leave it alone.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) return true;
  }
  return false;
}

// The chapter's folders in the story root: its exact name, or its name and "_" and a token.
bool IsChapterFolderName(std::string_view name, std::string_view cid) {
  // The underscore keeps other chapters out: for "1" this accepts "Chapter1" and "Chapter1_abc",
  // but not "Chapter12" or "Chapter1.5".
  std::string exact = std::string(CHAPTER_PREFIX) + std::string(cid);
  return name == exact || name.starts_with(exact + "_");
}

}  // namespace

R2MediaCache* R2MediaCache::Instance() { return LiveInstance().Get(); }

void R2MediaCache::OnCreate() {
  if (Instance() && Instance() != this) {
    GetNode().Destroy();
    return;
  }
  // Set only on the instance that stays, so that OnDestroy of a rejected duplicate returns at
  // once.
  _live = true;
  LiveInstance() = Ref<R2MediaCache>(*this);
  DependencyResolver::Register(*this);
  _sessionStartUtc = Clock::Get().UtcSeconds();
  // Runs while this instance has no entries yet, so no recorded path can point into a folder that
  // is removed here.
  CleanStaleLeftovers();
  if (!DependencyResolver::Resolve<R2CloudConfig>())
    Log::Error("[R2MediaCache] R2CloudConfig not registered yet — assign one to Containers and re-launch.");
}

void R2MediaCache::OnDestroy() {
  if (!_live) return;
  // Tasks stop before the maps and lanes go, because a running download uses both.
  StopTasks();
  _downloads.clear();
  _videoSem.reset();
  _audioSem.reset();
}

const R2CloudConfig* R2MediaCache::Config() { return DependencyResolver::Resolve<R2CloudConfig>(); }

// ---- Paths, keys and tokens.

fs::path R2MediaCache::CacheRoot() { return Folders::Get().Temp() / CACHE_FOLDER; }

fs::path R2MediaCache::StoryRoot(std::string_view storyId) {
  // With no story id the chapter folders lie directly in the cache root, beside the story folders.
  if (storyId.empty()) return CacheRoot();
  return CacheRoot() / StoryFolderName(storyId);
}

fs::path R2MediaCache::ChapterRoot(std::string_view storyId, float chapterId) {
  std::string folder = std::string(CHAPTER_PREFIX) + R2CloudConfig::ChapterIdString(chapterId);
  // The token becomes part of the folder name: chapter 2 with token "v7" is stored in
  // "Chapter2_v7", and without a token in "Chapter2". Entries keep the path worked out when they
  // were registered, so a token must be set before the chapter's files are registered.
  std::string token = GetChapterToken(storyId, chapterId);
  if (!token.empty()) folder += "_" + token;
  return StoryRoot(storyId) / folder;
}

fs::path R2MediaCache::ChapterRoot(float chapterId) { return ChapterRoot("", chapterId); }
fs::path R2MediaCache::VideosDir(std::string_view storyId, float chapterId) {
  return ChapterRoot(storyId, chapterId) / "Videos";
}
fs::path R2MediaCache::VideosDir(float chapterId) { return VideosDir("", chapterId); }
fs::path R2MediaCache::AudioDir(std::string_view storyId, float chapterId) {
  return ChapterRoot(storyId, chapterId) / "Audio";
}
fs::path R2MediaCache::AudioDir(float chapterId) { return AudioDir("", chapterId); }

std::string R2MediaCache::VideoKey(std::string_view storyId, float chapterId, std::string_view fileName) {
  return MakeKey("video", storyId, chapterId, fileName);
}

std::string R2MediaCache::AudioKey(std::string_view storyId, float chapterId, std::string_view fileName) {
  return MakeKey("audio", storyId, chapterId, fileName);
}

std::string R2MediaCache::SanitizeToken(std::string_view token) {
  std::string safe(token);
  for (char& c : safe) {
    // Everything outside ASCII letters, digits, "_" and "-" is replaced byte by byte, so "1.0/b"
    // becomes "1_0_b" and no path separator survives into a folder name.
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!keep) c = '_';
  }
  return safe;
}

std::string R2MediaCache::SetChapterToken(std::string_view storyId, float chapterId, std::string_view token) {
  // An empty token is replaced by the current tick count, which gives the chapter a folder name of
  // its own. The caller gets back the text after sanitizing, as it is stored and used in the path.
  std::string safe = SanitizeToken(token.empty() ? std::to_string(UtcTicksNow()) : std::string(token));
  std::scoped_lock lock(TokenLock());
  ChapterTokens()[TokenKey(storyId, chapterId)] = safe;
  return safe;
}

std::string R2MediaCache::GetChapterToken(std::string_view storyId, float chapterId) {
  std::scoped_lock lock(TokenLock());
  auto found = ChapterTokens().find(TokenKey(storyId, chapterId));
  // An empty result means no token is set, and ChapterRoot then leaves out the suffix.
  return found == ChapterTokens().end() ? std::string() : found->second;
}

std::optional<std::string> R2MediaCache::FileUrl(std::string_view localPath) {
  if (localPath.empty()) return std::nullopt;
  std::string path(localPath);
  std::ranges::replace(path, '\\', '/');
  return (path.starts_with('/') ? "file://" : "file:///") + path;
}

// ---- Registration.

void R2MediaCache::Register(LaneKind kind, std::string_view storyId, float chapterId, std::string_view fileName) {
  if (fileName.empty()) return;
  std::string key =
      kind == LaneKind::Video ? VideoKey(storyId, chapterId, fileName) : AudioKey(storyId, chapterId, fileName);
  // Registering again changes nothing: the entry keeps its path, its URL and any running download.
  // A different path takes a wipe first.
  if (_entries.contains(key)) return;
  fs::path folder = kind == LaneKind::Video ? VideosDir(storyId, chapterId) : AudioDir(storyId, chapterId);
  // The name comes from outside this class, so it is joined under a check; a name that would lead
  // out of the folder gets no entry, and later requests for it find none.
  std::optional<fs::path> localPath = Folders::SafeJoin(folder, fileName);
  if (!localPath) {
    Log::Error("[R2MediaCache] refused {} file name \"{}\" of chapter {} (story='{}'): it would leave its folder",
               KindNote(kind), fileName, R2CloudConfig::ChapterIdString(chapterId), storyId);
    return;
  }
  Entry entry;
  entry.kind = kind;
  entry.storyId = std::string(storyId);
  entry.chapterId = chapterId;
  entry.fileName = std::string(fileName);
  entry.localPath = *localPath;
  // Without a config the entry still exists but has no URL: it can be served from disk or from the
  // zip, while a download would be tried with an empty URL.
  if (const R2CloudConfig* config = Config()) {
    entry.remoteUrl = kind == LaneKind::Video ? config->GetVideoUrl(storyId, chapterId, fileName)
                                              : config->GetAudioUrl(storyId, chapterId, fileName);
  }
  entry.onDisk = IsFile(entry.localPath);
  _entries.emplace(key, std::move(entry));
  // The counter only grows and is not reset by a wipe. If a key was registered as 5, wiped and
  // registered again as 9, a coroutine still holding 5 can tell that the entry is no longer its
  // own.
  _generations[key] = ++_lastGeneration;
}

void R2MediaCache::RegisterVideo(std::string_view storyId, float chapterId, std::string_view fileName) {
  Register(LaneKind::Video, storyId, chapterId, fileName);
}
void R2MediaCache::RegisterVideo(float chapterId, std::string_view fileName) { RegisterVideo("", chapterId, fileName); }
void R2MediaCache::RegisterAudio(std::string_view storyId, float chapterId, std::string_view fileName) {
  Register(LaneKind::Audio, storyId, chapterId, fileName);
}
void R2MediaCache::RegisterAudio(float chapterId, std::string_view fileName) { RegisterAudio("", chapterId, fileName); }

void R2MediaCache::PrefetchAll(std::string_view storyId, float chapterId,
                               const std::vector<std::string>& videoFileNames) {
  for (const std::string& name : videoFileNames) {
    if (name.empty()) continue;
    RegisterVideo(storyId, chapterId, name);
    std::string key = VideoKey(storyId, chapterId, name);
    // Registration may have refused the name, so the entry is checked before work is started. All
    // files are started at once; the video lane limits how many transfer together.
    if (_entries.contains(key)) static_cast<void>(Run(Ensure(key)));
  }
}

void R2MediaCache::PrefetchAll(float chapterId, const std::vector<std::string>& videoFileNames) {
  PrefetchAll("", chapterId, videoFileNames);
}

// ---- Requests.

Task<std::optional<std::string>> R2MediaCache::Request(LaneKind kind, std::string storyId, float chapterId,
                                                       std::string fileName) {
  std::string key =
      kind == LaneKind::Video ? VideoKey(storyId, chapterId, fileName) : AudioKey(storyId, chapterId, fileName);
  std::optional<Entry> entry = co_await Ensure(key);
  // Ensure returns an entry even after a failed download, so the flag decides whether there is a
  // file to report.
  if (!entry || !entry->onDisk) co_return std::nullopt;
  // Videos are answered with a file URL and audio with a plain path.
  if (kind == LaneKind::Video) co_return FileUrl(entry->localPath.string());
  co_return entry->localPath.string();
}

// The public requests belong to the cache, so they end with it rather than touch it afterwards.
Task<std::optional<std::string>> R2MediaCache::RequestVideo(std::string storyId, float chapterId,
                                                            std::string fileName) {
  return Run(Request(LaneKind::Video, std::move(storyId), chapterId, std::move(fileName)));
}

Task<std::optional<std::string>> R2MediaCache::RequestVideo(float chapterId, std::string fileName) {
  return RequestVideo("", chapterId, std::move(fileName));
}

Task<std::optional<std::string>> R2MediaCache::RequestAudio(std::string storyId, float chapterId,
                                                            std::string fileName) {
  return Run(Request(LaneKind::Audio, std::move(storyId), chapterId, std::move(fileName)));
}

Task<std::optional<std::string>> R2MediaCache::RequestAudio(float chapterId, std::string fileName) {
  return RequestAudio("", chapterId, std::move(fileName));
}

Task<std::optional<R2MediaCache::Entry>> R2MediaCache::EnsureDownloaded(std::string key) {
  return Run(Ensure(std::move(key)));
}

void R2MediaCache::NoteCacheHit(const std::string& key, const Entry& entry, bool recovered) {
  // The insert fails for a key seen before, so a file's cache hit is recorded once until the
  // session is reset or the entry is wiped.
  if (!_loggedCacheHit.insert(key).second) return;
  std::string note(KindNote(entry.kind));
  if (recovered) note += RECOVERED_NOTE;
  AddEvent("cached", entry.storyId, entry.chapterId, entry.fileName, FileLength(entry.localPath), note);
}

Task<std::optional<R2MediaCache::Entry>> R2MediaCache::Ensure(std::string key) {
  auto found = _entries.find(key);
  if (found == _entries.end()) {
    Log::Warning("[R2MediaCache] EnsureDownloaded: unregistered key {}", key);
    co_return std::nullopt;
  }
  Entry& entry = found->second;
  // Taken before any wait, to be compared with the registration found afterwards.
  uint64_t generation = _generations[key];
  // The flag alone is not enough: the file may have been removed since it was set, and then the
  // search goes on to the zip and the server.
  if (entry.onDisk && IsFile(entry.localPath)) {
    NoteCacheHit(key, entry, false);
    co_return entry;
  }
  // Tried before the network, as it needs only the local package. On success the file counts as
  // cached, not as downloaded, in the session figures.
  if (ChapterBundleManager::TryRecoverFromZip(entry.storyId, entry.chapterId, entry.kind, entry.fileName,
                                              entry.localPath)) {
    entry.onDisk = true;
    NoteCacheHit(key, entry, true);
    co_return entry;
  }
  Completion<bool> done;
  // Someone is already fetching this file: wait on the same completion instead of starting a
  // second transfer to the same path.
  if (entry.downloadTask) {
    done = *entry.downloadTask;
  } else {
    // The completion and the cancel token are stored before RunDownload starts, so it finds both
    // to clear when it ends, even if that is at once.
    entry.downloadTask = done;
    CancelToken cancel;
    _downloads.insert_or_assign(key, cancel);
    static_cast<void>(Run(RunDownload(key, generation, done, cancel)));
  }
  // Past this point the reference to the entry must not be used; a wipe during the wait destroys
  // it.
  co_await done;
  // The map may have changed while this waited: a wiped entry, or one registered anew, is no answer.
  auto after = _entries.find(key);
  auto registration = _generations.find(key);
  if (after == _entries.end() || registration == _generations.end() || registration->second != generation)
    co_return std::nullopt;
  // A copy, so the caller's answer stays valid whatever happens to the map later. It may describe
  // a failed download, with onDisk still false.
  co_return after->second;
}

// Waits for a place in the lane, checks that its entry still exists, transfers the file, records
// the outcome and then wakes the waiters. Each way out completes done, since Ensure would
// otherwise wait forever.
Task<> R2MediaCache::RunDownload(std::string key, uint64_t generation, Completion<bool> done, CancelToken cancel) {
  LaneKind kind = _entries.at(key).kind;
  // The lanes open with the first download of their kind, so a scene may size them after placing the cache.
  std::optional<Semaphore>& lane = kind == LaneKind::Video ? _videoSem : _audioSem;
  // A setting of zero or less is raised to one; a lane with no places would never let a download
  // start.
  if (!lane)
    lane.emplace(std::max(1, kind == LaneKind::Video ? maxConcurrentVideoDownloads : maxConcurrentAudioDownloads));
  Semaphore::Permit permit = co_await lane->Acquire();
  // Finds the entry afresh and returns it only if it belongs to this registration. No pointer may
  // be carried across a wait, so this is called again after each one.
  auto current = [this, &key, generation]() -> Entry* {
    auto found = _entries.find(key);
    auto registration = _generations.find(key);
    bool same = registration != _generations.end() && registration->second == generation;
    return found != _entries.end() && same ? &found->second : nullptr;
  };
  // A download whose entry was wiped while it waited for its lane never starts.
  if (cancel.IsCancelled() || !current()) {
    done.Complete(false);
    co_return;
  }
  bool ok = false;
  try {
    int tries = R2CloudConfig::maxRetries;
    int stall = R2CloudConfig::requestTimeoutSeconds;
    Entry* entry = current();
    if (!entry) throw std::runtime_error("entry vanished before its download");
    entry->downloadStartUtc = Clock::Get().UtcSeconds();
    Result<bool> result = co_await SdkHttp::DownloadFileAsync(entry->remoteUrl.value_or(""), entry->localPath.string(),
                                                              stall, tries, {}, cancel);
    // The transfer was a wait, so the old pointer may be dangling. If the entry is gone, the
    // result is dropped without touching the counters or the event list.
    entry = current();
    if (!entry) {
      done.Complete(false);
      co_return;
    }
    entry->onDisk = ok = result.Ok();
    if (ok) {
      // The size is read from the finished file, so the byte total reflects what is on disk.
      int64_t bytes = FileLength(entry->localPath);
      ++_sessionDownloadsCompleted;
      _sessionBytesDownloaded += bytes;
      AddEvent("download", entry->storyId, entry->chapterId, entry->fileName, bytes, KindNote(kind));
    } else {
      ++_sessionDownloadsFailed;
      std::string message = result.Message().empty() ? std::string("error") : result.Message();
      AddEvent("fail", entry->storyId, entry->chapterId, entry->fileName, 0,
               fmt::format("{}:{}", SdkErrorKindName(result.Kind()), message));
    }
  } catch (...) {
    std::string error = DescribeError(std::current_exception());
    Log::Error("[R2MediaCache] download exception: {}", error);
    ++_sessionDownloadsFailed;
    // With the entry gone, the event still names the file through its key, under an empty story id
    // and chapter 0.
    if (Entry* entry = current())
      AddEvent("fail", entry->storyId, entry->chapterId, entry->fileName, 0, error);
    else
      AddEvent("fail", "", 0, key, 0, error);
    // An exception can also come after the transfer succeeded, while it was being recorded, so ok
    // may already be true here.
    ok = false;
  }
  // The lane and the entry are free before anyone resumes, so a caller that asks again starts a fresh attempt.
  permit.Release();
  if (Entry* entry = current()) entry->downloadTask.reset();
  // Erased only if this registration is still current: after a wipe and a new registration, the
  // slot under this key may belong to a newer download.
  if (current()) _downloads.erase(key);
  done.Complete(ok);
}

void R2MediaCache::StopDownload(const std::string& key) {
  auto running = _downloads.find(key);
  if (running == _downloads.end()) return;
  // The token is copied out and its slot erased before cancelling, so anything that Cancel sets
  // off already finds the download gone.
  CancelToken cancel = running->second;
  _downloads.erase(running);
  cancel.Cancel();
}

void R2MediaCache::DeleteVideo(std::string_view storyId, float chapterId, std::string_view fileName) {
  auto found = _entries.find(VideoKey(storyId, chapterId, fileName));
  if (found == _entries.end()) return;
  // The path decides from here on, not the key, because entries under different keys can point to
  // the same file. Entries stay registered, so a later request can fetch the file again.
  fs::path path = found->second.localPath;
  std::string eventStory;
  float eventChapter = -1;
  std::string eventFile = path.filename().string();
  // Takes the event's details from the first entry with this path. The loop always finds one,
  // since the entry looked up above matches.
  for (const auto& [key, entry] : _entries) {
    if (entry.localPath != path) continue;
    eventStory = entry.storyId;
    eventChapter = entry.chapterId;
    eventFile = entry.fileName;
    break;
  }
  bool deleted = false;
  if (IsFile(path)) {
    std::error_code error;
    // False when there was nothing to remove as well as on an error, so only a real deletion
    // reaches the counter and the event list.
    deleted = fs::remove(path, error);
    const R2CloudConfig* config = Config();
    if (error)
      Log::Warning("[R2MediaCache] delete failed {}: {}", path.string(), error.message());
    else if (config && config->verboseLogging)
      Log::Info("[R2MediaCache] deleted {}", path.string());
  }
  // Every entry sharing the path loses its flag, even if the removal failed, so the next request
  // turns to the zip or the server.
  for (auto& [key, entry] : _entries) {
    if (entry.localPath == path) entry.onDisk = false;
  }
  if (!deleted) return;
  ++_sessionDeletes;
  AddEvent("delete", eventStory, eventChapter, eventFile, 0, "");
}

void R2MediaCache::DeleteVideo(float chapterId, std::string_view fileName) { DeleteVideo("", chapterId, fileName); }

// ---- Maintenance.

void R2MediaCache::WipeChapter(std::string_view storyId, float chapterId) {
  // Both parts must match exactly as registered, including the letter case of the story id.
  auto ofChapter = [&](const Entry& entry) { return entry.storyId == storyId && entry.chapterId == chapterId; };
  int files = 0;
  int64_t bytes = 0;
  // Counted before anything is removed, since the sizes are read from the files. Only files with
  // an entry marked as on disk are included, not others in the folders.
  for (const auto& [key, entry] : _entries) {
    if (!ofChapter(entry) || !entry.onDisk) continue;
    ++files;
    bytes += FileLength(entry.localPath);
  }

  // The chapter's downloads stop first, so none of them writes into the folders about to go. Their waiters resume
  // only once the wipe is done, and find their entries gone.
  std::vector<Completion<bool>> waiting;
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (!ofChapter(it->second)) {
      ++it;
      continue;
    }
    // The completion is saved before the entry that holds it is erased, or its waiters could not
    // be woken at the end.
    if (it->second.downloadTask) waiting.push_back(*it->second.downloadTask);
    StopDownload(it->first);
    // Without a generation, a download still unwinding no longer finds a current entry and leaves
    // the books alone.
    _generations.erase(it->first);
    _loggedCacheHit.erase(it->first);
    it = _entries.erase(it);
  }

  std::string cid = R2CloudConfig::ChapterIdString(chapterId);
  try {
    fs::path storyRoot = StoryRoot(storyId);
    std::error_code error;
    if (fs::is_directory(storyRoot, error)) {
      // Folders are gathered first and removed afterwards, because deleting while a directory
      // iterator runs gives unspecified results. Folders of earlier tokens match too, so every
      // stored copy of the chapter goes.
      std::vector<fs::path> folders;
      for (fs::directory_iterator it(storyRoot, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error) && IsChapterFolderName(it->path().filename().string(), cid))
          folders.push_back(it->path());
      }
      for (const fs::path& folder : folders) Folders::RemoveAll(folder);
    }
    std::scoped_lock lock(TokenLock());
    // The next path for this chapter has no token suffix until SetChapterToken is called again.
    ChapterTokens().erase(TokenKey(storyId, chapterId));
  } catch (const std::exception& error) {
    Log::Warning("[R2MediaCache] wipe failed for Chapter {} (story='{}'): {}", ShortestText(chapterId), storyId,
                 error.what());
  }

  // The local package is removed as well as the unpacked files. A failure is only logged, and the
  // wipe goes on.
  fs::path zip = ChapterBundleManager::GetLocalZipPath(storyId, chapterId);
  std::error_code zipError;
  if (fs::exists(zip, zipError)) {
    fs::remove(zip, zipError);
    const R2CloudConfig* config = Config();
    if (zipError)
      Log::Warning("[R2MediaCache] zip wipe failed for Chapter {} (story='{}'): {}", ShortestText(chapterId), storyId,
                   zipError.message());
    else if (config && config->verboseLogging)
      Log::Info("[R2MediaCache] wiped local zip {}", zip.string());
  }

  _sessionDeletes += files;
  // The event is added after the chapter's entries are gone, so the history keeps a trace of the
  // wipe with the files and bytes counted at the start.
  AddEvent("wipe", storyId, chapterId, "", bytes, fmt::format("{} files", files));
  // Woken last: each waiter in Ensure looks its key up again, finds no entry and returns no value.
  for (const Completion<bool>& done : waiting) done.Complete(false);
}

void R2MediaCache::WipeChapter(float chapterId) { WipeChapter("", chapterId); }

void R2MediaCache::WipeAll() {
  std::vector<Completion<bool>> waiting;
  for (const auto& [key, entry] : _entries) {
    // Collected first, because clearing the entries would drop the completions.
    if (entry.downloadTask) waiting.push_back(*entry.downloadTask);
  }
  // The map is moved out before cancelling, so a download that ends during the loop cannot erase
  // from the map being walked. The clear that follows gives the moved-from map a definite state.
  auto downloads = std::move(_downloads);
  _downloads.clear();
  for (auto& [key, download] : downloads) download.Cancel();
  _entries.clear();
  _generations.clear();
  // The event list goes too and no wipe event is added; the session counters keep their values
  // until ResetSession.
  _events.clear();
  _loggedCacheHit.clear();
  {
    std::scoped_lock lock(TokenLock());
    ChapterTokens().clear();
  }
  WipeDisk();
  for (const Completion<bool>& done : waiting) done.Complete(false);
}

void R2MediaCache::WipeDisk() {
  std::error_code error;
  fs::path root = CacheRoot();
  if (!fs::exists(root, error)) return;
  // Removes the whole cache root, for all stories. Entries are not touched here, so WipeAll clears
  // them before calling this.
  fs::remove_all(root, error);
  if (error) Log::Warning("[R2MediaCache] WipeDisk failed: {}", error.message());
}

void R2MediaCache::ResetSession() {
  _sessionDownloadsCompleted = 0;
  _sessionDownloadsFailed = 0;
  _sessionDeletes = 0;
  _sessionBytesDownloaded = 0;
  _sessionStartUtc = Clock::Get().UtcSeconds();
  _events.clear();
  // Cleared so that cached files are reported again in the new session. Entries, files and running
  // downloads are left as they are.
  _loggedCacheHit.clear();
}

// Lets a transfer made outside the lanes count in the same session totals and event list; nothing
// is registered or fetched here.
void R2MediaCache::LogJsonDownload(std::string_view storyId, float chapterId, std::string_view fileName, int64_t bytes,
                                   bool ok) {
  if (ok) {
    ++_sessionDownloadsCompleted;
    _sessionBytesDownloaded += bytes;
    AddEvent("download", storyId, chapterId, fileName, bytes, "json");
  } else {
    ++_sessionDownloadsFailed;
    AddEvent("fail", storyId, chapterId, fileName, 0, "json");
  }
}

void R2MediaCache::AddEvent(std::string_view kind, std::string_view storyId, float chapterId, std::string_view fileName,
                            int64_t bytes, std::string_view note) {
  // Oldest events sit at the front and are dropped once the list exceeds MAX_EVENTS, so a long
  // session keeps only the latest.
  _events.push_back(EventEntry{Clock::Get().UtcSeconds(), std::string(kind), std::string(storyId), chapterId,
                               std::string(fileName), bytes, std::string(note)});
  while (_events.size() > MAX_EVENTS) _events.pop_front();
}

void R2MediaCache::CleanStaleLeftovers() const {
  fs::path root = CacheRoot();
  try {
    std::error_code error;
    if (!fs::is_directory(root, error)) return;
    // Both lists are filled before anything is deleted, so the recursive walk never enters a
    // folder that is being removed.
    std::vector<fs::path> stale;
    std::vector<fs::path> chapterFolders;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
      std::string name = it->path().filename().string();
      std::error_code typeError;
      if (it->is_regular_file(typeError) && name.ends_with(STALE_DOWNLOAD_SUFFIX)) stale.push_back(it->path());
      // The walk is recursive because chapter folders lie either in the root or one level down,
      // under a story folder.
      if (it->is_directory(typeError) && name.starts_with(CHAPTER_PREFIX)) chapterFolders.push_back(it->path());
    }
    int removedFiles = 0;
    for (const fs::path& file : stale) {
      std::error_code removeError;
      // A file that cannot be removed is skipped without a message and does not stop the others.
      if (fs::remove(file, removeError)) ++removedFiles;
    }
    if (removedFiles > 0)
      Log::Info("[R2MediaCache] cleaned {} stale .zip.tmp file(s) from interrupted download(s)", removedFiles);
    int removedFolders = 0;
    for (const fs::path& folder : chapterFolders) {
      std::error_code folderError;
      // A folder stays if it has the marker or holds no file at all. The directory test is
      // repeated because removing an earlier folder in the list may have taken this one with it.
      if (!fs::is_directory(folder, folderError) || IsFile(folder / VERSION_MARKER) || !HoldsAnyFile(folder)) continue;
      if (Folders::RemoveAll(folder)) ++removedFolders;
    }
    if (removedFolders > 0)
      Log::Info("[R2MediaCache] cleaned {} corrupted chapter folder(s) (no .version marker)", removedFolders);
  } catch (const std::exception& error) {
    Log::Warning("[R2MediaCache] cleanup error (non-fatal): {}", error.what());
  }
}

// ---- Diagnostics.

std::vector<R2MediaCache::TrackedKey> R2MediaCache::GetTrackedKeys() const {
  std::vector<TrackedKey> keys;
  for (const auto& [key, entry] : _entries) {
    TrackedKey tracked{entry.storyId, entry.chapterId};
    // Compared with the keys gathered so far, so a chapter with many files is listed once.
    if (std::ranges::find(keys, tracked) == keys.end()) keys.push_back(std::move(tracked));
  }
  return keys;
}

std::vector<float> R2MediaCache::GetTrackedChapterIds() const {
  std::vector<float> ids;
  for (const auto& [key, entry] : _entries) {
    if (std::ranges::find(ids, entry.chapterId) == ids.end()) ids.push_back(entry.chapterId);
  }
  std::ranges::sort(ids);
  return ids;
}

std::vector<R2MediaCache::EntryInfo> R2MediaCache::GetEntries() const {
  std::vector<EntryInfo> infos;
  for (const auto& [key, entry] : _entries) {
    int64_t bytes = FileLength(entry.localPath);
    infos.push_back(EntryInfo{entry.kind, entry.storyId, entry.chapterId, entry.fileName, entry.localPath,
                              entry.onDisk && bytes > 0, entry.downloadTask.has_value(), bytes,
                              entry.downloadStartUtc});
  }
  return infos;
}

std::vector<R2MediaCache::ChapterStat> R2MediaCache::GetChapterStats() const {
  std::vector<ChapterStat> stats;
  for (const auto& [key, entry] : _entries) {
    auto stat = std::ranges::find_if(
        stats, [&](const ChapterStat& s) { return s.storyId == entry.storyId && s.chapterId == entry.chapterId; });
    if (stat == stats.end()) {
      // The row is added before the file is looked at, so a chapter with nothing on disk still
      // appears, with zeros.
      stats.push_back(ChapterStat{entry.storyId, entry.chapterId, 0, 0, 0});
      // Adding to the vector may move its contents, so the iterator is taken again.
      stat = std::prev(stats.end());
    }
    int64_t bytes = FileLength(entry.localPath);
    if (!entry.onDisk || bytes < 1) continue;
    (entry.kind == LaneKind::Video ? stat->videosOnDisk : stat->audioOnDisk) += 1;
    stat->totalBytes += bytes;
  }
  std::ranges::sort(stats, [](const ChapterStat& a, const ChapterStat& b) {
    // Two ids that differ only in case are less in neither direction, so "S1" and "s1" keep
    // separate rows but sort as one story, by chapter id.
    if (StoryIdLess()(a.storyId, b.storyId)) return true;
    if (StoryIdLess()(b.storyId, a.storyId)) return false;
    return a.chapterId < b.chapterId;
  });
  return stats;
}

// A copy, oldest event first, unaffected by later events.
std::vector<R2MediaCache::EventEntry> R2MediaCache::RecentEvents() const { return {_events.begin(), _events.end()}; }

}  // namespace lorimend
