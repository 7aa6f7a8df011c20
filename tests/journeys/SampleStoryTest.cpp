// The sample story is what a newcomer plays first: every chapter must read as a chapter, and every name in it must
// lead somewhere, so that a typo shows here and not as a dead end in play.

#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/config/CommonConfigDocuments.h"
#include "game/content/loader/ChapterPackage.h"
#include "game/locale/CommonLocalization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

const fs::path SOURCES = LORIMEND_SAMPLE_SOURCES;
const fs::path PUBLISHED = LORIMEND_SAMPLE_CONTENT;
constexpr const char* STORY = "lantern_row";
// The one voiced character: each of its voiced lines is rendered into a file named after the beat.
constexpr const char* VOICED_ACTOR = "wex";
constexpr int WRITTEN_CHAPTERS = 3;

struct Names {
  std::set<std::string> scenes, actors, variables;
};

Names NamesOf(const ChapterDTO& chapter) {
  Names names;
  for (const auto& scene : chapter.scenes) names.scenes.insert(scene->id);
  for (const auto& actor : chapter.actors) names.actors.insert(actor->id);
  for (const auto& variable : chapter.variables) names.variables.insert(variable->id);
  return names;
}

// The story's chapters by id, each parsed from its source folder.
std::map<float, ChapterDTO> ReadChapters() {
  std::map<float, ChapterDTO> chapters;
  for (const auto& folder : fs::directory_iterator(SOURCES / STORY)) {
    if (!folder.is_directory() || !folder.path().filename().string().starts_with("chapter_")) continue;
    auto text = Files::Read(folder.path() / "chapter.json");
    EXPECT_TRUE(text) << folder.path();
    std::string error;
    auto chapter = ChapterPackage::ParseChapter(text.value_or(""), &error);
    EXPECT_TRUE(chapter) << folder.path() << ": " << error;
    if (chapter) chapters.emplace(chapter->chapterId, std::move(*chapter));
  }
  return chapters;
}

// A picture is drawn as one SVG, a video as a scene folder of layers or as one SVG brought to life.
void ExpectArt(const std::string& file, const std::string& where) {
  if (file.empty()) return;
  const fs::path source = SOURCES / STORY / "art" / fs::path(file).stem();
  EXPECT_TRUE(fs::exists(fs::path(source).replace_extension(".svg")) || fs::exists(source / "scene.json"))
      << where << " names " << file;
}

void ExpectDeltas(const Names& names, const std::vector<std::optional<VarDeltaDTO>>& deltas, const std::string& where) {
  for (const auto& delta : deltas) EXPECT_TRUE(names.variables.contains(delta->varId)) << where << " " << delta->varId;
}

// A jump out of the chapter lands on a chapter of the story, at a scene that chapter has.
void ExpectChapterJump(const std::map<float, ChapterDTO>& chapters, float chapterId, const std::string& scene,
                       const std::string& where) {
  auto target = chapters.find(chapterId);
  ASSERT_NE(target, chapters.end()) << where << " jumps to chapter " << chapterId;
  if (!scene.empty()) EXPECT_TRUE(NamesOf(target->second).scenes.contains(scene)) << where << " starts " << scene;
}

