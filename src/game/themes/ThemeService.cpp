#include "game/themes/ThemeService.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Zip.h"
#include "engine/text/TextCase.h"
#include "game/content/StoryIdKey.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/http/SdkHttp.h"

#include <fmt/format.h>

#include <map>
#include <system_error>
#include <utility>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

struct LoadedTheme {
  std::shared_ptr<const ThemeManifest> manifest;
  fs::path root;
};

// A load ends with a theme, a failure, or the news that a request for another theme replaced it.
struct LoadOutcome {
  std::optional<LoadedTheme> theme;
  std::string error;
  bool superseded = false;
};

struct ServiceState {
  std::shared_ptr<const ThemeManifest> activeManifest;
  // The id the active manifest was loaded for: during a load of another theme the manifest is still the old one's.
  std::string manifestThemeId;
  fs::path activeRoot;
  std::string activeStoryId;
  std::string activeThemeId;
  // One load per theme and address for the process; a failed one stays failed until the next launch.
  std::map<std::string, Completion<LoadOutcome>> inflight;
};

ServiceState& State() {
  static ServiceState state;
  return state;
}

std::string LoadKey(std::string_view themeId, std::string_view url) {
  return ToLower(themeId) + "|" + std::string(url);
}

// Whether the theme is still the one the latest request asked for; themes that differ only in case share a load.
bool IsLatest(std::string_view themeId) { return ToLower(State().activeThemeId) == ToLower(themeId); }

LoadOutcome Failed(std::string error) { return {std::nullopt, std::move(error), false}; }

LoadOutcome Superseded(const fs::path& root) {
  Folders::RemoveAll(root);
  return {std::nullopt, {}, true};
}

void DeleteQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

void ClearActive() {
  State().activeManifest.reset();
  State().manifestThemeId.clear();
  State().activeRoot.clear();
}

Task<LoadOutcome> Load(std::string themeId, std::string url) {
  // The id names the theme's folder, so it must not lead anywhere else before anything is deleted there.
  fs::path bundles = Folders::Get().Persistent() / ThemeService::FOLDER_NAME;
  std::optional<fs::path> root = Folders::SafeJoin(bundles, themeId);
  if (!root) {
    Log::Error("[ThemeService] refused theme id '{}': it does not name a folder inside {}", themeId,
               ThemeService::FOLDER_NAME);
    co_return Failed(fmt::format("theme id '{}' leaves the theme folder", themeId));
  }
  Folders::RemoveAll(*root);
  if (!Folders::EnsureDirectory(*root)) co_return Failed("cannot create the theme folder " + root->string());

  Result<std::vector<uint8_t>> download = co_await SdkHttp::GetBytesAsync(
      ThemeService::CacheBrokenUrl(url), ThemeService::DOWNLOAD_TIMEOUT_SECONDS, ThemeService::DOWNLOAD_ATTEMPTS);
  if (!IsLatest(themeId)) co_return Superseded(*root);
  if (!download.Ok() || download.Value().empty()) co_return Failed("download failed: " + url);

  fs::path package = *root / ThemeService::PACKAGE_FILE_NAME;
  const std::vector<uint8_t>& bytes = download.Value();
  if (!Files::WriteAtomically(package, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    co_return Failed("cannot write " + package.string());
  }
  ZipResult extracted = co_await Zip::Extract(package, *root);
  DeleteQuietly(package);
  if (!IsLatest(themeId)) co_return Superseded(*root);
  if (!extracted.Ok()) co_return Failed(extracted.message);

  fs::path manifestPath = *root / ThemeService::MANIFEST_FILE_NAME;
  std::optional<std::string> text = Files::Read(manifestPath);
  if (!text) co_return Failed("manifest.json missing inside theme.zip for " + themeId);
  std::string error;
  std::optional<ThemeManifest> manifest = ThemeManifest::Parse(*text, error);
  if (!manifest) co_return Failed(error);
  co_return LoadOutcome{LoadedTheme{std::make_shared<const ThemeManifest>(std::move(*manifest)), *root}, {}, false};
}

Task<> RunLoad(std::string themeId, std::string key, std::string url, Completion<LoadOutcome> done) {
  LoadOutcome outcome;
  try {
    outcome = co_await Load(themeId, url);
  } catch (...) {
    outcome = Failed(DescribeError(std::current_exception()));
  }
  // A replaced load is forgotten, so that asking for its theme again loads it afresh.
  if (outcome.superseded) State().inflight.erase(key);
  done.Complete(std::move(outcome));
}

Completion<LoadOutcome> LoadTask(const std::string& themeId, const std::string& url) {
  std::string key = LoadKey(themeId, url);
  auto& inflight = State().inflight;
  if (auto found = inflight.find(key); found != inflight.end()) return found->second;
  Completion<LoadOutcome> done;
  inflight.emplace(key, done);
  // Nothing owns the load: it outlives the request that started it, for whoever asks for the theme next.
  RunLoad(themeId, key, url, done).Reset();
  return done;
}

}  // namespace

