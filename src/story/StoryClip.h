#pragma once
// A beat of a video segment: a line of dialogue or narration, a choice, an automatic stat change, a pause, a sound or
// a mission step, placed on the scene's timeline. Besides what play reads, a beat keeps the settings the authoring
// tools generate its voice line and sound with, so that an exported chapter round-trips whole.

#include "story/ChoiceOption.h"
#include "story/VarDelta.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class AudioClip;
class Sprite;

enum class ContentType : int32_t {
  Dialogue = 0,
  Narration = 1,
  Choice = 2,
  AutoStat = 3,
  Pause = 4,
  SFX = 5,
  MissionStart = 6,
  MissionProgress = 7,
  MissionComplete = 8,
  MissionReward = 9,
};

// Dialogue, narration and choices: the beats a player reads.
inline bool CarriesText(ContentType type) { return type < ContentType::AutoStat; }

// A beat's voice line in a language other than the base one.
struct VoiceClipLoc {
  std::string langCode;
  std::shared_ptr<AudioClip> clip;
  std::string sourceText;
  std::string voiceGenVoiceId;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("langCode", langCode);
    v("sourceText", sourceText);
    v("voiceGenVoiceId", voiceGenVoiceId);
  }
};

// A reward tier of a mission: it pays once the mission's progress reaches goalPercent.
struct MissionRewardBracket {
  float goalPercent = 0;
  int32_t gems = 0;
  std::vector<VarDelta> statRewards;

  MissionRewardBracket Clone() const;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("goalPercent", goalPercent);
    v("gems", gems);
    v("statRewards", statRewards);
  }
};

struct StoryClip {
  // Keys the beat's translations, its once-only stat changes and its mission ledger entries.
  std::string id;
  ContentType contentType = ContentType::Dialogue;
  float start = 0;
  float dur = 4;
  std::string text;
  std::string actorId;
  // The question of a choice.
  std::string title;
  // A dialogue or narration beat that shows at its time without waiting for a tap.
  bool isAuto = false;
  std::vector<VarDelta> varDeltas;
  bool choicesWithIcon = false;
  // 0: the whole text types out in textAutoDuration seconds; 1: textManualSpeed seconds a character.
  int32_t textSpeedMode = 0;
  float textAutoDuration = 2.5f;
  float textManualSpeed = 0.03f;
  float typeSpeed = 0.005f;
  std::vector<ChoiceOption> options;
  // The single change an automatic-stat beat makes in the preview player.
  std::string varId;
  float delta = 0;
  std::shared_ptr<AudioClip> audioClip;
  float volume = 1;
  // The voice line in the base language.
  std::shared_ptr<AudioClip> voiceClip;
  float voiceVolume = 1;
  std::string voiceSourceText;
  std::string voiceGenVoiceId;
  std::string voiceEmotion;
  std::vector<VoiceClipLoc> voiceClips;
  std::string ttsText;
  std::string ttsVoiceId;
  std::string ttsVoiceName;
  std::string ttsModelId = "eleven_multilingual_v2";
  float ttsSpeed = 1;
  float ttsStability = 0.5f;
  float ttsSimilarity = 0.75f;
  float ttsStyle = 0;
  bool ttsSpeakerBoost = true;
  std::string sfxPrompt;
  bool sfxLoop = false;
  float sfxDuration = 8;
  float sfxPromptInfluence = 0.3f;
  bool sfxAutoDuration = false;
  std::string lastGeneratedTab = "SFX";
  std::string outputFormat = "mp3_44100_128";
  std::string missionId;
  std::string missionName;
  // Percent; clamped to 0..100 when the mission starts.
  float missionStartProgress = 0;
  std::shared_ptr<Sprite> missionIcon;
  float missionProgressAmount = 0;
  std::vector<MissionRewardBracket> missionRewardBrackets;

  // The entry for a language, compared ignoring case; none for an empty code.
  const VoiceClipLoc* GetVoiceLoc(std::string_view langCode) const;
  // The line to play: the base voice for the base language, else that language's own line or none. Play never
  // falls back to the English voice under foreign text.
  std::shared_ptr<AudioClip> GetVoiceForLangStrict(std::string_view langCode) const;
  // As the strict lookup, but a language without a line of its own gets the base voice.
  std::shared_ptr<AudioClip> GetVoiceForLang(std::string_view langCode) const;
  // Asking twice with the same code, in any case, gives the same entry.
  VoiceClipLoc& GetOrCreateVoiceLoc(std::string_view langCode);

  // A copy under a new id. Options keep their ids, since branch scenes name them; the generation settings start
  // afresh.
  StoryClip DeepCopy() const;
  // An empty label becomes "Option <n>: ".
  ChoiceOption& AddOption(std::string_view label);

  // Asset references are not listed.
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("contentType", contentType);
    v("start", start);
    v("dur", dur);
    v("text", text);
    v("actorId", actorId);
    v("title", title);
    v("isAuto", isAuto);
    v("varDeltas", varDeltas);
    v("choicesWithIcon", choicesWithIcon);
    v("textSpeedMode", textSpeedMode);
    v("textAutoDuration", textAutoDuration);
    v("textManualSpeed", textManualSpeed);
    v("typeSpeed", typeSpeed);
    v("options", options);
    v("varId", varId);
    v("delta", delta);
    v("volume", volume);
    v("voiceVolume", voiceVolume);
    v("voiceSourceText", voiceSourceText);
    v("voiceGenVoiceId", voiceGenVoiceId);
    v("voiceEmotion", voiceEmotion);
    v("voiceClips", voiceClips);
    v("ttsText", ttsText);
    v("ttsVoiceId", ttsVoiceId);
    v("ttsVoiceName", ttsVoiceName);
    v("ttsModelId", ttsModelId);
    v("ttsSpeed", ttsSpeed);
    v("ttsStability", ttsStability);
    v("ttsSimilarity", ttsSimilarity);
    v("ttsStyle", ttsStyle);
    v("ttsSpeakerBoost", ttsSpeakerBoost);
    v("sfxPrompt", sfxPrompt);
    v("sfxLoop", sfxLoop);
    v("sfxDuration", sfxDuration);
    v("sfxPromptInfluence", sfxPromptInfluence);
    v("sfxAutoDuration", sfxAutoDuration);
    v("lastGeneratedTab", lastGeneratedTab);
    v("outputFormat", outputFormat);
    v("missionId", missionId);
    v("missionName", missionName);
    v("missionStartProgress", missionStartProgress);
    v("missionProgressAmount", missionProgressAmount);
    v("missionRewardBrackets", missionRewardBrackets);
  }
};

}  // namespace lorimend
