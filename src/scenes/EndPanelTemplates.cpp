/*
 * Builds the chapter-end panel, the end-of-story panel and the progress ladder that the first one
 * uses twice. Each panel builder returns an inactive tree whose panel component holds pointers to
 * the labels, buttons and cards it has to fill or react to. Most rows are children of a flex
 * column, so the order in which they are added is their order from top to bottom.
 * EndPanelTemplates pairs each panel type with its builder and builds nothing itself.
 */
#include "scenes/EndPanelTemplates.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/locale/RightToLeftMirror.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/ProgressLadder.h"
#include "game/themes/ThemeImageBind.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <memory>
#include <utility>

namespace lorimend {
namespace {

// Notch n sits at n * 0.2 of the track, so six notches run from 0 to 1. A seventh would land at
// 1.2, past the end, so this step and the checkpoint count have to change together.
constexpr float LADDER_NOTCH_SHARE_STEP = 0.2f;
constexpr float OFF_RING_ALPHA = 0.9f;

// Adds a centred, wrapping line of text and leaves it empty, for the caller or the panel to fill.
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

// A round button with a drawn icon, a touch target wide.
Button& IconButton(Node& parent, std::string_view name, std::string_view art) {
  Node& node = parent.AddChild(std::string(name));
  auto& item = node.Add<FlexItem>();
  item.SetWidth(Style::END_ROUND_BUTTON);
  item.SetHeight(Style::END_ROUND_BUTTON);
  RoundButtonParts parts = RoundButton(node, Style::END_ROUND_BUTTON, Style::SURFACE_RAISED);
  ArtImage(parts.face, "icon", art, {Style::END_ROUND_ICON, Style::END_ROUND_ICON}, Color::White());
  return parts.button;
}

Node& CentredColumn(Node& root) {
  Node& column = root.AddChild("column");
  // The height given here is only a starting value: the fitter below sets the height from the
  // content and leaves the width alone. The column therefore grows and shrinks about the screen's
  // centre.
  column.Place({0.5f, 0.5f}, {Style::CARD_WIDTH, Style::CARD_WIDTH});
  auto& layout = column.Add<FlexLayout>(FlexDirection::Column);
  layout.SetGap(Style::CARD_GAP);
  column.Add<ContentSizeFitter>(false, true);
  return column;
}

}  // namespace

ProgressLadder& BuildProgressLadder(Node& parent, const std::string& name) {
  Node& root = parent.AddChild(name);
  auto& item = root.Add<FlexItem>();
  item.SetHeight(Style::LADDER_HEIGHT);
  auto& ladder = root.Add<ProgressLadder>();
  Node& track = root.AddChild("track");
  track.SetAnchors({0, 0.5f}, {1, 0.5f});
  // The track is one notch narrower than the ladder, half a notch at each end, which leaves room
  // for the first and last notches to overhang.
  track.SetSizeDelta({-Style::LADDER_NOTCH, Style::LADDER_TRACK_HEIGHT});
  Rounded(track, Style::LADDER_TRACK_HEIGHT / 2, Style::LADDER_TRACK).SetRaycastTarget(false);
  Node& fillNode = track.AddChild("fill");
  fillNode.Stretch();
  auto& fill = Rounded(fillNode, Style::LADDER_TRACK_HEIGHT / 2, Style::ACCENT);
  // As a filled image, the bar shows progress by how much of it is drawn from the left, while its
  // rectangle keeps the full width of the track.
  fill.SetType(Image::Type::Filled);
  fill.SetFillMethod(Image::FillMethod::Horizontal);
  fill.SetFillOrigin(Image::FillOrigin::Left);
  fill.SetRaycastTarget(false);
  ladder.toFill = &fill;
  // Levels are written by index, so the ladder must already have room for DefaultCheckpointCount
  // of them.
  for (int level = 0; level < ProgressLadder::DefaultCheckpointCount; ++level) {
    Node& notch = track.AddChild("notch");
    float share = LADDER_NOTCH_SHARE_STEP * static_cast<float>(level);
    notch.SetAnchors({share, 0.5f}, {share, 0.5f});
    // The notch lights as the fill reaches its left edge, so that edge sits on its share of the bar.
    notch.SetPivot({0, 0.5f});
    notch.SetSizeDelta({Style::LADDER_NOTCH, Style::LADDER_NOTCH});
    // The pivot is on the left edge, so moving back half a notch puts the notch's centre on its
    // share of the track. On a track of 500, level 2 has share 0.4 and its centre at 200.
    notch.SetAnchoredPosition({-Style::LADDER_NOTCH / 2, 0});
    Node& off = notch.AddChild("box off");
    off.Stretch();
    // The ring is added before the core so that the smaller core draws on top of it.
    Disc(off, "ring", Style::LADDER_NOTCH, Style::SURFACE_RAISED.WithAlpha(OFF_RING_ALPHA));
    Disc(off, "core", Style::LADDER_NOTCH_CORE, Style::TEXT_MUTED);
    // Each notch starts in its off look, with the on look built but hidden. The ladder gets the
    // notch node that holds both, together with the fill value that belongs to it.
    Node& on = notch.AddChild("box on", false);
    on.Stretch();
    Disc(on, "ring", Style::LADDER_NOTCH, Style::ACCENT);
    Disc(on, "core", Style::LADDER_NOTCH_CORE, Style::ON_ACCENT);
    ladder.levels[level].barNotchGlow = &notch;
    ladder.levels[level].fillValue = share;
  }
  // Progress starts at the right in a right-to-left language, as the panel's text does.
  track.Add<RightToLeftMirror>();
  return ladder;
}

Node& BuildEpisodeEndPanel(Node& container) {
  Node& root = container.AddChild("EpisodeEndPanel", false);
  root.Stretch();
  Scrim(root, Style::INK);
  // The root carries a theme slot key beside its ink scrim; the end-of-story panel uses the same
  // key, so one theme background serves both.
  root.Add<ThemeImageBind>().slotKey = ThemeSpriteSlotKey::EpisodeEndPanelBg;
  auto& panel = root.Add<EpisodeEndPanel>();
  panel.useCascadeEffect = true;

  Node& column = CentredColumn(root);
  Node& medal = FixedRow(column, "medal", Style::END_MEDAL_SIZE, Style::END_MEDAL_SIZE);
  ArtImage(medal, "art", "end-complete.svg", {Style::END_MEDAL_SIZE, Style::END_MEDAL_SIZE}, Color::White());
  // The heading the text reveal starts with.
  Node& title = column.AddChild("Title");
  title.Add<FlexLayout>(FlexDirection::Column);
  Localized(Heading(title, "Label", "Chapter complete"));
  panel.currentChapterNumberText = &TextRow(column, "currentChapterNumberText", Style::END_NUMBER_SIZE, Style::ACCENT);
  panel.currentChapterTitleText = &TextRow(column, "currentChapterTitleText", Style::HEADING_SIZE, Style::TEXT);
  panel.currentChapterDescriptionText =
      &TextRow(column, "currentChapterDescriptionText", Style::END_DESCRIPTION_SIZE, Style::TEXT_MUTED);

  ProgressLadder& ladder = BuildProgressLadder(column, "seasonOneProgressLadder");
  // Relies on BuildProgressLadder having put a FlexItem on the ladder's root; the pointer is used
  // without a check.
  ladder.GetNode().Get<FlexItem>()->SetMargin({0, 0, Style::END_SECTION_GAP, Style::CARD_GAP});
  panel.seasonOneProgressLadder = &ladder;
  ProgressLadder& seasonTwo = BuildProgressLadder(column, "seasonTwoProgressLadder");
  // The second ladder starts hidden, and the panel holds a pointer to each of the two.
  seasonTwo.GetNode().SetActive(false);
  panel.seasonTwoProgressLadder = &seasonTwo;

  Node& card = column.AddChild("nextChapterCard");
  auto& cardLayout = card.Add<FlexLayout>(FlexDirection::Column);
  cardLayout.SetPadding({Style::CARD_PADDING, Style::CARD_PADDING, Style::CARD_PADDING, Style::CARD_PADDING});
  cardLayout.SetGap(Style::GRID);
  ShadowBehind(card, Style::CARD_RADIUS);
  Node& surface = card.AddChild("surface");
  // The surface is a child of a laid-out card, so it must leave the layout to lie behind the rows
  // instead of becoming one. It is added before them so that they draw over it.
  surface.Add<FlexItem>().SetIgnoreLayout(true);
  surface.Stretch();
  Rounded(surface, Style::CARD_RADIUS, Style::SURFACE).SetRaycastTarget(false);
  panel.nextChapterCard = &card;
  Label& upNext = TextRow(card, "upNext", Style::CAPTION_SIZE, Style::TEXT_MUTED);
  // This caption is fixed, so it is set and localized here; the number, title and description
  // below are left empty and linked to the panel.
  upNext.SetText("Up next");
  Localized(upNext);
  panel.nextChapterNumberText = &TextRow(card, "nextChapterNumberText", Style::END_NUMBER_SIZE, Style::ACCENT);
  panel.nextChapterTitleText = &TextRow(card, "nextChapterTitleText", Style::BODY_SIZE, Style::TEXT);
  panel.nextChapterDescriptionText =
      &TextRow(card, "nextChapterDescriptionText", Style::END_DESCRIPTION_SIZE, Style::TEXT_MUTED);
  Button& playNext = PrimaryButton(card, "playNextButton", "Play next");
  panel.playNextButton = &playNext;
  // The lookup depends on the primary button naming its label node "text"; the result is
  // dereferenced at once, so a renamed node would break the build of the panel.
  Node& caption = *playNext.GetNode().FindChildPath("text");
  Localized(*caption.Get<Label>());
  // The label leaves room at the right for the price; a free chapter centres it.
  caption.SetSizeDelta({caption.SizeDelta().x - Style::END_COST_WIDTH, caption.SizeDelta().y});
  // Taking the cost width off the size and moving left by half of it keeps the left edge in place
  // and pulls in only the right edge. With a cost width of 100, the left edge moves by 50 - 50 = 0
  // and the right edge by -50 - 50 = -100.
  caption.SetAnchoredPosition({-Style::END_COST_WIDTH / 2, caption.AnchoredPosition().y});
  panel.playNextLabelRect = &caption;
  // The price sits on a dark chip at the button's end, as an icon on a warm face does: the gold ticket and its
  // number would be lost on the accent itself.
  Node& cost = playNext.GetNode().AddChild("playNextCostRoot");
  cost.Place({1, 0.5f}, {Style::END_COST_WIDTH, Style::BUTTON_ICON_DISC}, {-Style::GRID * 2, 0});
  Rounded(cost, Style::BUTTON_ICON_DISC / 2, Style::BUTTON_ICON_DISC_FACE).SetRaycastTarget(false);
  Node& ticket = cost.AddChild("ticketIcon");
  ticket.Place({0, 0.5f}, {Style::END_COST_ICON, Style::END_COST_ICON}, {Style::GRID * 2, 0});
  ArtImage(ticket, "art", "hud-ticket.svg", {Style::END_COST_ICON, Style::END_COST_ICON}, Color::White());
  Node& costText = cost.AddChild("ticketCostText");
  costText.Stretch({Style::GRID * 2 + Style::END_COST_ICON, Style::GRID * 2, 0, 0});
  auto& costLabel = costText.Add<Label>();
  costLabel.SetFontSize(Style::BODY_SIZE);
  costLabel.SetColor(Style::TICKET);
  costLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  // A long price shrinks from body size down to caption size to stay inside the chip.
  costLabel.SetAutoSize(true, Style::CAPTION_SIZE, Style::BODY_SIZE);
  costLabel.SetRaycastTarget(false);
  panel.ticketCostText = &costLabel;
  panel.playNextCostRoot = &cost;

  Node& actions = column.AddChild("actions");
  auto& row = actions.Add<FlexLayout>(FlexDirection::Row);
  row.SetGap(Style::CARD_GAP);
  row.SetAlignItems(FlexAlign::Centre);
  Button& replay = SecondaryButton(actions, "replayButton", "Replay");
  // Replay takes the width left over by the three round buttons, whose FlexItems have a fixed
  // size.
  replay.GetNode().Get<FlexItem>()->SetGrow(1);
  // Clears the button's own margin, so that the row's gap alone spaces it from its neighbours.
  replay.GetNode().Get<FlexItem>()->SetMargin({});
  Localized(*replay.GetNode().FindChildPath("text")->Get<Label>());
  Node& replayIcon = replay.GetNode().AddChild("rewardedIcon");
  replayIcon.Place({0, 0.5f}, {Style::END_ROUND_ICON, Style::END_ROUND_ICON}, {Style::CARD_PADDING, 0});
  ArtImage(replayIcon, "art", "end-replay.svg", {Style::END_ROUND_ICON, Style::END_ROUND_ICON}, Color::White());
  panel.replayButton = &replay;
  // The panel covers the top bar, so it carries its own ways to the packs: a player short of tickets for the next
  // chapter can buy them here.
  Button& shopTickets = IconButton(actions, "shopTicketsButton", "hud-ticket.svg");
  // The captured names refer to components of this tree and not to locals, so the handler remains
  // valid after the builder returns, for as long as the tree lives.
  shopTickets.Clicked.Connect(panel, [&panel, &shopTickets] {
    panel.PlayPanelHaptic(&shopTickets);
    panel.OpenShopTickets();
  });
  Button& shopDiamonds = IconButton(actions, "shopDiamondsButton", "choice-gem.svg");
  shopDiamonds.Clicked.Connect(panel, [&panel, &shopDiamonds] {
    panel.PlayPanelHaptic(&shopDiamonds);
    panel.OpenShopGems();
  });
  // Unlike the two shop buttons, this one gets no click handler here; like play next and replay,
  // it is only linked to the panel.
  panel.settingsButton = &IconButton(actions, "settingsButton", "hud-settings.svg");
  return root;
}

// Follows the same pattern as the chapter-end panel, an inactive root with scrim and theme slot,
// but puts its content on a modal card. All its texts are fixed, so they are localized here and
// the panel is linked only to the button.
Node& BuildComingSoonPanel(Node& container) {
  Node& root = container.AddChild("ComingSoonPanel", false);
  root.Stretch();
  Scrim(root, Style::INK);
  root.Add<ThemeImageBind>().slotKey = ThemeSpriteSlotKey::EpisodeEndPanelBg;
  auto& panel = root.Add<ComingSoonPanel>();
  panel.useCascadeEffect = true;
  Node& card = ModalCard(root, "card", "");
  Node& art = FixedRow(card, "art", Style::END_MEDAL_SIZE, Style::END_MEDAL_SIZE);
  ArtImage(art, "art", "end-stay-tuned.svg", {Style::END_MEDAL_SIZE, Style::END_MEDAL_SIZE}, Color::White());
  Localized(Heading(card, "title", "You are all caught up"));
  Localized(BodyText(card, "message", "New chapters are on their way."));
  Button& stayTuned = PrimaryButton(card, "stayTunedButton", "Stay tuned");
  Localized(*stayTuned.GetNode().FindChildPath("text")->Get<Label>());
  panel.stayTunedButton = &stayTuned;
  return root;
}

std::vector<PanelTemplate> EndPanelTemplates() {
  // The builders are passed as functions and run later, once for each container they are given.
  // Each one must add the panel type named beside it to the root it returns.
  return {PanelTemplate::Of<EpisodeEndPanel>(BuildEpisodeEndPanel),
          PanelTemplate::Of<ComingSoonPanel>(BuildComingSoonPanel)};
}

}  // namespace lorimend
