#include "game/content/bundles/ChapterBundleManager.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Zip.h"
#include "game/content/cloud/R2CloudConfig.h"

#include <system_error>

namespace lorimend {
namespace fs = std::filesystem;
namespace {

struct PanelState {
  bool suppress = false;
  FetchingPanelResolver resolver;
};

PanelState& Panel() {
  static PanelState state;
  return state;
}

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

void ChapterBundleManager::ResetForStart() { Panel().suppress = false; }

Task<bool> ChapterBundleManager::EnsureBundleAsync(std::string storyId, std::optional<ChapterManifestEntry> chapter) {
  if (!chapter) {
    Log::Error("[ChapterBundleManager] chapter is null");
    co_return false;
  }
  Log::Error("[ChapterBundleManager] story {} chapter {}: no package source yet", storyId,
             R2CloudConfig::ChapterIdString(chapter->chapterId));
  co_return false;
}

Task<bool> ChapterBundleManager::EnsureBundleAsync(std::optional<ChapterManifestEntry> chapter) {
  return EnsureBundleAsync("", std::move(chapter));
}

std::string ChapterBundleManager::ResolveBundleUrl(std::string_view storyId, const ChapterManifestEntry& chapter,
                                                   const R2CloudConfig* cfg) {
  (void)storyId;
  (void)cfg;
  return chapter.bundle.url;
}

fs::path ChapterBundleManager::GetLocalZipPath(std::string_view storyId, float chapterId) {
  return R2MediaCache::ChapterRoot(storyId, chapterId) /
         ("Chapter" + R2CloudConfig::ChapterIdString(chapterId) + ".zip");
}

fs::path ChapterBundleManager::GetLocalZipPath(float chapterId) { return GetLocalZipPath("", chapterId); }

bool ChapterBundleManager::TryRecoverFromZip(std::string_view storyId, float chapterId, R2MediaCache::LaneKind kind,
                                             std::string_view fileName, const fs::path& destPath) {
  if (fileName.empty() || destPath.empty()) return false;
  fs::path zip = GetLocalZipPath(storyId, chapterId);
  std::error_code error;
  if (!fs::is_regular_file(zip, error)) return false;
  std::string entry = (kind == R2MediaCache::LaneKind::Video ? "Videos/" : "Audio/") + std::string(fileName);
  if (!Folders::SafeJoin(fs::path(), entry)) return false;
  if (!Folders::EnsureDirectory(destPath.parent_path())) return false;
  ZipResult result = Zip::ExtractEntry(zip, entry, destPath);
  if (result.Ok()) return true;
  if (result.error != ZipError::MissingEntry)
    Log::Warning("[ChapterBundleManager] zip recovery failed for {}: {}", entry, result.message);
  return false;
}

bool ChapterBundleManager::TryRecoverFromZip(float chapterId, R2MediaCache::LaneKind kind, std::string_view fileName,
                                             const fs::path& destPath) {
  return TryRecoverFromZip("", chapterId, kind, fileName, destPath);
}

}  // namespace lorimend
