#include "scenes/MissionTemplates.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/MissionBarSlim.h"
#include "game/missions/MissionCompletePanel.h"
#include "game/missions/MissionDisplayerPanel.h"
#include "game/missions/MissionStartPanel.h"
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
constexpr float CARD_INNER_WIDTH = Style::CARD_WIDTH - 2 * Style::CARD_PADDING;

Label& TextRow(Node& column, std::string_view name, float size, const Color& color) {
  Node& node = column.AddChild(std::string(name));
  auto& label = node.Add<Label>();
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetWrap(true);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  return label;
}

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
  Rounded(node, height / 2, Style::MISSION_TRACK).SetRaycastTarget(false);
  Node& fillNode = node.AddChild("progressFill");
  fillNode.Stretch();
  // A plain fill: a rounded picture stretched along the bar would blur its ends into a second shade.
  auto& fill = fillNode.Add<Image>();
  fill.SetColor(Style::ACCENT);
  fill.SetType(Image::Type::Filled);
  fill.SetFillMethod(Image::FillMethod::Horizontal);
  fill.SetFillOrigin(Image::FillOrigin::Left);
  fill.SetRaycastTarget(false);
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

  Node& percent = row.AddChild("percentText");
  percent.SetAnchors({1, 0}, {1, 1});
  percent.SetPivot({1, 0.5f});
  percent.SetSizeDelta({Style::MISSION_PERCENT_WIDTH, 0});
  auto& label = percent.Add<Label>();
  label.SetFontSize(Style::BODY_SIZE);
  label.SetColor(Style::TEXT);
  label.SetAlignment(HorizontalAlign::Right, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  panel.percentText = &label;
}

Node& PopUpRoot(Node& container, std::string_view name) {
  Node& root = container.AddChild(std::string(name), false);
  root.Stretch();
  Scrim(root, Style::SCRIM);
  return root;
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
  flag.Place({0, 0.5f}, {Style::MISSION_BAR_ICON, Style::MISSION_BAR_ICON}, {Style::MISSION_BAR_PADDING, 0});
  ArtImage(flag, "art", FLAG_ART, {Style::MISSION_BAR_ICON, Style::MISSION_BAR_ICON}, Color::White());

  // The name and the percentage share the top row; the track with its markers runs below them.
  const float textLeft = 2 * Style::MISSION_BAR_PADDING + Style::MISSION_BAR_ICON;
  Node& name = content.AddChild("missionNameText");
  name.SetAnchors({0, 1}, {1, 1});
  name.SetPivot({0, 1});
  name.SetSizeDelta(
      {-textLeft - Style::MISSION_BAR_PADDING - Style::MISSION_PERCENT_WIDTH, Style::MISSION_BAR_TEXT_ROW});
  name.SetAnchoredPosition({textLeft, -Style::MISSION_BAR_TOP});
  auto& nameLabel = name.Add<Label>();
  nameLabel.SetFontSize(Style::MISSION_BAR_TEXT);
  nameLabel.SetAutoSize(true, Style::MISSION_BAR_MIN_TEXT, Style::MISSION_BAR_TEXT);
  nameLabel.SetColor(Style::TEXT);
  nameLabel.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
  nameLabel.SetRaycastTarget(false);
  displayer.missionNameText = &nameLabel;

  Node& percent = content.AddChild("percentText");
  percent.Place({1, 1}, {Style::MISSION_PERCENT_WIDTH, Style::MISSION_BAR_TEXT_ROW},
                {-Style::MISSION_BAR_PADDING, -Style::MISSION_BAR_TOP});
  auto& percentLabel = percent.Add<Label>();
  percentLabel.SetFontSize(Style::MISSION_BAR_TEXT);
  percentLabel.SetColor(Style::ACCENT);
  percentLabel.SetAlignment(HorizontalAlign::Right, VerticalAlign::Middle);
  percentLabel.SetRaycastTarget(false);
  displayer.percentText = &percentLabel;

  Node& trackNode = content.AddChild("track");
  trackNode.SetAnchors({0, 0}, {1, 0});
  trackNode.SetPivot({0, 0.5f});
  const float trackLeft = textLeft + Style::MISSION_BAR_MARKER / 2;
  trackNode.SetSizeDelta(
      {-trackLeft - Style::MISSION_BAR_PADDING - Style::MISSION_BAR_MARKER / 2, Style::MISSION_BAR_TRACK});
  trackNode.SetAnchoredPosition({trackLeft, Style::MISSION_BAR_PADDING + Style::MISSION_BAR_MARKER / 2});
  displayer.progressFill = &Track(trackNode, Style::MISSION_BAR_TRACK);
  displayer.milestonesRoot = &trackNode;
  displayer.track = &trackNode;
  displayer.milestoneTemplate = GoalMarker(Style::MISSION_BAR_MARKER);
  return displayer;
}

