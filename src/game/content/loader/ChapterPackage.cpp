/*
 * Turns the text of a chapter package's JSON files into records and supplies the candidate file
 * names and name lookups around them. Parsing strips a byte order mark, reads the JSON, fills the
 * record and then searches it for null list elements, so a caller gets either a complete record or
 * none, with the reason in the error text. The search is a chain of small functions that follows
 * the nesting of the records and builds the path to the first null on its way back.
 */
#include "game/content/loader/ChapterPackage.h"

#include "engine/core/Json.h"
#include "game/content/cloud/R2CloudConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace lorimend {
namespace {

// The UTF-8 byte order mark, which some editors put before the text and which is not part of the
// JSON.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view NULL_DOCUMENT = "FromJson returned null";

constexpr std::array<std::pair<std::string_view, SceneMode>, 3> SCENE_MODES{{
    {"Loop", SceneMode::Loop},
    {"Pause", SceneMode::Pause},
    {"Subtitle", SceneMode::Subtitle},
}};

constexpr std::array<std::pair<std::string_view, ContentType>, 10> CONTENT_TYPES{{
    {"Dialogue", ContentType::Dialogue},
    {"Narration", ContentType::Narration},
    {"Choice", ContentType::Choice},
    {"AutoStat", ContentType::AutoStat},
    {"Pause", ContentType::Pause},
    {"SFX", ContentType::SFX},
    {"MissionStart", ContentType::MissionStart},
    {"MissionProgress", ContentType::MissionProgress},
    {"MissionComplete", ContentType::MissionComplete},
    {"MissionReward", ContentType::MissionReward},
}};

// The casts matter: std::tolower is undefined for negative values, which a plain char can hold for
// bytes outside ASCII.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An empty or unknown name is not an error; it quietly gives the fallback.
template <typename Enum, size_t N>
Enum ParseEnum(std::string_view name, const std::array<std::pair<std::string_view, Enum>, N>& names, Enum fallback) {
  for (const auto& [text, value] : names) {
    if (EqualsIgnoringCase(name, text)) return value;
  }
  return fallback;
}

using NullPath = std::optional<std::string>;

// Ends the search at records that have no lists of optional elements to look into.
NullPath NothingInside(const auto& /*record*/) { return std::nullopt; }

// The path of the first null element of the list, or of the first found inside one of its records.
template <typename T, typename Inside>
NullPath FirstNull(const std::vector<std::optional<T>>& list, std::string_view name, Inside inside) {
  // The element itself is tested before its contents, so the inner search never sees a null. Each
  // level puts its own name and index in front of the deeper path, giving for example
  // scenes[2].segments[0].clips[5].
  for (size_t index = 0; index < list.size(); ++index) {
    if (!list[index]) return fmt::format("{}[{}]", name, index);
    if (NullPath deeper = inside(*list[index])) return fmt::format("{}[{}].{}", name, index, *deeper);
  }
  return std::nullopt;
}

// A list that is added to a record and read by the builder without a null test must be added to
// this chain as well.
NullPath FirstNullInOption(const OptionDTO& option) {
  if (NullPath path = FirstNull(option.varCosts, "varCosts", NothingInside<VarDeltaDTO>)) return path;
  return FirstNull(option.varDeltas, "varDeltas", NothingInside<VarDeltaDTO>);
}

NullPath FirstNullInClip(const ClipDTO& clip) {
  if (NullPath path = FirstNull(clip.options, "options", FirstNullInOption)) return path;
  return FirstNull(clip.varDeltas, "varDeltas", NothingInside<VarDeltaDTO>);
}

NullPath FirstNullInSegment(const SegmentDTO& segment) { return FirstNull(segment.clips, "clips", FirstNullInClip); }

NullPath FirstNullInScene(const SceneDTO& scene) { return FirstNull(scene.segments, "segments", FirstNullInSegment); }

// Scene music and reward tiers drop their empty entries, and voice lines skip theirs; nothing else may be null.
NullPath FirstNullInChapter(const ChapterDTO& chapter) {
  if (NullPath path = FirstNull(chapter.actors, "actors", NothingInside<ActorDTO>)) return path;
  if (NullPath path = FirstNull(chapter.variables, "variables", NothingInside<VariableDTO>)) return path;
  return FirstNull(chapter.scenes, "scenes", FirstNullInScene);
}

NullPath FirstNullInEntry(const LocEntryDTO& entry) {
  return FirstNull(entry.translations, "translations", NothingInside<LocTransDTO>);
}

// A record is returned only if reading, filling and the null search all succeed. The findNull
// argument is the one part that differs between chapters and localizations.
template <typename Record, typename FindNull>
std::optional<Record> Parse(std::string_view text, std::string* error, FindNull findNull) {
  std::string problem;
  std::optional<Record> record;
  auto document = JsonValue::Parse(ChapterPackage::StripBom(text), &problem);
  // The text "null" is valid JSON but holds no record, so it gets its own message instead of
  // yielding an empty chapter.
  if (document && document->IsNull()) {
    problem = NULL_DOCUMENT;
  } else if (document) {
    record.emplace();
    if (!FromJsonValue(*document, *record, &problem)) {
      // Drops the partly filled record so that the caller cannot mistake it for a result.
      record.reset();
    } else if (NullPath path = findNull(*record)) {
      problem = *path + ": null element";
      record.reset();
    }
  }
  // The caller may pass no error string. On success it is emptied, so an old message does not
  // survive.
  if (error) *error = record ? std::string() : problem;
  return record;
}

}  // namespace

