/*
 * Joins the settings' base URL and environment folder with ids and file names into full URLs, anew
 * at each call, so a changed mode or field shows in the next URL. Versioned story content hangs
 * below GetContentRootUrl, and single chapter media below GetStoryBaseUrl in the legacy tree. The
 * two spell a chapter differently: the content tree uses ChapterFolderName (chapter_001), the
 * legacy tree the bare text of ChapterIdString (Chapter1). The pieces are joined with explicit
 * slashes, so base URL, environment folder, story id and theme id are trimmed of their outer
 * slashes first.
 */
#include "game/content/cloud/R2CloudConfig.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace lorimend {
namespace {

constexpr int CHAPTER_ID_DECIMALS = 4;
constexpr int FOLDER_NUMBER_DIGITS = 3;
// A smaller fraction vanishes when the id is written with four decimals.
constexpr double FOLDER_FRACTION_EPSILON = 0.0005;
// Printable characters that still get encoded. The percent sign is among them, so a name that is
// already escaped would be escaped twice: %20 becomes %2520.
constexpr std::string_view ESCAPED_CHARACTERS = "@&;:<>=?/!#%+${}|^[]\"'\\`,";
// One past the space (0x20), so a space falls outside the plain range and comes out as %20.
constexpr char FIRST_PRINTABLE = 0x21;
constexpr char LAST_PRINTABLE = 0x7e;

// Cuts slashes at both ends and keeps those inside: "/a/b/" gives "a/b". The result is a view into
// the caller's text and must not outlive it.
std::string_view TrimSlashes(std::string_view text) {
  while (!text.empty() && text.front() == '/') text.remove_prefix(1);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return text;
}

std::string_view TrimSpaces(std::string_view text) {
  // std::isspace is undefined for negative values, which a plain char holding a UTF-8 byte may
  // have, hence the cast.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Text of nothing but white space counts as missing. The check trims a view of its own, so the
// caller's id stays as it was.
void AssertThemeId(std::string_view themeId) {
  if (TrimSpaces(themeId).empty()) throw std::invalid_argument("themeId is required");
}

}  // namespace

void R2CloudConfig::OnEnable() { DependencyResolver::Register(*this); }

std::string R2CloudConfig::BaseUrl() const {
  const std::string& chosen = mode == Mode::Prod ? prodBaseUrl : devBaseUrl;
  std::string_view base = chosen;
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return std::string(base);
}

std::string R2CloudConfig::ActiveEnvFolder() const {
  return std::string(TrimSlashes(mode == Mode::Prod ? prodEnvFolder : devEnvFolder));
}

std::string_view R2CloudConfig::EnvironmentLabel() const { return mode == Mode::Prod ? "Production" : "Development"; }

std::string R2CloudConfig::EnvironmentBaseUrl() const { return BaseUrl() + "/legacy/" + ActiveEnvFolder(); }

// The same path as EnvironmentBaseUrl without the server, such as "legacy/development".
std::string R2CloudConfig::ActiveBucketKeyPrefix() const { return "legacy/" + ActiveEnvFolder(); }

std::string R2CloudConfig::ActiveKeyPrefix() const { return ActiveEnvFolder(); }

// Lies directly under "legacy", outside the environment folders, unlike the file
// GetStoryManifestUrl names.
std::string R2CloudConfig::ManifestUrl() const { return BaseUrl() + "/legacy/" + std::string(manifestFileName); }

// Rounding to four decimals hides the float's inexactness: 2.1f widens to about 2.0999999 and is
// still written as 2.1.
std::string R2CloudConfig::ChapterIdString(float chapterId) {
  return OptionalDecimalsText(static_cast<double>(chapterId), CHAPTER_ID_DECIMALS);
}

float R2CloudConfig::ParseChapterId(std::string_view text) {
  text = TrimSpaces(text);
  // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed
  // beforehand. One plus is taken off; "++5" therefore reads as 0.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 0;
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text, so "1.5a" and "1,5" give 0. std::from_chars also reads
  // "inf" and "nan", which the last test turns away. A caller cannot tell a failure from a real 0.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

std::string R2CloudConfig::ChapterFolderName(float chapterId) {
  // The order of the arguments matters: std::max returns its first one when the comparison is
  // false, so NaN becomes 0 like a negative id.
  double id = std::max(0.0, static_cast<double>(chapterId));
  int64_t whole = SaturatingInt64(id);
  std::string name = "chapter_" + PaddedText(whole, FOLDER_NUMBER_DIGITS);
  if (id - static_cast<double>(whole) < FOLDER_FRACTION_EPSILON) return name;
  std::string text = ChapterIdString(static_cast<float>(id));
  // Takes the decimals with their point from the id's text: 12.5 has the whole part "012" and the
  // text "12.5", which gives chapter_012.5.
  if (size_t point = text.find('.'); point != std::string::npos) name += text.substr(point);
  return name;
}

// Guards the builders under "stories". The legacy ones go through GetStoryBaseUrl, where an empty
// id has a meaning.
void R2CloudConfig::AssertStoryId(std::string_view storyId) {
  if (storyId.empty()) {
    throw std::invalid_argument(
        "storyId must be non-empty for lorimend URL builders. Set LibraryRouter.ActiveStoryId before requesting a "
        "URL.");
  }
}

// An empty version would leave an empty segment in the path, as in "content//development".
void R2CloudConfig::AssertVersion(std::string_view version) {
  if (version.empty()) {
    throw std::invalid_argument(
        "contentVersion must be non-empty. Resolve it via StoryPathRouter.production.content / development.content.");
  }
}

std::string R2CloudConfig::GetStoryRootUrl(std::string_view storyId) const {
  AssertStoryId(storyId);
  return fmt::format("{}/stories/{}", BaseUrl(), TrimSlashes(storyId));
}

// The root of one version's files for the active environment:
// base/stories/tale/content/1.0/development. The version goes in as given, without trimming, and
// is checked first, so its message wins when both arguments are empty.
std::string R2CloudConfig::GetContentRootUrl(std::string_view storyId, std::string_view version) const {
  AssertVersion(version);
  AssertStoryId(storyId);
  return fmt::format("{}/stories/{}/content/{}/{}", BaseUrl(), TrimSlashes(storyId), version, ActiveEnvFolder());
}

std::string R2CloudConfig::GetContentManifestUrl(std::string_view storyId, std::string_view version) const {
  return GetContentRootUrl(storyId, version) + "/" + std::string(contentManifestFileName);
}

// The archive lies inside the chapter's folder and carries its name: chapter_001/chapter_001.zip.
std::string R2CloudConfig::GetChapterZipUrl(std::string_view storyId, std::string_view version, float chapterId) const {
  std::string folder = ChapterFolderName(chapterId);
  return fmt::format("{}/{}/{}.zip", GetContentRootUrl(storyId, version), folder, folder);
}

std::string R2CloudConfig::GetChapterFolderUrl(std::string_view storyId, std::string_view version,
                                               float chapterId) const {
  return GetContentRootUrl(storyId, version) + "/" + ChapterFolderName(chapterId);
}

std::string R2CloudConfig::GetChapterInfoUrl(std::string_view storyId, std::string_view version,
                                             float chapterId) const {
  std::string folder = ChapterFolderName(chapterId);
  return fmt::format("{}/{}/{}_info.json", GetContentRootUrl(storyId, version), folder, folder);
}

// Has no environment folder; development and production differ here by their base URLs alone.
std::string R2CloudConfig::GetCommonBundleUrl() const { return BaseUrl() + "/common.json"; }

std::string R2CloudConfig::GetThemeBundleUrl(std::string_view themeId) const {
  return GetThemeFolderUrl(themeId) + "/" + std::string(themeBundleFileName);
}

std::string R2CloudConfig::GetThemeFolderUrl(std::string_view themeId) const {
  AssertThemeId(themeId);
  return fmt::format("{}/{}/{}", BaseUrl(), themesFolderName, TrimSlashes(themeId));
}

std::string R2CloudConfig::GetMainCatalogUrl() const { return BaseUrl() + "/" + std::string(mainCatalogFileName); }

// Sits at the story's root, above the version folders, so it can be requested without knowing a
// version.
std::string R2CloudConfig::GetStoryRouterUrl(std::string_view storyId) const {
  return GetStoryRootUrl(storyId) + "/" + std::string(pathRouterFileName);
}

// Filed by environment but outside the content versions:
// stories/tale/ui/development/ui_bundle.zip. The skin bundle below does belong to a version.
std::string R2CloudConfig::GetUIBundleUrl(std::string_view storyId) const {
  return fmt::format("{}/ui/{}/{}", GetStoryRootUrl(storyId), ActiveEnvFolder(), uiBundleFileName);
}

std::string R2CloudConfig::GetUISkinBundleUrl(std::string_view storyId, std::string_view version) const {
  return fmt::format("{}/ui_skin/{}", GetContentRootUrl(storyId, version), uiSkinBundleFileName);
}

// An empty id is valid and gives the environment's root. The overloads without a story id rely on
// this by passing "".
std::string R2CloudConfig::GetStoryBaseUrl(std::string_view storyId) const {
  if (storyId.empty()) return EnvironmentBaseUrl();
  return EnvironmentBaseUrl() + "/" + std::string(TrimSlashes(storyId));
}

// Uses the bare chapter text, so 1.5 gives "Chapter1.5", without padding and without turning
// negative ids into 0. The file name is the one part that gets escaped.
std::string R2CloudConfig::GetVideoUrl(std::string_view storyId, float chapterId,
                                       std::string_view videoFileName) const {
  return fmt::format("{}/Chapter{}/Videos/{}", GetStoryBaseUrl(storyId), ChapterIdString(chapterId),
                     EscapeFileName(videoFileName));
}

std::string R2CloudConfig::GetVideoUrl(float chapterId, std::string_view videoFileName) const {
  return GetVideoUrl("", chapterId, videoFileName);
}

std::string R2CloudConfig::GetAudioUrl(std::string_view storyId, float chapterId,
                                       std::string_view audioFileName) const {
  return fmt::format("{}/Chapter{}/Audio/{}", GetStoryBaseUrl(storyId), ChapterIdString(chapterId),
                     EscapeFileName(audioFileName));
}

std::string R2CloudConfig::GetAudioUrl(float chapterId, std::string_view audioFileName) const {
  return GetAudioUrl("", chapterId, audioFileName);
}

std::string R2CloudConfig::GetStoryManifestUrl(std::string_view storyId) const {
  return GetStoryBaseUrl(storyId) + "/" + std::string(manifestFileName);
}

// The id stands in both the folder and the file name: Chapter1/Chapter_1.json.
std::string R2CloudConfig::GetChapterJsonUrl(std::string_view storyId, float chapterId) const {
  std::string id = ChapterIdString(chapterId);
  return fmt::format("{}/Chapter{}/Chapter_{}.json", GetStoryBaseUrl(storyId), id, id);
}

std::string R2CloudConfig::GetChapterJsonUrl(float chapterId) const { return GetChapterJsonUrl("", chapterId); }

std::string R2CloudConfig::GetLocalizationJsonUrl(std::string_view storyId, float chapterId) const {
  std::string id = ChapterIdString(chapterId);
  return fmt::format("{}/Chapter{}/Chapter_{}_Localization.json", GetStoryBaseUrl(storyId), id, id);
}

std::string R2CloudConfig::GetLocalizationJsonUrl(float chapterId) const {
  return GetLocalizationJsonUrl("", chapterId);
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes: "é" gives
// %C3%A9, and "a b#1.mp4" gives a%20b%231.mp4. Slashes are encoded too, so pass a single name, not
// a path.
std::string R2CloudConfig::EscapeFileName(std::string_view fileName) {
  std::string escaped;
  for (char c : fileName) {
    // Holds whether char is signed or not: bytes from 0x80 up are either negative, below the first
    // bound, or above the last one.
    bool plain = c >= FIRST_PRINTABLE && c <= LAST_PRINTABLE && ESCAPED_CHARACTERS.find(c) == std::string_view::npos;
    if (plain)
      escaped += c;
    else
      escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
  }
  return escaped;
}

}  // namespace lorimend
