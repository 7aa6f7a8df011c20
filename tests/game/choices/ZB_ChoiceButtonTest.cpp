/*
 * Checks one choice button by setting it up directly, so chips, badge, label reveal and language
 * are tested without the handler's animations or payment. Each option is wrapped in a clip of its
 * own and given to the same button, so a test that runs through several cases also shows whether
 * anything from the previous option is left over. The stats and the chapter come from the shared
 * scene fixture.
 */
#include "ChoiceScene.h"

#include "engine/io/Settings.h"
#include "engine/render/Sprite.h"
#include "game/locale/LocalizationManager.h"
#include "story/StoryLocalizationData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

class ChoiceButtonTest : public ChoiceScene {
 protected:
  // A button of its own, set up with the option, without the handler.
  ZB_ChoiceButton& Button(const ChoiceOption& option) {
    // The option is the clip's only one, hence index 0 in the setup call. The id "choice" is also
    // what the translation entry in the language test has to match.
    clip = std::make_shared<const StoryClip>(Choice("choice", {option}));
    // Built once per test and reused by later calls, which is what lets the tests see chips being
    // kept and badges being hidden again.
    if (!button) {
      button = &PlainButton(*column);
      button->GetNode().SetActive(true);
    }
    button->Setup(clip, 0, [](Node&, const ChoiceOption&) {});
    return *button;
  }
  // Reads the active chips only, in the button's order. Needs an earlier call that made the
  // button, since the pointer starts out null.
  std::vector<std::string> ChipTexts() const {
    std::vector<std::string> texts;
    for (CostChip* chip : button->ActiveChips()) texts.push_back(chip->ValueText()->Text());
    return texts;
  }

  std::shared_ptr<const StoryClip> clip;
  ZB_ChoiceButton* button = nullptr;
};

TEST_F(ChoiceButtonTest, EachStatCostOfAChapterVariableGetsAChipWithItsRoundedPoints) {
  struct Case {
    std::vector<VarDelta> costs;
    std::vector<std::string> chips;
  };
  // Halves round to the even neighbour: 2.5 shows 2, while 3.5 shows 4. A negative cost still gets
  // a chip, but a zero cost or an id the chapter doesn't have gets none.
  for (const auto& [costs, chips] : std::vector<Case>{
           {{Cost("heat", -3)}, {"-3"}},
           {{Cost("heat", 2.5f)}, {"2"}},
           {{Cost("heat", 0)}, {}},
           {{Cost("nobody", 4)}, {}},
           {{Cost("heat", 1), Cost("trust", 3.5f)}, {"1", "4"}},
       }) {
    Button(Option("a", 0, costs));
    // The button still has the chip of the case before, so the empty lists also prove that old
    // chips are put away.
    EXPECT_EQ(ChipTexts(), chips);
  }
}

TEST_F(ChoiceButtonTest, AButtonSetUpAgainKeepsItsChipsForTheNextOption) {
  Button(Option("a", 0, {Cost("heat", 1), Cost("trust", 2)}));
  ASSERT_NE(button->GetStatCostTarget("trust"), nullptr);
  // Taken before the second setup, because the list of active chips no longer includes the resting
  // one afterwards.
  std::vector<CostChip*> made = button->ActiveChips();
  Button(Option("b", 0, {Cost("heat", 5)}));
  // The second chip rests inactive, kept for later options, and the stat lookup knows only the new costs.
  EXPECT_EQ(ChipTexts(), std::vector<std::string>{"5"});
  EXPECT_FALSE(made[1]->GetNode().ActiveSelf());
  EXPECT_FALSE(made[1]->GetNode().IsDestroying());
  EXPECT_EQ(button->GetStatCostTarget("TRUST"), nullptr);
  // The lookup ignores case, and the first chip is reused for the new heat cost, so the target is
  // still that chip's icon.
  EXPECT_EQ(button->GetStatCostTarget("Heat"), &made[0]->IconRect());
  EXPECT_EQ(button->GetStatCostTarget(" "), nullptr);
}

