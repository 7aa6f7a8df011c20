/*
 * Checks how a story beat becomes a chat message: layout by speaker, typing pace, emoji, colours,
 * stat badges and the hand-over of a change to the HUD. Most tests go through Show, which spawns a
 * clip and returns the newest element, already set up before any frame has run. Stat changes reach
 * a message either from the variable system's pending costs and outcomes, queued before Show, or
 * from the clip's own varDeltas. The last fixture calls Setup by hand on a save that already holds
 * the beat's change, the case in which badges stay away.
 */
#include "ChatScene.h"
#include "engine/core/Clock.h"
#include "engine/text/InlineSprites.h"
#include "game/chat/ZB_EmojiText.h"
#include "game/content/LibraryRouter.h"
#include "game/locale/LocalizationManager.h"
#include "game/state/SaveFixture.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/StoryLocalizationData.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::Line;
using testing::NarrationBeat;

class MessageElementTest : public testing::ChatScene {
 protected:
  void SetUp() override {
    ChatScene::SetUp();
    spawner = &AddChat();
    chapter = testing::TestChapter();
  }

  ZB_VariableSystem& AddVariables() {
    Node& node = canvasNode->AddChild("ZB_VariableSystem");
    auto& variables = node.Add<ZB_VariableSystem>();
    variables.Initialise(*chapter);
    return variables;
  }

  // The stat's number in the HUD.
  ZB_VariableDisplay& Display(const char* stat) {
    Node& node = canvasNode->AddChild(stat);
    auto& widget = node.Add<ZB_VariableDisplay>();
    widget.variableName = stat;
    widget.valueText = testing::TestLabel(node, "Value");
    return widget;
  }

  // The element is read back straight after the call because the spawner finishes its job within
  // SpawnClip. A beat that leaves no message has nothing to return here, so such tests call the
  // spawner themselves.
  ZB_MessageElement& Show(const StoryClip& clip) {
    spawner->SpawnClip(clip, clip.contentType, chapter, nullptr);
    return *Newest(*spawner);
  }

  // The shown badges, in the order they stand, as "NAME value".
  static std::vector<std::string> ShownBadges(const ZB_MessageElement& element) {
    std::vector<std::string> shown;
    const Node& container = *element.varBadgesParent;
    // A hidden container hides its badges whatever their own active flags say, so it is tested
    // first and counts as no badges.
    if (!container.ActiveSelf()) return shown;
    for (size_t index = 0; index < container.ChildCount(); ++index) {
      const Node& child = container.Child(index);
      if (!child.ActiveSelf()) continue;
      const auto* view = child.Get<ZB_VarBadgeView>();
      shown.push_back(view->nameLabel->Text() + " " + view->valueLabel->Text());
    }
    return shown;
  }

  ZB_MessageSpawner* spawner = nullptr;
  std::shared_ptr<StoryCreatorData> chapter;
};

TEST_F(MessageElementTest, TheSpeakerPicksTheLayoutAndThePace) {
  struct Case {
    const char* actorId;
    bool playerSide;
    const char* name;
    PrintStyle style;
  };
  for (auto [actorId, playerSide, name, style] :
       {Case{"hero", true, "Mara", PrintStyle::Player}, Case{"rival", false, "Dorian", PrintStyle::Npc},
        Case{"stranger", false, "", PrintStyle::Npc}}) {
    ZB_MessageElement& element = Show(Line("a", actorId, "Hello"));
    // After a frame the panels of the layouts not chosen are gone and their references test false.
    // That is why the name and text below are read from the chosen side alone.
    frames.Step();
    EXPECT_EQ(static_cast<bool>(element.panelPlayer), playerSide) << actorId;
    EXPECT_EQ(static_cast<bool>(element.panelNPC), !playerSide) << actorId;
    EXPECT_FALSE(element.panelNarration) << actorId;
    EXPECT_EQ((playerSide ? element.playerName : element.npcName)->Text(), name) << actorId;
    // No name, no empty pill.
    EXPECT_EQ((playerSide ? element.playerPortraitBG : element.npcPortraitBG)->GetNode().ActiveSelf(), *name != 0)
        << actorId;
    EXPECT_EQ((playerSide ? element.playerText : element.npcText)->Text(), "Hello") << actorId;
    EXPECT_EQ(element.GetPrintStyle(), style) << actorId;
    spawner->Clear();
  }
}

