// Every text of the play screen in every language, on a 9:16 and a 9:21 phone of 540 pixels across: the top bar,
// the chat with its badges, each kind of choice, the mission bar and pop-ups, the advance controls and their hints,
// the panels that close a chapter and the story, the side offers and the sandbox's cards. Each piece is built from
// its real template and shaped by the real text layout; a label that leaves its box or the screen, shows more than
// one line where its box holds one, or has a character no font can show, fails with its language, key and box.

#include "engine/core/DependencyResolver.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/layout/FlexLayout.h"
#include "game/chat/ChatScene.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/choices/ChoiceStory.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "game/hud/AutoPlayController.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/CurrentChapterNameDisplayer.h"
#include "game/hud/NextButton.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/locale/CommonLocalization.h"
#include "game/locale/LanguageCode.h"
#include "game/locale/LocalizationManager.h"
#include "game/locale/LocalizedText.h"
#include "game/missions/MissionCompletePanel.h"
#include "game/missions/MissionDisplayerPanel.h"
#include "game/missions/MissionStartPanel.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/PlainPanels.h"
#include "game/panels/ProgressLadder.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableSystem.h"
#include "game/store/ads/SideNoAdButton.h"
#include "game/store/ads/SideRV.h"
#include "scenes/AdTemplates.h"
#include "scenes/AdvanceTemplates.h"
#include "scenes/ChatTemplates.h"
#include "scenes/ChoiceTemplates.h"
#include "scenes/EndPanelTemplates.h"
#include "scenes/HudTemplates.h"
#include "scenes/MissionTemplates.h"
#include "scenes/StatTemplates.h"
#include "scenes/Style.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "vendors/sandbox/SandboxAds.h"
#include "vendors/sandbox/SandboxConsent.h"
#include "vendors/sandbox/SandboxScreens.h"
#include "vendors/sandbox/SandboxStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

constexpr const char* SCENE = "screen-texts";
constexpr float SCREEN_WIDTH = 540;
constexpr float HEIGHT_9_16 = 960;
constexpr float HEIGHT_9_21 = 1260;
constexpr float SETTLE_SECONDS = 2.5f;
// Layout rounds to the pixel.
constexpr float SCREEN_SLACK = 1;
// Two lines take at least twice the font size; a box lower than that is meant for one.
constexpr float LINES_FOR_TWO = 2;
constexpr float CHAT_HEIGHT = 1500;
constexpr float CHAT_PADDING = 6 * Style::GRID;
constexpr Vec2 STAT_ICON_SIZE{64, 64};
constexpr Vec2 OPTION_ART_SIZE{288, 288};

// A piece of the play screen, built and put in the state a player sees it in, on the canvas of a fresh scene.
struct Piece {
  const char* name;
  std::function<void(Node& canvas, testing::SteppedFrames& frames)> show;
};

LocalizationManager& Loc() { return *DependencyResolver::Resolve<LocalizationManager>(); }

ZB_VariableSystem& AddStats(Node& canvas) {
  Node& root = *canvas.Parent();
  auto& variables = root.AddChild("ZB_VariableSystem").Add<ZB_VariableSystem>();
  return variables;
}

// A chapter with two stats, or with the five that the widest story has.
std::shared_ptr<StoryCreatorData> StoryChapter(bool fiveStats = false) {
  auto chapter = testing::TestChapter();
  chapter->chapterId = 1;
  chapter->actors[1].name = "Dorian Vale";
  chapter->variables.clear();
  std::vector<std::pair<const char*, const char*>> stats{{"trust", "stat-heart.svg"}, {"power", "stat-bolt.svg"}};
  if (fiveStats)
    stats.insert(stats.end(), {{"charm", "stat-heart.svg"}, {"nerve", "stat-bolt.svg"}, {"image", "stat-heart.svg"}});
  for (auto [id, file] : stats) {
    StoryVariable& variable = chapter->variables.emplace_back();
    variable.id = id;
    variable.name = id;
    variable.startVal = 7;
    variable.icon =
        Sprite::LoadSvg(std::string(std::getenv("LORIMEND_TEST_DATA")) + "/choices/" + file, STAT_ICON_SIZE, 1, {});
  }
  return chapter;
}

StoryClip Beat(std::string id, ContentType type, std::string actorId, std::string text) {
  StoryClip clip;
  clip.id = std::move(id);
  clip.contentType = type;
  clip.actorId = std::move(actorId);
  clip.text = std::move(text);
  return clip;
}

