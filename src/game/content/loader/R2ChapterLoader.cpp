/*
 * Runs a chapter load as one coroutine in which each step needs the one before: manifest, bundle,
 * folder, JSON, model, registry, videos, events. The steps up to the chapter parse can end the
 * load with a logged line, the failure events and false; those after it have no such exit. Apart
 * from its four event objects the loader keeps no state: what is loaded is read from the media
 * cache and the episode registry, so unloading walks both. Exceptions from event handlers are
 * caught here and do not change the result of a load.
 */
#include "game/content/loader/R2ChapterLoader.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Files.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/bundles/ChapterPredownloader.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/loader/ActorPortraitCatalog.h"
#include "game/content/loader/ChapterModelBuilder.h"
#include "game/content/loader/ChapterPackage.h"
#include "game/content/loader/RemoteAssetMap.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/content/media/R2AudioPrewarmer.h"
#include "game/content/media/R2MediaCache.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view CHAPTER_FOLDER_PREFIX = "Chapter";

std::string StoryNote(std::string_view storyId) {
  return storyId.empty() ? std::string() : fmt::format(" (story={})", storyId);
}

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The file's text; empty, with a warning, when it cannot be read.
std::string ReadText(const std::optional<fs::path>& path, std::string_view what) {
  // No path gives empty text without a warning; the caller decides whether a missing file matters,
  // and reports it.
  if (!path) return {};
  std::optional<std::string> text = Files::Read(*path);
  if (!text) {
    Log::Warning("[R2ChapterLoader] read {} failed: {} cannot be read", what, path->string());
    return {};
  }
  return std::move(*text);
}

// A chapter's folders are "Chapter" + its id text, with "_" and a version token behind it.
bool IsChapterFolder(const std::string& name, const std::string& cid) {
  // The "_" keeps ids that share a beginning apart: for the id text "1", "Chapter1" and
  // "Chapter1_abc" match, "Chapter10" does not.
  std::string exact = std::string(CHAPTER_FOLDER_PREFIX) + cid;
  return name == exact || name.starts_with(exact + "_");
}

// The folder holding the first file of this name anywhere below the folder.
std::optional<fs::path> FindBelow(const fs::path& folder, const std::string& name) {
  std::error_code error;
  fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
    // A separate error code, so that one entry whose type cannot be read is skipped while the walk
    // goes on; an error in the walk itself ends the loop.
    std::error_code typeError;
    if (entries->path().filename() == name && entries->is_regular_file(typeError)) {
      return entries->path().parent_path();
    }
  }
  return std::nullopt;
}

// Handlers of the loaded news that fail are logged; those after a failing one, in either event, do not run.
void Announce(const std::string& storyId, float chapterId) {
  try {
    // The model is registered by now, so handlers can look it up. An exception stops here and
    // LoadChapter still returns true.
    R2ChapterLoader::OnChapterLoadedWithStory().Emit(storyId, chapterId);
    R2ChapterLoader::OnChapterLoaded().Emit(chapterId);
  } catch (...) {
    Log::Error("[R2ChapterLoader] OnChapterLoaded handler threw: {}", DescribeError(std::current_exception()));
  }
}

std::string LocalizationNote(const StoryCreatorData& chapter) {
  if (!chapter.localization) return "no localization";
  return fmt::format("{} loc entries", chapter.localization->entries.size());
}

}  // namespace

// The four events are function-local statics, created on first use, so a handler can subscribe
// from any other static's initialisation without depending on its order.
Signal<const std::string&, float>& R2ChapterLoader::OnChapterLoadedWithStory() {
  static Signal<const std::string&, float> event;
  return event;
}

Signal<float>& R2ChapterLoader::OnChapterLoaded() {
  static Signal<float> event;
  return event;
}

Signal<const std::string&, float>& R2ChapterLoader::OnChapterLoadFailedWithStory() {
  static Signal<const std::string&, float> event;
  return event;
}

Signal<float>& R2ChapterLoader::OnChapterLoadFailed() {
  static Signal<float> event;
  return event;
}

Task<bool> R2ChapterLoader::LoadChapter(float chapterId) { return LoadChapter("", chapterId); }

