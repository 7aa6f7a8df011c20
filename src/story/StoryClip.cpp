/*
 * Finds the voice line of a beat for a language, and copies and extends beats. Both voice getters
 * answer any base-language code with voiceClip and look up the rest in voiceClips through
 * GetVoiceLoc, so "en-GB" gets voiceClip even when voiceClips has an entry for it. They differ
 * only where no clip turns up.
 */
#include "story/StoryClip.h"

#include "story/StoryIds.h"
#include "story/StoryLanguage.h"

#include <fmt/format.h>

namespace lorimend {

// The braces fill the fields in the order they are declared, so a field added or moved there must
// be matched here.
MissionRewardBracket MissionRewardBracket::Clone() const { return {goalPercent, gems, statRewards}; }

const VoiceClipLoc* StoryClip::GetVoiceLoc(std::string_view langCode) const {
  if (langCode.empty()) return nullptr;
  for (const VoiceClipLoc& loc : voiceClips) {
    if (SameLanguage(loc.langCode, langCode)) return &loc;
  }
  return nullptr;
}

std::shared_ptr<AudioClip> StoryClip::GetVoiceForLangStrict(std::string_view langCode) const {
  if (IsBaseLanguage(langCode)) return voiceClip;
  const VoiceClipLoc* loc = GetVoiceLoc(langCode);
  return loc ? loc->clip : nullptr;
}

std::shared_ptr<AudioClip> StoryClip::GetVoiceForLang(std::string_view langCode) const {
  if (IsBaseLanguage(langCode)) return voiceClip;
  const VoiceClipLoc* loc = GetVoiceLoc(langCode);
  // An entry can exist with no clip yet, as GetOrCreateVoiceLoc leaves a new one; the base voice
  // stands in then too.
  return loc && loc->clip ? loc->clip : voiceClip;
}

VoiceClipLoc& StoryClip::GetOrCreateVoiceLoc(std::string_view langCode) {
  // The empty code is matched too, or every call with it would add another entry that no lookup can reach.
  for (VoiceClipLoc& loc : voiceClips) {
    if (SameLanguage(loc.langCode, langCode)) return loc;
  }
  VoiceClipLoc& created = voiceClips.emplace_back();
  created.langCode = langCode;
  return created;
}

// Fields are copied one by one: a field added to StoryClip keeps its default in copies until it is
// listed here. Clips and icons are shared pointers, so both beats refer to the same assets.
StoryClip StoryClip::DeepCopy() const {
  StoryClip copy;
  copy.id = NewStoryId(BEAT_ID_LENGTH);
  copy.contentType = contentType;
  copy.start = start;
  copy.dur = dur;
  copy.text = text;
  copy.actorId = actorId;
  copy.title = title;
  copy.isAuto = isAuto;
  copy.varDeltas = varDeltas;
  copy.choicesWithIcon = choicesWithIcon;
  copy.textSpeedMode = textSpeedMode;
  copy.textAutoDuration = textAutoDuration;
  copy.textManualSpeed = textManualSpeed;
  copy.typeSpeed = typeSpeed;
  copy.options = options;
  copy.varId = varId;
  copy.delta = delta;
  copy.audioClip = audioClip;
  copy.volume = volume;
  copy.voiceClip = voiceClip;
  copy.voiceVolume = voiceVolume;
  copy.voiceSourceText = voiceSourceText;
  copy.voiceGenVoiceId = voiceGenVoiceId;
  copy.voiceEmotion = voiceEmotion;
  copy.voiceClips = voiceClips;
  copy.missionId = missionId;
  copy.missionName = missionName;
  copy.missionStartProgress = missionStartProgress;
  copy.missionIcon = missionIcon;
  copy.missionProgressAmount = missionProgressAmount;
  copy.missionRewardBrackets.reserve(missionRewardBrackets.size());
  for (const MissionRewardBracket& bracket : missionRewardBrackets) {
    copy.missionRewardBrackets.push_back(bracket.Clone());
  }
  return copy;
}

ChoiceOption& StoryClip::AddOption(std::string_view label) {
  ChoiceOption& option = options.emplace_back();
  // The new option is already counted, so the first gets "Option 1: ".
  option.label = label.empty() ? fmt::format("Option {}: ", options.size()) : std::string(label);
  return option;
}

}  // namespace lorimend
