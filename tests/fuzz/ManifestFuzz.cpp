// Any bytes at all are a story's content manifest, read as the manifest router reads it, with each listed chapter
// turned into the names and the package address the download path makes of it; none of it may crash, hang or
// leak, and no chapter's version token may name a folder outside the cache.

#include "engine/core/Json.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/cloud/MasterManifest.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/media/R2MediaCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view STORY_ID = "fuzzed_story";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorimend;
  std::string_view body(reinterpret_cast<const char*>(data), size);
  if (body.starts_with(BYTE_ORDER_MARK)) body.remove_prefix(BYTE_ORDER_MARK.size());
  std::string error;
  std::optional<JsonValue> document = JsonValue::Parse(body, &error);
  MasterManifest manifest;
  if (!document || document->IsNull() || !FromJsonValue(*document, manifest, &error)) return 0;

  (void)manifest.TotalChapters();
  R2CloudConfig config;
  for (const std::optional<ChapterManifestEntry>& entry : manifest.chapters) {
    if (!entry) continue;
    if (manifest.Find(entry->chapterId) == nullptr) std::abort();
    (void)R2CloudConfig::ChapterFolderName(entry->chapterId);
    (void)ChapterBundleManager::ResolveBundleUrl(STORY_ID, *entry, &config);
    std::string token = R2MediaCache::SanitizeToken(entry->publishedAtUtc);
    if (token.find('/') != std::string::npos || token.find('.') != std::string::npos) std::abort();
  }
  manifest.RecomputeTotals();
  return 0;
}
