/*
 * Reads a sample chapter and a sample translation set from JSON into the story model, and writes
 * them back. The first test checks the parsed fields and the defaults left in place for absent
 * keys. The round-trip tests walk the sample beside the written output to show that no authored
 * value was lost. For the chapter, a second read and write must then give identical text.
 */
#include "engine/core/Json.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lorimend {
namespace {

// A chapter as the authoring tools export it: enumerations as their numbers, and only what differs from the
// defaults written out.
constexpr std::string_view CHAPTER_JSON = R"json(
{
  "name": "Chapter_1.5",
  "chapterId": 1.5,
  "chapterNumber": "Chapter 1.5",
  "chapterTitle": "The Rooftop",
  "enableLoopHoldRanges": true,
  "backgroundMusicFile": "theme.mp3",
  "backgroundMusicVolume": 0.8,
  "voiceoverDuckLevel": 0.2,
  "sceneBgms": [
    {"fileName": "night.mp3", "volume": 0.6, "trimStart": 1.25, "sceneIds": ["roof", "street"]}
  ],
  "actors": [
    {"id": "mara", "name": "Mara", "color": "#f87171", "isPlayer": true},
    {"id": "jun", "name": "Jun", "usePortraitZoom": true, "portraitZoom": 2, "portraitCenter": {"x": 0.4, "y": 0.66}}
  ],
  "variables": [
    {"id": "heat", "name": "HEAT", "startVal": 3}
  ],
  "scenes": [
    {
      "id": "roof",
      "name": "Rooftop",
      "mode": 1,
      "segments": [
        {
          "name": "arrival",
          "dur": 12.5,
          "vidIn": 0.5,
          "isLoop": true,
          "fadeIn": false,
          "useHoldWindow": true,
          "holdWindowStart": 4,
          "holdWindowEnd": 9,
          "clips": [
            {"id": "beat00000001", "actorId": "jun", "text": "You came.", "start": 1, "voiceClips": [{"langCode": "fr", "sourceText": "Tu es venue."}]},
            {"id": "beat00000002", "contentType": 3, "start": 3, "varDeltas": [{"varId": "heat", "delta": 2}]},
            {
              "id": "beat00000003",
              "contentType": 2,
              "start": 5,
              "title": "What now?",
              "choicesWithIcon": true,
              "options": [
                {"id": "stay", "label": "Stay", "toSceneId": "street"},
                {"id": "leave", "label": "Leave", "gems": 15, "varCosts": [{"varId": "heat", "delta": 1}], "toChapterId": 2}
              ]
            },
            {
              "id": "beat00000004",
              "contentType": 6,
              "start": 8,
              "missionId": "trust",
              "missionName": "Earn her trust",
              "missionRewardBrackets": [{"goalPercent": 50, "gems": 5, "statRewards": [{"varId": "heat", "delta": -1}]}]
            }
          ]
        }
      ]
    },
    {"id": "street", "name": "Street", "nextChapterId": 2, "duration": 20}
  ],
  "endScreen": {"nextChapterTitle": "The Street"},
  "voiceoverSettings": {"playChoice": false}
})json";

// Entries refer to the chapter by beat id, or by the word "chapter" for its own texts. The number
// in option_1 is a zero-based position, so it translates "Leave", the second option. Two entries
// have no pt-br text, which shows that a listed language may be incomplete.
constexpr std::string_view LOCALIZATION_JSON = R"json(
{
  "chapterAssetGuid": "5f0c2a",
  "languages": ["fr", "pt-br"],
  "entries": [
    {"clipId": "beat00000001", "field": "text", "translations": [{"langCode": "fr", "text": "Tu es venue."}, {"langCode": "pt-br", "text": "Você veio."}]},
    {"clipId": "beat00000003", "field": "option_1", "translations": [{"langCode": "fr", "text": "Partir"}]},
    {"clipId": "chapter", "field": "title", "translations": [{"langCode": "fr", "text": "Le toit"}]}
  ]
})json";