ChoiceOption Option(const char* label, int gems, std::vector<VarDelta> costs, bool rewarded) {
  ChoiceOption option;
  option.label = label;
  option.gems = gems;
  option.varCosts = std::move(costs);
  option.isRv = rewarded;
  return option;
}

void ShowTopBarWith(Node& canvas, testing::SteppedFrames& frames, bool fiveStats, std::string_view diamonds) {
  ZB_VariableSystem& variables = AddStats(canvas);
  TopBar bar = BuildTopBar(canvas);
  BuildStatHud(bar.statsSlot);
  // A chapter's stats arrive after the bar woke, as in the game.
  frames.Step();
  variables.Initialise(*StoryChapter(fiveStats));
  bar.chapterName.CurrentChapterNameDisplayerTxt->SetText(
      CurrentChapterNameDisplayer::ComposeName("Chapter 3", "The Lighthouse Keeper"));
  bar.tickets.valueText->SetText("5");
  bar.diamonds.valueText->SetText(diamonds);
}

void ShowTopBar(Node& canvas, testing::SteppedFrames& frames) { ShowTopBarWith(canvas, frames, false, "1250"); }

void ShowChat(Node& canvas, testing::SteppedFrames& frames) {
  ZB_VariableSystem& variables = AddStats(canvas);
  Node& region = canvas.AddChild("Chat");
  region.Place({0.5f, 0}, {Style::CONTENT_WIDTH, CHAT_HEIGHT});
  ChatView chat = BuildChatView(region);
  auto chapter = StoryChapter();
  variables.Initialise(*chapter);
  chat.spawner.SpawnClip(Beat("n", ContentType::Narration, "", "The rain had not stopped for three days."),
                         ContentType::Narration, chapter, nullptr);
  chat.spawner.SpawnClip(Beat("a", ContentType::Dialogue, "rival", "You came back."), ContentType::Dialogue, chapter,
                         nullptr);
  frames.StepSeconds(2);
  chat.spawner.SpawnClip(Beat("b", ContentType::Dialogue, "hero", "I never really left."), ContentType::Dialogue,
                         chapter, nullptr);
  frames.StepSeconds(1);
  // A paid choice's cost, an automatic stat line's outcome and a line's own change, all as badges.
  variables.EnqueueVisualCosts({{"trust", 3}});
  variables.EnqueueVisualOutcomes({{"power", 2}});
  StoryClip reply = Beat("c", ContentType::Dialogue, "rival", "Then prove it.");
  reply.varDeltas = {{"trust", 1}};
  chat.spawner.SpawnClip(reply, ContentType::Dialogue, chapter, nullptr);
}

// The choice handler over a chat column, in a chapter with two stats.
ZB_ChoiceHandler& Choices(Node& canvas) {
  auto chapter = StoryChapter();
  ChoiceStory::source = [chapter] { return ChoiceStory{1, chapter, 0, "Dock"}; };
  Node& chat = canvas.AddChild("chat");
  chat.Stretch();
  auto& column = chat.Add<FlexLayout>(FlexDirection::Column);
  column.SetPadding({CHAT_PADDING, CHAT_PADDING, CHAT_PADDING, CHAT_PADDING});
  column.SetJustify(FlexJustify::End);
  return BuildChoiceHandler(*canvas.Parent(), chat);
}

// The handler reads its beat for as long as it shows, as it reads a chapter's, so the beat outlives the piece.
void ShowChoiceList(Node& canvas, testing::SteppedFrames& /*frames*/) {
  static StoryClip clip;
  clip.id = "choice";
  clip.title = "What do you do?";
  clip.options = {Option("Walk on", 0, {}, false), Option("Pay him", 25, {}, false),
                  Option("Trust him", 0, {{"trust", 2}}, false), Option("Ask for help", 0, {}, true),
                  Option("Both", 25, {{"trust", 2}, {"power", 3}}, true)};
  Choices(canvas).Show(clip, [](const ChoiceOption*) {});
}

void ShowIconPanel(Node& canvas, ChoiceOption first, ChoiceOption second) {
  static StoryClip clip;
  clip.id = "icons";
  clip.title = "Which one?";
  clip.choicesWithIcon = true;
  const std::string art = std::string(std::getenv("LORIMEND_TEST_DATA")) + "/choices/";
  first.icon = Sprite::LoadSvg(art + "option-lantern.svg", OPTION_ART_SIZE, 1, {});
  second.icon = Sprite::LoadSvg(art + "option-key.svg", OPTION_ART_SIZE, 1, {});
  clip.options = {std::move(first), std::move(second)};
  Choices(canvas).Show(clip, [](const ChoiceOption*) {});
}

