#include "scenes/GameScene.h"

#include "devtools/DeveloperSettings.h"
#include "devtools/local/LocalChapterTester.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Geometry.h"
#include "engine/io/Settings.h"
#include "engine/media/AudioSource.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/Button.h"
#include "game/audio/AudioManager.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/effects/confidence/ConfidenceBarController.h"
#include "game/effects/particles/ChoiceClickFxSpawner.h"
#include "game/hud/CurrentChapterNameDisplayer.h"
#include "game/hud/HandTutorialAnimationChoice.h"
#include "game/hud/VoiceOverDisplayer.h"
#include "game/locale/LocalizationManager.h"
#include "game/missions/MissionDisplayerPanel.h"
#include "game/panels/FtuePanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/playback/video/ZB_VideoController.h"
#include "game/state/GameManager.h"
#include "game/state/currency/TicketManager.h"
#include "game/stats/ConfidenceTracker.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableSystem.h"
#include "game/store/ads/BannerClearance.h"
#include "game/store/ads/RvCooldown.h"
#include "game/store/purchase/IAPManager.h"
#include "game/store/purchase/RewardCatalog.h"
#include "game/store/shop/LimitedTimeOffersPanel.h"
#include "scenes/AdTemplates.h"
#include "scenes/AdvanceTemplates.h"
#include "scenes/ChatTemplates.h"
#include "scenes/ChoiceTemplates.h"
#include "scenes/ConfidenceTemplates.h"
#include "scenes/DevToolsTemplates.h"
#include "scenes/EmotionTemplates.h"
#include "scenes/FeedbackTemplates.h"
#include "scenes/FlightTemplates.h"
#include "scenes/FxTemplates.h"
#include "scenes/GateTemplates.h"
#include "scenes/HudTemplates.h"
#include "scenes/MissionTemplates.h"
#include "scenes/PanelTemplates.h"
#include "scenes/PolishTemplates.h"
#include "scenes/ShopTemplates.h"
#include "scenes/StatTemplates.h"
#include "scenes/StoryVideo.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

// The chat takes the lower part of the screen, over the video's melt; a taller screen gives it more room.
constexpr float CHAT_SHARE = 0.47f;
constexpr float CHOICE_HAND_SIZE = 16 * Style::GRID;
constexpr const char* CHOICE_HAND_ART = "hint-hand-left.svg";
constexpr const char* CHOICE_HAND_PRESSED_ART = "hint-hand-left-pressed.svg";

// Corners in the order that a node's WorldCorners gives them.
constexpr int BOTTOM_LEFT = 0;
constexpr int TOP_LEFT = 1;

constexpr const char* AUTO_PLAY_HINT = "Tap Auto to let the story play on by itself";
constexpr const char* VOICE_OVER_HINT = "Turn on the voice to hear every line";

// The save's stat fields that the story's stats are kept in.
const std::vector<ZB_VariableSystem::VariableBinding> STAT_FIELDS = {
    {"POWER", "power"}, {"IMAGE", "image"}, {"HEAT", "heat"}};

// The hand that points at the choice buttons when the reader hesitates; it bobs over the chat's column.
HandTutorialAnimationChoice& BuildChoiceHand(Node& chat, Node& choiceColumn) {
  Node& node = chat.AddChild("choiceHand", false);
  node.Place({1.f, 0.5f}, {CHOICE_HAND_SIZE, CHOICE_HAND_SIZE}, {-CHOICE_HAND_SIZE, 0});
  Image& art = ArtImage(node, "art", CHOICE_HAND_ART, {CHOICE_HAND_SIZE, CHOICE_HAND_SIZE}, Color::White());
  TapByTurns(art, CHOICE_HAND_ART, CHOICE_HAND_PRESSED_ART, {CHOICE_HAND_SIZE, CHOICE_HAND_SIZE});
  auto& hand = node.Add<HandTutorialAnimationChoice>();
  hand.choiceContainer = &choiceColumn;
  node.SetActive(true);
  return hand;
}

void WireLocalization() {
  LocalizationManager::currentChapterId = []() -> std::optional<float> {
    auto* found = DependencyResolver::Resolve<ZB_EpisodePlayer>();
    return found ? std::optional<float>(found->CurrentChapter()) : std::nullopt;
  };
  LocalizationManager::findLoadedChapter = [](const std::string& storyId, float chapterId) {
    return RemoteEpisodeRegistry::GetOrNull(storyId, chapterId);
  };
}

// The height of a hint's bubble over the chat's foot, in the chat's units: what the chat must rise by to keep its
// newest line clear of the bubble, with the gap that parts two messages.
float HintOverlap(const ZB_MessageSpawner& spawner, const Node& textArea, const Node& bubble) {
  const Affine toChat = textArea.Parent()->WorldToLocal();
  Vec2 corners[4];
  bubble.WorldCorners(corners);
  const float hintTop = Apply(toChat, corners[TOP_LEFT]).y;
  textArea.WorldCorners(corners);
  const float chatBottom = Apply(toChat, corners[BOTTOM_LEFT]).y;
  return hintTop - chatBottom - spawner.bottomWithNextButton + Style::CHAT_GAP;
}