Node& BuildMissionStartPanel(Node& container) {
  Node& root = PopUpRoot(container, "MissionStartPanel");
  auto& panel = root.Add<MissionStartPanel>();
  panel.useCascadeEffect = true;
  Node& card = ModalCard(root, "card", "");

  Node& frame = FixedRow(card, "posterFrame", Style::MISSION_POSTER, Style::MISSION_POSTER);
  Rounded(frame, Style::CARD_RADIUS, Style::MISSION_POSTER_EDGE).SetRaycastTarget(false);
  Node& posterNode = frame.AddChild("posterImage");
  posterNode.Stretch(
      {Style::MISSION_POSTER_RIM, Style::MISSION_POSTER_RIM, Style::MISSION_POSTER_RIM, Style::MISSION_POSTER_RIM});
  auto& poster = posterNode.Add<Image>();
  poster.SetSprite(ArtSprite(POSTER_ART, {Style::MISSION_POSTER, Style::MISSION_POSTER}));
  poster.SetPreserveAspect(true);
  poster.SetRaycastTarget(false);
  panel.posterImage = &poster;

  panel.titleText = &TextRow(card, "titleText", Style::CAPTION_SIZE, Style::ACCENT);
  panel.missionNameText = &TextRow(card, "missionNameText", Style::HEADING_SIZE, Style::TEXT);
  ProgressRow(card, panel);
  Localized(BodyText(card, "goalsHint", "Reach a goal to earn its reward"));
  Button& start = PrimaryButton(card, "startButton", "Accept mission");
  Localized(*start.GetNode().FindChildPath("text")->Get<Label>());
  AddStartWobble(start);
  BuildStartHand(start);
  panel.startButton = &start;
  return root;
}

Node& BuildMissionCompletePanel(Node& container) {
  Node& root = PopUpRoot(container, "MissionCompletePanel");
  auto& panel = root.Add<MissionCompletePanel>();
  panel.useCascadeEffect = true;
  Node& card = ModalCard(root, "card", "");

  Node& medal = FixedRow(card, "medal", Style::END_MEDAL_SIZE, Style::END_MEDAL_SIZE);
  panel.gemImage =
      &ArtImage(medal, "gemImage", COMPLETE_ART, {Style::END_MEDAL_SIZE, Style::END_MEDAL_SIZE}, Color::White());
  panel.titleText = &Localized(Heading(card, "titleText", "Mission complete"));
  panel.subtitleText = &TextRow(card, "subtitleText", Style::CAPTION_SIZE, Style::ACCENT);
  ProgressRow(card, panel);

  Node& reward = FixedRow(card, "reward", Style::MISSION_REWARD_WIDTH, Style::MISSION_REWARD_HEIGHT);
  Rounded(reward, Style::MISSION_REWARD_HEIGHT / 2, Style::SURFACE_RAISED).SetRaycastTarget(false);
  Node& gem = reward.AddChild("rewardIcon");
  gem.Place({0, 0.5f}, {Style::MISSION_REWARD_ICON, Style::MISSION_REWARD_ICON}, {Style::CARD_GAP, 0});
  panel.rewardIcon =
      &ArtImage(gem, "art", GEM_ART, {Style::MISSION_REWARD_ICON, Style::MISSION_REWARD_ICON}, Color::White());
  Node& amount = reward.AddChild("rewardAmountText");
  amount.Stretch({Style::MISSION_REWARD_HEIGHT, Style::MISSION_REWARD_HEIGHT / 2, 0, 0});
  auto& amountLabel = amount.Add<Label>();
  amountLabel.SetFontSize(Style::MISSION_REWARD_TEXT);
  amountLabel.SetColor(Style::TEXT);
  amountLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  amountLabel.SetRaycastTarget(false);
  panel.rewardAmountText = &amountLabel;

  Node& rvGroup = card.AddChild("rvGroup");
  auto& rvColumn = rvGroup.Add<FlexLayout>(FlexDirection::Column);
  rvColumn.SetGap(Style::GRID);
  Localized(BodyText(rvGroup, "rvHint", "Watch an ad to double it"));
  Button& rv = PrimaryButton(rvGroup, "rvButton", "");
  Node& rvText = *rv.GetNode().FindChildPath("text");
  // The label leaves the left of the button to the rewarded icon.
  rvText.Stretch({Style::MISSION_RV_ICON + 2 * Style::CARD_GAP, Style::MISSION_RV_ICON + 2 * Style::CARD_GAP, 0, 0});
  panel.rvAmountText = rvText.Get<Label>();
  Node& rvIconNode = rv.GetNode().AddChild("rvIcon");
  rvIconNode.Place({0, 0.5f}, {Style::MISSION_RV_ICON, Style::MISSION_RV_ICON}, {Style::CARD_GAP, 0});
  panel.rvIcon =
      &ArtImage(rvIconNode, "art", REWARDED_ART, {Style::MISSION_RV_ICON, Style::MISSION_RV_ICON}, Color::White());
  panel.rvButton = &rv;
  panel.rvOffer = &rvGroup;
  // The hint goes with the button it explains.
  rv.GetNode().Get<FlexItem>()->SetMargin({});

  Button& claim = SecondaryButton(card, "claimButton", "Claim");
  Localized(*claim.GetNode().FindChildPath("text")->Get<Label>());
  panel.claimButton = &claim;
  return root;
}

std::vector<PanelTemplate> MissionPanelTemplates() {
  return {PanelTemplate::Of<MissionStartPanel>(BuildMissionStartPanel),
          PanelTemplate::Of<MissionCompletePanel>(BuildMissionCompletePanel)};
}

}  // namespace lorimend
