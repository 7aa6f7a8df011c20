/*
 * Defines plain records whose Fields template hands a visitor each key together with a reference
 * to the matching member, so one generic reader can fill them all without code of its own for each
 * type. The records nest as the story does: a chapter holds scenes, scenes hold segments, segments
 * hold clips and clips hold options. ChapterPackage parses JSON text into the two root records and
 * refuses misplaced nulls, then ChapterModelBuilder reads them to build the model. No value is
 * checked or corrected here; an initial value simply stands for a key that was not given.
 */
#pragma once
// The records of a chapter package's two JSON files as the authoring tools export them: the chapter JSON (root
// ChapterDTO) and the localization JSON (root LocalizationDTO). Keys are the field names, matched exactly; an absent
// or null key leaves its field empty, and the loader turns empty values into the model's defaults as it builds.
// List elements are optional so that a null element is seen for what it is: the loader refuses such a chapter,
// except in the lists whose empty entries it drops anyway.

#include "story/StoryClip.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

// A music track for the scenes listed in sceneIds. ChapterModelBuilder::ApplyMusic skips a null
// entry or one with no musicFile, so such entries do not make the chapter fail.
struct SceneBgmDTO {
  std::string musicFile;
  // Zero or less becomes 1 when applied, so an absent volume plays at full level and 0 cannot be
  // used to silence a track.
  float volume = 0;
  float trimStart = 0;
  float trimEnd = 0;
  std::vector<std::string> sceneIds;

  // The visitor receives members by non-const reference and can write into them in place. A member
  // that is added to the record but not listed here keeps its initial value whatever the JSON
  // holds, and changing a quoted key changes the file format.
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("musicFile", musicFile);
    v("volume", volume);
    v("trimStart", trimStart);
    v("trimEnd", trimEnd);
    v("sceneIds", sceneIds);
  }
};

// Chapter-wide switches that gate settings made lower down. With loopHoldRanges off the segments'
// hold windows are ignored, and with portraitZoom off the actors' own framing is ignored.
struct FeatureFlagsDTO {
  bool loopHoldRanges = false;
  bool portraitZoom = false;
  bool pauseAtClipEnd = false;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("loopHoldRanges", loopHoldRanges);
    v("portraitZoom", portraitZoom);
    v("pauseAtClipEnd", pauseAtClipEnd);
  }
};

// Used for an actor's portrait center, where the builder clamps both coordinates to the range 0 to
// 1.
struct Vector2DTO {
  float x = 0;
  float y = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("x", x);
    v("y", y);
  }
};

struct ActorDTO {
  std::string id;
  std::string name;
  // An empty color is replaced with the builder's DEFAULT_ACTOR_COLOR.
  std::string color;
  bool isPlayer = false;
  // Files in ActorIcons/.
  std::string portrait;
  std::string displayImage;
  // Takes effect only when the chapter's featureFlags.portraitZoom is on as well.
  bool usePortraitZoom = false;
  // Zero or less selects the model's default zoom.
  float portraitZoom = 0;
  // Both an absent center and one at (0, 0) select the default center, because a missing x or y
  // also reads as 0. The exact top or left edge can still be given with one non-zero coordinate,
  // as in (0, 0.5).
  std::optional<Vector2DTO> portraitCenter;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("name", name);
    v("color", color);
    v("isPlayer", isPlayer);
    v("portrait", portrait);
    v("displayImage", displayImage);
    v("usePortraitZoom", usePortraitZoom);
    v("portraitZoom", portraitZoom);
    v("portraitCenter", portraitCenter);
  }
};

// A story variable and its starting value. The icon is looked up through the same catalog as actor
// portraits, and startVal is kept as written, including 0 and negative numbers.
struct VariableDTO {
  std::string id;
  std::string name;
  std::string color;
  std::string icon;
  float startVal = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("name", name);
    v("color", color);
    v("icon", icon);
    v("startVal", startVal);
  }
};

// An amount tied to a variable by its id. The same shape serves for an option's costs, an option's
// changes and a clip's changes, and the builder copies the amount with its sign unchanged.
struct VarDeltaDTO {
  std::string varId;
  float delta = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("varId", varId);
    v("delta", delta);
  }
};

// A voice line in one language. The builder uses it only when langCode and voiceFile are both
// filled in, and skips it otherwise.
struct VoiceLocDTO {
  std::string langCode;
  std::string voiceFile;
  std::string voiceGenVoiceId;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("langCode", langCode);
    v("voiceFile", voiceFile);
    v("voiceGenVoiceId", voiceGenVoiceId);
  }
};