TEST_F(MessageElementTest, NarrationTypesFromMoreThanHalfAndOtherBeatsShowNothing) {
  ZB_MessageElement& narration = Show(NarrationBeat("n", "The rain had not stopped for days."));
  EXPECT_EQ(narration.GetPrintStyle(), PrintStyle::Narration);
  // The typing starts with 60 % of the text visible instead of from the first character.
  EXPECT_FLOAT_EQ(narration.GetPrintSettings().initialVisibleFraction, 0.6f);
  frames.Step();
  EXPECT_TRUE(narration.panelNarration);
  EXPECT_TRUE(narration.narrationBG->ActiveSelf());
  EXPECT_FALSE(narration.panelNPC);

  int done = 0;
  StoryClip sound = Line("s", "rival", "Not a message");
  sound.contentType = ContentType::SFX;
  // A sound beat has no message to wait for, yet its completion must still run once or the story
  // would stop at it.
  spawner->SpawnClip(sound, ContentType::SFX, chapter, [&] { ++done; });
  frames.Step();
  EXPECT_EQ(done, 1);
  // The beat keeps its slot in the history, but the reference in it is empty.
  EXPECT_FALSE(spawner->History().back());
}

TEST_F(MessageElementTest, ATitleWinsOverTheTextAndEmojiBecomeTheStoryPictures) {
  StoryClip titled = NarrationBeat("t", "text");
  // Both title and text are set, so the result shows which one wins, and that a title passes
  // through the emoji replacement as well.
  titled.title = "So hot \U0001F525 tonight";
  ZB_MessageElement& shown = Show(titled);
  EXPECT_EQ(shown.narrationText->Text(), "So hot <sprite name=\"StoryEmojiSprites/fire\"> tonight");
}

TEST_F(MessageElementTest, EmojiOfTheTableBecomeSpriteTags) {
  struct Case {
    std::string text, expected;
  };
  // Two equal emoji side by side each get their own tag, and text around a tag keeps its spaces.
  // An emoji outside the table passes through unchanged, as the last case shows.
  for (const auto& [text, expected] : {
           Case{"", ""},
           Case{"plain", "plain"},
           Case{"\U0001F9E1\U0001F9E1",
                "<sprite name=\"StoryEmojiSprites/orange_heart\"><sprite "
                "name=\"StoryEmojiSprites/orange_heart\">"},
           Case{"call \U0001F4F1 me \U0001F495",
                "call <sprite name=\"StoryEmojiSprites/mobile_phone\"> me <sprite "
                "name=\"StoryEmojiSprites/two_hearts\">"},
           Case{"\U0001F600 stays", "\U0001F600 stays"},
       }) {
    EXPECT_EQ(ZB_EmojiText::ToSpriteTags(text), expected) << text;
  }
}

TEST_F(MessageElementTest, AChoicesPriceAndOutcomeShowOnTheNextMessageInOrder) {
  ZB_VariableSystem& variables = AddVariables();
  // Both queues are filled before the message is set up, because setup is what drains them. A cost
  // is given as a positive amount and shown negative: 3 becomes "POWER -3". Costs stand before
  // outcomes.
  variables.EnqueueVisualCosts({{"v1", 3}});
  variables.EnqueueVisualOutcomes({{"v2", 2}});
  ZB_MessageElement& element = Show(Line("a", "rival", "Well chosen."));
  EXPECT_EQ(ShownBadges(element), (std::vector<std::string>{"POWER -3", "HEAT +2"}));
  EXPECT_FALSE(variables.HasPendingVisualCosts());
  EXPECT_FALSE(variables.HasPendingVisualOutcomes());

  // The second badge pops 0.14 s after the first.
  frames.StepSeconds(0.55);
  const auto& badges = element.varBadgesParent.Get();
  const float first = badges->Child(0).Get<CanvasGroup>()->Alpha();
  const float second = badges->Child(1).Get<CanvasGroup>()->Alpha();
  EXPECT_GT(first, 0);
  EXPECT_EQ(second, 0);
}

TEST_F(MessageElementTest, TheBeatsOwnChangesShowAndRoundToWholePoints) {
  struct Case {
    float delta;
    const char* text;
  };
  // The badge text keeps the fraction, so 2.5 reads "+2.5". Rounding applies to the number the HUD
  // receives, not to the badge.
  for (auto [delta, text] : {Case{2.5f, "+2.5"}, Case{3.5f, "+3.5"}, Case{-1, "-1"}}) {
    StoryClip clip = Line("a", "rival", "Change");
    clip.varDeltas = {{"v3", delta}};
    ZB_MessageElement& element = Show(clip);
    EXPECT_EQ(ShownBadges(element), (std::vector<std::string>{std::string("IMAGE ") + text}));
    spawner->Clear();
    frames.Step();
  }
}

