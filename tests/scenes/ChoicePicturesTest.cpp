/*
 * Draws the choice buttons with every kind of price, in the plain list and in the layout with
 * icons, for three languages. The fixture opens a canvas, makes a chapter with two stats, points
 * the global choice source at it and returns a handler that fills a chat column. The test then
 * runs four rounds per language, each a build, a show, a render and a close, which makes twelve
 * pictures. The round with combined prices also measures where the parts of each price land.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/layout/FlexLayout.h"
#include "game/choices/ChoiceStory.h"
#include "game/choices/ZB_ChoiceButton.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "scenes/ChoiceTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/Style.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 2.5f;
constexpr Vec2 STAT_ICON_SIZE{64, 64};
constexpr Vec2 ART_SIZE{288, 288};
constexpr float CHAT_PADDING = 6 * Style::GRID;

// The option labels as a chapter in each language writes them.
struct Language {
  const char* name;
  LanguageCode code;
  const char* question;
  // The test reads indexes 0 to 3, so each language needs four labels. In the first picture they
  // go, in order, to the free, diamond, stat and rewarded-ad options.
  std::vector<const char*> labels;
};

const std::vector<Language>& Languages() {
  static const std::vector<Language> languages{
      {"en",
       LanguageCode::EN_US,
       "The stranger holds out a hand. What do you do?",
       {"Walk on without a word", "Pay him for the letter", "Trust him with the truth", "Ask the harbour for help"}},
      {"de",
       LanguageCode::DE,
       "Der Fremde streckt die Hand aus. Was tust du?",
       {"Wortlos weitergehen", "Ihn für den Brief bezahlen", "Ihm die Wahrheit anvertrauen",
        "Den Hafenmeister um Hilfe bitten"}},
      {"ar",
       LanguageCode::AR,
       "يمدّ الغريب يده. ماذا ستفعل؟",
       {"امضِ دون كلمة", "ادفع له ثمن الرسالة", "ائتمنه على الحقيقة", "اطلب المساعدة من الميناء"}},
  };
  return languages;
}

// LORIMEND_TEST_DATA has to be set before this runs, because a std::string cannot be built from a
// null pointer.
std::shared_ptr<Sprite> TestArt(const std::string& file, Vec2 size) {
  return Sprite::LoadSvg(std::string(std::getenv("LORIMEND_TEST_DATA")) + "/choices/" + file, size, 1, {});
}

class ChoicePicturesTest : public ::testing::Test {
 protected:
  // The source is global and its lambda holds this fixture, so it must be cleared before the
  // fixture goes away.
  void TearDown() override { ChoiceStory::source = nullptr; }

  // The localization manager in the language, a chapter with two stats, and the chat column the choices go into.
  ZB_ChoiceHandler& Build(LanguageCode language) {
    Node& canvas = pictures.Open(language);
    Node& root = SceneManager::Get().Active()->Root();
    chapter = std::make_shared<StoryCreatorData>();
    for (auto [id, file] : {std::pair{"trust", "stat-heart.svg"}, {"power", "stat-bolt.svg"}}) {
      StoryVariable& variable = chapter->variables.emplace_back();
      // The ids "trust" and "power" are the ones the options' costs refer to, so a rename has to
      // be made in both places.
      variable.id = id;
      variable.name = id;
      variable.icon = TestArt(file, STAT_ICON_SIZE);
    }
    // The lambda reads the chapter member when it is called, so it follows the new chapter that
    // each build makes.
    ChoiceStory::source = [this] { return ChoiceStory{1, chapter, 0, "Dock"}; };
    Node& chat = canvas.AddChild("chat");
    chat.Stretch();
    auto& column = chat.Add<FlexLayout>(FlexDirection::Column);
    column.SetPadding({CHAT_PADDING, CHAT_PADDING, CHAT_PADDING, CHAT_PADDING});
    // Packs the choices against the far end of the column, so spare height is left above them.
    column.SetJustify(FlexJustify::End);
    return BuildChoiceHandler(root, chat);
  }

  ChoiceOption Option(const char* label, int gems, std::vector<VarDelta> costs, bool rv) {
    ChoiceOption option;
    option.label = label;
    option.gems = gems;
    option.varCosts = std::move(costs);
    option.isRv = rv;
    return option;
  }

  testing::Pictures pictures;
  std::shared_ptr<StoryCreatorData> chapter;
};

// Every kind of price, free, diamonds, stat points and a rewarded ad, in both layouts and three languages.
TEST_F(ChoicePicturesTest, EveryPriceInBothLayouts) {
  for (const Language& language : Languages()) {
    ZB_ChoiceHandler& classic = Build(language.code);
    StoryClip clip;
    clip.id = "choice";
    clip.title = language.question;
    clip.options = {Option(language.labels[0], 0, {}, false), Option(language.labels[1], 25, {}, false),
                    Option(language.labels[2], 0, {{"trust", 2}}, false), Option(language.labels[3], 0, {}, true)};
    classic.Show(clip, [](const ChoiceOption*) {});
    pictures.Render(std::string("choices-classic-") + language.name, SETTLE_SECONDS);
    // The buttons are counted while the scene is still open; a wrong count ends the test here.
    ASSERT_EQ(classic.SpawnedButtons().size(), 4U);
    testing::Pictures::Close();

    // Prices of several parts: each part shows whole, inside its button and clear of the others.
    ZB_ChoiceHandler& combined = Build(language.code);
    // Only the options change; the clip keeps its id and question. The four prices are diamonds
    // with two stats, diamonds with an ad, a stat with an ad, and two stats.
    clip.options = {Option(language.labels[0], 25, {{"trust", 2}, {"power", 3}}, false),
                    Option(language.labels[1], 25, {}, true), Option(language.labels[2], 0, {{"trust", 2}}, true),
                    Option(language.labels[3], 0, {{"trust", 2}, {"power", 3}}, false)};
    combined.Show(clip, [](const ChoiceOption*) {});
    pictures.Render(std::string("choices-classic-combined-") + language.name, SETTLE_SECONDS);
    for (Node* node : combined.SpawnedButtons()) {
      const ZB_ChoiceButton& button = *node->Get<ZB_ChoiceButton>();
      std::vector<Rect> parts;
      for (const Node* part : {button.gemBadgeRoot.Get(), button.rvIcon.Get()}) {
        // Parts that a price does not use stay inactive and are left out, so their rectangles
        // cannot fail the checks below.
        if (part->ActiveInHierarchy()) parts.push_back(part->WorldRect());
      }
      for (size_t index = 0; index < button.chipContainer->ChildCount(); ++index) {
        const Node& chip = button.chipContainer->Child(index);
        if (chip.ActiveInHierarchy()) parts.push_back(chip.WorldRect());
      }
      const Rect face = node->WorldRect();
      for (size_t index = 0; index < parts.size(); ++index) {
        EXPECT_GE(parts[index].Min().y, face.Min().y) << node->Name() << " part " << index;
        EXPECT_LE(parts[index].Max().y, face.Max().y) << node->Name() << " part " << index;
        for (size_t other = index + 1; other < parts.size(); ++other) {
          // Parts are collected as diamonds, ad, then stat chips, and each later part must lie
          // wholly at lower y than the earlier ones. Three parts give three pairs to compare;
          // edges that just touch still pass.
          EXPECT_LE(parts[other].Max().y, parts[index].Min().y) << node->Name() << " parts " << index << ", " << other;
        }
      }
    }
    testing::Pictures::Close();

    // Each tuple is copied into the loop variables, because the list's elements are const and the
    // options still need their art set.
    for (auto [suffix, first, second] :
         {std::tuple{"diamond-stat", Option(language.labels[1], 25, {}, false),
                     Option(language.labels[2], 0, {{"power", 3}}, false)},
          {"rewarded-free", Option(language.labels[3], 0, {}, true), Option(language.labels[0], 0, {}, false)}}) {
      ZB_ChoiceHandler& icons = Build(language.code);
      StoryClip pair;
      pair.id = "icons";
      pair.title = language.question;
      pair.choicesWithIcon = true;
      first.icon = TestArt("option-lantern.svg", ART_SIZE);
      second.icon = TestArt("option-key.svg", ART_SIZE);
      pair.options = {first, second};
      icons.Show(pair, [](const ChoiceOption*) {});
      pictures.Render(std::string("choices-icons-") + suffix + "-" + language.name, SETTLE_SECONDS);
      // A panel must exist, which shows that the icon layout was used and not the plain list.
      ASSERT_NE(icons.IconPanel(), nullptr);
      testing::Pictures::Close();
    }
  }
}

}  // namespace
}  // namespace lorimend
