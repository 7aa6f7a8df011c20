/*
 * Runs one boot coroutine that brings up configuration and texts from disk first and lets the
 * network replace them later. Boot waits for the settings asset, applies the disk layers without
 * suspending, announces them, awaits the remote stage and only then starts the content server
 * stage, which runs on unawaited. Cached and live records go through ApplyConfig, which protects
 * the running story, while the default file is written straight into the asset. Texts reach the
 * LocalizationManager through ApplyBundle. The progress flags are static, so they belong to the
 * process rather than to one component.
 */
#include "game/content/config/CommonRemoteConfigRouter.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Http.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/config/CommonRemoteConfigCache.h"
#include "game/content/config/RcLog.h"
#include "game/content/config/RemoteConfigFetchGate.h"
#include "game/locale/LocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

namespace lorimend {
namespace {

constexpr std::string_view WHITE_SPACE = " \t\n\r\f\v";
constexpr const char* SOURCE_CACHE = "CACHE (last remote config)";
constexpr const char* SOURCE_LIVE = "REMOTE CONFIG override";
constexpr const char* SOURCE_SAVED_TEXTS = "TIER-2 cache";
constexpr const char* SOURCE_LIVE_TEXTS = "TIER-1 content server";
constexpr std::string_view MISSING_FILE = "no such file";

// Text of nothing but white space returns early, so the second search always finds a character.
// For "  ab " the first hit is 2 and the last is 3, which gives a length of 2.
std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(WHITE_SPACE);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(WHITE_SPACE) - first + 1));
}

// Ignores case byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold.
bool SameStory(std::string_view left, std::string_view right) {
  return std::ranges::equal(left, right,
                            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

CommonRemoteConfigAsset* FindAsset() {
  // An empty std::function would throw when called, so it is tested first. The asset is looked up
  // anew on each call and never kept here.
  auto& find = CommonRemoteConfigRouter::findConfigAsset;
  return find ? find() : nullptr;
}

// The file's text; none when it is missing, and none with the reason when it is there but cannot be read (a folder
// in its place, no rights).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& problem) {
  // With an error_code these queries return false instead of throwing, so a path whose state
  // cannot be determined is reported as missing.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    problem = MISSING_FILE;
    return std::nullopt;
  }
  std::optional<std::string> text = std::filesystem::is_regular_file(path, error) ? Files::Read(path) : std::nullopt;
  if (!text) problem = path.string() + " is not a readable file";
  return text;
}

std::string FileUrl(const std::filesystem::path& path) {
  std::string text = path.string();
  return text.find("://") == std::string::npos ? "file://" + text : text;
}

// Whether a task ended within the limit, without fault, with the answer wanted; one still running is left to go
// on. Callers run this under their own owner, so that it ends with them.
template <typename T>
Task<bool> EndedWith(Task<T> task, T wanted, double limitSeconds) {
  co_await Until([task] { return task.IsDone(); }, limitSeconds);
  // Success is tested before the result is read, so a task that timed out, failed or was stopped
  // gives false without its result being touched.
  co_return task.Succeeded() && task.Result() == wanted;
}

}  // namespace

void CommonRemoteConfigRouter::AutoBootstrap() {
  Node& node = SceneManager::Get().Persistent().Root().AddChild(NODE_NAME);
  node.Add<CommonRemoteConfigRouter>();
}

std::filesystem::path CommonRemoteConfigRouter::BundleCachePath() { return Folders::Get().Persistent() / CACHE_FILE; }

// The handle is dropped because nothing here waits for the boot; its progress shows in the flags
// and the event.
void CommonRemoteConfigRouter::OnStart() { std::ignore = Run(Boot()); }