TEST_F(MessageElementTest, TwoChangesOfOneStatShareItsBadgeAndTheLaterWinsAndStandsLast) {
  StoryClip clip = Line("a", "rival", "Twice");
  // The later change to v2 replaces the earlier one instead of adding to it: the badge reads +4,
  // not +5. It also moves behind v1, although v2 was named first.
  clip.varDeltas = {{"v2", 1}, {"v1", 2}, {"v2", 4}};
  ZB_MessageElement& element = Show(clip);
  EXPECT_EQ(ShownBadges(element), (std::vector<std::string>{"POWER +2", "HEAT +4"}));
}

TEST_F(MessageElementTest, ABadgeHostWithoutTextStaysForItsBadges) {
  ZB_VariableSystem& variables = AddVariables();
  // The pending outcome has to be queued before the narration is set up. Without a badge to carry,
  // a narration with no text would be removed.
  variables.EnqueueVisualOutcomes({{"v1", 1}});
  ZB_MessageElement& host = Show(NarrationBeat("a:stats", ""));
  frames.Step();
  EXPECT_TRUE(spawner->History().back());
  EXPECT_EQ(ShownBadges(host), (std::vector<std::string>{"POWER +1"}));
  EXPECT_FALSE(host.narrationBG->ActiveSelf()) << "no empty card above its badges";
}

// Long enough for the badge to pop, collect and hand its change over.
constexpr double BADGE_DELIVERY_SECONDS = 1.5;

TEST_F(MessageElementTest, TheHudCountIsHeldOnlyForTheBeatsOwnChange) {
  ZB_VariableSystem& variables = AddVariables();
  ZB_VariableDisplay& heat = Display("HEAT");
  ZB_VariableDisplay& power = Display("POWER");
  frames.Step();

  // A picked option's outcome whose own hold has run out: the HUD already shows it, and must not count it again.
  variables.Add("HEAT", 2);
  // One second lets the display finish with the change just made, so it stands at 2 and is free
  // again before the badge for the same change appears.
  frames.StepSeconds(1);
  variables.EnqueueVisualOutcomes({{"v2", 2}});
  // The beat's own change, which the story applies once the message is up.
  StoryClip clip = Line("a", "rival", "Both");
  clip.varDeltas = {{"v1", 3}};
  ZB_MessageElement& element = Show(clip);
  EXPECT_EQ(ShownBadges(element), (std::vector<std::string>{"HEAT +2", "POWER +3"}));
  // HEAT comes from the queue and its value is already on display, so no hold is placed on it.
  // POWER comes from the clip and is held until its badge arrives.
  EXPECT_FALSE(heat.IsExternallyDriven());
  EXPECT_TRUE(power.IsExternallyDriven());
  // The stat itself rises to 3 here, but the held display stays at 0 until the badge delivers the
  // change.
  variables.ApplyChanges(clip.varDeltas, *chapter, clip.id);
  EXPECT_EQ(power.DisplayedValue(), 0);

  // The highest value is tracked over all frames, since a double count would be brief: 2 already
  // shown plus 2 from the badge would reach 4 before the display settled back.
  int highestHeat = 0;
  // 1.5 s at 60 frames a second makes 90 frames.
  for (int frame = 0; frame < BADGE_DELIVERY_SECONDS * 60; ++frame) {
    frames.Step();
    highestHeat = std::max(highestHeat, heat.DisplayedValue());
  }
  EXPECT_EQ(highestHeat, 2);
  EXPECT_FALSE(power.IsExternallyDriven());
  EXPECT_EQ(power.DisplayedValue(), 3);
}