Signal<>& ThemeService::ActiveThemeChanged() {
  static Signal<> signal;
  return signal;
}

Task<std::shared_ptr<const ThemeManifest>> ThemeService::ApplyForStoryAsync(std::string storyId, std::string themeIdRaw,
                                                                            Ref<R2CloudConfig> cfg) {
  if (!cfg) co_return nullptr;
  ServiceState& state = State();
  std::string themeId = TrimStoryId(themeIdRaw);
  state.activeStoryId = std::move(storyId);
  if (themeId.empty()) {
    ClearActive();
    state.activeThemeId.clear();
    ActiveThemeChanged().Emit();
    co_return nullptr;
  }
  if (themeId == state.activeThemeId && state.activeManifest && state.manifestThemeId == themeId)
    co_return state.activeManifest;

  state.activeThemeId = themeId;
  Completion<LoadOutcome> load = LoadTask(themeId, cfg->GetThemeBundleUrl(themeId));
  LoadOutcome outcome = co_await load;
  if (outcome.superseded || state.activeThemeId != themeId) co_return nullptr;
  if (!outcome.theme) {
    Log::Warning("[ThemeService] Failed to load theme '{}': {}", themeId, outcome.error);
    ClearActive();
    ActiveThemeChanged().Emit();
    co_return nullptr;
  }
  // The folder comes with the manifest, so a theme taken again from a finished load reads its own pictures.
  state.activeManifest = outcome.theme->manifest;
  state.manifestThemeId = themeId;
  state.activeRoot = outcome.theme->root;
  ActiveThemeChanged().Emit();
  co_return state.activeManifest;
}

void ThemeService::Clear() {
  ServiceState& state = State();
  ClearActive();
  state.activeStoryId.clear();
  state.activeThemeId.clear();
  ActiveThemeChanged().Emit();
}

std::shared_ptr<const ThemeManifest> ThemeService::ActiveManifest() { return State().activeManifest; }

std::string ThemeService::ActiveThemeId() {
  return State().activeManifest ? State().activeManifest->themeId : std::string();
}

const std::filesystem::path& ThemeService::ActiveExtractedRoot() { return State().activeRoot; }

const std::string& ThemeService::ActiveStoryId() { return State().activeStoryId; }

std::optional<ThemeManifestTextStyle> ThemeService::FindTextStyle(ThemeTextSlotKey slotKey) {
  const auto& manifest = State().activeManifest;
  const ThemeManifestTextStyle* style = manifest ? manifest->FindTextStyle(slotKey) : nullptr;
  if (!style) return std::nullopt;
  return *style;
}

std::optional<ThemeManifestSpriteSlot> ThemeService::FindSpriteSlot(ThemeSpriteSlotKey slotKey) {
  const auto& manifest = State().activeManifest;
  const ThemeManifestSpriteSlot* slot = manifest ? manifest->FindSpriteSlot(slotKey) : nullptr;
  if (!slot) return std::nullopt;
  return *slot;
}

std::string ThemeService::CacheBrokenUrl(std::string_view url) {
  char separator = url.find('?') == std::string_view::npos ? '?' : '&';
  return fmt::format("{}{}t={}", url, separator, UtcTicksNow());
}

}  // namespace lorimend
