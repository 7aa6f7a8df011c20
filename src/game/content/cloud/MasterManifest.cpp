/*
 * Counts a story's chapters and looks one up by id with a linear search.
 */
#include "game/content/cloud/MasterManifest.h"

namespace lorimend {

// A total of 0 with three listed entries gives 3, empty entries included.
int MasterManifest::TotalChapters() const {
  return totalChaptersCount > 0 ? totalChaptersCount : static_cast<int>(chapters.size());
}

void MasterManifest::RecomputeTotals() { totalChaptersCount = static_cast<int>(chapters.size()); }

const ChapterManifestEntry* MasterManifest::Find(float chapterId) const {
  for (const auto& entry : chapters) {
    // Ids are compared exactly: 1.5 is not 1.50001.
    if (entry && entry->chapterId == chapterId) return &*entry;
  }
  return nullptr;
}

}  // namespace lorimend
