/*
 * Tests small HUD widgets one by one on an empty scene with a single canvas. A widget is usually
 * added to an inactive node, given its references, and only then switched on; frames are stepped
 * afterwards, because several widgets do their work per frame or after a delay. Some tests call
 * functions directly, without any widget. A recording player is registered as the episode player
 * before each test, and its current episode decides which chapter name is shown.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/media/AudioClip.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/choices/ZB_ChoiceButton.h"
#include "game/content/LibraryRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/hud/ArrowBob.h"
#include "game/hud/ButtonHaptics.h"
#include "game/hud/CurrentChapterNameDisplayer.h"
#include "game/hud/HandTutorialAnimationChoice.h"
#include "game/hud/LayoutForceUpdater.h"
#include "game/hud/MissionBarSlim.h"
#include "game/hud/VoiceOverAvailability.h"
#include "game/panels/EndPanelFixture.h"
#include "story/StoryCreatorData.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

class SmallWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene's name is also the root of the path that the haptics log prints:
    // hud/canvas/playNextButton.
    SceneManager::Get().Register("hud", [](Scene&) {});
    SceneManager::Get().LoadNow("hud");
    canvas = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas->Stretch();
    canvas->Add<Canvas>();
    DependencyResolver::Register<EpisodePlayerView>(player);
  }

  testing::SteppedFrames frames;
  testing::RecordingPlayer player;
  Node* canvas = nullptr;
};

TEST_F(SmallWidgetsTest, ABurstOfRefreshesMakesOneUpdateOfTheChapterName) {
  LibraryRouter::SetActiveStoryId(std::string("tale"));
  auto chapter = std::make_shared<StoryCreatorData>();
  chapter->chapterNumber = "Chapter 3";
  chapter->chapterTitle = "The Harbour";
  // Story id and episode number must match the active story and the player's current 3, as the
  // widget is given neither.
  RemoteEpisodeRegistry::Register("tale", 3, chapter);
  player.current = 3;
  Node& node = canvas->AddChild("chapterName", false);
  auto& displayer = node.Add<CurrentChapterNameDisplayer>();
  auto& label = node.Add<Label>();
  displayer.CurrentChapterNameDisplayerTxt = &label;
  node.SetActive(true);
  EXPECT_EQ(DependencyResolver::Resolve<CurrentChapterNameDisplayer>(), &displayer);

  displayer.RefreshName();
  frames.StepSeconds(0.3);
  chapter->chapterTitle = "The Lighthouse";
  displayer.RefreshName();
  frames.StepSeconds(0.3);
  // 0.6 seconds after the first refresh the label is still empty, while 0.6 seconds after the
  // second it is filled: the second request restarted the wait.
  EXPECT_EQ(label.Text(), "");
  frames.StepSeconds(0.3);
  EXPECT_EQ(label.Text(), "Chapter 3: The Lighthouse");
  // News of the next chapter refreshes it too.
  chapter->chapterNumber = "";
  EpisodeEndPanel::OnNextChapterTriggered.Emit();
  frames.StepSeconds(0.6);
  EXPECT_EQ(label.Text(), "The Lighthouse");
}

TEST_F(SmallWidgetsTest, VoiceOverCountsOnlyLinesOfTheLanguage) {
  auto clip = std::make_shared<AudioClip>("line", std::make_shared<std::vector<uint8_t>>(), 1, 48000, 1);
  StoryCreatorData chapter;
  VoiceClipLoc german;
  german.langCode = "DE";
  german.clip = clip;
  chapter.scenes.emplace_back().segments.emplace_back().clips.emplace_back().voiceClips.push_back(german);
  struct Case {
    const char* language;
    bool has;
  };
  // The base voice is not loaded, so English has none; German matches ignoring case.
  for (auto [language, has] : {Case{"de", true}, Case{"en-us", false}, Case{"", false}, Case{"ar", false}}) {
    EXPECT_EQ(VoiceOverAvailability::HasForLanguage(chapter, language), has) << language;
  }
  // The base clip counts as English: en-us found nothing while it was unset, and en-gb finds it
  // now.
  chapter.scenes[0].segments[0].clips[0].voiceClip = clip;
  EXPECT_TRUE(VoiceOverAvailability::HasForLanguage(chapter, "en-gb"));
  EXPECT_FALSE(VoiceOverAvailability::HasForCurrentLanguage());
}

TEST_F(SmallWidgetsTest, AReplacedChildRebuildsTheLayoutThoughTheCountStays) {
  Node& root = canvas->AddChild("list", false);
  auto& updater = root.Add<LayoutForceUpdater>();
  updater.target = &root;
  Node& first = root.AddChild("row");
  root.SetActive(true);
  frames.Step();
  EXPECT_FALSE(updater.IsDirty());
  uint32_t before = updater.StructureHash(root);
  // The old row has to be really gone before the new one comes, so a frame sits between them; the
  // count is 1 both times and only the identity of the node differs.
  first.Destroy();
  frames.Step();
  root.AddChild("row");
  EXPECT_NE(updater.StructureHash(root), before);
  updater.MarkDirty();
  frames.Step();
  EXPECT_FALSE(updater.IsDirty());
  // Rows come and go; only the living ones stay numbered.
  for (int shown = 0; shown < 5; ++shown) {
    root.Child(0).Destroy();
    frames.Step();
    root.AddChild("row");
    frames.Step();
  }
  // After five replacements this is 1 and 1; keeping the numbers of dead rows would make the
  // tracked count grow each round.
  EXPECT_EQ(updater.TrackedNodeCount(), root.ChildCount());
}

TEST_F(SmallWidgetsTest, TheChoiceHandRestsOnOneButtonAndGlidesOverSeveral) {
  Node& container = canvas->AddChild("choices");
  container.Place({0.5f, 0.5f}, {600, 800});
  Node& handNode = canvas->AddChild("hand", false);
  handNode.Place({0.5f, 0.5f}, {100, 100});
  auto& hand = handNode.Add<HandTutorialAnimationChoice>();
  hand.choiceContainer = &container;
  handNode.SetActive(true);
  EXPECT_FALSE(hand.IsShown());
  hand.Play();
  EXPECT_FALSE(hand.IsShown());

  Node& top = container.AddChild("top");
  top.Place({0.5f, 0.5f}, {500, 120}, {0, 200});
  top.Add<ZB_ChoiceButton>();
  hand.Play();
  EXPECT_TRUE(hand.IsShown());
  EXPECT_FALSE(hand.IsMoving());
  // Hand and container share the canvas centre, so the button's y of 200 is the hand's y as well.
  EXPECT_FLOAT_EQ(handNode.AnchoredPosition().y, 200);
  // Taps must pass through the hand to the choice under it.
  EXPECT_FALSE(handNode.Get<CanvasGroup>()->BlocksRaycasts());

  Node& bottom = container.AddChild("bottom");
  bottom.Place({0.5f, 0.5f}, {500, 120}, {0, -100});
  bottom.Add<ZB_ChoiceButton>();
  hand.Play();
  EXPECT_TRUE(hand.IsMoving());
  frames.StepSeconds(hand.moveDuration);
  // One glide takes the hand from 200 down to -100; the tolerance of 1 covers a frame that does
  // not end exactly on moveDuration.
  EXPECT_NEAR(handNode.AnchoredPosition().y, -100, 1);
  hand.Stop();
  EXPECT_FALSE(hand.IsShown());
  EXPECT_FALSE(hand.IsMoving());
}

TEST_F(SmallWidgetsTest, TheArrowNudgeLoopsAndComesBackToRest) {
  Node& arrow = canvas->AddChild("arrow", false);
  arrow.Place({0.5f, 0.5f}, {40, 40}, {10, 50});
  auto& bob = arrow.Add<ArrowBob>();
  arrow.SetActive(true);
  frames.StepSeconds(ArrowBob::TickDuration);
  EXPECT_NEAR(arrow.AnchoredPosition().y, 50 - bob.bobDistance, 0.5f);
  frames.StepSeconds(3);
  EXPECT_TRUE(bob.IsBobbing());
  arrow.SetActive(false);
  EXPECT_FALSE(bob.IsBobbing());
  // The rest position is the authored 50, and switching off in mid-loop has to restore it exactly,
  // or the arrow would drift with each showing.
  EXPECT_FLOAT_EQ(arrow.AnchoredPosition().y, 50);
  EXPECT_FLOAT_EQ(arrow.Scale().x, 1);
}

TEST_F(SmallWidgetsTest, TheMissionBarFollowsTheVideoAndTheTextAreaMakesRoomForTheBanner) {
  Node& video = canvas->AddChild("video");
  video.SetAnchors({0, 1}, {1, 1});
  video.SetPivot({0.5f, 1});
  video.SetSizeDelta({0, 600});
  Node& bar = canvas->AddChild("missionBar", false);
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetSizeDelta({0, 100});
  bar.SetAnchoredPosition({0, -700});
  Node& content = bar.AddChild("content");
  Node& text = canvas->AddChild("textArea");
  text.SetAnchors({0, 0}, {1, 1});
  text.SetSizeDelta({0, -900});
  auto& slim = bar.Add<MissionBarSlim>();
  slim.missionContent = &content;
  slim.videoMask = &video;
  slim.textArea = &text;
  bar.SetActive(true);
  frames.Step();
  const float height = canvas->Size().y;
  auto topOf = [](const Node& node) { return node.WorldRect().Max().y; };
  // Right under the video, and the authored gap kept above the text area.
  EXPECT_NEAR(topOf(bar), height - 600, 0.5f);
  const float gap = bar.WorldRect().Min().y - topOf(text);
  // With the mission content off the bar shrinks to slimHeight; the video is shortened at the same
  // time, so the bar also has to move up by 100.
  content.SetActive(false);
  video.SetSizeDelta({0, 500});
  frames.Step();
  EXPECT_NEAR(topOf(bar), height - 500, 0.5f);
  EXPECT_NEAR(bar.Size().y, slim.slimHeight, 0.5f);
  EXPECT_NEAR(bar.WorldRect().Min().y - topOf(text), gap, 0.5f);
  EXPECT_NEAR(text.WorldRect().Min().y, slim.bottomPad, 0.5f);
  MissionBarSlim::bannerVisible = [] { return true; };
  frames.Step();
  EXPECT_GT(text.WorldRect().Min().y, MissionBarSlim::MIN_BANNER_UNITS + slim.bannerPad - 0.5f);
  // The hook is static and would outlive this test, leaving a banner in later ones. A failed
  // EXPECT does not return early, so this line is still reached.
  MissionBarSlim::bannerVisible = nullptr;
}

TEST_F(SmallWidgetsTest, TheBannerTakesItsShareOfTheScreen) {
  struct Case {
    float shortSide, dpi, scale, units;
  };
  // A phone's 50 units and a tablet's 90, in canvas units, never below 120 or above 300.
  for (auto [shortSide, dpi, scale, units] :
       {Case{1080, 440, 1, 137.5f}, Case{1080, 0, 1, 120}, Case{1600, 320, 1, 180}, Case{1600, 320, 0, 180},
        Case{2000, 640, 0.5f, 300}}) {
    // With density = dpi / 160, 1080 at 440 is a phone: 50 * 2.75 = 137.5. 1600 at 320 is 800
    // units wide, a tablet: 90 * 2 = 180, and a scale of 0 counts as 1. 2000 at 640 is 500 wide:
    // 50 * 4 / 0.5 = 400, cut to 300. A dpi of 0 ends at the lower bound of 120.
    EXPECT_FLOAT_EQ(MissionBarSlim::BannerHeightUnits(shortSide, dpi, scale), units) << shortSide << " " << dpi;
  }
}

TEST_F(SmallWidgetsTest, ButtonHapticsNameTheButtonByItsPath) {
  testing::LogCapture log;
  Button& button = testing::AddButton(*canvas, "playNextButton");
  ButtonHaptics::Play(HapticCue::Selection, &button);
  ButtonHaptics::Play(HapticCue::Success);
  EXPECT_TRUE(log.Contains("[Haptics] direct source=hud/canvas/playNextButton cue=Selection"));
  EXPECT_TRUE(log.Contains("[Haptics] direct source=unknown cue=Success"));
}

}  // namespace
}  // namespace lorimend