// Every value of part sits at the same place in whole; numbers compare by value, since floats come back in their
// shortest form.
void ExpectContains(const JsonValue& whole, const JsonValue& part, const std::string& path) {
  // The check runs one way for objects: keys found only in whole are accepted, since the writer
  // may add defaults that the sample omits.
  if (part.IsObject()) {
    for (const std::string& key : part.Keys()) {
      std::optional<JsonValue> member = whole.Get(key);
      // A failed ASSERT returns from this call only, before the empty optional is dereferenced.
      // The caller then carries on with the remaining keys, so one run can report several missing
      // values.
      ASSERT_TRUE(member) << path << "." << key << " was not written";
      ExpectContains(*member, *part.Get(key), path + "." + key);
    }
  } else if (part.IsArray()) {
    // Arrays must agree in length, unlike objects. This also keeps the index in range for whole in
    // the loop below.
    ASSERT_EQ(whole.Size(), part.Size()) << path;
    for (size_t index = 0; index < part.Size(); ++index) {
      ExpectContains(*whole.At(index), *part.At(index), path + "[" + std::to_string(index) + "]");
    }
  } else if (part.AsDouble()) {
    ASSERT_TRUE(whole.AsDouble()) << path;
    // Both sides are narrowed to float first: 0.8 in the sample is a double, while the model holds
    // the nearest float, and the two differ as doubles.
    EXPECT_FLOAT_EQ(static_cast<float>(*whole.AsDouble()), static_cast<float>(*part.AsDouble())) << path;
  } else {
    EXPECT_EQ(whole, part) << path;
  }
}

TEST(StoryJson, ReadsAChapterAndKeepsTheModelDefaultsForAbsentKeys) {
  std::string error;
  StoryCreatorData chapter;
  ASSERT_TRUE(ReadJson(CHAPTER_JSON, chapter, &error)) << error;

  // 1.5 has an exact binary form, so plain equality works here; 0.8 below has none and needs the
  // float comparison.
  EXPECT_EQ(chapter.chapterId, 1.5f);
  EXPECT_EQ(chapter.chapterTitle, "The Rooftop");
  EXPECT_FLOAT_EQ(chapter.backgroundMusicVolume, 0.8f);
  EXPECT_EQ(chapter.ResolveSceneBgm("street")->fileName, "night.mp3");
  EXPECT_FALSE(chapter.voiceoverSettings.playChoice);
  // The sample's voiceoverSettings object holds playChoice alone, so an object that is present but
  // partial must leave its other fields at their defaults.
  EXPECT_TRUE(chapter.voiceoverSettings.playNarration);
  EXPECT_EQ(chapter.voiceoverSettings.modelId, "eleven_flash_v2");
  EXPECT_EQ(chapter.endScreen.nextChapterTitle, "The Street");
  EXPECT_TRUE(chapter.endScreen.currentChapterDescription.empty());

  const StoryActor& jun = *chapter.GetActor("jun");
  // Jun has no colour in the sample and Mara no zoom, so between them they show defaults applied
  // per field within a list element.
  EXPECT_EQ(jun.color, "#4a9eff");
  EXPECT_EQ(jun.EffectivePortraitZoom(), 2);
  EXPECT_FLOAT_EQ(jun.EffectivePortraitCenter().x, 0.4f);
  EXPECT_FLOAT_EQ(chapter.GetActor("mara")->portraitZoom, StoryActor::DefaultPortraitZoom);
  EXPECT_EQ(chapter.GetVariable("heat")->startVal, 3);

  const StoryScene& roof = chapter.scenes.at(0);
  const StoryScene& street = chapter.scenes.at(1);
  // The sample's mode 1 reads as Pause, and the street scene, which gives no mode, stays at Loop.
  EXPECT_EQ(roof.mode, SceneMode::Pause);
  EXPECT_EQ(street.mode, SceneMode::Loop);
  EXPECT_EQ(street.duration, 20);
  EXPECT_EQ(street.nextChapterId, 2);

  const VideoSegment& arrival = roof.segments.at(0);
  // The segment lasts 12.5 seconds but loops, and no later segment follows, so it still covers
  // second 30.
  EXPECT_EQ(roof.GetSegmentAtTime(30), &arrival);
  EXPECT_FALSE(arrival.fadeIn);
  EXPECT_TRUE(arrival.fadeOut);
  EXPECT_TRUE(arrival.clearMsg);
  EXPECT_EQ(arrival.playbackSpeed, 1);
  EXPECT_EQ(arrival.GetEffectiveHoldWindowStart(), 4);
  EXPECT_EQ(arrival.GetEffectiveHoldWindowEnd(), 9);

  ASSERT_EQ(arrival.clips.size(), 4u);
  const StoryClip& line = arrival.clips[0];
  // The first beat gives no contentType and reads as Dialogue with the default length of 4. In the
  // other beats, 3 reads as AutoStat and 2 as Choice, so renumbering the enumeration would change
  // what exported chapters mean.
  EXPECT_EQ(line.contentType, ContentType::Dialogue);
  EXPECT_EQ(line.dur, 4);
  EXPECT_EQ(line.GetVoiceLoc("FR")->sourceText, "Tu es venue.");
  EXPECT_EQ(arrival.clips[1].contentType, ContentType::AutoStat);
  EXPECT_EQ(arrival.clips[1].varDeltas.at(0).delta, 2);
  const StoryClip& choice = arrival.clips[2];
  EXPECT_EQ(choice.contentType, ContentType::Choice);
  EXPECT_EQ(choice.options.at(1).gems, 15);
  EXPECT_EQ(choice.options.at(1).varCosts.at(0).varId, "heat");
  EXPECT_EQ(choice.options.at(1).toChapterId, 2);
  EXPECT_EQ(chapter.FindOptionById("stay")->toSceneId, "street");
  const MissionRewardBracket& tier = arrival.clips[3].missionRewardBrackets.at(0);
  EXPECT_EQ(tier.gems, 5);
  EXPECT_EQ(tier.statRewards.at(0).delta, -1);
}