// The story id is taken by value because the coroutine uses it after suspending, when a caller's
// string might be gone. A failure found before the parse succeeds leaves this function's own
// registration step unreached, so it registers no half-built model.
Task<bool> R2ChapterLoader::LoadChapter(std::string storyId, float chapterId, MediaProgress mediaProgress,
                                        bool awaitMedia) {
  std::string id = ShortestText(chapterId);
  // Gives false so that each failing step can log, raise the events and leave in a single
  // co_return. Capturing by reference holds because the lambda is used only inside this coroutine,
  // whose frame owns the parameters.
  auto fail = [&](const std::string& line) {
    Log::Error("{}", line);
    FireFail(storyId, chapterId);
    return false;
  };

  // Checked before anything is unloaded, so a missing configuration leaves the chapters already
  // loaded as they were. The failures further down come after the others have gone.
  if (!DependencyResolver::Resolve<R2CloudConfig>()) co_return fail("[R2ChapterLoader] R2CloudConfig not registered.");
  UnloadOthers(storyId, chapterId);
  R2MediaCache* cache = R2MediaCache::Instance();
  if (cache) cache->ResetSession();

  if (!co_await R2ManifestRouter::EnsureLoadedAsync(storyId, false)) {
    co_return fail("[R2ChapterLoader] could not load content manifest for story=" + storyId);
  }
  std::optional<ChapterManifestEntry> entry = R2ManifestRouter::GetChapter(storyId, chapterId);
  if (!entry) {
    co_return fail(fmt::format("[R2ChapterLoader] chapter {} not found in manifest (story={})", id, storyId));
  }
  if (!co_await ChapterBundleManager::EnsureBundleAsync(storyId, entry)) {
    co_return fail(fmt::format("[R2ChapterLoader] bundle extraction failed for chapter {} (story={})", id, storyId));
  }
  // The bundle manager may have made or replaced the cache meanwhile.
  cache = R2MediaCache::Instance();

  std::vector<std::string> chNames = ChapterPackage::ChapterJsonNames(chapterId);
  std::vector<std::string> locNames = ChapterPackage::LocalizationJsonNames(chapterId);
  // The folder is chosen by the chapter JSON alone, and the localization JSON is then looked for
  // in that same folder, so the two are not mixed from different versions.
  std::optional<fs::path> root = ResolveExtractedChapterDir(storyId, chapterId, chNames);
  if (!root) {
    co_return fail(fmt::format("[R2ChapterLoader] chapter JSON not found for chapter {} (story={}) under {}", id,
                               storyId, R2MediaCache::ChapterRoot(storyId, chapterId).string()));
  }
  std::string chapterJsonText = ReadText(FindFirstExisting(*root, chNames), "chapter JSON");
  std::string locJsonText = ReadText(FindFirstExisting(*root, locNames), "loc JSON");
  // Covers both a file that could not be read and one that is empty. Empty localization text is no
  // failure: it is logged as unsuccessful below and the chapter loads without it.
  if (chapterJsonText.empty()) {
    co_return fail(fmt::format("[R2ChapterLoader] chapter JSON unreadable inside bundle (root={})", root->string()));
  }
  if (cache) {
    cache->LogJsonDownload(storyId, chapterId, "chapter.json", static_cast<int64_t>(chapterJsonText.size()), true);
    cache->LogJsonDownload(storyId, chapterId, "localization.json", static_cast<int64_t>(locJsonText.size()),
                           !locJsonText.empty());
  }

  std::string error;
  std::optional<ChapterDTO> dto = ChapterPackage::ParseChapter(chapterJsonText, &error);
  if (!dto) co_return fail("[R2ChapterLoader] couldn't parse chapter JSON: " + error);
  // A foreign format tag only warns, since the parse has already succeeded; a chapter with no tag
  // passes silently.
  if (!dto->format.empty() && !ChapterPackage::HasExpectedFormat(dto->format)) {
    Log::Warning("[R2ChapterLoader] unexpected chapter format='{}' (expected *.ChapterV1)", dto->format);
  }
  std::optional<LocalizationDTO> localization;
  if (locJsonText.empty()) {
    Log::Warning("[R2ChapterLoader] localization JSON not available (chapter will play untranslated).");
  } else {
    localization = ChapterPackage::ParseLocalization(locJsonText, &error);
    if (!localization) Log::Warning("[R2ChapterLoader] couldn't parse localization JSON: {}", error);
  }

  // A reload of the loaded chapter replaces its model: the old objects' records go first, or they would outlive their
  // objects and hand their files to whatever is later made at the same addresses.
  RemoteAssetMap::ClearChapter(storyId, chapterId);
  // The cache may be null here; the builder is handed it as it is, and the later steps that use
  // the cache test it again.
  ChapterModelBuilder builder(storyId, chapterId, cache, R2AudioPrewarmer::Instance());
  std::shared_ptr<StoryCreatorData> chapter = builder.Build(*dto, localization);
  // The registry is given the same shared model that ApplyMusic fills in below, so the music
  // reaches the registered chapter too. The loaded events wait until the music is in place.
  RemoteEpisodeRegistry::Register(storyId, chapterId, chapter);
  Log::Info("[R2ChapterLoader] Chapter {}{} loaded — {} scenes, {} actors, {}", id, StoryNote(storyId),
            chapter->scenes.size(), chapter->actors.size(), LocalizationNote(*chapter));
  builder.ApplyMusic(*chapter, *dto);
  bool noMusic = dto->musicFile.empty() && chapter->sceneBgms.empty();
  Log::Info(
      "[BGM] R2ChapterLoader parsed story='{}' chapter={} — default musicFile='{}' vol={}, {} per-scene override(s). "
      "{}",
      storyId, id, dto->musicFile, ShortestText(dto->musicVolume), chapter->sceneBgms.size(),
      noMusic ? "(no music assigned for THIS story/chapter — confirm you're testing the story you assigned music to, "
                "and re-upload it.)"
              : "");
  if (cache && !dto->musicFile.empty()) cache->RegisterAudio(storyId, chapterId, dto->musicFile);

  if (cache) {
    // Awaiting holds back the loaded events until every video has been tried; queueing lets them
    // go out at once. A video that fails in the awaited case is logged and does not fail the load.
    if (awaitMedia) {
      co_await DownloadAllVideosAsync(storyId, chapterId, builder.VideoFiles(), mediaProgress);
    } else {
      cache->PrefetchAll(storyId, chapterId, builder.VideoFiles());
    }
  }
  Announce(storyId, chapterId);
  co_return true;
}