// The first-time hints rest over the chat's foot, above the play controls. While one shows, the chat rises clear of
// its bubble, so that a hint never hides the line the player is reading.
void MakeRoomForHints(ZB_MessageSpawner& spawner, Node& textArea, std::initializer_list<FtuePanel*> hints) {
  std::vector<std::pair<Ref<FtuePanel>, Ref<Node>>> bubbles;
  for (FtuePanel* hint : hints) bubbles.emplace_back(hint, hint->GetNode().FindChildPath("bubble"));
  const Ref<Node> area = &textArea;
  for (FtuePanel* hint : hints) {
    hint->ShownChanged.Connect(spawner, [&spawner, area, bubbles](bool) {
      if (!area) return;
      float room = 0;
      for (const auto& [panel, bubble] : bubbles) {
        if (panel && bubble && panel->IsShown()) room = std::max(room, HintOverlap(spawner, *area, *bubble));
      }
      spawner.SetFootRoom(room);
    });
  }
}

void WireInterstitialGate() {
  GameManager::rewardedAdWithin = [](float seconds) { return RvCooldown::IsActive(seconds); };
}

}  // namespace

void BuildGameScene(Scene& scene) {
  Node& root = scene.Root().AddChild("GameCanvas", false);
  root.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);

  Node& background = root.AddChild("Background");
  background.Stretch();
  background.Add<Image>().SetColor(Style::INK);

  ZB_VideoController& video = BuildStoryVideo(root);

  Node& chatRegion = root.AddChild("Chat");
  chatRegion.SetAnchors({0, 0}, {1, CHAT_SHARE});
  chatRegion.SetSizeDelta({0, 0});
  ChatView chat = BuildChatView(chatRegion);
  AdvanceControls advance = BuildAdvanceControls(chatRegion);
  HandTutorialAnimationChoice& choiceHand = BuildChoiceHand(chatRegion, chat.contentRect);

  // ---- Missions: the bar over the chat's top, refreshed by the player on every mission change.
  MissionDisplayerPanel& missionBar = BuildMissionBar(chatRegion, chat.textArea);

  TopBar bar = BuildTopBar(root);
  // ---- Confidence: Wexborne's meter hangs under the top bar, clear of the chat and the mission bar over it. It
  // belongs to a chapter's play: before the first chapter, and once one ends, nothing shows it.
  Node& meterCard = *BuildConfidenceBar(root, bar.root.SizeDelta().y).GetNode().Parent();
  meterCard.SetActive(false);
  ZB_EpisodePlayer::OnEpisodeStarted.Connect(meterCard, [&meterCard](float) { meterCard.SetActive(true); });
  ZB_EpisodePlayer::OnEpisodeEnded.Connect(meterCard, [&meterCard](float) { meterCard.SetActive(false); });
  const float hudBottom = bar.root.SizeDelta().y + Style::CONFIDENCE_CARD_GAP + Style::CONFIDENCE_CARD_HEIGHT;
  // The voice-over toggle hangs under the meter's right end, over the picture, rather than behind the meter's card.
  bar.voiceOver.GetNode().SetAnchoredPosition(
      {-Style::TOP_BAR_PADDING, -(2 * Style::CONFIDENCE_CARD_GAP + Style::CONFIDENCE_CARD_HEIGHT)});
  ZB_StatHud& statHud = BuildStatHud(bar.statsSlot);
  // ---- Value feedback: every change of a stat or a balance plays on the HUD, its emoji flying in from the cause.
  BuildValueFeedback(root, bar);

  // ---- Emotion effects: the widget registry, line emoji flying to the stats, their glow, taps on the picture.
  BuildEmotionEffects(scene.Root(), root, {statHud.GetNode(), bar.diamonds, CHAT_SHARE, bar.root.SizeDelta().y});

  // ---- Ads: the side offer tabs slide out from the left edge under the meter during a chapter; the banner
  // controller comes with the scene's load (BannerAdBoot). The whole chat rises above the banner, so that the text, the
  // choices and the controls keep the room they have without it: a chat shrunk to fit would melt the first of three
  // choices away.
  BuildSideOffers(root, hudBottom);
  chatRegion.Add<BannerClearance>().margin = Style::BANNER_CLEARANCE_MARGIN;

  // ---- Gameplay managers.
  Node& managers = root.AddChild("Managers", false);
  managers.AddChild("TicketManager").Add<TicketManager>();
  BuildGameManager(managers);
  AudioManager& audio = BuildAudioManager(managers);
  auto& variables = managers.AddChild("VariableSystem").Add<ZB_VariableSystem>();
  variables.bindings = STAT_FIELDS;
  ZB_ChoiceHandler& choices = BuildChoiceHandler(managers, chat.contentRect);

  // ---- Confidence: the tracker drives every meter from the save; its edge glow also answers mission progress, and
  // each chapter is a conversation of its own.
  ConfidenceTracker& confidence = BuildConfidenceTracker(managers);
  missionBar.screenFeedback = confidence.screenFeedback;
  // Each chapter opens its conversation in play, so that the story's rules for "EP<chapter>" apply to its picks.
  ZB_EpisodePlayer::OnEpisodeStarted.Connect(confidence, [&confidence](float chapter) {
    confidence.NotifyConversationContext(ConfidenceTracker::ConversationTitleOf(chapter));
  });

  // ---- Purchases: what each product gives, and the manager that buys, grants and restores.
  Node& purchases = managers.AddChild("Purchases");
  purchases.Add<RewardCatalog>().LoadShipped();
  Settings::Read(IAPManager::PAGES_SECTION, purchases.Add<IAPManager>());

  // ---- Overlays of the scene.
  BuildFetchingPanel(root);
  BuildGenericPopUp(root);
  // The auto-play hint points at the toggle; the voice-over hint rests centred above the controls.
  const Vec2 toggle = AutoPlayToggleTop();
  FtuePanel& autoPlayFtue =
      BuildFtueHint(root, "autoPlayFtue", AUTO_PLAY_HINT, DismissMode::AutoPlayButtonPress, toggle.y, toggle.x);
  FtuePanel& voiceOverFtue =
      BuildFtueHint(root, "voiceOverFtue", VOICE_OVER_HINT, DismissMode::AfterDelay, AdvanceControlsTop());
  // The hints rest above the play controls, so they rise with them over the banner.
  for (FtuePanel* hint : {&autoPlayFtue, &voiceOverFtue}) {
    if (Node* bubble = hint->GetNode().FindChildPath("bubble"))
      bubble->Add<BannerClearance>().margin = Style::BANNER_CLEARANCE_MARGIN;
  }
  MakeRoomForHints(chat.spawner, chat.textArea, {&autoPlayFtue, &voiceOverFtue});

  // ---- LocalChapterTester: inside the authoring editor, the named chapter folder plays through the episode player,
  // under the running story. Made before the player, whose first start decision then waits for the folder.
  if (DeveloperSettings developer = DeveloperSettings::Load(); !developer.authoringChapter.empty()) {
    auto& tester = managers.AddChild("LocalChapterTester").Add<LocalChapterTester>();
    tester.storyId.clear();
    tester.chapterFolder = developer.authoringChapter;
  }

  auto& player = managers.AddChild("EpisodePlayer").Add<ZB_EpisodePlayer>();
  player.videoController = &video;
  player.messageSpawner = &chat.spawner;
  player.choiceHandler = &choices;
  player.variableSystem = &variables;
  player.choiceHand = &choiceHand;
  player.autoPlayFtue = &autoPlayFtue;
  player.voiceOverFtue = &voiceOverFtue;
  player.missionDisplayer = &missionBar;
  // The story's sound beats share the interface effects player, so the sound toggle silences both.
  player.sfxSource = audio.sfxSource;
  WireAdvanceControls(player, advance);
  // ---- Settings and shop: the top bar's buttons; the counters open the shop at their own packs.
  bar.settingsButton.Clicked.Connect(player, [&player] { player.OpenSettingPanel(); });
  bar.shopButton.Clicked.Connect(player, [&player] { player.OpenShop(); });
  bar.diamondsButton.Clicked.Connect(player, [&player] { player.OpenShopGems(); });
  bar.ticketsButton.Clicked.Connect(player, [&player] { player.OpenShopTickets(); });
  WireLocalization();
  WireInterstitialGate();

  // ---- Limited-time offer: its badge, under the voice-over toggle (the side tabs fill the left edge's room above the
  // chat), and the offer itself at the first video from the second launch on.
  BuildLimitedTimerBadge(root, hudBottom + Style::CONFIDENCE_CARD_GAP + Style::TOUCH_TARGET + Style::SIDE_OFFER_GAP);
  ZB_EpisodePlayer::OnVideoPlaying.Connect(player, [](float) { LimitedTimeOffersPanel::TryShowOnSessionStart(); });

  // ---- Gates: the remove-ads offer after the chapter-end interstitial.
  WireGateOffers(root);

  // ---- Scene effects: taps, choice bursts, the mission pop-ups' motes and the chapter-end celebration, drawn on a
  // layer of their own over the panels.
  SceneFx fx = BuildSceneFx(scene);
  choices.choiceClickFxSpawner = &fx.choiceBurst;
  choices.premiumChoiceClickFxSpawner = &fx.premiumChoiceBurst;

  // ---- Flights of value: the stat collect burst over the story (currency flights need nothing placed).
  BuildStatCollectEffect(root);

  // ---- Developer tools: the hidden panel and what a long hold on the chapter title wakes; never in a store build.
  if (!DeveloperSettings::Load().storeBuild) {
    // The button and the readout sit under the confidence meter, clear of the HUD above the story.
    BuildDevTools(scene, root, hudBottom, bar.chapterName.GetNode(), player);
  }

  managers.SetActive(true);
  root.SetActive(true);
}

}  // namespace lorimend
