#pragma once
// Where content lives on the content server: the environment (development or production) with a base URL and an
// environment folder for each, the content version, and every content URL built from them. It also fixes how a
// chapter id is written as text and read back, which every cache key, folder name and registry key of the content
// path relies on. The content server is a plain static file host: every URL here is a GET of a file.
//
// The authors' settings asset; once loaded it registers itself, and users find it through DependencyResolver and
// cope with its absence.

#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace lorimend {

class R2CloudConfig final : public Object {
 public:
  enum class Mode : int32_t { Dev = 0, Prod = 1 };

  static constexpr std::string_view mainCatalogFileName = "main.json";
  static constexpr std::string_view pathRouterFileName = "pathrouter.json";
  static constexpr std::string_view contentManifestFileName = "pathrouter_internal.json";
  static constexpr std::string_view uiBundleFileName = "ui_bundle.zip";
  static constexpr std::string_view uiSkinBundleFileName = "ui_skin.zip";
  static constexpr std::string_view themeBundleFileName = "theme.zip";
  static constexpr std::string_view themesFolderName = "themes";
  static constexpr std::string_view manifestFileName = "narrativerouter.json";
  static constexpr const char* DEFAULT_DEV_BASE_URL = "https://content-dev.lorimend.app/lorimend";
  static constexpr const char* DEFAULT_PROD_BASE_URL = "https://content.lorimend.app/lorimend";

  Mode mode = Mode::Dev;
  std::string devBaseUrl = DEFAULT_DEV_BASE_URL;
  std::string prodBaseUrl = DEFAULT_PROD_BASE_URL;
  std::string devEnvFolder = "development";
  std::string prodEnvFolder = "production";
  std::string contentVersion = "1.0";
  // Extra information lines from the manifest router and the media cache.
  bool verboseLogging = true;

  // Attempts for content reads, and their time-out in seconds; callers scale them to their needs.
  static constexpr int maxRetries = 3;
  static constexpr int requestTimeoutSeconds = 30;

  // Registers this asset with DependencyResolver, as loading it does.
  void OnEnable();

  std::string BaseUrl() const;
  std::string ActiveEnvFolder() const;
  std::string_view EnvironmentLabel() const;
  std::string EnvironmentBaseUrl() const;
  std::string ActiveBucketKeyPrefix() const;
  std::string ActiveKeyPrefix() const;
  std::string ManifestUrl() const;

  // ---- Chapter ids as text: "0.####" without regard to locale (1, 1.5, 2.25).
  static std::string ChapterIdString(float chapterId);
  // Trimmed text with sign, point and exponent; 0 for empty text or text that is no finite number.
  static float ParseChapterId(std::string_view text);
  // "chapter_" with the whole part in at least three digits, and the id's decimals when it has any worth writing:
  // chapter_001, chapter_001.5; negative ids count as 0.
  static std::string ChapterFolderName(float chapterId);

  // ---- Argument checks: std::invalid_argument with the message a developer needs.
  static void AssertStoryId(std::string_view storyId);
  static void AssertVersion(std::string_view version);

  // ---- URLs of the content tree (one tree a base URL).
  std::string GetStoryRootUrl(std::string_view storyId) const;
  std::string GetContentRootUrl(std::string_view storyId, std::string_view version) const;
  std::string GetContentManifestUrl(std::string_view storyId, std::string_view version) const;
  std::string GetChapterZipUrl(std::string_view storyId, std::string_view version, float chapterId) const;
  std::string GetChapterFolderUrl(std::string_view storyId, std::string_view version, float chapterId) const;
  std::string GetChapterInfoUrl(std::string_view storyId, std::string_view version, float chapterId) const;
  std::string GetCommonBundleUrl() const;
  std::string GetThemeBundleUrl(std::string_view themeId) const;
  std::string GetThemeFolderUrl(std::string_view themeId) const;
  std::string GetMainCatalogUrl() const;
  std::string GetStoryRouterUrl(std::string_view storyId) const;
  std::string GetUIBundleUrl(std::string_view storyId) const;
  std::string GetUISkinBundleUrl(std::string_view storyId, std::string_view version) const;

  // ---- Single media files of a chapter, under the environment's legacy tree. No story id: the tree's root.
  std::string GetStoryBaseUrl(std::string_view storyId) const;
  std::string GetVideoUrl(std::string_view storyId, float chapterId, std::string_view videoFileName) const;
  std::string GetVideoUrl(float chapterId, std::string_view videoFileName) const;
  std::string GetAudioUrl(std::string_view storyId, float chapterId, std::string_view audioFileName) const;
  std::string GetAudioUrl(float chapterId, std::string_view audioFileName) const;
  std::string GetStoryManifestUrl(std::string_view storyId) const;
  std::string GetChapterJsonUrl(std::string_view storyId, float chapterId) const;
  std::string GetChapterJsonUrl(float chapterId) const;
  std::string GetLocalizationJsonUrl(std::string_view storyId, float chapterId) const;
  std::string GetLocalizationJsonUrl(float chapterId) const;

  // A file name as one URL path segment: UTF-8, with reserved, unsafe and non-ASCII bytes percent-encoded and
  // spaces as %20.
  static std::string EscapeFileName(std::string_view fileName);

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("mode", mode);
    v("devBaseUrl", devBaseUrl);
    v("prodBaseUrl", prodBaseUrl);
    v("devEnvFolder", devEnvFolder);
    v("prodEnvFolder", prodEnvFolder);
    v("contentVersion", contentVersion);
    v("verboseLogging", verboseLogging);
  }
};

}  // namespace lorimend