void R2ChapterLoader::UnloadOthers(const std::string& storyId, float chapterId) {
  // Both parts must match: chapter 2 of another story counts as another chapter. The ids are
  // compared as exact floats.
  auto isThis = [&](const std::string& otherStory, float otherChapter) {
    return otherStory == storyId && otherChapter == chapterId;
  };
  if (R2MediaCache* cache = R2MediaCache::Instance()) {
    for (const R2MediaCache::TrackedKey& key : cache->GetTrackedKeys()) {
      if (!isThis(key.storyId, key.chapterId)) UnloadChapter(key.storyId, key.chapterId);
    }
  }
  // A second pass over the registry catches chapters that are registered but not tracked by the
  // cache, such as those loaded while there was no cache.
  for (const RemoteEpisodeRegistry::Key& key : RemoteEpisodeRegistry::AllKeys()) {
    if (!isThis(key.storyId, key.chapterId)) UnloadChapter(key.storyId, key.chapterId);
  }
}

void R2ChapterLoader::UnloadChapter(std::string_view storyId, float chapterId) {
  // The asset records are keyed by the addresses of the model's objects, so they go first, while
  // the model is still registered, and the registry entry goes last.
  RemoteAssetMap::ClearChapter(storyId, chapterId);
  ActorPortraitCatalog::ClearChapter(storyId, chapterId);
  if (R2MediaCache* cache = R2MediaCache::Instance()) cache->WipeChapter(storyId, chapterId);
  RemoteEpisodeRegistry::Unregister(storyId, chapterId);
}

void R2ChapterLoader::UnloadChapter(float chapterId) { UnloadChapter("", chapterId); }

void R2ChapterLoader::UnloadEverything() {
  // The chapters are unloaded one by one before the global clears, because the keys that name them
  // come from the cache and the registry, which are emptied further down.
  R2MediaCache* cache = R2MediaCache::Instance();
  if (cache) {
    for (const R2MediaCache::TrackedKey& key : cache->GetTrackedKeys()) UnloadChapter(key.storyId, key.chapterId);
  }
  for (const RemoteEpisodeRegistry::Key& key : RemoteEpisodeRegistry::AllKeys()) {
    UnloadChapter(key.storyId, key.chapterId);
  }
  RemoteEpisodeRegistry::Clear();
  RemoteAssetMap::ClearAll();
  ActorPortraitCatalog::ClearAll();
  R2ManifestRouter::ResetAll();
  ChapterPredownloader::ClearAll();
  // The disk is wiped either way: through the cache object when there is one, otherwise by the
  // static call, which needs no instance.
  if (cache)
    cache->WipeAll();
  else
    R2MediaCache::WipeDisk();
  Log::Info("[R2ChapterLoader] complete cache wipe — clean state.");
}

void R2ChapterLoader::ResetSessionStaticsOnPlayMode() { R2MediaCache::WipeDisk(); }

