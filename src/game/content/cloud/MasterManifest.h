#pragma once
// A story's manifest on the content server: the published chapters, each with where its package lies and when it
// was published, and the number of chapters the story will have in all.

#include "game/content/cloud/RemoteConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace lorimend {

struct BundleInfo {
  // Absolute (http or https), relative to the story's content root, or empty for the default package location.
  std::string url;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("url", url);
  }
};

struct ChapterManifestEntry {
  float chapterId = 0;
  std::string version;
  std::string title;
  BundleInfo bundle;
  // The package's version token: its cache folder name and the "v" query of its URL.
  std::string publishedAtUtc;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("chapterId", chapterId);
    v("version", version);
    v("title", title);
    v("bundle", bundle);
    v("publishedAtUtc", publishedAtUtc);
  }
};

struct MasterManifest {
  int schemaVersion = 1;
  int manifestVersion = 0;
  std::string publishedAtUtc;
  // May exceed the entries published so far.
  int totalChaptersCount = 0;
  // In the authors' order; a null entry in the document stays empty here and is never found.
  std::vector<std::optional<ChapterManifestEntry>> chapters;
  RemoteConfig remoteConfig;

  // The declared total, else the number of entries.
  int TotalChapters() const;
  void RecomputeTotals();
  // The first entry whose id equals this one exactly.
  const ChapterManifestEntry* Find(float chapterId) const;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("schemaVersion", schemaVersion);
    v("manifestVersion", manifestVersion);
    v("publishedAtUtc", publishedAtUtc);
    v("totalChaptersCount", totalChaptersCount);
    v("chapters", chapters);
    v("remoteConfig", remoteConfig);
  }
};

}  // namespace lorimend
