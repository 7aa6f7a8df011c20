#include "scenes/ChatTemplates.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/ClipRect.h"
#include "engine/render/EdgeFade.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/InlineSprites.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/ScrollView.h"
#include "game/chat/ZB_EmojiText.h"
#include "game/chat/ZB_MessageElement.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/chat/ZB_VarBadgeView.h"
#include "game/themes/ThemeBinding.h"
#include "scenes/PanelCards.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <string>
#include <utility>

namespace lorimend {
namespace {

constexpr std::string_view PORTRAIT_ART = "chat-portrait.svg";
// Emoji are drawn at twice the text size, so they stay sharp where a label grows.
constexpr float EMOJI_ART_SIZE = 2 * Style::CHAT_TEXT_SIZE;
constexpr std::pair<std::string_view, std::string_view> EMOJI_ART[] = {
    {"orange_heart", "emoji-orange-heart.svg"},
    {"two_hearts", "emoji-two-hearts.svg"},
    {"banana", "emoji-banana.svg"},
    {"fire", "emoji-fire.svg"},
    {"mobile_phone", "emoji-mobile-phone.svg"},
};

// ---- Portraits: a square picture in a rounded frame, inset so that its corners stay inside the frame's.
constexpr float PORTRAIT_RADIUS = 3 * Style::GRID;
constexpr float PORTRAIT_INSET = Style::GRID;

// ---- Bubbles: a bubble leaves room on the far side so that the two speakers read apart.
constexpr float FAR_SIDE_ROOM = 12 * Style::GRID;
constexpr float NAME_PLATE_HEIGHT = 7 * Style::GRID;
constexpr float NAME_PLATE_PADDING = 2 * Style::GRID;
constexpr float TEXT_GAP = 1.5f * Style::GRID;
constexpr float POINTER_SIZE = 3 * Style::GRID;
constexpr float POINTER_RADIUS = Style::GRID / 2;
constexpr float POINTER_INSET = 3 * Style::GRID;
constexpr float POINTER_DEGREES = 45;
// The actor's tint over the bubble: enough to tell speakers apart, little enough to keep the text's contrast.
constexpr float ACTOR_TINT_ALPHA = 0.14f;
constexpr float POINTER_ALPHA = 1;
// A white veil over the name plate turns the actor's colour into its pastel, so that the name, written in a deeper
// shade of that colour, stands at 4.5:1 or more against it.
constexpr float NAME_PLATE_VEIL_ALPHA = 0.35f;

// ---- Narration: a centred card with a hairline edge.
constexpr float NARRATION_WIDTH_SHARE = 0.9f;
constexpr float NARRATION_PADDING = 4 * Style::GRID;
constexpr float NARRATION_EDGE = 2;
constexpr float UNLIMITED = 1e6f;

// ---- The chat box behind the messages: a light veil where the video melts into the chat. Its top band melts the
// messages out as they scroll up into the video, instead of cutting them off.
constexpr float CHAT_BOX_ALPHA = 0.35f;
constexpr float TOP_MELT = 20 * Style::GRID;

// ---- Stat badges: small pills under the message.
constexpr float BADGE_ICON = 5 * Style::GRID;
constexpr float BADGE_PADDING = 2 * Style::GRID;
constexpr float BADGE_GAP = Style::GRID;
constexpr float BADGE_EDGE = 2;

Label& AddLabel(Node& node, float size, const Color& color, HorizontalAlign align) {
  auto& label = node.Add<Label>();
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetWrap(true);
  label.SetAlignment(align, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  return label;
}

struct BubbleParts {
  Image* frame;
  Image* icon;
  Label* name;
  Image* plate;
  Image* bubble;
  Image* pointer;
  Image* fade;
  Label* text;
};

// One speaker's side: the portrait in its ring next to a bubble whose name plate sits over its text. The player's
// side mirrors the others'.
BubbleParts Side(Node& panel, bool player, const Color& bubbleColor, std::string_view maskName) {
  auto& row = panel.Add<FlexLayout>(FlexDirection::Row);
  row.SetGap(Style::CHAT_SIDE_PADDING);
  row.SetAlignItems(FlexAlign::End);
  row.SetJustify(player ? FlexJustify::End : FlexJustify::Start);
  row.SetPadding({player ? FAR_SIDE_ROOM : 0, player ? 0 : FAR_SIDE_ROOM, 0, 0});

  Node& portrait = panel.AddChild("Portrait");
  auto& portraitItem = portrait.Add<FlexItem>();
  portraitItem.SetWidth(Style::CHAT_PORTRAIT_SIZE);
  portraitItem.SetHeight(Style::CHAT_PORTRAIT_SIZE);
  portraitItem.SetShrink(0);
  auto& portraitBG = Rounded(portrait, PORTRAIT_RADIUS, Style::SURFACE_RAISED);
  portraitBG.SetRaycastTarget(false);
  // The ring round the frame takes the speaker's accent.
  portraitBG.SetOutline(Image::Outline{Style::TEXT_MUTED, Style::CHAT_PORTRAIT_RING, false});
  Node& iconNode = portrait.AddChild("Icon");
  iconNode.Stretch({PORTRAIT_INSET, PORTRAIT_INSET, PORTRAIT_INSET, PORTRAIT_INSET});
  auto& icon = iconNode.Add<Image>();
  icon.SetSprite(ArtSprite(PORTRAIT_ART, {Style::CHAT_PORTRAIT_SIZE, Style::CHAT_PORTRAIT_SIZE}));
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);

  Node& content = panel.AddChild("TextContent");
  content.Add<FlexItem>().SetShrink(1);
  auto& column = content.Add<FlexLayout>(FlexDirection::Column);
  column.SetPadding({Style::CHAT_BUBBLE_PADDING + Style::GRID, Style::CHAT_BUBBLE_PADDING + Style::GRID,
                     Style::CHAT_BUBBLE_PADDING, Style::CHAT_BUBBLE_PADDING});
  column.SetGap(TEXT_GAP);
  // The text takes the bubble's width, so that a long line wraps inside it.
  column.SetAlignItems(FlexAlign::Stretch);
  auto& bubble = Rounded(content, Style::CHAT_BUBBLE_RADIUS, bubbleColor);
  bubble.SetRaycastTarget(false);

  Node& mask = Layer(content, maskName);
  Node& fadeNode = Layer(mask, "Color Gradient Image");
  auto& fade = Rounded(fadeNode, Style::CHAT_BUBBLE_RADIUS, Style::TEXT.WithAlpha(ACTOR_TINT_ALPHA));
  fade.SetRaycastTarget(false);

  Node& pointerNode = content.AddChild("Pointer");
  pointerNode.Add<FlexItem>().SetIgnoreLayout(true);
  pointerNode.SetAnchors({player ? 1.f : 0.f, 0}, {player ? 1.f : 0.f, 0});
  pointerNode.SetSizeDelta({POINTER_SIZE, POINTER_SIZE});
  pointerNode.SetAnchoredPosition({0, POINTER_INSET});
  pointerNode.SetRotation(POINTER_DEGREES);
  auto& pointer = Rounded(pointerNode, POINTER_RADIUS, Style::TEXT_MUTED.WithAlpha(POINTER_ALPHA));
  pointer.SetRaycastTarget(false);

  Node& plateNode = content.AddChild("Actor Name BG");
  auto& plateRow = plateNode.Add<FlexLayout>(FlexDirection::Row);
  plateRow.SetPadding({NAME_PLATE_PADDING, NAME_PLATE_PADDING, 0, 0});
  auto& plateItem = plateNode.Add<FlexItem>();
  plateItem.SetHeight(NAME_PLATE_HEIGHT);
  plateItem.SetAlignSelf(player ? FlexAlign::End : FlexAlign::Start);
  auto& plate = Rounded(plateNode, NAME_PLATE_HEIGHT / 2, Style::SURFACE_RAISED);
  plate.SetRaycastTarget(false);
  Node& veilNode = plateNode.AddChild("veil");
  veilNode.Add<FlexItem>().SetIgnoreLayout(true);
  veilNode.Stretch();
  Rounded(veilNode, NAME_PLATE_HEIGHT / 2, Color::White().WithAlpha(NAME_PLATE_VEIL_ALPHA)).SetRaycastTarget(false);
  Node& nameNode = plateNode.AddChild("Name");
  Label& name = AddLabel(nameNode, Style::CHAT_NAME_SIZE, Style::TEXT, HorizontalAlign::Center);
  name.SetWrap(false);

  Node& textNode = content.AddChild("Text");
  Label& text = AddLabel(textNode, Style::CHAT_TEXT_SIZE, Style::TEXT, HorizontalAlign::Left);
  text.SetAlignment(HorizontalAlign::Left, VerticalAlign::Top);
  // The player speaks from the right: the portrait closes the row.
  if (player) portrait.SetAsLastSibling();
  return {&portraitBG, &icon, &name, &plate, &bubble, &pointer, &fade, &text};
}

void Narration(Node& panel, ZB_MessageElement& element) {
  auto& column = panel.Add<FlexLayout>(FlexDirection::Column);
  column.SetAlignItems(FlexAlign::Centre);
  Node& card = panel.AddChild("BG");
  card.Add<FlexItem>().SetShrink(1);
  auto& cardColumn = card.Add<FlexLayout>(FlexDirection::Column);
  cardColumn.SetPadding({NARRATION_PADDING, NARRATION_PADDING, Style::CHAT_BUBBLE_PADDING, Style::CHAT_BUBBLE_PADDING});
  auto& face = Rounded(card, Style::CHAT_BUBBLE_RADIUS, Style::CHAT_NARRATION_CARD);
  face.SetOutline(Image::Outline{Style::CHAT_NARRATION_EDGE, NARRATION_EDGE, false});
  face.SetRaycastTarget(false);
  Node& textNode = card.AddChild("Text");
  Label& text = AddLabel(textNode, Style::CHAT_TEXT_SIZE, Style::TEXT_MUTED, HorizontalAlign::Center);
  text.SetAlignment(HorizontalAlign::Center, VerticalAlign::Top);
  element.narrationBG = card;
  element.narrationText = text;
  // Narration reads across most of the column, never the whole of it.
  card.Get<FlexItem>()->SetMaxSize(Vec2{Style::CONTENT_WIDTH * NARRATION_WIDTH_SHARE, UNLIMITED});
}

}  // namespace

void RegisterStoryEmojiSprites() {
  for (const auto& [name, file] : EMOJI_ART) {
    auto sprite = ArtSprite(file, {EMOJI_ART_SIZE, EMOJI_ART_SIZE});
    if (!sprite) continue;
    InlineSprites::Register(ZB_EmojiText::InlineSpriteName(name), {sprite->GetTexture(), {0, 0, 1, 1}, 1});
  }
}

ChatView BuildChatView(Node& parent) {
  RegisterStoryEmojiSprites();
  Node& textArea = parent.AddChild("TextArea", false);
  textArea.Stretch();
  textArea.Add<EdgeFade>().SetTop(TOP_MELT);

  Node& box = textArea.AddChild("DialogueBox");
  box.Stretch();
  auto& boxImage = Rounded(box, Style::CARD_RADIUS, Style::INK.WithAlpha(CHAT_BOX_ALPHA));
  boxImage.SetRaycastTarget(false);

  Node& scroll = textArea.AddChild("ScrollView");
  scroll.Stretch();
  // The whole view takes drags, between messages too.
  scroll.Add<Image>().SetColor(Color::Clear());
  scroll.Add<ClipRect>();
  // A second melt over the area's squares its curve: what scrolls up to the mission bar's edge is all but gone
  // there, rather than a faint half line or name plate cut off under the bar.
  scroll.Add<EdgeFade>().SetTop(TOP_MELT);
  auto& scrollView = scroll.Add<ScrollView>();
  scrollView.SetVertical(true);
  scrollView.SetHorizontal(false);

  Node& content = scroll.AddChild("Content");
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto& column = content.Add<FlexLayout>(FlexDirection::Column);
  column.SetGap(Style::CHAT_GAP);
  // Room at the sides for the portrait rings, and above the first message for the melt: a message comes in clear of
  // it and melts only as later ones push it up.
  column.SetPadding({Style::CHAT_SIDE_PADDING, Style::CHAT_SIDE_PADDING, Style::CHAT_GAP, TOP_MELT});
  content.Add<ContentSizeFitter>(false, true);
  scrollView.SetContent(content);

  Node& spawnerNode = parent.AddChild("MessageSpawner", false);
  auto& spawner = spawnerNode.Add<ZB_MessageSpawner>();
  spawner.scrollRect = scrollView;
  spawner.contentRect = content;
  spawner.TextArea = textArea;
  spawner.messageTemplate = BuildMessage;

  ThemeBinding::For(&spawner).Sprite(&boxImage, ThemeSpriteSlotKey::DialogueBoxBg);

  textArea.SetActive(true);
  spawnerNode.SetActive(true);
  spawner.ResetNextButtonGap();
  return {spawner, content, textArea, scrollView};
}

ZB_MessageElement& BuildMessage(Node& parent) {
  Node& root = parent.AddChild("Message", false);
  auto& column = root.Add<FlexLayout>(FlexDirection::Column);
  column.SetGap(Style::GRID);
  root.Add<CanvasGroup>();
  auto& element = root.Add<ZB_MessageElement>();

  Node& player = root.AddChild("PanelPlayer");
  const BubbleParts mine = Side(player, true, Style::CHAT_PLAYER_BUBBLE, "Mask");
  element.panelPlayer = player;
  element.playerPortraitBG = mine.plate;
  element.playerActorIcon = mine.icon;
  element.playerIconOutline = mine.frame;
  element.playerName = mine.name;
  element.playerBubbleBG = mine.bubble;
  element.playerPointer = mine.pointer;
  element.playerFade = mine.fade;
  element.playerText = mine.text;

  Node& npc = root.AddChild("PanelNPC");
  const BubbleParts theirs = Side(npc, false, Style::CHAT_NPC_BUBBLE, "Mask (1)");
  element.panelNPC = npc;
  element.npcPortraitBG = theirs.plate;
  element.npcActorIcon = theirs.icon;
  element.npcIconOutline = theirs.frame;
  element.npcName = theirs.name;
  element.npcBubbleBG = theirs.bubble;
  element.npcPointer = theirs.pointer;
  element.npcFade = theirs.fade;
  element.npcText = theirs.text;

  Node& narration = root.AddChild("PanelNarration");
  Narration(narration, element);
  element.panelNarration = narration;

  Node& badges = root.AddChild("VarBadges", false);
  auto& badgeRow = badges.Add<FlexLayout>(FlexDirection::Row);
  badgeRow.SetWrap(true);
  badgeRow.SetGap(BADGE_GAP);
  badgeRow.SetJustify(FlexJustify::Centre);
  element.varBadgesParent = badges;
  element.varBadgeTemplate = BuildVarBadge;
  return element;
}

ZB_VarBadgeView& BuildVarBadge(Node& parent) {
  Node& root = parent.AddChild("VarBadge", false);
  auto& row = root.Add<FlexLayout>(FlexDirection::Row);
  row.SetPadding({BADGE_PADDING, BADGE_PADDING, 0, 0});
  row.SetGap(BADGE_GAP);
  row.SetAlignItems(FlexAlign::Centre);
  root.Add<FlexItem>().SetHeight(Style::CHAT_BADGE_HEIGHT);
  auto& view = root.Add<ZB_VarBadgeView>();
  view.canvasGroup = root.Add<CanvasGroup>();
  auto& background = Rounded(root, Style::CHAT_BADGE_HEIGHT / 2, Style::CHAT_BADGE_FACE);
  background.SetOutline(Image::Outline{Style::ACCENT.WithAlpha(0.5f), BADGE_EDGE, false});
  background.SetRaycastTarget(false);
  view.backgroundImage = background;

  Node& icon = root.AddChild("Icon");
  auto& iconItem = icon.Add<FlexItem>();
  iconItem.SetWidth(BADGE_ICON);
  iconItem.SetHeight(BADGE_ICON);
  auto& iconImage = icon.Add<Image>();
  iconImage.SetPreserveAspect(true);
  iconImage.SetRaycastTarget(false);
  view.iconImage = iconImage;

  Node& name = root.AddChild("Name");
  Label& nameLabel = AddLabel(name, Style::CHAT_BADGE_TEXT_SIZE, Style::TEXT_MUTED, HorizontalAlign::Center);
  nameLabel.SetWrap(false);
  view.nameLabel = nameLabel;
  Node& value = root.AddChild("Value");
  Label& valueLabel = AddLabel(value, Style::CHAT_BADGE_TEXT_SIZE, Style::TEXT, HorizontalAlign::Center);
  valueLabel.SetWrap(false);
  view.valueLabel = valueLabel;
  return view;
}

}  // namespace lorimend