void R2ChapterLoader::FireFail(const std::string& storyId, float chapterId) {
  // Exceptions are held here so that the failing load still returns false to its caller. If a
  // handler of the first event throws, the second event is not raised.
  try {
    OnChapterLoadFailedWithStory().Emit(storyId, chapterId);
    OnChapterLoadFailed().Emit(chapterId);
  } catch (...) {
    Log::Error("[R2ChapterLoader] OnChapterLoadFailed handler threw: {}", DescribeError(std::current_exception()));
  }
}

std::optional<fs::path> R2ChapterLoader::FindFirstExisting(const fs::path& root,
                                                           const std::vector<std::string>& candidates) {
  // An empty root would make the names relative to the working directory, and an empty name would
  // stand for the folder itself, so both are passed over.
  if (root.empty()) return std::nullopt;
  for (const std::string& name : candidates) {
    if (!name.empty() && IsFile(root / name)) return root / name;
  }
  return std::nullopt;
}

std::optional<fs::path> R2ChapterLoader::ResolveExtractedChapterDir(const std::string& storyId, float chapterId,
                                                                    const std::vector<std::string>& chNames) {
  // The folder for the current version is tried first, and only for a JSON directly inside it; the
  // search through the story's folders runs when that finds nothing.
  fs::path root = R2MediaCache::ChapterRoot(storyId, chapterId);
  if (FindFirstExisting(root, chNames)) return root;

  // Any other version folder of the same chapter, the JSON directly inside or deeper down.
  fs::path storyRoot = R2MediaCache::StoryRoot(storyId);
  std::error_code error;
  if (!fs::is_directory(storyRoot, error)) return std::nullopt;
  std::vector<fs::path> folders;
  fs::directory_iterator listing(storyRoot, error);
  for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
    std::error_code typeError;
    if (listing->is_directory(typeError)) folders.push_back(listing->path());
  }
  // A listing that broke off is dropped whole, so the choice is not made from a partial set of
  // folders.
  if (error) return std::nullopt;
  // Listing order is the file system's; sorting keeps the choice the same from run to run.
  std::ranges::sort(folders);
  std::string cid = R2CloudConfig::ChapterIdString(chapterId);
  for (const fs::path& folder : folders) {
    if (!IsChapterFolder(folder.filename().string(), cid)) continue;
    if (FindFirstExisting(folder, chNames)) return folder;
    // The name is the outer loop, so an earlier candidate found deep down wins over a later one
    // nearer the top. The folder returned holds the file directly, which lets LoadChapter find it
    // again with the same names.
    for (const std::string& name : chNames) {
      if (name.empty()) continue;
      if (auto holder = FindBelow(folder, name)) return holder;
    }
  }
  return std::nullopt;
}

Task<> R2ChapterLoader::DownloadAllVideosAsync(std::string storyId, float chapterId, std::vector<std::string> files,
                                               MediaProgress onProgress) {
  auto report = [&onProgress](float progress) {
    if (onProgress) onProgress(progress);
  };
  R2MediaCache* cache = R2MediaCache::Instance();
  std::vector<std::string> names;
  for (std::string& file : files) {
    // Empty and repeated names are dropped so that each file is requested and counted once: "a",
    // "", "b", "a" leaves two names, and progress runs 0.5, then 1.
    if (!file.empty() && std::ranges::find(names, file) == names.end()) names.push_back(std::move(file));
  }
  if (!cache || names.empty()) {
    // With nothing to download, progress still reaches 1, so a caller waiting for the full value
    // gets it.
    report(1);
    co_return;
  }
  // The count is shared by all the callbacks, each holding its own reference. It has no lock and
  // relies on the loader staying on the main thread.
  auto done = std::make_shared<int>(0);
  auto total = static_cast<float>(names.size());
  std::vector<Task<>> downloads;
  downloads.reserve(names.size());
  for (std::string& name : names) {
    downloads.push_back(DownloadOneVideoAsync(cache, storyId, chapterId, std::move(name), [done, total, onProgress] {
      ++*done;
      if (onProgress) onProgress(static_cast<float>(*done) / total);
    }));
  }
  co_await WhenAll(std::move(downloads));
}

Task<> R2ChapterLoader::DownloadOneVideoAsync(R2MediaCache* cache, std::string storyId, float chapterId,
                                              std::string file, std::function<void()> onComplete) {
  try {
    co_await cache->RequestVideo(storyId, chapterId, file);
  } catch (...) {
    Log::Warning("[R2ChapterLoader] preload video failed '{}': {}", file, DescribeError(std::current_exception()));
  }
  // Runs after a failure as well as a success; otherwise one bad video would keep the progress
  // from reaching 1.
  onComplete();
}

}  // namespace lorimend