TEST_F(MessageElementTest, TheHudReceivesTheChangeHalfToEvenEvenWhileGameTimeStandsStill) {
  struct Case {
    float delta;
    int delivered;
  };
  AddVariables();
  // With game time stopped, the badges and the count must run on unscaled time, or nothing would
  // be delivered in the frames below.
  FrameTime::SetTimeScale(0);
  // Both values lie exactly between two whole numbers and go to the even one: 2.5 gives 2 and 3.5
  // gives 4. Rounding halves up would give 3 for the first.
  for (auto [delta, delivered] : {Case{2.5f, 2}, Case{3.5f, 4}}) {
    ZB_VariableDisplay& power = Display("POWER");
    frames.Step();
    StoryClip clip = Line("a", "rival", "Counted");
    clip.varDeltas = {{"v1", delta}};
    Show(clip);
    // The hold is in place as soon as the message is set up, before any frame, so the display has
    // no chance to count ahead of the badge.
    EXPECT_TRUE(power.IsExternallyDriven()) << delta;
    // The peak is what tells the delivered amount, because the display does not stay there. Empty
    // text is read as "0" since std::stoi throws on an empty string.
    int highest = 0;
    for (int frame = 0; frame < BADGE_DELIVERY_SECONDS * 60; ++frame) {
      frames.Step();
      // The count runs from what was delivered back to the stat's own value, which the beat never changed here.
      highest = std::max(highest, std::stoi(power.valueText->Text().empty() ? "0" : power.valueText->Text()));
    }
    EXPECT_EQ(highest, delivered) << delta;
    EXPECT_FALSE(power.IsExternallyDriven()) << delta;
    spawner->Clear();
    // Each round makes its own POWER display. The old one is destroyed and a frame stepped, so the
    // next round's badge does not meet it.
    power.GetNode().Destroy();
    frames.Step();
  }
  // The time scale is set through a static call and is not tied to this test's objects, so it is
  // put back to normal speed.
  FrameTime::SetTimeScale(1);
}

TEST_F(MessageElementTest, ALanguageChangeWhileTypingShowsTheWholeText) {
  // The holder starts inactive so that the tables are in place before the manager wakes.
  Node& holder = canvasNode->AddChild("LocalizationManager", false);
  auto& loc = holder.Add<LocalizationManager>();
  loc.UseShippedTables();
  holder.SetActive(true);
  ZB_MessageElement& element = Show(Line("a", "rival", "A line that takes its time to type out."));
  frames.Step();
  Label& text = *element.npcText;
  // This has to hold first: if the line were already typed out, the check after the language
  // change would prove nothing.
  ASSERT_LT(text.MaxVisibleCharacters(), text.CharacterCount());
  loc.SetLanguage(LanguageCode::DE);
  // The limit may lie above the character count, so the comparison is not for equality.
  EXPECT_GE(text.MaxVisibleCharacters(), text.CharacterCount());
  EXPECT_EQ(text.Text(), "A line that takes its time to type out.");
}

TEST_F(MessageElementTest, ABadgeNamesTheStatAsTheChapterTranslatesItAndFollowsTheLanguage) {
  static constexpr float CHAPTER_ID = 1;
  chapter->chapterId = CHAPTER_ID;
  chapter->localization = std::make_shared<StoryLocalizationData>();
  // Only v1 gets a German name, stored under "var_v1" and the field "name". v2 is left out to
  // reach the fallback to the stat's own name.
  chapter->localization->SetTranslation("var_v1", "name", "de", "KRAFT");
  LibraryRouter::SetActiveStoryId("story");
  // These two callbacks lead the manager to the chapter: the first gives the current chapter id,
  // the second the loaded chapter for a story and id. The id matches the one set on the chapter
  // above.
  LocalizationManager::currentChapterId = [] { return std::optional<float>(CHAPTER_ID); };
  LocalizationManager::findLoadedChapter = [this](const std::string&, float) { return chapter; };
  Node& holder = canvasNode->AddChild("LocalizationManager", false);
  auto& loc = holder.Add<LocalizationManager>();
  loc.UseShippedTables();
  holder.SetActive(true);
  loc.SetLanguage(LanguageCode::DE);

  ZB_VariableSystem& variables = AddVariables();
  variables.EnqueueVisualOutcomes({{"v1", 2}, {"v2", 1}});
  ZB_MessageElement& element = Show(Line("a", "rival", "Well chosen."));
  // A stat the chapter does not translate keeps its own name.
  EXPECT_EQ(ShownBadges(element), (std::vector<std::string>{"KRAFT +2", "HEAT +1"}));
  // The message is not set up again. The badges already shown must take the new names in place and
  // keep their values.
  loc.SetLanguage(LanguageCode::EN_US);
  EXPECT_EQ(ShownBadges(element), (std::vector<std::string>{"POWER +2", "HEAT +1"}));
}

