/*
 * Builds a chapter model by walking the parsed records from the top down: scenes add segments,
 * segments add clips and clips add options, and media is registered at the level that names it.
 * Objects are created at their final place in the parent's list before they are filled, because
 * the asset map and pending audio refer to them by address. The records must have come through
 * ChapterPackage's parsing, since most list elements are read without a null test. Music is
 * applied by a separate call to ApplyMusic, which Build does not make.
 */
#include "game/content/loader/ChapterModelBuilder.h"

#include "engine/core/Approximately.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/loader/ActorPortraitCatalog.h"
#include "game/content/loader/ChapterPackage.h"
#include "game/content/loader/RemoteAssetMap.h"
#include "game/content/media/R2AudioPrewarmer.h"
#include "game/content/media/R2MediaCache.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

// Volumes, speeds and the like: an unset or non-positive value means the neutral one.
float PositiveOr(float value, float fallback) { return value > 0 ? value : fallback; }

// Replaces only an empty string; any other text passes through unchecked, even if it is not a
// valid color.
std::string TextOr(const std::string& text, const char* fallback) { return text.empty() ? fallback : text; }

// Reads every element without testing it, so a null one would be undefined behavior.
// ChapterPackage refuses a chapter with nulls in these lists before it gets here.
std::vector<VarDelta> CopyDeltas(const std::vector<std::optional<VarDeltaDTO>>& deltas) {
  std::vector<VarDelta> copied;
  copied.reserve(deltas.size());
  for (const auto& delta : deltas) copied.push_back({delta->varId, delta->delta});
  return copied;
}

}  // namespace

// The cache and the prewarmer are borrowed and may be null, which turns off registration or
// decoding ahead. When given, they must stay alive as long as the builder uses them.
ChapterModelBuilder::ChapterModelBuilder(std::string storyId, float chapterId, R2MediaCache* mediaCache,
                                         R2AudioPrewarmer* prewarmer)
    : _storyId(std::move(storyId)), _chapterId(chapterId), _mediaCache(mediaCache), _prewarmer(prewarmer) {}

// Folds all negative times into the one value UNSET_TIME: -0.5 becomes -1, while 0 and 2.5 stay as
// they are.
float ChapterModelBuilder::NormalizeUnsetTime(float value) { return value >= 0 ? value : UNSET_TIME; }

// A center with both coordinates near zero counts as not given. One zero coordinate is enough to
// be taken seriously: (0, 0.5) is kept, and (1.4, 0.5) is clamped to (1, 0.5).
FloatPair ChapterModelBuilder::NormalizePortraitCenter(const std::optional<Vector2DTO>& center) {
  if (!center || (ApproximatelyZero(center->x) && ApproximatelyZero(center->y)))
    return StoryActor::DefaultPortraitCenter;
  return {std::clamp(center->x, 0.f, 1.f), std::clamp(center->y, 0.f, 1.f)};
}

// Null records must already have been refused by the parser. VideoFiles is filled on the way and
// is not cleared here, so it lists the files of exactly one chapter only if Build runs once for a
// builder.
std::shared_ptr<StoryCreatorData> ChapterModelBuilder::Build(const ChapterDTO& dto,
                                                             const std::optional<LocalizationDTO>& localization) {
  std::string cid = R2CloudConfig::ChapterIdString(_chapterId);
  auto chapter = std::make_shared<StoryCreatorData>();
  // Must be set before the scenes are added, because PrewarmAudio builds its pointers to clips
  // from this one.
  _chapter = chapter;
  chapter->name = "Chapter_" + cid + " (cloud)";
  chapter->chapterId = dto.chapterId;
  chapter->chapterNumber = dto.chapterNumber;
  chapter->chapterTitle = dto.chapterTitle;
  chapter->enableLoopHoldRanges = dto.featureFlags.loopHoldRanges;
  chapter->enablePortraitZoom = dto.featureFlags.portraitZoom;
  chapter->pauseAtClipEnd = dto.featureFlags.pauseAtClipEnd;
  chapter->endScreen = {dto.endScreen.currentChapterDescription, dto.endScreen.nextChapterNumber,
                        dto.endScreen.nextChapterTitle, dto.endScreen.nextChapterDescription};

  // Objects are built in place in lists sized up front: the loaded-asset map knows them by their address.
  chapter->actors.reserve(dto.actors.size());
  // The chapter's framing switch is passed down because an actor's record alone cannot tell
  // whether its zoom and center count.
  for (const auto& actor : dto.actors) AddActor(*chapter, *actor, dto.featureFlags.portraitZoom);
  chapter->variables.reserve(dto.variables.size());
  for (const auto& variable : dto.variables) AddVariable(*chapter, *variable);
  chapter->scenes.reserve(dto.scenes.size());
  for (const auto& scene : dto.scenes) AddScene(*chapter, *scene, dto.featureFlags.loopHoldRanges);

  // Without a localization record the chapter's localization is left as the model creates it.
  if (localization) {
    auto translations = std::make_shared<StoryLocalizationData>();
    translations->name = "Chapter_" + cid + "_Localization (cloud)";
    translations->chapter = chapter;
    translations->languages = localization->languages;
    for (const auto& entry : localization->entries) {
      // This list is not sized up front, as nothing keeps an entry's address: the reference is
      // used only until the next entry is added.
      TranslationEntry& built = translations->entries.emplace_back();
      built.clipId = entry->clipId;
      built.field = entry->field;
      for (const auto& item : entry->translations) built.translations.push_back({item->langCode, item->value});
    }
    chapter->localization = std::move(translations);
  }
  return chapter;
}