Task<> CommonRemoteConfigRouter::Boot() {
  // Static flags would keep the values of an earlier router in the same process, so each boot
  // clears them before its first wait.
  _isApplied = false;
  _isRemoteFetched = false;
  _isRemoteConfigResolved = false;
  bool found = co_await Until([] { return FindAsset() != nullptr; }, HOLDER_WAIT_SECS);
  if (!found) {
    Log::Warning("[COMMON] Containers/commonRemoteConfig not available — cannot apply bundle.");
    // Giving up still releases whoever waits for the fetched or applied flag. The resolved flag
    // stays false, and neither network stage is started.
    _isRemoteFetched = true;
    MarkApplied();
    co_return;
  }
  // Nothing suspends between these three calls, so a listener of the event finds both the
  // configuration and the saved texts already handled.
  ApplyBaseConfig();
  ApplySavedTexts();
  MarkApplied();
  // Awaited, so the content server is not asked while the remote stage is still retrying or
  // polling for a connection.
  co_await Run(RunRemoteStage());
  std::ignore = Run(RunContentServerStage());
}

void CommonRemoteConfigRouter::MarkApplied() {
  // The flag is set before the event, so a listener that checks IsApplied from its handler reads
  // true.
  _isApplied = true;
  OnBundleApplied.Emit();
}

// Picks one base layer: the cached value if it parses, otherwise the default file. When neither
// gives a record, the asset keeps the one it already holds.
void CommonRemoteConfigRouter::ApplyBaseConfig() {
  std::optional<std::string> cached = CommonRemoteConfigCache::Load(RC_COMMON_CONFIG_KEY);
  std::optional<CommonRemoteConfig> record = cached ? ParseConfigDocument(*cached) : std::nullopt;
  if (record) {
    // A cached value that names no story would leave the launch without one whenever the built-in record names
    // none either; the shipped default file names the story then.
    if (Trimmed(record->story.storyId).empty()) {
      if (auto defaults = ReadDefaultFile(); defaults && !Trimmed(defaults->story.storyId).empty()) {
        // Only the story part is borrowed; the other values, such as ticketMax, still come from
        // the cached record.
        record->story = defaults->story.Clone();
      }
    }
    ApplyConfig(std::move(*record), SOURCE_CACHE);
    return;
  }
  std::optional<CommonRemoteConfig> defaults = ReadDefaultFile();
  if (!defaults) return;
  CommonRemoteConfigAsset* asset = FindAsset();
  if (!asset) return;
  Log::Info("[RC] T3 bundled config loaded (storyId={}).", defaults->story.storyId);
  // Bypasses ApplyConfig, so the default file replaces the record whatever story the asset named
  // before.
  asset->data = std::move(*defaults);
}

std::optional<CommonRemoteConfig> CommonRemoteConfigRouter::ReadDefaultFile() {
  std::filesystem::path path = Folders::Get().Assets() / LOCAL_PATH;
  std::string problem;
  std::optional<std::string> text = ReadFile(path, problem);
  if (!text) {
    Log::Warning("[RC] T3 bundled config read FAILED url={} err={} — keeping asset defaults.", FileUrl(path), problem);
    return std::nullopt;
  }
  std::optional<CommonRemoteConfig> record = ParseConfigDocument(*text);
  if (!record) Log::Warning("[RC] T3 bundled config parse failed — keeping asset defaults.");
  return record;
}

void CommonRemoteConfigRouter::ApplySavedTexts() {
  std::filesystem::path path = BundleCachePath();
  std::string problem;
  std::optional<std::string> text = ReadFile(path, problem);
  if (!text) {
    // A missing file is the normal state before the first download and passes silently; only a
    // file that exists but cannot be read earns a warning.
    if (problem != MISSING_FILE) Log::Warning("[COMMON] cache read failed: {}", problem);
    return;
  }
  if (text->empty()) return;
  std::optional<CommonBundleDto> bundle = ParseBundle(*text);
  if (bundle && bundle->HasEntries()) {
    ApplyBundle(*bundle, SOURCE_SAVED_TEXTS);
    return;
  }
  Log::Warning("[COMMON] saved loc cache has no localization entries — deleted.");
  // Removed so that later launches do not parse the same useless file again; the next good
  // download writes a new one.
  Folders::RemoveAll(path);
}

