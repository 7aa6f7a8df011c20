/*
 * Fetches story manifests over HTTP and answers questions about them from memory.
 * EnsureLoadedAsync returns at once for a cached story, joins a fetch in flight, or starts one
 * through StartFetch, RunFetch and Load. The lookups never start a fetch, so a load must have
 * succeeded before they find a manifest. The function-local maps are the shared state, and the
 * number given to a fetch keeps an older one from removing its successor's entry. The forms
 * without a story id read the active story when called and pass it on.
 */
#include "game/content/cloud/R2ManifestRouter.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/content/LibraryRouter.h"
#include "game/content/StoryIdKey.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/http/SdkHttp.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace lorimend {
namespace {

// The UTF-8 mark some editors put before the text; it is no part of the JSON and is cut off before
// parsing.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

template <typename T>
using StoryMap = std::map<std::string, T, StoryIdLess>;

// One run in flight. Callers wait on copies of the task, and the id tells this run from a later
// one for the same story.
struct Fetch {
  uint64_t id;
  Task<bool> task;
};

// The manifests are shared and constant: a refresh or reset swaps or drops the map's pointer,
// while a caller holding the old manifest can go on reading it.
StoryMap<std::shared_ptr<const MasterManifest>>& Manifests() {
  static StoryMap<std::shared_ptr<const MasterManifest>> manifests;
  return manifests;
}

StoryMap<std::string>& Versions() {
  static StoryMap<std::string> versions;
  return versions;
}

StoryMap<StoryPathRouter>& Routers() {
  static StoryMap<StoryPathRouter> routers;
  return routers;
}

std::mutex& FetchLock() {
  static std::mutex lock;
  return lock;
}

StoryMap<Fetch>& Fetches() {
  static StoryMap<Fetch> fetches;
  return fetches;
}

// Numbers start at 1 and are never handed out twice in a process. The counter has no lock and
// relies on the main-thread rule.
uint64_t NextFetchId() {
  static uint64_t last = 0;
  return ++last;
}

std::optional<std::string> ActiveStory() {
  std::string active = LibraryRouter::ActiveStoryIdOrEmpty();
  if (active.empty()) return std::nullopt;
  return active;
}

// One fetch of the story's manifest: false, with one line saying why, when it cannot be had.
Task<bool> Load(std::string key) {
  const R2CloudConfig* config = DependencyResolver::Resolve<R2CloudConfig>();
  if (!config) {
    Log::Error("[R2ManifestRouter] R2CloudConfig not registered.");
    co_return false;
  }
  // Version and environment label are copied before the wait, so the closing log line names what
  // was really requested even if the settings change meanwhile.
  std::string version = config->contentVersion;
  if (version.empty()) {
    Log::Error("[R2ManifestRouter] R2CloudConfig.contentVersion is empty — cannot resolve content folder. story={}",
               key);
    co_return false;
  }
  // Recorded before the request, so ResolvedContentVersion also answers after a fetch that failed.
  Versions()[key] = version;
  // Every fetch asks anew, past any cache between here and the server.
  std::string url = config->GetContentManifestUrl(key, version) + "?t=" + std::to_string(UtcTicksNow());
  std::string environment(config->EnvironmentLabel());
  if (config->verboseLogging) Log::Info("[R2ManifestRouter] fetching content manifest {}", url);

  Result<std::string> text =
      co_await SdkHttp::GetStringAsync(url, R2CloudConfig::requestTimeoutSeconds, R2CloudConfig::maxRetries);
  if (!text.Ok()) {
    Log::Warning("[R2ManifestRouter] pathrouter_internal.json fetch failed {} url={}", SdkErrorKindName(text.Kind()),
                 url);
    co_return false;
  }
  std::string_view body = text.Value();
  if (body.starts_with(BYTE_ORDER_MARK)) body.remove_prefix(BYTE_ORDER_MARK.size());
  std::string error;
  auto document = JsonValue::Parse(body, &error);
  // The text "null" is valid JSON and parses without an error, so the message has to be supplied
  // here.
  if (document && document->IsNull()) error = "empty document";
  MasterManifest manifest;
  if (!document || document->IsNull() || !FromJsonValue(*document, manifest, &error)) {
    Log::Error("[R2ManifestRouter] content manifest parse error: {}", error);
    co_return false;
  }
  // Counted now because the next statement moves the manifest away.
  size_t entries = manifest.chapters.size();
  // The one place that fills the cache, reached after download and parsing have both succeeded;
  // every earlier exit leaves the previous manifest standing.
  Manifests()[key] = std::make_shared<const MasterManifest>(std::move(manifest));
  Log::Info("[R2ManifestRouter] loaded story={} · version={} · env={} · {} chapters", key, version, environment,
            entries);
  co_return true;
}

// The shared fetch: whoever asks for the story meanwhile waits on this task. It leaves the in-flight map when it
// ends, unless a forced refresh has taken its place.
Task<bool> RunFetch(std::string key, uint64_t id) {
  bool loaded = false;
  try {
    loaded = co_await Load(key);
  } catch (...) {
    // An exception ends here as a plain false, so those waiting on the shared task need no handler
    // of their own.
    Log::Error("[R2ManifestRouter] exception loading story={}: {}", key, DescribeError(std::current_exception()));
  }
  {
    std::scoped_lock lock(FetchLock());
    auto found = Fetches().find(key);
    // Say fetch 1 was replaced by forced fetch 2: when 1 ends it finds id 2 in the map and leaves
    // it, so later callers can still join 2.
    if (found != Fetches().end() && found->second.id == id) Fetches().erase(found);
  }
  co_return loaded;
}

Task<bool> StartFetch(const std::string& key) {
  uint64_t id = NextFetchId();
  // Must be called without holding the lock: RunFetch may reach its end within this call and takes
  // the same non-recursive mutex there.
  Task<bool> task = RunFetch(key, id);
  // A fetch that ended within the call has nothing left for anyone to join.
  if (!task.IsDone()) {
    std::scoped_lock lock(FetchLock());
    // Had a finished task been stored, nothing would remove it, since RunFetch has already done
    // its clean-up, and later callers would keep receiving its old result. Assigning also lets a
    // forced refresh take the place of an earlier fetch.
    Fetches().insert_or_assign(key, Fetch{id, task});
  }
  return task;
}

}  // namespace