// Touches only music and voice-over settings, so it can be applied to a chapter that is already
// built. Files of per-scene tracks are registered with the media cache here, whereas the chapter's
// own background file is only named in the model.
void ChapterModelBuilder::ApplyMusic(StoryCreatorData& chapter, const ChapterDTO& dto) const {
  chapter.backgroundMusicFile = dto.musicFile;
  chapter.backgroundMusicVolume = PositiveOr(dto.musicVolume, 1);
  chapter.backgroundMusicTrimStart = dto.musicTrimStart;
  chapter.backgroundMusicTrimEnd = dto.musicTrimEnd;
  chapter.voiceoverDuckLevel = PositiveOr(dto.voiceoverDuckLevel, DEFAULT_DUCK_LEVEL);
  chapter.voiceoverSettings.playNarration = !dto.muteNarrationVoice;
  chapter.voiceoverSettings.playDialogue = !dto.muteDialogueVoice;
  chapter.voiceoverSettings.playChoice = !dto.muteChoiceVoice;
  // Starting from an empty list means that applying the settings again replaces the tracks instead
  // of doubling them.
  chapter.sceneBgms.clear();
  for (const auto& music : dto.sceneBgms) {
    if (!music || music->musicFile.empty()) continue;
    SceneBgmEntry& entry = chapter.sceneBgms.emplace_back();
    entry.fileName = music->musicFile;
    entry.volume = PositiveOr(music->volume, 1);
    entry.trimStart = music->trimStart;
    entry.trimEnd = music->trimEnd;
    entry.sceneIds = music->sceneIds;
    RegisterAudio(entry.fileName);
  }
}

// The actor's address is registered at the end, so the list must already have room for it; a later
// reallocation would leave the map with a dangling key.
void ChapterModelBuilder::AddActor(StoryCreatorData& chapter, const ActorDTO& dto, bool portraitZoom) const {
  StoryActor& actor = chapter.actors.emplace_back();
  actor.id = dto.id;
  actor.name = dto.name;
  actor.color = TextOr(dto.color, DEFAULT_ACTOR_COLOR);
  actor.isPlayer = dto.isPlayer;
  actor.portrait = Image(dto.portrait);
  if (!dto.displayImage.empty()) {
    actor.displayImage = ActorPortraitCatalog::GetDisplayImage(_storyId, _chapterId, dto.displayImage);
  }
  // Without the chapter's framing switch every actor keeps the default framing, whatever it says.
  actor.usePortraitZoom = portraitZoom && dto.usePortraitZoom;
  actor.portraitZoom =
      portraitZoom ? PositiveOr(dto.portraitZoom, StoryActor::DefaultPortraitZoom) : StoryActor::DefaultPortraitZoom;
  actor.portraitCenter = portraitZoom ? NormalizePortraitCenter(dto.portraitCenter) : StoryActor::DefaultPortraitCenter;
  // Both file names are passed on even when empty, so deciding what an empty name means is left to
  // the map.
  RemoteAssetMap::RegisterActor(_storyId, _chapterId, &actor, dto.portrait, dto.displayImage);
}

// Nothing is registered for a variable, so its address does not matter after this call.
void ChapterModelBuilder::AddVariable(StoryCreatorData& chapter, const VariableDTO& dto) const {
  StoryVariable& variable = chapter.variables.emplace_back();
  variable.id = dto.id;
  variable.name = dto.name;
  variable.color = TextOr(dto.color, DEFAULT_VARIABLE_COLOR);
  variable.icon = Image(dto.icon);
  variable.startVal = dto.startVal;
}

