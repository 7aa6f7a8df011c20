#include "scenes/MissionTemplates.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/MissionBarSlim.h"
#include "game/locale/RightToLeftMirror.h"
#include "game/missions/MissionCompletePanel.h"
#include "game/missions/MissionDisplayerPanel.h"
#include "game/missions/MissionStartPanel.h"
#include "scenes/PanelCards.h"
#include "scenes/PolishTemplates.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <string>

namespace lorimend {
namespace {

constexpr const char* POSTER_ART = "mission-poster.svg";
constexpr const char* COMPLETE_ART = "mission-complete.svg";
constexpr const char* GOAL_ART = "mission-goal.svg";
constexpr const char* FLAG_ART = "mission-flag.svg";
constexpr const char* GEM_ART = "choice-gem.svg";
constexpr const char* REWARDED_ART = "choice-rewarded.svg";
constexpr const char* TIP_SPARK_ART = "fx-spark.svg";
constexpr const char* TIP_GLOW_ART = "fx-glow.svg";
constexpr Vec2 TIP_SPARK_SIZE{6 * Style::GRID, 6 * Style::GRID};
constexpr Vec2 TIP_GLOW_SIZE{14 * Style::GRID, 10 * Style::GRID};
constexpr Color TIP_GLOW_COLOR = Style::ACCENT.WithAlpha(0.7f);
// A long, thin track grows mostly along its length: a larger swell would push its end marker past the card's edge.
constexpr float TRACK_SWELL = 1.03f;
constexpr float CARD_INNER_WIDTH = Style::CARD_WIDTH - 2 * Style::CARD_PADDING;

// A goal marker: a small diamond badge centred on its goal along the track.
MissionGoalMarkers::MarkerTemplate GoalMarker(float size) {
  return [size](Node& root) -> Node& {
    Node& marker = root.AddChild("milestone");
    marker.SetSizeDelta({size, size});
    ArtImage(marker, "art", GOAL_ART, {size, size}, Color::White());
    return marker;
  };
}

// A rounded track with its fill; answers the fill. Markers go on the track itself, so they sit on its line.
Image& Track(Node& node, float height) {
  Rounded(node, height / 2, Style::SURFACE_RAISED).SetRaycastTarget(false);
  Node& fillNode = node.AddChild("progressFill");
  fillNode.Stretch();
  // A plain fill: a rounded picture stretched along the bar would blur its ends into a second shade.
  auto& fill = fillNode.Add<Image>();
  fill.SetColor(Style::ACCENT);
  fill.SetType(Image::Type::Filled);
  fill.SetFillMethod(Image::FillMethod::Horizontal);
  fill.SetFillOrigin(Image::FillOrigin::Left);
  fill.SetRaycastTarget(false);
  // Progress starts where the language's text starts: at the right in a right-to-left language.
  node.Add<RightToLeftMirror>();
  return fill;
}

// The pop-ups' progress: the track with its goal markers, and the percentage beside it.
void ProgressRow(Node& column, MissionPopUp& panel) {
  Node& row = FixedRow(column, "progress", CARD_INNER_WIDTH, Style::MISSION_PANEL_ROW);
  Node& trackNode = row.AddChild("track");
  trackNode.SetAnchors({0, 0.5f}, {1, 0.5f});
  trackNode.SetPivot({0, 0.5f});
  // Room for the percentage at the right, and for half a marker at each end.
  const float inset = Style::MISSION_PANEL_MARKER / 2;
  trackNode.SetSizeDelta({-Style::MISSION_PERCENT_WIDTH - 2 * inset, Style::MISSION_PANEL_TRACK});
  trackNode.SetAnchoredPosition({inset, 0});
  panel.progressFill = &Track(trackNode, Style::MISSION_PANEL_TRACK);
  panel.milestonesRoot = &trackNode;
  panel.milestoneTemplate = GoalMarker(Style::MISSION_PANEL_MARKER);

  Label& label = TextRow(row, "percentText", "", Style::BODY_SIZE, Style::TEXT, HorizontalAlign::Right);
  Node& percent = label.GetNode();
  percent.SetAnchors({1, 0}, {1, 1});
  percent.SetPivot({1, 0.5f});
  percent.SetSizeDelta({Style::MISSION_PERCENT_WIDTH, 0});
  panel.percentText = &label;
}

template <class Panel>
Panel& PopUp(Node& container, std::string_view name, Node*& card) {
  Node& root = PanelRoot(container, name, Style::SCRIM);
  auto& panel = root.Add<Panel>();
  panel.useCascadeEffect = true;
  card = &ModalCard(root, "card", "");
  // The pop-up's motes play on the effects layer: over the scrim, under the card, so they frame it.
  auto& canvas = card->Parent()->Add<Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortOrder(Style::MISSION_CARD_SORT_ORDER);
  return panel;
}

}  // namespace

MissionDisplayerPanel& BuildMissionBar(Node& chatRegion, Node& textArea) {
  Node& bar = chatRegion.AddChild("missionBar");
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetSizeDelta({-2 * Style::MISSION_BAR_SIDE, Style::MISSION_BAR_HEIGHT});
  // The chat starts under the bar; the bar keeps it there as it grows and shrinks.
  textArea.Stretch({0, 0, 0, Style::MISSION_BAR_HEIGHT});
  auto& slim = bar.Add<MissionBarSlim>();
  slim.textArea = &textArea;
  slim.bottomPad = 0;

  Node& content = bar.AddChild("missionContent", false);
  content.Stretch();
  ShadowBehind(content, Style::MISSION_BAR_RADIUS);
  Node& surface = content.AddChild("surface");
  surface.Stretch();
  Rounded(surface, Style::MISSION_BAR_RADIUS, Style::MISSION_BAR_FACE).SetRaycastTarget(false);
  auto& displayer = content.Add<MissionDisplayerPanel>();
  slim.missionContent = &content;

  Node& flag = content.AddChild("flag");
  flag.Place({0, 0.5f}, {Style::INLINE_ICON, Style::INLINE_ICON}, {Style::MISSION_BAR_PADDING, 0});
  ArtImage(flag, "art", FLAG_ART, {Style::INLINE_ICON, Style::INLINE_ICON}, Color::White());

  // The name and the percentage share the top row; the track with its markers runs below them.
  const float textLeft = 2 * Style::MISSION_BAR_PADDING + Style::INLINE_ICON;
  Label& nameLabel =
      TextRow(content, "missionNameText", "", Style::MISSION_BAR_TEXT, Style::TEXT, HorizontalAlign::Left);
  Node& name = nameLabel.GetNode();
  name.SetAnchors({0, 1}, {1, 1});
  name.SetPivot({0, 1});
  name.SetSizeDelta(
      {-textLeft - Style::MISSION_BAR_PADDING - Style::MISSION_PERCENT_WIDTH, Style::MISSION_BAR_TEXT_ROW});
  name.SetAnchoredPosition({textLeft, -Style::MISSION_BAR_TOP});
  nameLabel.SetAutoSize(true, Style::MISSION_BAR_MIN_TEXT, Style::MISSION_BAR_TEXT);
  displayer.missionNameText = &nameLabel;

  Label& percentLabel =
      TextRow(content, "percentText", "", Style::MISSION_BAR_TEXT, Style::ACCENT, HorizontalAlign::Right);
  percentLabel.GetNode().Place({1, 1}, {Style::MISSION_PERCENT_WIDTH, Style::MISSION_BAR_TEXT_ROW},
                               {-Style::MISSION_BAR_PADDING, -Style::MISSION_BAR_TOP});
  displayer.percentText = &percentLabel;

  // While the fill moves, a warm glow lights under its tip and a spark rides it; the bar places both and shows them.
  Image& glow = ArtImage(content, "spikeyGlow", TIP_GLOW_ART, TIP_GLOW_SIZE, TIP_GLOW_COLOR);
  glow.GetNode().SetActive(false);
  displayer.spikeyGlow = &glow.GetNode();

  // The track swells about its middle while the fill moves, by as little as keeps its end markers inside the card.
  Node& trackNode = content.AddChild("track");
  trackNode.SetAnchors({0, 0}, {1, 0});
  trackNode.SetPivot({0.5f, 0.5f});
  const float trackLeft = textLeft + Style::MISSION_BAR_MARKER / 2;
  const float trackRight = Style::MISSION_BAR_PADDING + Style::MISSION_BAR_MARKER / 2;
  trackNode.SetSizeDelta({-trackLeft - trackRight, Style::MISSION_BAR_TRACK});
  trackNode.SetAnchoredPosition(
      {(trackLeft - trackRight) / 2, Style::MISSION_BAR_PADDING + Style::MISSION_BAR_MARKER / 2});
  displayer.trackScaleUp = TRACK_SWELL;
  displayer.progressFill = &Track(trackNode, Style::MISSION_BAR_TRACK);
  displayer.milestonesRoot = &trackNode;
  displayer.track = &trackNode;
  displayer.milestoneTemplate = GoalMarker(Style::MISSION_BAR_MARKER);

  // Over the track and its goal markers, which the bar builds under the track later.
  Image& spark = ArtImage(content, "progressEffect", TIP_SPARK_ART, TIP_SPARK_SIZE, Color::White());
  spark.GetNode().SetActive(false);
  displayer.progressEffect = &spark.GetNode();
  return displayer;
}

Node& BuildMissionStartPanel(Node& container) {
  Node* column = nullptr;
  auto& panel = PopUp<MissionStartPanel>(container, "MissionStartPanel", column);
  Node& card = *column;

  Node& frame = FixedRow(card, "posterFrame", Style::MISSION_POSTER, Style::MISSION_POSTER);
  Rounded(frame, Style::CARD_RADIUS, Style::WARM_EDGE).SetRaycastTarget(false);
  Node& posterNode = frame.AddChild("posterImage");
  posterNode.Stretch(
      {Style::MISSION_POSTER_RIM, Style::MISSION_POSTER_RIM, Style::MISSION_POSTER_RIM, Style::MISSION_POSTER_RIM});
  auto& poster = posterNode.Add<Image>();
  poster.SetSprite(ArtSprite(POSTER_ART, {Style::MISSION_POSTER, Style::MISSION_POSTER}));
  poster.SetPreserveAspect(true);
  poster.SetRaycastTarget(false);
  panel.posterImage = &poster;

  panel.titleText = &TextRow(card, "titleText", "", Style::CAPTION_SIZE, Style::ACCENT);
  panel.missionNameText = &TextRow(card, "missionNameText", "", Style::HEADING_SIZE, Style::TEXT);
  ProgressRow(card, panel);
  Localized(BodyText(card, "goalsHint", "Reach a goal to earn its reward"));
  panel.startButton = &PrimaryButton(card, "startButton", "Accept mission");
  LocalizedCaption(*panel.startButton);
  AddStartWobble(*panel.startButton);
  BuildStartHand(*panel.startButton);
  return panel.GetNode();
}

Node& BuildMissionCompletePanel(Node& container) {
  Node* column = nullptr;
  auto& panel = PopUp<MissionCompletePanel>(container, "MissionCompletePanel", column);
  Node& card = *column;

  panel.gemImage = &EmblemHead(card, "medal", COMPLETE_ART, Style::EMBLEM_SIZE, "gemImage");
  panel.titleText = &Localized(Heading(card, "titleText", "Mission complete"));
  panel.subtitleText = &TextRow(card, "subtitleText", "", Style::CAPTION_SIZE, Style::ACCENT);
  ProgressRow(card, panel);

  Node& reward =
      PillRow(card, "reward", {Style::MISSION_REWARD_WIDTH, Style::MISSION_REWARD_HEIGHT}, Style::SURFACE_RAISED);
  Node& gem = reward.AddChild("rewardIcon");
  gem.Place({0, 0.5f}, {Style::MISSION_REWARD_ICON, Style::MISSION_REWARD_ICON}, {Style::CARD_GAP, 0});
  panel.rewardIcon =
      &ArtImage(gem, "art", GEM_ART, {Style::MISSION_REWARD_ICON, Style::MISSION_REWARD_ICON}, Color::White());
  Label& amountLabel =
      TextRow(reward, "rewardAmountText", "", Style::HEADING_SIZE, Style::TEXT, HorizontalAlign::Center);
  amountLabel.GetNode().Stretch({Style::MISSION_REWARD_HEIGHT, Style::MISSION_REWARD_HEIGHT / 2, 0, 0});
  panel.rewardAmountText = &amountLabel;

  Node& rvGroup = card.AddChild("rvGroup");
  auto& rvColumn = rvGroup.Add<FlexLayout>(FlexDirection::Column);
  rvColumn.SetGap(Style::GRID);
  Localized(BodyText(rvGroup, "rvHint", "Watch an ad to double it"));
  Button& rv = PrimaryButton(rvGroup, "rvButton", "");
  panel.rvAmountText = &ButtonCaption(rv);
  panel.rvIcon = &ButtonIcon(rv, "rvIcon", REWARDED_ART, ButtonEnd::Leading);
  panel.rvButton = &rv;
  panel.rvOffer = &rvGroup;
  // The hint goes with the button it explains.
  rv.GetNode().Get<FlexItem>()->SetMargin({});

  panel.claimButton = &SecondaryButton(card, "claimButton", "Claim");
  LocalizedCaption(*panel.claimButton);
  return panel.GetNode();
}

std::vector<PanelTemplate> MissionPanelTemplates() {
  return {PanelTemplate::Of<MissionStartPanel>(BuildMissionStartPanel),
          PanelTemplate::Of<MissionCompletePanel>(BuildMissionCompletePanel)};
}

}  // namespace lorimend