// Where ChapterIdString gives "3", the second candidate is Chapter_3.json.
std::vector<std::string> ChapterPackage::ChapterJsonNames(float chapterId) {
  std::string cid = R2CloudConfig::ChapterIdString(chapterId);
  return {"chapter.json", "Chapter_" + cid + ".json", R2CloudConfig::ChapterFolderName(chapterId) + ".json"};
}

std::vector<std::string> ChapterPackage::LocalizationJsonNames(float chapterId) {
  std::string cid = R2CloudConfig::ChapterIdString(chapterId);
  return {"localization.json", "Chapter_" + cid + "_Localization.json",
          R2CloudConfig::ChapterFolderName(chapterId) + "_localization.json"};
}

// Returns a view into the same text without copying, so the text must outlive the result.
std::string_view ChapterPackage::StripBom(std::string_view text) {
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
  return text;
}

// The length is compared first because a shorter format would make the subtraction wrap around and
// substr throw. Case is ignored, and anything may stand before the suffix.
bool ChapterPackage::HasExpectedFormat(std::string_view format) {
  return format.size() >= CHAPTER_FORMAT_SUFFIX.size() &&
         EqualsIgnoringCase(format.substr(format.size() - CHAPTER_FORMAT_SUFFIX.size()), CHAPTER_FORMAT_SUFFIX);
}

// Does not look at the format field; that check is HasExpectedFormat, which the caller has to make
// itself.
std::optional<ChapterDTO> ChapterPackage::ParseChapter(std::string_view text, std::string* error) {
  return Parse<ChapterDTO>(text, error, FirstNullInChapter);
}

std::optional<LocalizationDTO> ChapterPackage::ParseLocalization(std::string_view text, std::string* error) {
  return Parse<LocalizationDTO>(text, error, [](const LocalizationDTO& localization) {
    return FirstNull(localization.entries, "entries", FirstNullInEntry);
  });
}

// Any case is accepted, so "loop" gives Loop; an empty or unknown name gives Pause.
SceneMode ChapterPackage::ParseSceneMode(std::string_view name) {
  return ParseEnum(name, SCENE_MODES, SceneMode::Pause);
}

// Here the fallback is Dialogue, so a clip with a misspelled type is shown as dialogue and not
// refused.
ContentType ChapterPackage::ParseContentType(std::string_view name) {
  return ParseEnum(name, CONTENT_TYPES, ContentType::Dialogue);
}

}  // namespace lorimend