Task<bool> R2ManifestRouter::EnsureLoadedAsync(std::string storyId, bool forceRefresh) {
  std::string key = TrimStoryId(storyId);
  if (key.empty()) {
    Log::Error("[R2ManifestRouter] storyId is required.");
    co_return false;
  }
  if (!forceRefresh && Manifests().contains(key)) co_return true;
  std::optional<Task<bool>> shared;
  // A forced refresh skips the lookup, because a fetch already under way may have been answered
  // before the change the caller wants to see. The lock ends with this block and is not held
  // across the wait.
  if (!forceRefresh) {
    std::scoped_lock lock(FetchLock());
    if (auto found = Fetches().find(key); found != Fetches().end()) shared = found->second.task;
  }
  Task<bool> fetch = shared ? *shared : StartFetch(key);
  co_return co_await fetch;
}

Task<bool> R2ManifestRouter::EnsureActiveLoadedAsync(bool forceRefresh) {
  auto active = ActiveStory();
  if (!active) {
    Log::Error(
        "[R2ManifestRouter] EnsureLoadedAsync() called with no active story. Set LibraryRouter.ActiveStoryId first "
        "or use EnsureLoadedAsync(storyId).");
    co_return false;
  }
  // The id was copied at the start, so a change of the active story during the wait does not
  // redirect this load.
  co_return co_await EnsureLoadedAsync(*active, forceRefresh);
}

std::shared_ptr<const MasterManifest> R2ManifestRouter::GetManifest(std::string_view storyId) {
  auto found = Manifests().find(TrimStoryId(storyId));
  return found == Manifests().end() ? nullptr : found->second;
}

bool R2ManifestRouter::IsLoadedFor(std::string_view storyId) { return GetManifest(storyId) != nullptr; }

// Returns a copy of the entry, which stays valid after the manifest is replaced or forgotten.
std::optional<ChapterManifestEntry> R2ManifestRouter::GetChapter(std::string_view storyId, float chapterId) {
  auto manifest = GetManifest(storyId);
  if (!manifest) return std::nullopt;
  const ChapterManifestEntry* entry = manifest->Find(chapterId);
  if (!entry) return std::nullopt;
  return *entry;
}

bool R2ManifestRouter::Has(std::string_view storyId, float chapterId) {
  return GetChapter(storyId, chapterId).has_value();
}

std::optional<std::string> R2ManifestRouter::ResolvedContentVersion(std::string_view storyId) {
  auto found = Versions().find(TrimStoryId(storyId));
  if (found == Versions().end()) return std::nullopt;
  return found->second;
}

std::optional<StoryPathRouter> R2ManifestRouter::GetRouter(std::string_view storyId) {
  auto found = Routers().find(TrimStoryId(storyId));
  if (found == Routers().end()) return std::nullopt;
  return found->second;
}

// Dropping the entry in flight makes the next EnsureLoadedAsync start its own fetch instead of
// joining the old one. The old run then finds no entry, or one with another id, and removes
// nothing.
void R2ManifestRouter::Reset(std::string_view storyId) {
  std::string key = TrimStoryId(storyId);
  Manifests().erase(key);
  Versions().erase(key);
  Routers().erase(key);
  std::scoped_lock lock(FetchLock());
  Fetches().erase(key);
}

void R2ManifestRouter::ResetAll() {
  Manifests().clear();
  Versions().clear();
  Routers().clear();
  std::scoped_lock lock(FetchLock());
  Fetches().clear();
}

std::shared_ptr<const MasterManifest> R2ManifestRouter::Current() {
  auto active = ActiveStory();
  return active ? GetManifest(*active) : nullptr;
}

bool R2ManifestRouter::IsLoaded() { return Current() != nullptr; }

std::optional<ChapterManifestEntry> R2ManifestRouter::GetChapter(float chapterId) {
  auto active = ActiveStory();
  return active ? GetChapter(*active, chapterId) : std::nullopt;
}

// Does nothing when no story is active.
void R2ManifestRouter::Reset() {
  if (auto active = ActiveStory()) Reset(*active);
}

}  // namespace lorimend