const std::vector<MissionRewardTier>& Tiers() {
  static const std::vector<MissionRewardTier> tiers{{.goalPercent = 30, .gems = 5, .stats = {}},
                                                    {.goalPercent = 60, .gems = 10, .stats = {}},
                                                    {.goalPercent = 100, .gems = 20, .stats = {}}};
  return tiers;
}

void ShowMissionBar(Node& canvas, testing::SteppedFrames& /*frames*/) {
  Node& chat = canvas.AddChild("Chat");
  chat.SetAnchors({0, 0}, {1, 0.47f});
  chat.SetSizeDelta({0, 0});
  Node& textArea = chat.AddChild("TextArea");
  textArea.Stretch();
  MissionState mission;
  mission.active = true;
  mission.currentProgress = mission.highestProgress = 64;
  mission.rewardTiers = Tiers();
  // A mission without a name of its own is called by the common text.
  BuildMissionBar(chat, textArea).Refresh(&mission);
}

void ShowMissionStart(Node& canvas, testing::SteppedFrames& /*frames*/) {
  auto* panel = testing::AddPanelManager(canvas, MissionPanelTemplates()).ShowPanel<MissionStartPanel>();
  ASSERT_TRUE(panel);
  panel->Setup("1", "The green seal", 10, nullptr, Tiers());
}

void ShowMissionComplete(Node& canvas, testing::SteppedFrames& /*frames*/) {
  auto* panel = testing::AddPanelManager(canvas, MissionPanelTemplates()).ShowPanel<MissionCompletePanel>();
  ASSERT_TRUE(panel);
  panel->Setup("The green seal", 70, 15, Tiers());
}

// The advance controls with everything a player can meet at once: the next button, the auto-play toggle armed, the
// chapter-end continue button and both pointing hands.
void ShowAdvance(Node& canvas, testing::SteppedFrames& /*frames*/) {
  const AdvanceControls controls = BuildAdvanceControls(canvas);
  controls.nextButton.ShowNext([] {});
  controls.autoPlayController.SetVisible(true);
  controls.autoPlayController.ArmAdvance(AdvanceKind::Beat, [] {});
  controls.chapterEndContinueGroup.SetAlpha(1);
  controls.handTutorial.SetActive(true);
  controls.handTutorialAutoPlay.SetActive(true);
}

void ShowChapterEnd(Node& canvas, testing::SteppedFrames& /*frames*/) {
  auto* panel = testing::AddPanelManager(canvas, EndPanelTemplates()).ShowPanel<EpisodeEndPanel>();
  ASSERT_TRUE(panel);
  panel->currentChapterNumberText->SetText("Chapter 3");
  panel->currentChapterTitleText->SetText("The Lighthouse Keeper");
  panel->currentChapterDescriptionText->SetText("The storm passed, but the light on the cliff went dark.");
  panel->nextChapterNumberText->SetText("Chapter 4");
  panel->nextChapterTitleText->SetText("Low Tide");
  panel->nextChapterDescriptionText->SetText("Someone has been reading your letters.");
  panel->playNextCostRoot->SetActive(true);
  panel->ticketCostText->SetText("1");
  panel->seasonOneProgressLadder->SetProgressByChapter(3, 11, false);
}

void ShowStoryEnd(Node& canvas, testing::SteppedFrames& /*frames*/) {
  ASSERT_TRUE(testing::AddPanelManager(canvas, EndPanelTemplates()).ShowPanel<ComingSoonPanel>());
}

void ShowSideOffers(Node& canvas, testing::SteppedFrames& /*frames*/) {
  // Hung from the screen's top: only their texts are measured here.
  SideOffers offers = BuildSideOffers(canvas, 0);
  offers.sideRV.rewardText->SetText("2");
  for (SideOfferButton* offer : std::initializer_list<SideOfferButton*>{&offers.sideRV, &offers.noAd}) {
    Node& node = offer->GetNode();
    node.SetAnchoredPosition({offer->visibleX, node.AnchoredPosition().y});
    offer->canvasGroup->SetAlpha(1);
  }
}

