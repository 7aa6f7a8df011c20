#pragma once
// What a chapter package holds and how its JSON reads: the names tried for the chapter JSON and the localization
// JSON, the byte-order mark that may open them, the parse of each into its records, and the enumeration names the
// chapter JSON spells out. A package is a zip with the two JSON files, Videos/, Audio/, ActorIcons/ and a .version
// marker at its top level.

#include "game/content/loader/ChapterDTO.h"
#include "story/StoryClip.h"
#include "story/StoryScene.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class ChapterPackage {
 public:
  static constexpr std::string_view VIDEOS_FOLDER = "Videos";
  static constexpr std::string_view AUDIO_FOLDER = "Audio";
  static constexpr std::string_view IMAGES_FOLDER = "ActorIcons";
  static constexpr std::string_view VERSION_MARKER = ".version";
  // The chapter JSON's format tag ends so, in any case.
  static constexpr std::string_view CHAPTER_FORMAT_SUFFIX = ".ChapterV1";

  // In the order they are tried; the first that exists wins, names compared exactly.
  static std::vector<std::string> ChapterJsonNames(float chapterId);
  static std::vector<std::string> LocalizationJsonNames(float chapterId);

  // Without one leading U+FEFF.
  static std::string_view StripBom(std::string_view text);
  static bool HasExpectedFormat(std::string_view format);

  // None, with the reason in error, for text that is no chapter: not JSON, a JSON null ("FromJson returned null"),
  // a value of the wrong type, or a null element in a list of records that the chapter cannot do without.
  static std::optional<ChapterDTO> ParseChapter(std::string_view text, std::string* error);
  static std::optional<LocalizationDTO> ParseLocalization(std::string_view text, std::string* error);

  // Names compared ignoring case; an empty or unknown name gives Pause and Dialogue.
  static SceneMode ParseSceneMode(std::string_view name);
  static ContentType ParseContentType(std::string_view name);
};

}  // namespace lorimend