void ChapterModelBuilder::AddScene(StoryCreatorData& chapter, const SceneDTO& dto, bool loopHoldRanges) {
  StoryScene& scene = chapter.scenes.emplace_back();
  scene.id = dto.id;
  scene.name = dto.name;
  scene.mode = ChapterPackage::ParseSceneMode(dto.mode);
  scene.nextSceneId = dto.nextSceneId;
  scene.nextChapterId = dto.nextChapterId;
  scene.parentSceneId = dto.parentSceneId;
  scene.branchOptionId = dto.branchOptionId;
  scene.isBranchTag = dto.isBranchTag;
  // A scene with a duration of 0, or with none given, lasts 30.
  scene.duration = PositiveOr(dto.duration, DEFAULT_SCENE_DURATION);
  // Room is made for all segments first, because AddSegment registers the address of a segment
  // while its siblings are still to be added.
  scene.segments.reserve(dto.segments.size());
  for (const auto& segment : dto.segments) AddSegment(scene, *segment, loopHoldRanges);
}

void ChapterModelBuilder::AddSegment(StoryScene& scene, const SegmentDTO& dto, bool loopHoldRanges) {
  // Every value is taken as written: an absent switch is off and an absent number 0, whatever the model's defaults.
  VideoSegment& segment = scene.segments.emplace_back();
  segment.name = dto.name;
  segment.start = dto.start;
  segment.dur = dto.dur;
  segment.vidIn = dto.vidIn;
  segment.vidOut = dto.vidOut;
  segment.fadeIn = dto.fadeIn;
  segment.fadeOut = dto.fadeOut;
  segment.fadeInDur = dto.fadeInDur;
  segment.fadeOutDur = dto.fadeOutDur;
  segment.isLoop = dto.isLoop;
  segment.videoAutoStart = dto.videoAutoStart;
  segment.audioMute = dto.audioMute;
  // Speed is the exception to taking numbers as written: an absent key would otherwise give a
  // speed of 0.
  segment.playbackSpeed = PositiveOr(dto.playbackSpeed, 1);
  segment.clearMsg = dto.clearMsg;
  // The chapter's switch and the segment's own must both be on. A window from 2 to -0.5 then
  // becomes 2 to UNSET_TIME; with either switch off both ends are UNSET_TIME, whatever the record
  // says.
  bool holds = loopHoldRanges && dto.useHoldWindow;
  segment.useHoldWindow = holds;
  segment.holdWindowStart = holds ? NormalizeUnsetTime(dto.holdWindowStart) : UNSET_TIME;
  segment.holdWindowEnd = holds ? NormalizeUnsetTime(dto.holdWindowEnd) : UNSET_TIME;
  // A segment without a video is still built, but it is neither registered nor listed, so
  // positions in VideoFiles do not have to match segment positions.
  if (!dto.videoFile.empty()) {
    RemoteAssetMap::RegisterSegment(_storyId, _chapterId, &segment, dto.videoFile);
    if (_mediaCache) _mediaCache->RegisterVideo(_storyId, _chapterId, dto.videoFile);
    _videoFiles.push_back(dto.videoFile);
  }
  // Clips must not move once added: the asset map and the audio still being decoded point at them.
  segment.clips.reserve(dto.clips.size());
  for (const auto& clip : dto.clips) AddClip(segment, *clip);
}

// Expects the segment's list to have room for the clip. The voice entries are created before
// PrewarmAudio is called, so the languages are in the model even when there is no prewarmer or a
// decode never finishes.
void ChapterModelBuilder::AddClip(VideoSegment& segment, const ClipDTO& dto) const {
  StoryClip& clip = segment.clips.emplace_back();
  clip.id = dto.id;
  clip.contentType = ChapterPackage::ParseContentType(dto.contentType);
  clip.start = dto.start;
  clip.dur = dto.dur;
  clip.text = dto.text;
  clip.title = dto.title;
  clip.actorId = dto.actorId;
  clip.isAuto = dto.isAuto;
  clip.choicesWithIcon = dto.choicesWithIcon;
  clip.varId = dto.varId;
  clip.delta = dto.delta;
  clip.textSpeedMode = dto.textSpeedMode;
  clip.textAutoDuration = dto.textAutoDuration;
  clip.textManualSpeed = dto.textManualSpeed;
  clip.typeSpeed = dto.typeSpeed;
  clip.volume = PositiveOr(dto.volume, 1);
  clip.voiceVolume = PositiveOr(dto.voiceVolume, 1);
  clip.missionId = dto.missionId;
  clip.missionName = dto.missionName;
  clip.missionStartProgress = dto.missionStartProgress;
  clip.missionProgressAmount = dto.missionProgressAmount;
  clip.missionIcon = Image(dto.missionIconFile);
  // Null brackets are left out here, which is why the parser lets them through.
  for (const auto& bracket : dto.missionRewardBrackets) {
    if (bracket) clip.missionRewardBrackets.push_back(bracket->Clone());
  }
  clip.varDeltas = CopyDeltas(dto.varDeltas);
  // Options are registered nowhere, so this only avoids regrowing the list.
  clip.options.reserve(dto.options.size());
  for (const auto& option : dto.options) AddOption(clip, *option);

  // Only the clip's sound is tied to the clip in the asset map. Voice files go to the media cache
  // alone and reach the clip through PrewarmAudio's callbacks.
  if (!dto.audioFile.empty()) {
    RemoteAssetMap::RegisterClip(_storyId, _chapterId, &clip, dto.audioFile);
    RegisterAudio(dto.audioFile);
  }
  if (!dto.voiceFile.empty()) RegisterAudio(dto.voiceFile);
  for (const auto& voice : dto.voiceClips) {
    if (!voice || voice->langCode.empty() || voice->voiceFile.empty()) continue;
    clip.GetOrCreateVoiceLoc(voice->langCode).voiceGenVoiceId = voice->voiceGenVoiceId;
    RegisterAudio(voice->voiceFile);
  }
  PrewarmAudio(clip, dto);
}