TEST(SampleStory, EveryChapterReadsAndEveryNameLeadsSomewhere) {
  const std::map<float, ChapterDTO> chapters = ReadChapters();
  ASSERT_GE(chapters.size(), WRITTEN_CHAPTERS);
  for (const auto& [id, chapter] : chapters) {
    const fs::path published = PUBLISHED / "authoring" / STORY / fs::path(R2CloudConfig::ChapterFolderName(id));
    EXPECT_TRUE(ChapterPackage::HasExpectedFormat(chapter.format));
    ASSERT_FALSE(chapter.scenes.empty());

    const Names names = NamesOf(chapter);
    std::set<std::string> beats;
    for (const auto& actor : chapter.actors) ExpectArt(actor->portrait, actor->id);
    for (const auto& variable : chapter.variables) ExpectArt(variable->icon, variable->id);
    for (const auto& scene : chapter.scenes) {
      if (scene->nextChapterId > 0) {
        ExpectChapterJump(chapters, scene->nextChapterId, scene->nextSceneId, scene->id);
      } else if (!scene->nextSceneId.empty()) {
        EXPECT_TRUE(names.scenes.contains(scene->nextSceneId)) << scene->id << " goes on to " << scene->nextSceneId;
      }
      for (const auto& segment : scene->segments) {
        ExpectArt(segment->videoFile, scene->id);
        for (const auto& clip : segment->clips) {
          const std::string where = scene->id + "/" + clip->id;
          // Translations, voice files and the once-only payouts of a pick are all keyed by the beat id.
          EXPECT_TRUE(beats.insert(clip->id).second) << where << " repeats a beat id";
          if (!clip->actorId.empty()) EXPECT_TRUE(names.actors.contains(clip->actorId)) << where;
          if (!clip->voiceFile.empty()) {
            EXPECT_EQ(clip->actorId, VOICED_ACTOR) << where;
            EXPECT_EQ(clip->voiceFile, std::string(VOICED_ACTOR) + "_" + clip->id + ".ogg") << where;
            EXPECT_TRUE(fs::exists(published / ChapterPackage::AUDIO_FOLDER / clip->voiceFile)) << where;
          }
          ExpectDeltas(names, clip->varDeltas, where);
          for (const auto& option : clip->options) {
            if (option->toChapterId > 0) {
              ExpectChapterJump(chapters, option->toChapterId, option->toSceneId, where);
            } else if (!option->toSceneId.empty()) {
              EXPECT_TRUE(names.scenes.contains(option->toSceneId)) << where << " picks " << option->toSceneId;
            }
            ExpectDeltas(names, option->varDeltas, where);
            ExpectDeltas(names, option->varCosts, where);
            ExpectArt(option->iconFile, where);
          }
        }
      }
    }
  }
}

template <class T>
T ReadDocument(const fs::path& path) {
  auto text = Files::Read(path);
  EXPECT_TRUE(text) << path;
  std::string error;
  std::optional<T> document = ParseJson<T>(text.value_or("{}"), &error);
  EXPECT_TRUE(document) << path << ": " << error;
  return document.value_or(T{});
}

using TextsByLanguage = std::map<LanguageCode, std::string>;

std::map<std::string, TextsByLanguage> ByKey(const std::vector<CommonLocEntry>& entries) {
  std::map<std::string, TextsByLanguage> texts;
  for (const CommonLocEntry& entry : entries)
    for (const CommonLocTranslation& translation : entry.translations)
      texts[entry.key][translation.language] = translation.value;
  return texts;
}

// The served common texts replace the shipped table in the game, so the published bundle must carry every shipped
// text in every shipped language, and the sample's own texts as the sample states them.
TEST(SampleStory, ThePublishedCommonTextsHoldEveryShippedTextAndTheSamplesOwn) {
  const auto shipped =
      ByKey(ReadDocument<CommonLocalizationDto>(Folders::Get().Assets() / "settings" / "common_texts.json").entries);
  const auto own = ByKey(ReadDocument<CommonBundleDto>(SOURCES / "common.json").localization.entries);
  const auto served = ByKey(ReadDocument<CommonBundleDto>(PUBLISHED / "common.json").localization.entries);
  ASSERT_FALSE(shipped.empty());

  for (const auto& [key, texts] : shipped) {
    ASSERT_TRUE(served.contains(key)) << key;
    for (const auto& [language, text] : texts) EXPECT_TRUE(served.at(key).contains(language)) << key;
  }
  for (const auto& [key, texts] : own) {
    ASSERT_TRUE(served.contains(key)) << key;
    for (const auto& [language, text] : texts) EXPECT_EQ(served.at(key).at(language), text) << key;
  }
}

}  // namespace
}  // namespace lorimend