bool CommonRemoteConfigRouter::ApplyConfig(CommonRemoteConfig incoming, std::string_view source) {
  CommonRemoteConfigAsset* asset = FindAsset();
  if (!asset) return false;
  // Trimming serves the comparison and the log; the record itself is stored with its story id as
  // it arrived.
  std::string current = Trimmed(asset->data.story.storyId);
  std::string arriving = Trimmed(incoming.story.storyId);
  // A record without a story adopts the running one, so its other values can still take effect in
  // this session.
  if (arriving.empty() && !current.empty()) {
    incoming.story = asset->data.story.Clone();
    arriving = current;
  }
  // With "A" running, "a " is applied and "B" is refused. When no story is running yet, any record
  // is accepted.
  if (!current.empty() && !SameStory(current, arriving)) {
    Log::Info("[RC] {} config saved for next launch (story '{}' != '{}', no mid-session swap).", source, current,
              arriving);
    return false;
  }
  asset->data = std::move(incoming);
  const CommonRemoteConfig& data = asset->data;
  Log::Info("[REMOTECFG][COMMON] {} APPLIED — storyId={} ticketMax={} starterTickets={} freeChapters={}.", source,
            arriving, data.ticketMax, data.starterTickets, data.freeChaptersCount);
  return true;
}

void CommonRemoteConfigRouter::ApplyBundle(const CommonBundleDto& bundle, std::string_view source) {
  if (!bundle.HasEntries()) return;
  auto* localization = DependencyResolver::Resolve<LocalizationManager>();
  // Without a LocalizationManager the texts are skipped and nothing here tries again.
  if (!localization) return;
  localization->ApplyCommonLocalization(bundle.localization.entries);
  Log::Info("[COMMON] {} localization applied ({} entries).", source, bundle.localization.entries.size());
}

void CommonRemoteConfigRouter::FinishRemoteStage() {
  _isRemoteFetched = true;
  _isRemoteConfigResolved = true;
}

Task<> CommonRemoteConfigRouter::RunRemoteStage() {
  // Every pass through the loop counts, offline polls included: after three polls without a
  // connection, a dependency failure is logged as attempt #4.
  for (int attempt = 1;; ++attempt) {
    if (!Reachability::IsReachable()) {
      // The cached value was already offered to the asset by ApplyBaseConfig, so there is nothing
      // left to apply here. Without a cached value the loop polls every second until a connection
      // appears, and the fetched flag stays false meanwhile.
      if (CommonRemoteConfigCache::Has(RC_COMMON_CONFIG_KEY)) {
        Log::Info("[REMOTECFG][COMMON] offline — proceeding on last saved remote config.");
        FinishRemoteStage();
        co_return;
      }
      co_await RealSeconds(OFFLINE_POLL_SECS);
      continue;
    }
    if (!co_await Run(
            EndedWith(RemoteConfigDepsGate::EnsureAsync(), DependencyStatus::Available, REMOTE_CONFIG_TIMEOUT_SECS))) {
      Log::Warning("[REMOTECFG][COMMON] remote config dependencies unavailable (attempt #{}) — retrying…", attempt);
      co_await RealSeconds(RETRY_DELAY_SECS);
      continue;
    }
    // A time-out ends only this wait. The gate hands out the same fetch while it is still running,
    // so the next attempt joins it; a fetch that completed with false is replaced by a new one.
    if (!co_await Run(EndedWith(RemoteConfigFetchGate::EnsureFetchedAsync(), true, REMOTE_CONFIG_TIMEOUT_SECS))) {
      Log::Warning("[REMOTECFG][COMMON] RC gate not ready (attempt #{}) — retrying…", attempt);
      co_await RealSeconds(RETRY_DELAY_SECS);
      continue;
    }
    break;
  }
  std::string text = RemoteConfigFetchGate::ActivatedValue(RC_COMMON_CONFIG_KEY);
  RcLog::Dump(RC_COMMON_CONFIG_KEY, text);
  if (std::optional<CommonRemoteConfig> record = ParseConfigDocument(text)) {
    // ApplyConfig consumes the record, while the cache receives the untouched text, which the next
    // launch parses in the same way.
    ApplyConfig(std::move(*record), SOURCE_LIVE);
    // Cached even when refused: a value for another story becomes the base layer of the next launch.
    CommonRemoteConfigCache::Save(RC_COMMON_CONFIG_KEY, text);
  } else {
    Log::Warning("[REMOTECFG][COMMON] remote config value empty/invalid — keeping base config.");
  }
  FinishRemoteStage();
}