TEST_F(MessageElementTest, ReadableNameColours) {
  // White has luminance 1 and black 0, and the ratio adds 0.05 to both: 1.05 / 0.05 = 21, the
  // largest contrast there is.
  EXPECT_NEAR(ZB_MessageElement::ContrastRatio(Color::White(), Color::Black()), 21, 1e-3);
  EXPECT_NEAR(ZB_MessageElement::RelativeLuminance(Color::White()), 1, 1e-5);
  struct Case {
    Color actor;
    bool darker;
  };
  // A bright actor colour is darkened to be readable, while a dark one is not. The red channel
  // stands for the direction, and alpha must come through untouched.
  for (auto [actor, darker] : {Case{Color::Rgb(0xF5C04A), true}, Case{Color::Rgb(0x202060), false}}) {
    const Color name = ZB_MessageElement::GetReadableNameColor(actor);
    EXPECT_EQ(name.r < actor.r, darker);
    EXPECT_EQ(name.a, actor.a);
  }
  // An amount of 2 is past full white and must stop there. A plain blend would take red to 0.2 +
  // 0.8 * 2 = 1.8. Alpha is not part of the blend and stays 0.5.
  const Color accent = ZB_MessageElement::LightenTowardsWhite(Color{0.2f, 0.4f, 0.6f, 0.5f}, 2);
  EXPECT_EQ(accent, (Color{1, 1, 1, 0.5f}));
}

TEST_F(MessageElementTest, TheActorsColourReachesNameAndPlate) {
  ZB_MessageElement& element = Show(Line("a", "rival", "Blue"));
  // One actor colour is used in three ways: adjusted for contrast on the name, as it is on the
  // plate, and lightened by 0.35 on the icon's outline.
  const Color actor = *Color::Parse("#3366CC");
  EXPECT_EQ(element.npcName->GetColor(), ZB_MessageElement::GetReadableNameColor(actor));
  EXPECT_EQ(element.npcPortraitBG->GetColor(), actor);
  ASSERT_TRUE(element.npcIconOutline->GetOutline());
  EXPECT_EQ(element.npcIconOutline->GetOutline()->color, ZB_MessageElement::LightenTowardsWhite(actor, 0.35f));
}

TEST_F(MessageElementTest, AnActorColourThatDoesNotReadLeavesTheTemplatesColours) {
  // The second actor is the rival who speaks below. The change has to come before Show, because
  // the colours are applied during setup.
  chapter->actors[1].color = "not a colour";
  ZB_MessageElement& element = Show(Line("a", "rival", "Plain"));
  frames.Step();
  // Newly made labels and images carry the colours the template started with, so they serve as the
  // expected values without naming any.
  EXPECT_EQ(element.npcName->GetColor(), testing::TestLabel(*canvasNode, "Fresh").GetColor());
  EXPECT_EQ(element.npcPortraitBG->GetColor(), testing::TestImage(*canvasNode, "Fresh").GetColor());
  EXPECT_EQ(element.npcPointer->GetColor(), testing::TestImage(*canvasNode, "Fresh").GetColor());
}

// A beat met again, as after a resume: the save already holds its change.
class ReplayedMessageTest : public testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Launch();
    chapter->chapterId = 1;
    variables = &SceneManager::Get().Active()->Root().AddChild("Variables").Add<ZB_VariableSystem>();
    variables->Initialise(*chapter);
  }

  // The beat's element, set up after its change was applied once before.
  ZB_MessageElement& Replay(const StoryClip& clip, const std::function<void()>& onComplete) {
    // The change must be applied under the clip's id before Setup runs, since Setup finds out from
    // the save whether this beat has been counted.
    variables->ApplyChanges(clip.varDeltas, *chapter, clip.id);
    ZB_MessageElement& element = testing::TestMessage(SceneManager::Get().Active()->Root());
    element.GetNode().SetActive(true);
    element.Setup(clip, clip.contentType, chapter, onComplete);
    return element;
  }

  std::shared_ptr<StoryCreatorData> chapter = testing::TestChapter();
  ZB_VariableSystem* variables = nullptr;
};

TEST_F(ReplayedMessageTest, AReplayedBeatShowsNoBadges) {
  StoryClip clip = Line("seen", "rival", "Again");
  clip.varDeltas = {{"v1", 2}};
  ZB_MessageElement& element = Replay(clip, nullptr);
  // The clip still carries its change, so the hidden container comes from the replay and not from
  // a lack of values.
  EXPECT_FALSE(element.varBadgesParent->ActiveSelf());
}

TEST_F(ReplayedMessageTest, AnEmptyReplayedNarrationGoesAndCompletesAtOnce) {
  StoryClip clip = NarrationBeat("seen-stats", "");
  clip.varDeltas = {{"v1", 2}};
  int completed = 0;
  ZB_MessageElement& element = Replay(clip, [&] { ++completed; });
  // No frame has been stepped: completion runs inside Setup. With its badges withheld the empty
  // narration has nothing to show, unlike the badge host met for the first time.
  EXPECT_EQ(completed, 1);
  // The node is marked for destruction but not yet freed, so the element's reference can still be
  // read here.
  EXPECT_TRUE(element.GetNode().IsDestroying());
}

}  // namespace
}  // namespace lorimend