TEST(StoryJson, WritesBackEveryAuthoredValueAndReadsItsOwnOutputTheSame) {
  StoryCreatorData chapter;
  ASSERT_TRUE(ReadJson(CHAPTER_JSON, chapter));
  JsonValue written = ToJsonValue(chapter);
  // Compared with the sample text rather than with the model, so a key that the reader ignored is
  // caught too: it would be missing from the output.
  ExpectContains(written, *JsonValue::Parse(CHAPTER_JSON), "chapter");

  StoryCreatorData again;
  ASSERT_TRUE(FromJsonValue(written, again));
  // The two models are compared through their JSON text. This covers the defaults that were
  // written out as well, which the one-way check above lets pass unexamined.
  EXPECT_EQ(WriteJson(again), WriteJson(chapter));
}

TEST(StoryJson, RoundTripsTranslations) {
  StoryLocalizationData translations;
  std::string error;
  ASSERT_TRUE(ReadJson(LOCALIZATION_JSON, translations, &error)) << error;
  EXPECT_EQ(translations.languages, (std::vector<std::string>{"fr", "pt-br"}));
  EXPECT_EQ(translations.GetTranslation("beat00000001", TranslationKeys::TEXT, "PT-BR"), "Você veio.");
  // The key helper has to produce the same field name that the file uses, here option_1.
  EXPECT_EQ(translations.GetTranslation("beat00000003", TranslationKeys::OptionField(1), "fr"), "Partir");
  EXPECT_EQ(translations.GetTranslation(TranslationKeys::CHAPTER, TranslationKeys::CHAPTER_TITLE, "fr"), "Le toit");

  ExpectContains(ToJsonValue(translations), *JsonValue::Parse(LOCALIZATION_JSON), "localization");
}

}  // namespace
}  // namespace lorimend