struct OptionDTO {
  // Exported, but the model's option keeps no id: options are addressed by their position.
  std::string id;
  std::string label;
  std::string desc;
  std::string iconFile;
  int32_t gems = 0;
  bool forceGemCost = false;
  bool allowRewardedPayment = false;
  bool isRv = false;
  std::string toSceneId;
  float toChapterId = 0;
  bool isBranch = false;
  std::string branchNextSceneId;
  float branchNextChapterId = 0;
  // A null element in either of these two lists makes ChapterPackage refuse the whole chapter,
  // since the builder reads the elements without testing them.
  std::vector<std::optional<VarDeltaDTO>> varCosts;
  std::vector<std::optional<VarDeltaDTO>> varDeltas;
  float missionProgressDelta = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("label", label);
    v("desc", desc);
    v("iconFile", iconFile);
    v("gems", gems);
    v("forceGemCost", forceGemCost);
    v("allowRewardedPayment", allowRewardedPayment);
    v("isRv", isRv);
    v("toSceneId", toSceneId);
    v("toChapterId", toChapterId);
    v("isBranch", isBranch);
    v("branchNextSceneId", branchNextSceneId);
    v("branchNextChapterId", branchNextChapterId);
    v("varCosts", varCosts);
    v("varDeltas", varDeltas);
    v("missionProgressDelta", missionProgressDelta);
  }
};

// One flat record serves every content type. The builder copies the fields whatever contentType
// says, so those that do not concern a type simply carry their empty values into the model.
struct ClipDTO {
  std::string id;
  // A ContentType name, any case.
  std::string contentType;
  float start = 0;
  float dur = 0;
  std::string text;
  std::string title;
  std::string actorId;
  bool isAuto = false;
  bool choicesWithIcon = false;
  std::vector<std::optional<OptionDTO>> options;
  std::vector<std::optional<VarDeltaDTO>> varDeltas;
  std::string varId;
  float delta = 0;
  int32_t textSpeedMode = 0;
  float textAutoDuration = 0;
  float textManualSpeed = 0;
  float typeSpeed = 0;
  // Files in Audio/.
  std::string audioFile;
  // As with voiceVolume below, zero or less becomes 1 in the model.
  float volume = 0;
  std::string voiceFile;
  float voiceVolume = 0;
  // Null entries are tolerated here and skipped, unlike those in options and varDeltas.
  std::vector<std::optional<VoiceLocDTO>> voiceClips;
  std::string missionId;
  std::string missionName;
  float missionStartProgress = 0;
  float missionProgressAmount = 0;
  // Holds the story model's own bracket type rather than a record of this header. Null brackets
  // are dropped and the others cloned into the clip.
  std::vector<std::optional<MissionRewardBracket>> missionRewardBrackets;
  // A file in ActorIcons/.
  std::string missionIconFile;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("contentType", contentType);
    v("start", start);
    v("dur", dur);
    v("text", text);
    v("title", title);
    v("actorId", actorId);
    v("isAuto", isAuto);
    v("choicesWithIcon", choicesWithIcon);
    v("options", options);
    v("varDeltas", varDeltas);
    v("varId", varId);
    v("delta", delta);
    v("textSpeedMode", textSpeedMode);
    v("textAutoDuration", textAutoDuration);
    v("textManualSpeed", textManualSpeed);
    v("typeSpeed", typeSpeed);
    v("audioFile", audioFile);
    v("volume", volume);
    v("voiceFile", voiceFile);
    v("voiceVolume", voiceVolume);
    v("voiceClips", voiceClips);
    v("missionId", missionId);
    v("missionName", missionName);
    v("missionStartProgress", missionStartProgress);
    v("missionProgressAmount", missionProgressAmount);
    v("missionRewardBrackets", missionRewardBrackets);
    v("missionIconFile", missionIconFile);
  }
};

struct SegmentDTO {
  std::string name;
  // A file in Videos/.
  std::string videoFile;
  float start = 0;
  float dur = 0;
  float vidIn = 0;
  float vidOut = 0;
  bool fadeIn = false;
  bool fadeOut = false;
  float fadeInDur = 0;
  float fadeOutDur = 0;
  bool isLoop = false;
  bool videoAutoStart = false;
  bool audioMute = false;
  // Zero or less becomes normal speed, 1.
  float playbackSpeed = 0;
  bool clearMsg = false;
  // Has no effect unless the chapter's featureFlags.loopHoldRanges is on too.
  bool useHoldWindow = false;
  // Only a negative time counts as unset. An absent key reads as 0, which is a real time: with the
  // window in use, leaving out holdWindowStart starts it at 0, while -1 leaves the start unset.
  float holdWindowStart = 0;
  float holdWindowEnd = 0;
  std::vector<std::optional<ClipDTO>> clips;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("name", name);
    v("videoFile", videoFile);
    v("start", start);
    v("dur", dur);
    v("vidIn", vidIn);
    v("vidOut", vidOut);
    v("fadeIn", fadeIn);
    v("fadeOut", fadeOut);
    v("fadeInDur", fadeInDur);
    v("fadeOutDur", fadeOutDur);
    v("isLoop", isLoop);
    v("videoAutoStart", videoAutoStart);
    v("audioMute", audioMute);
    v("playbackSpeed", playbackSpeed);
    v("clearMsg", clearMsg);
    v("useHoldWindow", useHoldWindow);
    v("holdWindowStart", holdWindowStart);
    v("holdWindowEnd", holdWindowEnd);
    v("clips", clips);
  }
};

