#include "scenes/PanelTemplates.h"

#include "scenes/EndPanelTemplates.h"

#include "engine/core/DependencyResolver.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/FirstLaunchTelemetry.h"
#include "game/boot/BootLoadingProgress.h"
#include "game/boot/InternetChecker.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/FetchingIconAnimator.h"
#include "game/panels/FetchingPanel.h"
#include "game/panels/GenericPopUp.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"
#include "game/themes/ThemeImageBind.h"
#include "scenes/EndPanelTemplates.h"
#include "scenes/GateTemplates.h"
#include "scenes/MissionTemplates.h"
#include "scenes/PanelCards.h"
#include "scenes/SettingsTemplates.h"
#include "scenes/ShopTemplates.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace lorimend {
namespace {

// ---- The fetching overlay: a progress ring round a medallion with a chat bubble typing.
constexpr float FETCH_RING_SIZE = 45 * Style::GRID;
constexpr float FETCH_RING_WIDTH = 2 * Style::GRID;
constexpr float FETCH_RING_Y = 15 * Style::GRID;
constexpr float FETCH_GLOW_SIZE = 1000;
constexpr float FETCH_GLOW_ALPHA = 0.2f;
constexpr float FETCH_GLOW_FALLOFF = 1.6f;
// A glow has no edges to keep sharp; a quarter of the density is a sixteenth of the texture.
constexpr float GLOW_PIXELS_PER_UNIT = 0.25f;
// The words hang under the ring, however many lines the title takes in a language.
constexpr float FETCH_WORDS_TOP = FETCH_RING_Y - FETCH_RING_SIZE / 2 - 6 * Style::GRID;
constexpr float BUBBLE_WIDTH = 20 * Style::GRID;
constexpr float BUBBLE_HEIGHT = 14 * Style::GRID;
constexpr float BUBBLE_RADIUS = 5 * Style::GRID;
constexpr float BUBBLE_TAIL = 4 * Style::GRID;
constexpr float DOT_SIZE = 3 * Style::GRID;
constexpr float DOT_GAP = 5 * Style::GRID;
constexpr std::array<float, 3> DOT_ALPHAS{1.f, 0.7f, 0.4f};

// ---- Hints: a bubble above the bottom controls with a tap ripple at its start.
constexpr float HINT_WIDTH = 1080 - 2 * 12 * Style::GRID;
// The gap between a hint and what lies under it, and its tail's reach below the bubble.
constexpr float HINT_LIFT = 2 * Style::GRID;
constexpr float HINT_TAIL = 3 * Style::GRID;
constexpr float SQRT_TWO = 1.41421356f;
constexpr float HINT_TAIL_SIDE = HINT_TAIL * SQRT_TWO;
constexpr float HINT_TAIL_RADIUS = Style::GRID / 2;
constexpr float HINT_TAIL_DEGREES = 45;
constexpr float HINT_RIPPLE = 10 * Style::GRID;
constexpr float HINT_DOT = 4 * Style::GRID;
constexpr float HINT_RIPPLE_ALPHA = 0.28f;
constexpr float HINT_PADDING = 4 * Style::GRID;

void ChatBubbleIcon(Node& icon) {
  Node& bubble = icon.AddChild("bubble");
  bubble.Place({0.5f, 0.5f}, {BUBBLE_WIDTH, BUBBLE_HEIGHT}, {0, BUBBLE_TAIL / 2});
  // The bubble takes the pointer, so that the icon swells under it.
  Rounded(bubble, BUBBLE_RADIUS, Style::ACCENT);
  Node& tail = icon.AddChild("tail");
  tail.Place({0.5f, 0.5f}, {BUBBLE_TAIL, BUBBLE_TAIL}, {-BUBBLE_WIDTH / 4, BUBBLE_TAIL / 2 - BUBBLE_HEIGHT / 2});
  tail.SetRotation(45);
  Rounded(tail, Style::GRID / 2, Style::ACCENT).SetRaycastTarget(false);
  for (size_t dot = 0; dot < DOT_ALPHAS.size(); ++dot) {
    const float x = (static_cast<float>(dot) - 1) * DOT_GAP;
    Disc(bubble, "dot", DOT_SIZE, Style::ON_ACCENT.WithAlpha(DOT_ALPHAS[dot]), {x, 0});
  }
}

// A label whose node grows with its text, hung from its top at y in the middle of the parent.
Label& HangingLabel(Node& parent, std::string_view name, std::string_view text, float size, const Color& color,
                    float y) {
  Node& node = parent.AddChild(std::string(name));
  node.Place({0.5f, 0.5f}, {Style::CONTENT_WIDTH, size}, {0, y});
  node.SetPivot({0.5f, 1});
  node.Add<ContentSizeFitter>(false, true);
  auto& label = node.Add<Label>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetWrap(true);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Top);
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace

namespace {

// A resume onto either end panel plays no video: the loading overlay and the first-launch report ask for that here.
bool EndPanelShown() {
  if (!UIManager::HasInstance()) return false;
  const UIManager& manager = UIManager::Instance();
  return manager.IsPanelActive<EpisodeEndPanel>() || manager.IsPanelActive<ComingSoonPanel>();
}

}  // namespace

UIManager& BuildPanelManager(Node& parent) {
  Node& node = parent.AddChild("UIManager", false);
  node.Stretch();
  auto& canvas = node.Add<Canvas>();
  canvas.SetSortOrder(Style::PANEL_SORT_ORDER);
  canvas.SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  auto& manager = node.Add<UIManager>();
  manager.panelTemplates = {PanelTemplate::Of<NoInternet>(BuildNoInternet)};
  std::ranges::move(EndPanelTemplates(), std::back_inserter(manager.panelTemplates));
  std::ranges::move(MissionPanelTemplates(), std::back_inserter(manager.panelTemplates));
  std::ranges::move(SettingsPanelTemplates(), std::back_inserter(manager.panelTemplates));
  std::ranges::move(ShopPanelTemplates(), std::back_inserter(manager.panelTemplates));
  std::ranges::move(GatePanelTemplates(), std::back_inserter(manager.panelTemplates));
  BootLoadingProgress::endPanelShown = EndPanelShown;
  FirstLaunchTelemetry::endPanelShown = EndPanelShown;
  node.SetActive(true);
  return manager;
}

Node& BuildNoInternet(Node& container) {
  Node& root = container.AddChild("NoInternet", false);
  root.Stretch();
  auto& panel = root.Add<NoInternet>();
  panel.useCascadeEffect = true;
  Node& scrim = root.AddChild("scrim");
  scrim.Stretch();
  Scrim(scrim, Style::SCRIM);

  Node& content = ModalCard(root, "card", "");
  EmblemHead(content, "icon", "no-connection.svg", Style::EMBLEM_SIZE);
  Localized(Heading(content, "title", "No connection"));
  Localized(BodyText(content, "message",
                     "The next part of your story needs the internet. Check your connection and try again."));
  panel.retryButton = &PrimaryButton(content, "retryButton", "Try again");
  Localized(*panel.retryButton->GetNode().FindChildPath("text")->Get<Label>());
  return root;
}

FetchingPanel& BuildFetchingPanel(Node& parent) {
  // The host stays awake so that the overlay is found while it rests hidden.
  Node& host = parent.AddChild("FetchingPanel", false);
  host.Stretch();
  auto& panel = host.Add<FetchingPanel>();
  Node& root = host.AddChild("overlay", false);
  root.Stretch();
  // The base takes every touch while the overlay is up.
  Scrim(root, Style::INK);
  panel.panelRoot = &root;
  panel.fadeGroup = &root.Add<CanvasGroup>();

  Node& glow = root.AddChild("background");
  glow.Place({0.5f, 0.5f}, {FETCH_GLOW_SIZE, FETCH_GLOW_SIZE}, {0, FETCH_RING_Y});
  auto& glowImage = glow.Add<Image>();
  glowImage.SetSprite(Shapes::RadialGlow(FETCH_GLOW_SIZE, FETCH_GLOW_FALLOFF, GLOW_PIXELS_PER_UNIT));
  glowImage.SetColor(Style::ACCENT.WithAlpha(FETCH_GLOW_ALPHA));
  glowImage.SetRaycastTarget(false);
  panel.backgroundImage = &glowImage;
  glow.Add<ThemeImageBind>().slotKey = ThemeSpriteSlotKey::FetchingPanelBg;

  Node& ring = root.AddChild("ring");
  ring.Place({0.5f, 0.5f}, {FETCH_RING_SIZE, FETCH_RING_SIZE}, {0, FETCH_RING_Y});
  Disc(ring, "track", FETCH_RING_SIZE, Style::SURFACE_RAISED).GetNode().Add<ThemeImageBind>().slotKey =
      ThemeSpriteSlotKey::FetchingProgressBg;
  Image& fill = Disc(ring, "fill", FETCH_RING_SIZE, Style::ACCENT);
  fill.GetNode().Add<ThemeImageBind>().slotKey = ThemeSpriteSlotKey::FetchingProgressFill;
  fill.SetType(Image::Type::Filled);
  fill.SetFillMethod(Image::FillMethod::Radial360);
  fill.SetFillOrigin(Image::FillOrigin::Top);
  fill.SetFillAmount(FetchingPanel::MINIMUM_FILL);
  panel.fillImage = &fill;
  Disc(ring, "medallion", FETCH_RING_SIZE - 2 * FETCH_RING_WIDTH, Style::SURFACE);

  Node& icon = ring.AddChild("fetchingIcon");
  icon.Place({0.5f, 0.5f}, {Style::ICON_SIZE, Style::ICON_SIZE});
  ChatBubbleIcon(icon);
  icon.Add<FetchingIconAnimator>();

  Label& title = Localized(
      HangingLabel(root, "title", "Opening the next chapter", Style::HEADING_SIZE, Style::TEXT, FETCH_WORDS_TOP));
  // The caption hangs from the title's foot, so a title of two lines pushes it down rather than running into it.
  Node& foot = title.GetNode().AddChild("foot");
  foot.SetAnchors({0.5f, 0}, {0.5f, 0});
  Localized(
      HangingLabel(foot, "caption", "Your story is on its way", Style::BODY_SIZE, Style::TEXT_MUTED, -Style::CARD_GAP));
  host.SetActive(true);
  // Downloads drive whichever overlay is placed at the time, and none once it is gone.
  ChapterBundleManager::UseFetchingPanel(
      []() -> FetchingPanelView* { return DependencyResolver::Resolve<FetchingPanel>(); });
  return panel;
}

GenericPopUp& BuildGenericPopUp(Node& parent) {
  Node& root = parent.AddChild("GenericPopUp", false);
  root.Stretch();
  // Purchase messages answer taps made in the panels, so the pop-up draws and takes touches above all of them.
  auto& canvas = root.Add<Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortOrder(Style::OVERLAY_SORT_ORDER);
  Scrim(root, Style::INK);
  Node& content = ModalCard(root, "popup", "");
  Node& window = *content.Parent();
  // The pop-up answers purchases, so it wears the shop's bag at its head.
  Node& emblem = FixedRow(content, "emblem", Style::PURCHASE_EMBLEM_SIZE, Style::PURCHASE_EMBLEM_SIZE);
  ArtImage(emblem, "art", "purchase-emblem.svg", {Style::PURCHASE_EMBLEM_SIZE, Style::PURCHASE_EMBLEM_SIZE},
           Color::White());
  auto& popup = window.Add<Popup>();
  popup.descriptionTxt = &BodyText(content, "description", "");
  popup.descriptionTxt->SetColor(Style::TEXT);
  Node& row = content.AddChild("buttonRow");
  row.Add<FlexLayout>(FlexDirection::Column);
  popup.button = &PrimaryButton(row, "popupButton", "OK");
  popup.btnTxt = popup.button->GetNode().FindChildPath("text")->Get<Label>();
  auto& popUp = root.Add<GenericPopUp>();
  popUp.popup = &popup;
  root.SetActive(true);
  return popUp;
}

FtuePanel& BuildFtueHint(Node& parent, std::string name, std::string_view text, DismissMode mode, float bottom,
                         std::optional<float> pointAt) {
  Node& root = parent.AddChild(std::move(name), false);
  root.Stretch();
  auto& hint = root.Add<FtuePanel>();
  hint.dismissMode = mode;

  Node& bubble = root.AddChild("bubble");
  bubble.SetAnchors({0.5f, 0}, {0.5f, 0});
  bubble.SetPivot({0.5f, 0});
  bubble.SetSizeDelta({HINT_WIDTH, Style::TOUCH_TARGET});
  bubble.SetAnchoredPosition({0, bottom + (pointAt ? HINT_TAIL : 0) + HINT_LIFT});
  auto& row = bubble.Add<FlexLayout>(FlexDirection::Row);
  row.SetPadding({HINT_PADDING, HINT_PADDING, HINT_PADDING, HINT_PADDING});
  row.SetGap(Style::CARD_GAP);
  row.SetAlignItems(FlexAlign::Centre);
  bubble.Add<ContentSizeFitter>(false, true);
  ShadowBehind(bubble, Style::CARD_RADIUS);
  if (pointAt) {
    // A square turned on its corner, half hidden behind the bubble, is the tail.
    Node& tail = bubble.AddChild("tail");
    tail.Add<FlexItem>().SetIgnoreLayout(true);
    tail.SetAnchors({0.5f, 0}, {0.5f, 0});
    tail.SetSizeDelta({HINT_TAIL_SIDE, HINT_TAIL_SIDE});
    tail.SetAnchoredPosition({*pointAt, 0});
    tail.SetRotation(HINT_TAIL_DEGREES);
    Rounded(tail, HINT_TAIL_RADIUS, Style::SURFACE_RAISED).SetRaycastTarget(false);
  }
  Node& surface = bubble.AddChild("surface");
  surface.Add<FlexItem>().SetIgnoreLayout(true);
  surface.Stretch();
  Rounded(surface, Style::CARD_RADIUS, Style::SURFACE_RAISED).SetRaycastTarget(false);

  Node& ripple = FixedRow(bubble, "tapIcon", HINT_RIPPLE, HINT_RIPPLE);
  Disc(ripple, "ring", HINT_RIPPLE, Style::ACCENT.WithAlpha(HINT_RIPPLE_ALPHA));
  Disc(ripple, "dot", HINT_DOT, Style::ACCENT);

  Node& message = bubble.AddChild("message");
  message.Add<FlexItem>().SetGrow(1);
  auto& label = message.Add<Label>();
  label.SetText(text);
  label.SetFontSize(Style::BODY_SIZE);
  label.SetColor(Style::TEXT);
  label.SetWrap(true);
  label.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  Localized(label);
  root.SetActive(true);
  return hint;
}

InternetChecker& BuildInternetChecker(Node& parent, std::string_view contentUrl) {
  Node& node = parent.AddChild("InternetChecker", false);
  auto& checker = node.Add<InternetChecker>();
  checker.testUrls = {InternetChecker::ProbeUrl(contentUrl)};
  node.SetActive(true);
  return checker;
}

}  // namespace lorimend