Task<> CommonRemoteConfigRouter::RunContentServerStage() {
  // The outcome of the wait is ignored because the lookup below decides, whether the wait
  // succeeded or ran out.
  co_await Until([] { return DependencyResolver::Resolve<R2CloudConfig>() != nullptr; }, HOLDER_WAIT_SECS);
  const R2CloudConfig* config = DependencyResolver::Resolve<R2CloudConfig>();
  if (!config) {
    Log::Warning("[COMMON] R2CloudConfig unavailable — staying on local config/loc.");
    co_return;
  }
  std::string url = config->GetCommonBundleUrl();
  // An address that already has a query is extended with '&', so "common.json?v=1" becomes
  // "common.json?v=1&cb=…", while "common.json" gets "?cb=…".
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  double pause = RETRY_DELAY_MIN_SECS;
  for (int attempt = 1;; ++attempt) {
    while (!Reachability::IsReachable()) co_await RealSeconds(OFFLINE_CONTENT_POLL_SECS);
    // The tick count makes the address differ from one attempt to the next, so a cache keyed by
    // address does not answer with an older copy.
    std::string request = url + separator + "cb=" + std::to_string(UtcTicksNow());
    HttpResponse response = co_await Http::Get(HttpRequest(request).Timeout(REQUEST_TIMEOUT_SECS));
    // Rounded for the log lines only; the wait itself uses the exact value.
    auto wholeSeconds = static_cast<int>(std::lround(pause));
    if (response.Ok()) {
      std::optional<CommonBundleDto> bundle = ParseBundle(response.body);
      if (bundle && bundle->HasEntries()) {
        // Saved before it is applied, so the next launch has the texts even if no
        // LocalizationManager is there to take them now.
        SaveBundle(response.body);
        ApplyBundle(*bundle, SOURCE_LIVE_TEXTS);
        co_return;
      }
      Log::Warning(
          "[COMMON] content server payload has no localization entries (attempt #{}) — keeping local, retry in "
          "{}s.",
          attempt, wholeSeconds);
    } else {
      Log::Warning("[COMMON] content server fetch failed (attempt #{}) err={} {} — retry in {}s.", attempt,
                   HttpErrorName(response.error), response.message, wholeSeconds);
    }
    co_await RealSeconds(pause);
    // The waits between failed attempts run 2, 4, 8, 16, 32 and then 60 seconds for good. Time
    // spent offline neither lengthens the pause nor counts as an attempt.
    pause = std::min(pause * 2, RETRY_DELAY_MAX_SECS);
  }
}

// Stores the body exactly as received, after the caller has found entries in it. A failed write
// costs only the copy for the next launch; the live texts are still applied.
void CommonRemoteConfigRouter::SaveBundle(std::string_view body) {
  std::filesystem::path path = BundleCachePath();
  if (!Files::WriteAtomically(path, body)) {
    Log::Warning("[COMMON] cache save failed: cannot write {}", path.string());
    return;
  }
  Log::Info("[COMMON] content server bundle cached at {}", path.string());
}

}  // namespace lorimend
