/*
 * Follows a mission's name from the chapter's localization into the state and out again. Capture
 * takes the translations for a clip, Refresh renews them from a chapter given later, and Name
 * picks the current language, which is German throughout, or else the authored missionName.
 */
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/locale/LocalizationManager.h"
#include "game/missions/MissionLoc.h"
#include "game/state/MissionState.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <memory>

namespace lorimend::testing {
namespace {

// Builds a chapter with a single localization entry, found by its clip id and the mission name
// field.
StoryCreatorData ChapterNaming(std::string clipId, std::vector<TranslationItem> translations) {
  StoryCreatorData chapter;
  chapter.localization = std::make_shared<StoryLocalizationData>();
  chapter.localization->entries.push_back({.clipId = std::move(clipId),
                                           .field = std::string(TranslationKeys::MISSION_NAME),
                                           .translations = std::move(translations)});
  return chapter;
}

class MissionLocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("loc", [](Scene&) {});
    SceneManager::Get().LoadNow("loc");
    Node& holder = SceneManager::Get().Active()->Root().AddChild("LocalizationManager", false);
    loc = &holder.Add<LocalizationManager>();
    holder.SetActive(true);
    loc->SetLanguage(LanguageCode::DE);
    state.active = true;
    state.missionName = "The green seal";
  }

  SteppedFrames frames;
  LocalizationManager* loc = nullptr;
  MissionState state;
};

TEST_F(MissionLocTest, TheNameIsTheCurrentLanguagesElseTheAuthoredOne) {
  // Neither entry is German, and the one with an empty language code must not serve as a fallback.
  StoryCreatorData chapter = ChapterNaming("start", {{"fr", "Le sceau vert"}, {"", "nobody"}});
  MissionLoc::Capture(&state, "start", &chapter);
  EXPECT_EQ(MissionLoc::Name(&state), "The green seal");
  // Language codes match whatever their case, and an empty text is passed over, so the second
  // entry wins.
  chapter = ChapterNaming("start", {{"DE", ""}, {"De", "Das grüne Siegel"}});
  MissionLoc::Refresh(&state, &chapter);
  EXPECT_EQ(MissionLoc::Name(&state), "Das grüne Siegel");
  EXPECT_EQ(MissionLoc::Name(nullptr), "");
}

TEST_F(MissionLocTest, AChapterWithoutTheNameKeepsTheCapturedTranslations) {
  StoryCreatorData first = ChapterNaming("start", {{"de", "Das grüne Siegel"}});
  MissionLoc::Capture(&state, "start", &first);
  // The three chapters have no localization, an entry for another clip, and a blank German text.
  // None of them may wipe the name captured earlier.
  for (StoryCreatorData later :
       {StoryCreatorData{}, ChapterNaming("other", {{"de", "Anders"}}), ChapterNaming("start", {{"de", ""}})}) {
    MissionLoc::Refresh(&state, &later);
    EXPECT_EQ(MissionLoc::Name(&state), "Das grüne Siegel");
  }
  // Refresh is given no clip id, so the state has to keep the one it was captured with.
  EXPECT_EQ(state.nameClipId, "start");
}

}  // namespace
}  // namespace lorimend::testing