TEST_F(ChoiceButtonTest, OnlyADiamondPriceShowsTheBadgeAndGivesDiamondsAPlaceToFlyFrom) {
  struct Case {
    ChoiceOption option;
    bool badge, rewarded;
  };
  // The stats option follows the priced one on the same button, so its badge has to be switched
  // off again rather than merely stay at its hidden start.
  for (const auto& [option, badge, rewarded] : std::vector<Case>{
           {Option("free"), false, false},
           {Option("gems", 12), true, false},
           {Option("stats", 0, {Cost("heat", 1)}), false, false},
           {Option("rewarded", 0, {}, true), false, true},
       }) {
    SCOPED_TRACE(option.label);
    ZB_ChoiceButton& shown = Button(option);
    EXPECT_EQ(shown.gemBadgeRoot->ActiveSelf(), badge);
    EXPECT_EQ(shown.rvIcon->ActiveSelf(), rewarded);
    // Diamonds start from the gem inside the badge, not from the badge itself; without a diamond
    // price there is no source and the result is null.
    EXPECT_EQ(shown.GemSourceRect(), badge ? shown.gemBadgeRoot->FindChildPath("gem") : nullptr);
    if (badge) EXPECT_EQ(shown.gemCostText->Text(), "12");
  }
}

TEST_F(ChoiceButtonTest, TheLabelRevealsItselfUnlessItHasNothingToShow) {
  ZB_ChoiceButton& shown = Button(Option("Follow the lantern"));
  // No frame has been stepped since setup, so the text must be hidden from the very start and not
  // flash up before the reveal.
  EXPECT_EQ(shown.label->MaxVisibleCharacters(), 0);
  frames.StepSeconds(ZB_ChoiceButton::OPTION_LABEL_REVEAL_DURATION + 0.1);
  EXPECT_GE(shown.label->MaxVisibleCharacters(), shown.label->CharacterCount());

  // Tags alone make a string that isn't empty but has no characters to draw, so the count is 0 and
  // no frames are needed for a reveal.
  Button(Option("<b></b>"));
  EXPECT_GE(shown.label->MaxVisibleCharacters(), shown.label->CharacterCount());
  EXPECT_EQ(shown.label->CharacterCount(), 0);
}

TEST_F(ChoiceButtonTest, AChangeOfLanguageShowsTheLabelInTheNewLanguage) {
  chapter->localization = std::make_shared<StoryLocalizationData>();
  TranslationEntry& entry = chapter->localization->entries.emplace_back();
  entry.clipId = "choice";
  // Translations are found by clip id and option position, so this entry belongs to the first
  // option of the clip "choice".
  entry.field = TranslationKeys::OptionField(0);
  entry.translations = {{"de", "Dem Licht folgen"}, {"ar", "اتبع الضوء"}};
  LocalizationManager::currentChapterId = [] { return std::optional<float>(CHAPTER); };
  LocalizationManager::findLoadedChapter = [this](const std::string&, float) { return chapter; };
  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  Node& holder = SceneManager::Get().Active()->Root().AddChild("LocalizationManager", false);
  auto& loc = holder.Add<LocalizationManager>();
  loc.UseShippedTables();
  holder.SetActive(true);

  ZB_ChoiceButton& shown = Button(Option("Follow the light"));
  // The entry holds only German and Arabic, so the text at first is the option's own label.
  EXPECT_EQ(shown.label->Text(), "Follow the light");
  loc.SetLanguage(LanguageCode::DE);
  // Neither a new setup nor a frame comes between the switch and this check: the button has to
  // update its label as the language changes.
  EXPECT_EQ(shown.label->Text(), "Dem Licht folgen");
  loc.SetLanguage(LanguageCode::AR);
  EXPECT_EQ(shown.label->Text(), "اتبع الضوء");
  EXPECT_TRUE(shown.label->RightToLeft());
}

}  // namespace
}  // namespace lorimend::testing