// A scene and its segments in order. An empty or unknown mode is read as Pause, and a duration of
// zero or less becomes the builder's DEFAULT_SCENE_DURATION, 30.
struct SceneDTO {
  std::string id;
  std::string name;
  // A SceneMode name, any case.
  std::string mode;
  std::string nextSceneId;
  float nextChapterId = 0;
  std::string parentSceneId;
  std::string branchOptionId;
  bool isBranchTag = false;
  float duration = 0;
  std::vector<std::optional<SegmentDTO>> segments;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("name", name);
    v("mode", mode);
    v("nextSceneId", nextSceneId);
    v("nextChapterId", nextChapterId);
    v("parentSceneId", parentSceneId);
    v("branchOptionId", branchOptionId);
    v("isBranchTag", isBranchTag);
    v("duration", duration);
    v("segments", segments);
  }
};

// Texts for the end screen. The builder passes them to the model by position in this order, so
// nextChapterNumber is text like the others and not a numeric id.
struct EndScreenDTO {
  std::string currentChapterDescription;
  std::string nextChapterNumber;
  std::string nextChapterTitle;
  std::string nextChapterDescription;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("currentChapterDescription", currentChapterDescription);
    v("nextChapterNumber", nextChapterNumber);
    v("nextChapterTitle", nextChapterTitle);
    v("nextChapterDescription", nextChapterDescription);
  }
};

struct ChapterDTO {
  // Expected to end with ".ChapterV1".
  std::string format;
  // Copied into the model only; file lookups and registrations use the id given to the builder.
  float chapterId = 0;
  std::string sourceAsset;
  std::string chapterNumber;
  std::string chapterTitle;
  std::string musicFile;
  float musicVolume = 0;
  float musicTrimStart = 0;
  float musicTrimEnd = 0;
  // Zero or less becomes the builder's DEFAULT_DUCK_LEVEL, 0.35.
  float voiceoverDuckLevel = 0;
  // The three mute switches are inverted into the model's play switches, so an absent key leaves
  // that kind of voice on.
  bool muteNarrationVoice = false;
  bool muteDialogueVoice = false;
  bool muteChoiceVoice = false;
  std::vector<std::optional<SceneBgmDTO>> sceneBgms;
  // Not optional: when the object is absent, all its switches stay off.
  FeatureFlagsDTO featureFlags;
  std::vector<std::optional<ActorDTO>> actors;
  std::vector<std::optional<VariableDTO>> variables;
  std::vector<std::optional<SceneDTO>> scenes;
  EndScreenDTO endScreen;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("format", format);
    v("chapterId", chapterId);
    v("sourceAsset", sourceAsset);
    v("chapterNumber", chapterNumber);
    v("chapterTitle", chapterTitle);
    v("musicFile", musicFile);
    v("musicVolume", musicVolume);
    v("musicTrimStart", musicTrimStart);
    v("musicTrimEnd", musicTrimEnd);
    v("voiceoverDuckLevel", voiceoverDuckLevel);
    v("muteNarrationVoice", muteNarrationVoice);
    v("muteDialogueVoice", muteDialogueVoice);
    v("muteChoiceVoice", muteChoiceVoice);
    v("sceneBgms", sceneBgms);
    v("featureFlags", featureFlags);
    v("actors", actors);
    v("variables", variables);
    v("scenes", scenes);
    v("endScreen", endScreen);
  }
};

struct LocTransDTO {
  std::string langCode;
  std::string value;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("langCode", langCode);
    v("value", value);
  }
};

// The translations of one text, which is found by the pair of clip id and field name.
struct LocEntryDTO {
  std::string clipId;
  std::string field;
  std::vector<std::optional<LocTransDTO>> translations;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("clipId", clipId);
    v("field", field);
    v("translations", translations);
  }
};

// The builder takes the languages and entries from this record and does not read its format or
// chapterId. A null in entries or in their translations refuses the whole record.
struct LocalizationDTO {
  std::string format;
  float chapterId = 0;
  std::vector<std::string> languages;
  std::vector<std::optional<LocEntryDTO>> entries;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("format", format);
    v("chapterId", chapterId);
    v("languages", languages);
    v("entries", entries);
  }
};

}  // namespace lorimend