// The sandbox's services, made after the scene that shows their cards and gone before it.
struct Sandbox {
  SandboxAds ads{{}};
  SandboxStore store{{}};
  SandboxConsent consent{{}};
};

struct Card {
  const char* name;
  std::function<void(Sandbox&, testing::SteppedFrames&)> show;
};

void ReadyAds(Sandbox& sandbox, testing::SteppedFrames& frames) {
  sandbox.ads.SetSdkKey("sandbox-ads-key-0000");
  sandbox.ads.Initialize();
  frames.StepSeconds(1);
  sandbox.ads.LoadRewarded("unit");
  sandbox.ads.LoadInterstitial("unit");
  frames.StepSeconds(1);
}

const std::vector<Card>& Cards() {
  static const std::vector<Card> cards{
      {"rewarded ad",
       [](Sandbox& sandbox, testing::SteppedFrames& frames) {
         ReadyAds(sandbox, frames);
         sandbox.ads.ShowRewarded("unit", "choice");
       }},
      {"interstitial ad",
       [](Sandbox& sandbox, testing::SteppedFrames& frames) {
         ReadyAds(sandbox, frames);
         sandbox.ads.ShowInterstitial("unit", "chapter_end");
       }},
      {"banner ad",
       [](Sandbox& sandbox, testing::SteppedFrames& frames) {
         ReadyAds(sandbox, frames);
         sandbox.ads.CreateBanner("banner", BannerPlacement::BottomCenter);
         sandbox.ads.ShowBanner("banner");
       }},
      {"store sheet",
       [](Sandbox& sandbox, testing::SteppedFrames& frames) {
         std::ignore = sandbox.store.Connect();
         frames.Step(2);
         sandbox.store.FetchProducts({{"sandbox.weekly", StoreProductType::Subscription}});
         frames.Step(2);
         sandbox.store.Purchase("sandbox.weekly");
       }},
      {"consent",
       [](Sandbox& sandbox, testing::SteppedFrames&) {
         sandbox.consent.ShowFirstLayer({ConsentFirstLayerStyle{}, std::nullopt, ""}, [](const ConsentResponse&) {});
       }},
      {"consent per service",
       [](Sandbox& sandbox, testing::SteppedFrames&) {
         sandbox.consent.ShowSecondLayer({std::nullopt, ConsentSecondLayerStyle{}, ""}, [](const ConsentResponse&) {});
       }},
  };
  return cards;
}

const std::vector<Piece>& Pieces() {
  static const std::vector<Piece> pieces{
      {"top bar", ShowTopBar},
      {"top bar, five stats and a balance of five digits",
       [](Node& canvas, testing::SteppedFrames& frames) { ShowTopBarWith(canvas, frames, true, "12345"); }},
      {"chat", ShowChat},
      {"choice list", ShowChoiceList},
      {"icon panel, diamonds and stat",
       [](Node& canvas, testing::SteppedFrames&) {
         ShowIconPanel(canvas, Option("Pay him", 25, {}, false), Option("Trust him", 0, {{"power", 3}}, false));
       }},
      {"icon panel, rewarded and free",
       [](Node& canvas, testing::SteppedFrames&) {
         ShowIconPanel(canvas, Option("Ask for help", 0, {}, true), Option("Walk on", 0, {}, false));
       }},
      {"mission bar", ShowMissionBar},
      {"mission start", ShowMissionStart},
      {"mission complete", ShowMissionComplete},
      {"advance controls", ShowAdvance},
      {"chapter end", ShowChapterEnd},
      {"story end", ShowStoryEnd},
      {"side offers", ShowSideOffers},
  };
  return pieces;
}

class ScreenTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
    std::string error;
    ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
    SceneManager::Get().Register(SCENE, [](Scene&) {});
    SandboxScreens::localize = [](Label& label, std::string_view english) {
      Loc().ApplyTextSettings(&label, true);
      return Loc().GetCommon(english, english);
    };
  }
  void TearDown() override {
    SandboxScreens::localize = nullptr;
    ChoiceStory::source = nullptr;
    SceneManager::Get().UnloadAll();
  }

  // A fresh scene in the language, with the shipped tables; answers a canvas scaled as the game scales it.
  Node& Open(LanguageCode language) {
    SceneManager::Get().UnloadAll();
    SceneManager::Get().LoadNow(SCENE);
    Node& root = SceneManager::Get().Active()->Root();
    Node& holder = root.AddChild("LocalizationManager", false);
    auto& loc = holder.Add<LocalizationManager>();
    loc.UseShippedTables();
    holder.SetActive(true);
    loc.SetLanguage(language);
    Node& canvas = root.AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
    return canvas;
  }

  void Settle() {
    Canvas::FitAll();
    frames.StepSeconds(SETTLE_SECONDS);
    Canvas::FitAll();
    frames.Step();
  }

  // Each piece in each language on a screen of that height, each label measured as it stands.
  void MeasureEveryPiece(float height) {
    SceneManager::Get().SetScreenSize({SCREEN_WIDTH, height});
    for (const Piece& piece : Pieces()) {
      for (LanguageCode language : AllLanguages()) {
        piece.show(Open(language), frames);
        Settle();
        Measure(fmt::format("{} at {}x{}", piece.name, SCREEN_WIDTH, height), language);
      }
    }
  }

  void MeasureEveryCard(float height) {
    SceneManager::Get().SetScreenSize({SCREEN_WIDTH, height});
    for (const Card& card : Cards()) {
      for (LanguageCode language : AllLanguages()) {
        Open(language);
        auto sandbox = std::make_unique<Sandbox>();
        card.show(*sandbox, frames);
        Settle();
        Measure(fmt::format("{} at {}x{}", card.name, SCREEN_WIDTH, height), language);
        // The services close their cards as they go; the frame takes the cards away before the scene goes.
        sandbox.reset();
        frames.Step();
      }
    }
  }

  static void Measure(const std::string& piece, LanguageCode language) {
    for (Label* label : SceneManager::Get().FindAll<Label>()) {
      const Node& node = label->GetNode();
      if (!node.ActiveInHierarchy() || label->Text().empty()) continue;
      const std::string where =
          fmt::format("{}, {}: \"{}\" in {}", piece, LanguageName(language), KeyOf(*label, language), node.Path());
      std::string codes;
      for (uint32_t code : label->MissingCharacters()) codes += fmt::format(" U+{:04X}", code);
      EXPECT_TRUE(codes.empty()) << where << " lacks" << codes;
      // A label made to end in an ellipsis may shorten its text; every other must show all of it.
      if (label->Style().overflow != TextOverflow::Ellipsis) {
        EXPECT_TRUE(label->Fits()) << where << " leaves its box of " << node.Size().x << "x" << node.Size().y << " at "
                                   << label->ShapedFontSize() << " units";
      }
      const bool oneLineBox = node.Size().y < LINES_FOR_TWO * label->ShapedFontSize();
      const bool brokenByAuthor = label->PlainText().find('\n') != std::string::npos;
      if (oneLineBox && !brokenByAuthor) {
        EXPECT_EQ(label->LineCount(), 1) << where << " wraps in a box of one line";
      }
      const Rect world = node.WorldRect();
      EXPECT_TRUE(world.Min().x >= -SCREEN_SLACK && world.Max().x <= SceneManager::Get().ScreenSize().x + SCREEN_SLACK)
          << where << " leaves the screen at " << world.Min().x << ".." << world.Max().x;
    }
  }

  // The common text's key the label shows, or its text when it is the story's own.
  static std::string KeyOf(const Label& label, LanguageCode language) {
    if (const auto* localized = label.GetNode().Get<LocalizedText>(); localized && !localized->ResolvedKey().empty()) {
      return localized->ResolvedKey();
    }
    for (const CommonLocEntry& entry : Loc().commonLocalization->entries) {
      for (const CommonLocTranslation& translation : entry.translations) {
        if (translation.language == language && translation.value == label.Text()) return entry.key;
      }
    }
    return label.Text();
  }

  testing::TempFolder folder;
  testing::SteppedFrames frames;
};

TEST_F(ScreenTextsTest, EveryPieceOfThePlayScreenOnANineBySixteenPhone) { MeasureEveryPiece(HEIGHT_9_16); }

TEST_F(ScreenTextsTest, EveryPieceOfThePlayScreenOnANineByTwentyOnePhone) { MeasureEveryPiece(HEIGHT_9_21); }

TEST_F(ScreenTextsTest, EverySandboxCardOnANineBySixteenPhone) { MeasureEveryCard(HEIGHT_9_16); }

TEST_F(ScreenTextsTest, EverySandboxCardOnANineByTwentyOnePhone) { MeasureEveryCard(HEIGHT_9_21); }

}  // namespace
}  // namespace lorimend
