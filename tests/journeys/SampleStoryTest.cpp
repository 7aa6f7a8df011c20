// The sample story is what a newcomer plays first: every chapter must read as a chapter, and every name in it must
// lead somewhere, so that a typo shows here and not as a dead end in play.

#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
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

void ExpectArt(const fs::path& art, const std::string& file, const std::string& where) {
  if (file.empty()) return;
  EXPECT_TRUE(fs::exists(art / (fs::path(file).stem().string() + ".svg"))) << where << " names " << file;
}

void ExpectDeltas(const Names& names, const std::vector<std::optional<VarDeltaDTO>>& deltas, const std::string& where) {
  for (const auto& delta : deltas) EXPECT_TRUE(names.variables.contains(delta->varId)) << where << " " << delta->varId;
}

TEST(SampleStory, EveryChapterReadsAndEveryNameLeadsSomewhere) {
  int chapters = 0;
  for (const auto& folder : fs::directory_iterator(SOURCES / "lantern_row")) {
    if (!folder.is_directory() || !folder.path().filename().string().starts_with("chapter_")) continue;
    ++chapters;
    const fs::path art = SOURCES / "lantern_row" / "art";
    auto text = Files::Read(folder.path() / "chapter.json");
    ASSERT_TRUE(text) << folder.path();
    std::string error;
    auto chapter = ChapterPackage::ParseChapter(*text, &error);
    ASSERT_TRUE(chapter) << folder.path() << ": " << error;
    EXPECT_TRUE(ChapterPackage::HasExpectedFormat(chapter->format));
    ASSERT_FALSE(chapter->scenes.empty());

    const Names names = NamesOf(*chapter);
    for (const auto& actor : chapter->actors) ExpectArt(art, actor->portrait, actor->id);
    for (const auto& variable : chapter->variables) ExpectArt(art, variable->icon, variable->id);
    for (const auto& scene : chapter->scenes) {
      if (!scene->nextSceneId.empty() && scene->nextChapterId == 0)
        EXPECT_TRUE(names.scenes.contains(scene->nextSceneId)) << scene->id << " goes on to " << scene->nextSceneId;
      for (const auto& segment : scene->segments) {
        ExpectArt(art, segment->videoFile, scene->id);
        for (const auto& clip : segment->clips) {
          const std::string where = scene->id + "/" + clip->id;
          if (!clip->actorId.empty()) EXPECT_TRUE(names.actors.contains(clip->actorId)) << where;
          ExpectDeltas(names, clip->varDeltas, where);
          for (const auto& option : clip->options) {
            if (!option->toSceneId.empty() && option->toChapterId == 0)
              EXPECT_TRUE(names.scenes.contains(option->toSceneId)) << where << " picks " << option->toSceneId;
            ExpectDeltas(names, option->varDeltas, where);
            ExpectDeltas(names, option->varCosts, where);
            ExpectArt(art, option->iconFile, where);
          }
        }
      }
    }
  }
  EXPECT_GE(chapters, 2);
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
