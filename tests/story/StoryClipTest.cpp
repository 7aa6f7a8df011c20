/*
 * Checks a single story beat away from any scene: which recording it offers for a language, how
 * per-language entries are found or added, what a deep copy keeps and what it resets, and how
 * options get their labels. Recordings are compared by pointer, so the tests use handles that are
 * not real audio. The language tests work on the voiceClips list with the plain voiceClip as its
 * fallback.
 */
#include "story/StoryClip.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

// Distinct audio handles for identity checks; nothing looks inside them.
std::shared_ptr<AudioClip> FakeAudioClip() {
  // The aliasing constructor shares ownership of the char while pointing at it as an AudioClip.
  // The last release deletes the char, so no AudioClip destructor runs, and two live handles have
  // different addresses. Dereferencing one would be undefined.
  auto owner = std::make_shared<char>();
  return {owner, reinterpret_cast<AudioClip*>(owner.get())};
}

TEST(StoryClip, ChoosesTheVoiceLineForALanguage) {
  StoryClip clip;
  clip.voiceClip = FakeAudioClip();
  std::shared_ptr<AudioClip> german = FakeAudioClip();
  clip.voiceClips = {{"de", german, "", ""}, {"fr", nullptr, "", ""}};
  std::shared_ptr<AudioClip> none;

  struct Case {
    std::string code;
    std::shared_ptr<AudioClip> strict, lenient;
  };
  // Both lookups use the beat's own voiceClip for an empty code and for English in any case or
  // region. Other codes match entries regardless of case. They part ways when no recording is
  // found: strict returns null, lenient falls back to voiceClip.
  for (const auto& [code, strict, lenient] : {
           Case{"", clip.voiceClip, clip.voiceClip}, Case{"en-gb", clip.voiceClip, clip.voiceClip},
           Case{"EN", clip.voiceClip, clip.voiceClip}, Case{"de", german, german}, Case{"DE", german, german},
           Case{"FR", none, clip.voiceClip},  // an entry without a line of its own
           Case{"es", none, clip.voiceClip},  // no entry at all
       }) {
    EXPECT_EQ(clip.GetVoiceForLangStrict(code), strict) << code;
    EXPECT_EQ(clip.GetVoiceForLang(code), lenient) << code;
  }
  EXPECT_EQ(clip.GetVoiceLoc("De"), &clip.voiceClips[0]);
  EXPECT_EQ(clip.GetVoiceLoc(""), nullptr);
}

TEST(StoryClip, GetOrCreateVoiceLocFindsBeforeItAdds) {
  StoryClip clip;
  VoiceClipLoc& french = clip.GetOrCreateVoiceLoc("fr");
  // Written through the returned reference and read back by index at the end, which shows that the
  // reference is to the stored entry and not to a copy.
  french.sourceText = "Bonjour";
  EXPECT_EQ(&clip.GetOrCreateVoiceLoc("FR"), &clip.voiceClips[0]);
  EXPECT_EQ(clip.voiceClips.size(), 1u);

  // An empty code gets an entry of its own, and the second call finds it again: the list holds two
  // entries, not three.
  clip.GetOrCreateVoiceLoc("");
  clip.GetOrCreateVoiceLoc("");
  EXPECT_EQ(clip.voiceClips.size(), 2u);
  EXPECT_EQ(clip.voiceClips[0].sourceText, "Bonjour");
}

TEST(StoryClip, DeepCopyRenewsTheIdAndStartsGenerationAfresh) {
  StoryClip clip;
  clip.id = "beat00000001";
  clip.contentType = ContentType::MissionStart;
  clip.text = "Choose";
  clip.voiceClip = FakeAudioClip();
  clip.varDeltas = {{"heat", 2}};
  clip.missionId = "m1";
  clip.missionRewardBrackets = {{50, 3, {{"power", 1}}}};
  clip.AddOption("Left").id = "opt-left";
  // The settings from here down to outputFormat belong to generation. They are given values that
  // differ from the defaults, so that a copy which carried them over would be noticed.
  clip.ttsText = "generated";
  clip.ttsSpeed = 2;
  clip.sfxPrompt = "rain";
  clip.lastGeneratedTab = "TTS";
  clip.outputFormat = "wav";

  StoryClip copy = clip.DeepCopy();
  EXPECT_NE(copy.id, clip.id);
  EXPECT_EQ(copy.id.size(), 12u);
  EXPECT_EQ(copy.contentType, ContentType::MissionStart);
  EXPECT_EQ(copy.text, "Choose");
  // The recording is shared: both beats point at the same clip object.
  EXPECT_EQ(copy.voiceClip, clip.voiceClip);
  EXPECT_EQ(copy.varDeltas.at(0).varId, "heat");
  EXPECT_EQ(copy.missionId, "m1");
  EXPECT_EQ(copy.missionRewardBrackets.at(0).statRewards.at(0).varId, "power");
  // Option ids survive although the beat id is renewed. Branch scenes name their option by id, so
  // renewed ids would cut the copied choice off from them.
  EXPECT_EQ(copy.options.at(0).id, "opt-left");
  EXPECT_EQ(copy.options.at(0).label, "Left");

  StoryClip fresh;
  EXPECT_EQ(copy.ttsText, fresh.ttsText);
  EXPECT_EQ(copy.ttsSpeed, fresh.ttsSpeed);
  EXPECT_EQ(copy.sfxPrompt, fresh.sfxPrompt);
  EXPECT_EQ(copy.lastGeneratedTab, "SFX");
  EXPECT_EQ(copy.outputFormat, "mp3_44100_128");

  // The copy's lists are its own.
  copy.options[0].varCosts.push_back({"heat", 1});
  // This list sits two levels down, inside a bracket, so the original would change here if the
  // inner lists were shared.
  copy.missionRewardBrackets[0].statRewards[0].delta = 9;
  EXPECT_TRUE(clip.options[0].varCosts.empty());
  EXPECT_EQ(clip.missionRewardBrackets[0].statRewards[0].delta, 1);
}

TEST(StoryClip, AddOptionNamesUnlabelledOptionsByTheirCount) {
  StoryClip clip;
  EXPECT_EQ(clip.AddOption("").label, "Option 1: ");
  EXPECT_EQ(clip.AddOption("Fight").label, "Fight");
  // Labelled options count too: the third option is numbered 3 although the second one brought its
  // own label.
  ChoiceOption& third = clip.AddOption("");
  EXPECT_EQ(third.label, "Option 3: ");
  EXPECT_TRUE(third.varCosts.empty() && third.varDeltas.empty());
}

}  // namespace
}  // namespace lorimend