// Needs the clip to be in its final place inside the chapter held by _chapter. The pointer made
// below shares ownership of the whole chapter while pointing at the clip, so it never deletes the
// clip on its own.
void ChapterModelBuilder::PrewarmAudio(StoryClip& clip, const ClipDTO& dto) const {
  if (!_prewarmer) return;
  // The beat is held through its chapter, so a chapter unloaded meanwhile stays whole until its audio is in.
  std::shared_ptr<StoryClip> beat(_chapter, &clip);
  // The sound is requested with the beat itself, while the voice lines below bring a callback that
  // stores the decoded result.
  if (!dto.audioFile.empty()) _prewarmer->Prewarm(_storyId, _chapterId, beat, dto.audioFile);
  if (!dto.voiceFile.empty()) {
    _prewarmer->PrewarmVoice(_storyId, _chapterId, dto.voiceFile,
                             [beat](std::shared_ptr<AudioClip> decoded) { beat->voiceClip = std::move(decoded); });
  }
  for (const auto& voice : dto.voiceClips) {
    // The same test as in AddClip, so a line is requested only if its file was registered and its
    // language entry created there.
    if (!voice || voice->langCode.empty() || voice->voiceFile.empty()) continue;
    // Looked up when the line is in: the beat's list of voice lines may have grown and moved meanwhile.
    _prewarmer->PrewarmVoice(_storyId, _chapterId, voice->voiceFile,
                             [beat, langCode = voice->langCode](std::shared_ptr<AudioClip> decoded) {
                               // The language code was copied into the callback because the record
                               // it came from may be gone by the time the audio is decoded.
                               beat->GetOrCreateVoiceLoc(langCode).clip = std::move(decoded);
                             });
  }
}

// Scene and chapter targets are copied as ids and not resolved here, so an option can name a scene
// that is added later.
void ChapterModelBuilder::AddOption(StoryClip& clip, const OptionDTO& dto) const {
  ChoiceOption& option = clip.options.emplace_back();
  option.label = dto.label;
  option.desc = dto.desc;
  option.icon = Image(dto.iconFile);
  option.gems = dto.gems;
  option.forceGemCost = dto.forceGemCost;
  option.allowRewardedPayment = dto.allowRewardedPayment;
  option.isRv = dto.isRv;
  option.toSceneId = dto.toSceneId;
  option.toChapterId = dto.toChapterId;
  option.isBranch = dto.isBranch;
  option.branchNextSceneId = dto.branchNextSceneId;
  option.branchNextChapterId = dto.branchNextChapterId;
  option.varCosts = CopyDeltas(dto.varCosts);
  option.varDeltas = CopyDeltas(dto.varDeltas);
  option.missionProgressDelta = dto.missionProgressDelta;
}

// Does nothing without a media cache, which spares the callers the test.
void ChapterModelBuilder::RegisterAudio(const std::string& fileName) const {
  if (_mediaCache) _mediaCache->RegisterAudio(_storyId, _chapterId, fileName);
}

// Gives null for an empty name without asking the catalog. Portraits, variable icons, mission
// icons and option icons all come through here, so they share the catalog's portrait lookup.
std::shared_ptr<Sprite> ChapterModelBuilder::Image(const std::string& fileName) const {
  if (fileName.empty()) return nullptr;
  return ActorPortraitCatalog::GetPortrait(_storyId, _chapterId, fileName);
}

}  // namespace lorimend
