/*
 * Builds the panel's element tree once, on the first start or open, and from then on only shows,
 * hides and refreshes it. Open fits the padding, counts the panel as open, refreshes the header
 * and passes through SwitchTab, which shows one pane and refreshes its tab. Update samples and
 * refits every frame, but polls the visible tab only while the panel is open and no pointer is
 * down. The panes, tab buttons and tab objects share one index, the value of the Tab enum, so
 * their orders must agree. The static open count is shared by all panels and must change only when
 * _open does.
 */
#include "devtools/panel/DevToolsPanel.h"

#include "devtools/panel/DevToolsTabs.h"
#include "devtools/ui/DevElement.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Screen.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/input/EventSystem.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/Containers.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/hud/MissionBarSlim.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/store/ads/BannerAdController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lorimend {
namespace {

using UI = DevToolsUI;

constexpr int SORT_ORDER = 1100;
constexpr float MATCH_HEIGHT = 1;
constexpr float REFERENCE_HEIGHT = 1920;
constexpr float WINDOW_RADIUS = 24;
constexpr float EDGE_TOP_BOTTOM = 44, EDGE_SIDES = 20;
constexpr float DOT_SIZE = 16;
constexpr float CLOSE_WIDTH = 100;
constexpr float TAB_RADIUS = 12, TAB_MARGIN = 4, TAB_ACCENT_ALPHA = 0.16f;
constexpr float STRIP_KEY_GAP = 8;
constexpr int FPS_AVERAGE = 12;
// With a target of 60 these come to about 57 and 42 frames a second, so 50 counts as fair.
constexpr float FPS_GOOD = 0.95f * DevToolsPanel::TARGET_FPS, FPS_FAIR = 0.7f * DevToolsPanel::TARGET_FPS;
constexpr std::string_view NONE = "—";
// Indexed by the Tab value, so the order must follow the enum. The last label, "Clear", belongs to
// Tab::Danger.
constexpr std::string_view TAB_LABELS[DevToolsPanel::TAB_COUNT] = {"Console",  "Debug", "Story",
                                                                   "Missions", "Cloud", "Clear"};

// A label that keeps its size when its row runs short.
DevElement& Text(DevElement& parent, std::string_view text, const Color& color, float size, std::string_view name) {
  DevElement& label = UI::Text(parent, name, text, color, size);
  label.SetShrink(0);
  return label;
}

size_t Index(DevToolsPanel::Tab tab) { return static_cast<size_t>(tab); }

// Whole units in the invariant format "0".
std::string Whole(float value) { return FixedText(value, 0); }

}  // namespace

bool DevToolsPanel::AnyOpen() { return _openCount > 0; }

DevToolsPanel::~DevToolsPanel() {
  // OnDestroy clears _open after its own decrement, so a panel that went through it is not counted
  // down a second time here.
  if (_open) --_openCount;
}

void DevToolsPanel::OnCreate() { DependencyResolver::Register(*this); }

void DevToolsPanel::OnStart() {
  EnsureBuilt();
  // Open may have run before the start; a panel already open then stays visible.
  if (!_open && _root) _root->SetDisplay(false);
}

void DevToolsPanel::OnDestroy() {
  // A panel destroyed while open must not leave the game believing a panel is in front of it.
  if (_open) --_openCount;
  // Cleared so that the destructor does not lower the shared count again.
  _open = false;
  if (_doc) _doc->Destroy();
}

void DevToolsPanel::TogglePanel() {
  if (_open) {
    Close();
  } else {
    Open();
  }
}

void DevToolsPanel::Open() {
  // Open can be called before OnStart, so the tree is built here if need be; _root is dereferenced
  // just below.
  EnsureBuilt();
  ApplySafeArea();
  _root->SetDisplay(true);
  // Counts only the change from closed to open, so opening twice adds one and a single Close takes
  // it back.
  if (!_open) ++_openCount;
  _open = true;
  RefreshHeader();
  // Goes through SwitchTab even though the tab is unchanged, because that call also refreshes its
  // contents, which are not polled while the panel is closed.
  SwitchTab(_activeTab);
}

// Harmless on a closed or unbuilt panel. The tree is hidden, not destroyed, so the next Open
// reuses the panes and the last active tab.
void DevToolsPanel::Close() {
  if (_root) _root->SetDisplay(false);
  if (_open) --_openCount;
  _open = false;
}

void DevToolsPanel::EnsureBuilt() {
  if (_built) return;
  Node& doc = GetNode().AddChild("DevToolsDocument");
  doc.Stretch();
  Canvas& canvas = doc.Add<Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortOrder(SORT_ORDER);
  canvas.SetMatchWidthOrHeight(MATCH_HEIGHT);
  _doc = doc;
  Node& docRoot = doc.AddChild("DevToolsRoot");
  _docRoot = docRoot;
  FitDocument();
  Build();
  _built = true;
}

// Sizes and places the root so that it covers the screen in units of its own, undoing whatever
// scale and offset the document node has. It runs every frame, open or not, and so follows a
// change of screen size.
void DevToolsPanel::FitDocument() {
  if (!_doc || !_docRoot) return;
  Vec2 screen = SceneManager::Get().ScreenSize();
  // A screen without a size would lead to a division by zero below; the last fit is kept until a
  // later frame has one.
  if (screen.y <= 0 || screen.x <= 0) return;
  // One document unit is screen height / 1920 pixels whatever canvas holds the panel.
  float pixelsPerUnit = screen.y / REFERENCE_HEIGHT;
  const Affine& toWorld = _doc->LocalToWorld();
  // The length of the transform's first axis is the document's scale, whether or not the document
  // is rotated.
  float docScale = std::sqrt(toWorld[0][0] * toWorld[0][0] + toWorld[0][1] * toWorld[0][1]);
  if (docScale <= 0) return;
  Node& root = *_docRoot;
  // The height always comes to 1920 units and the width follows the aspect: a 1080x2400 screen has
  // 1.25 pixels per unit and gives 864x1920.
  Vec2 size = screen / pixelsPerUnit;
  // The world origin as seen from the document, measured from the minimum corner of its rectangle
  // because the root is anchored there.
  Vec2 origin = Apply(_doc->WorldToLocal(), Vec2(0, 0)) - _doc->LocalRect().Min();
  // Divides the document's own scale out: with 1.25 pixels per unit and a document scale of 2.5
  // the root gets 0.5, and 0.5 times 2.5 is 1.25 again.
  float scale = pixelsPerUnit / docScale;
  // As this runs every frame, the node is written to only when something has changed.
  if (root.SizeDelta() == size && root.AnchoredPosition() == origin && root.Scale() == Vec2(scale)) return;
  root.SetAnchors({0, 0}, {0, 0});
  root.SetPivot({0, 0});
  root.SetSizeDelta(size);
  root.SetAnchoredPosition(origin);
  root.SetScale(scale);
}

void DevToolsPanel::Build() {
  Node& docRoot = *_docRoot;
  DevElement& root = DevElement::Create(docRoot, "DevToolsBackdrop");
  root.SetAbsolute(0, 1, 0, 0);
  root.SetBackground(UI::Backdrop);
  root.SetTakesInput(true);
  Node* rootNode = &root.GetNode();
  root.Clicked.Connect(*this, [this, rootNode](const PointerEvent& event) {
    // Only a press on the backdrop itself closes the panel; one that hit another node is ignored.
    if (event.hit == rootNode) Close();
  });
  _root = root;

  DevElement& window = DevElement::Create(root.GetNode(), "DevToolsWindow");
  // Growing, shrinking and a zero minimum height let the window take the height left by the
  // backdrop's padding, even when its contents want more; the excess is clipped.
  window.SetGrow(1);
  window.SetShrink(1);
  window.SetMinHeight(0);
  window.SetBackground(UI::Bg);
  window.SetClipContent(true);
  UI::SetRadius(window, WINDOW_RADIUS);
  UI::SetBorder(window, 1, UI::Border);
  // Taps inside the window stay there instead of reaching the backdrop.
  window.SetTakesInput(true);
  _window = window;

  BuildHeader(window);
  BuildStatusStrip(window);
  BuildTabBar(window);

  DevElement& content = DevElement::Create(window.GetNode(), "DevToolsContent");
  content.SetGrow(1);
  content.SetShrink(1);
  content.SetMinHeight(0);
  content.SetClipContent(true);
  content.SetBackground(UI::Pane);
  _content = content;

  _tabs = MakeDevToolsTabs(*this);
  for (size_t index = 0; index < TAB_COUNT; ++index) {
    // Every slot ends up with a pane, an empty one where there is no tab object. MakePane hides
    // the pane it makes, and SwitchTab later shows the chosen one.
    _panes[index] = _tabs[index] ? _tabs[index]->Build(content) : MakePane(content);
  }
  ApplySafeArea();
}

DevElement& DevToolsPanel::MakePane(DevElement& parent) {
  DevElement& pane = DevElement::Create(parent.GetNode(), "pane");
  pane.SetGrow(1);
  pane.SetShrink(1);
  pane.SetMinHeight(0);
  pane.SetDisplay(false);
  return pane;
}

void DevToolsPanel::BuildHeader(DevElement& window) {
  DevElement& header = UI::Block(&window);
  header.SetBackground(UI::Bg);
  header.SetPadding({UI::S3, UI::S3, UI::S2, UI::S3});
  header.SetBorderWidths({0, 0, 1, 0}, UI::Border);

  DevElement& row = UI::Row(&header, UI::S2);
  DevElement& dot = UI::Block(&row);
  dot.SetWidth(DOT_SIZE);
  dot.SetHeight(DOT_SIZE);
  dot.SetBackground(UI::Success);
  dot.SetRadius(DOT_SIZE / 2);
  dot.SetMargin({0, UI::S2, 0, 0});
  DevElement& title = Text(row, "DEV TOOLS", UI::TextHi, UI::FontDisplay, "title");
  title.SetBold(true);
  title.SetLetterSpacing(2);
  DevElement& tag = Text(row, "internal · QA", UI::TextLow, UI::FontCaption, "tag");
  tag.SetMargin({UI::S2, 0, 0, 0});
  // An empty block that grows takes up the spare width and pushes the close button to the far end
  // of the row.
  UI::Block(&row).SetGrow(1);
  DevElement& close = UI::Btn(&row, "✕", UI::Tone::Neutral, UI::TapSm);
  close.GetNode().SetName("DevToolsClose");
  close.SetWidth(CLOSE_WIDTH);
  UI::ButtonOf(close).Clicked.Connect(close, [this] { Close(); });

  DevElement& pills = UI::Block(&header);
  pills.SetDirection(FlexDirection::Row);
  pills.SetWrap(true);
  pills.Box().SetAlignItems(FlexAlign::Start);
  auto pill = [&pills](std::string_view text, const Color& background, std::optional<Color> fg) -> DevElement& {
    DevElement& made = UI::Pill(&pills, text, background, fg);
    // Starts from the margin the kit gave the pill and changes only the bottom, which keeps the
    // lines apart when the pills wrap.
    Insets margin = made.Item().Margin();
    margin.bottom = 8;
    made.SetMargin(margin);
    return made;
  };
  // The three texts are placeholders until Open calls RefreshHeader.
  _envPill = pill("DEV · v—", UI::Primary, std::nullopt);
  _storyPill = pill("STORY · —", UI::Raised, UI::TextHi);
  _chapterPill = pill("CURRENT · —", UI::Raised, UI::TextHi);
}

// Appends a key and a value straight to the strip and returns the value, the only part that later
// refreshes rewrite. It shows a dash until then.
DevElement& DevToolsPanel::StripCell(DevElement& strip, std::string_view key) {
  DevElement& keyLabel = Text(strip, key, UI::TextLow, UI::FontCaption, "key");
  keyLabel.SetMargin({0, STRIP_KEY_GAP, 0, 0});
  DevElement& value = Text(strip, NONE, UI::TextHi, UI::FontCaption, "value");
  value.SetBold(true);
  value.SetMargin({0, UI::S4, 0, 0});
  return value;
}

void DevToolsPanel::BuildStatusStrip(DevElement& window) {
  DevElement& strip = UI::Row(&window, 0);
  strip.SetBackground(UI::Bg);
  strip.SetPadding({UI::S3, UI::S3, UI::S2, UI::S1});
  strip.SetBorderWidths({0, 0, 1, 0}, UI::Border);
  _stripEnv = StripCell(strip, "Environment");
  // The environment may be long; it gives way before the readouts do.
  _stripEnv->SetShrink(1);
  UI::Block(&strip).SetGrow(1);
  _stripFps = StripCell(strip, "FPS");
  _stripMem = StripCell(strip, "Memory");
  // The memory colour is set once here, whereas RefreshFpsPill recolours the frame rate each time.
  _stripMem->SetTextColor(UI::WarningHi);
  _stripMem->SetMargin({});
}

Color DevToolsPanel::TabAccent(Tab tab) {
  switch (tab) {
    case Tab::Console:
      return UI::CyanHi;
    case Tab::Debug:
      return UI::PrimaryHi;
    case Tab::Story:
      return UI::SuccessHi;
    case Tab::Missions:
      return UI::WarningHi;
    case Tab::Cloud:
      return UI::PurpleHi;
    case Tab::Danger:
      return UI::DangerHi;
  }
  // Reached only by a value outside the enum.
  return UI::TextLow;
}

void DevToolsPanel::BuildTabBar(DevElement& window) {
  DevElement& bar = UI::Block(&window);
  bar.SetDirection(FlexDirection::Row);
  bar.SetBackground(UI::Bg);
  bar.SetPadding({UI::S2, UI::S2, UI::S2, UI::S1});
  bar.SetBorderWidths({0, 0, 1, 0}, UI::Border);
  for (size_t index = 0; index < TAB_COUNT; ++index) {
    DevElement& button = UI::Btn(&bar, TAB_LABELS[index], UI::Tone::Neutral, UI::TapMd);
    button.GetNode().SetName(fmt::format("Tab{}", TAB_LABELS[index]));
    button.SetGrow(1);
    // A zero basis with equal growth shares the bar's width evenly, whatever the length of each
    // label.
    button.SetBasis(0);
    button.SetShrink(0);
    button.SetMargin({TAB_MARGIN, TAB_MARGIN, 0, 0});
    // Padding 6 on every side with the label shrinking to fit: with none a label ran out of its tab at 540x1260.
    button.SetPadding({UI::S1, UI::S1, UI::S1, UI::S1});
    button.SetTextWrap(false);
    // On a narrow screen a long label takes a smaller size rather than running out of its tab.
    button.TextLabel()->SetAutoSize(true, UI::FontCaption, UI::FontBody);
    button.SetBackground(Color::Clear());
    button.SetTextColor(UI::TextLow);
    button.SetBorder(0, UI::Border);
    button.SetRadius(TAB_RADIUS);
    // Both colours are the same, so hovering leaves the tab's background alone. SwitchTab must
    // renew the pair whenever it changes the background.
    button.userData = DevElement::HoverPair{Color::Clear(), Color::Clear()};
    Tab tab = static_cast<Tab>(index);
    UI::ButtonOf(button).Clicked.Connect(button, [this, tab] { SwitchTab(tab); });
    _tabButtons[index] = button;
  }
}

void DevToolsPanel::ApplySafeArea() {
  if (!_root) return;
  Vec2 screen = SceneManager::Get().ScreenSize();
  if (screen.y <= 0) return;
  // Converts pixels to panel units. On a screen 2400 pixels high s is 0.8, so a top inset of 100
  // pixels becomes 80 units, and with the edge of 44 the padding is 124.
  float s = REFERENCE_HEIGHT / screen.y;
  Insets unsafe = Screen::SafeArea();
  // The banner is drawn above the whole app, so the window's bottom rows would lie under it.
  _bannerClearance = BannerAdController::BannerVisible();
  float banner = _bannerClearance
                     ? MissionBarSlim::BannerHeightUnits(std::min(screen.x, screen.y), 0, screen.y / REFERENCE_HEIGHT)
                     : 0;
  _root->SetPadding({s * unsafe.left + EDGE_SIDES, s * unsafe.right + EDGE_SIDES,
                     s * unsafe.bottom + banner + EDGE_TOP_BOTTOM, s * unsafe.top + EDGE_TOP_BOTTOM});
}

// Restyles every button, not just the two that change, so it can be called repeatedly and for the
// tab already shown. Before the tree is built it merely records the tab, which Open then applies.
void DevToolsPanel::SwitchTab(Tab tab) {
  _activeTab = tab;
  for (size_t index = 0; index < TAB_COUNT; ++index) {
    if (_panes[index]) _panes[index]->SetDisplay(index == Index(tab));
    if (DevElement* button = _tabButtons[index].Get()) {
      bool active = index == Index(tab);
      Color accent = TabAccent(static_cast<Tab>(index));
      Color background = active ? accent.WithAlpha(TAB_ACCENT_ALPHA) : Color::Clear();
      button->SetTextColor(active ? accent : UI::TextLow);
      button->SetBackground(background);
      button->SetBorder(active ? 1 : 0, accent);
      button->userData = DevElement::HoverPair{background, background};
    }
  }
  if (DevToolsTab* shown = _tabs[Index(tab)].get()) shown->Refresh();
}

void DevToolsPanel::Update() {
  float delta = FrameTime::UnscaledDelta();
  // Sampling comes before the check for an open panel, so the readouts already have a history when
  // it opens.
  _samples.SampleFps(delta);
  _samples.SampleMemory(delta);
  FitDocument();
  if (!_open) return;
  // Handled ahead of the timer and the pointer check, as it changes only padding and rebuilds no
  // rows.
  if (_bannerClearance != BannerAdController::BannerVisible()) ApplySafeArea();
  _pollTimer += delta;
  if (_pollTimer < POLL_SECONDS) return;
  // Rows rebuilt under a finger would take the tap away from what it pressed; the poll waits for the release.
  if (PointerHeld()) return;
  _pollTimer = 0;
  RefreshFpsPill();
  if (DevToolsTab* shown = _tabs[Index(_activeTab)].get()) shown->Poll();
}

R2CloudConfig* DevToolsPanel::Cfg() { return DependencyResolver::Resolve<R2CloudConfig>(); }

std::string DevToolsPanel::StoryId() {
  const Containers* containers = DependencyResolver::Resolve<Containers>();
  const ConfigContainer* config = containers ? containers->GetConfigContainer() : nullptr;
  // A missing container, a missing config and an empty id all end in the same dash.
  std::string id = config ? config->StoryId() : std::string();
  return id.empty() ? std::string(NONE) : id;
}

std::string DevToolsPanel::FormatBytes(int64_t bytes) {
  constexpr float KB = 1024.f, MB = KB * 1024.f, GB = MB * 1024.f;
  std::string sign = bytes < 0 ? "-" : "";
  // Negating the lowest int64 would overflow, so one is added before the negation and given back
  // in unsigned arithmetic. For -5120 this is 5119 + 1 = 5120, printed as "-5 KB".
  uint64_t magnitude = bytes < 0 ? static_cast<uint64_t>(-(bytes + 1)) + 1 : static_cast<uint64_t>(bytes);
  auto value = static_cast<float>(magnitude);
  // Compares the exact integer, so small counts are printed without passing through float. Larger
  // ones are scaled: 1572864 / 1048576 gives "1.5 MB".
  if (magnitude < 1024) return fmt::format("{}{} B", sign, magnitude);
  if (value < MB) return fmt::format("{}{} KB", sign, Whole(value / KB));
  if (value < GB) return fmt::format("{}{} MB", sign, FixedText(value / MB, 1));
  return fmt::format("{}{} GB", sign, FixedText(value / GB, 2));
}

Color DevToolsPanel::FpsColor(float fps) {
  return fps >= FPS_GOOD ? UI::SuccessHi : fps >= FPS_FAIR ? UI::WarningHi : UI::DangerHi;
}

bool DevToolsPanel::PointerHeld() { return EventSystem::Get().AnyPressed(); }

void DevToolsPanel::RefreshHeader() {
  R2CloudConfig* config = Cfg();
  // Only Prod mode counts as production; any other mode is shown as DEV. A missing configuration
  // has its own text and colour, so it cannot be mistaken for either.
  bool production = config && config->mode == R2CloudConfig::Mode::Prod;
  if (_envPill) {
    std::string_view env = !config ? "NO CONFIG" : production ? "PROD" : "DEV";
    _envPill->SetText(fmt::format("{} · v{}", env, DeviceInfo::AppVersion()));
    _envPill->SetBackground(!config ? UI::Danger : production ? UI::Warning : UI::Primary);
  }
  if (_stripEnv) {
    _stripEnv->SetText(config ? fmt::format("{} ({})", config->EnvironmentLabel(), production ? "Prod" : "Dev")
                              : "config unresolved");
  }
  if (_storyPill) _storyPill->SetText("STORY · " + StoryId());
  if (_chapterPill) {
    ZB_EpisodePlayer* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
    float chapter = player ? player->CurrentChapter() : 0;
    // Zero stands for no chapter, whether there is no player or it reports none, and gives the
    // dash.
    _chapterPill->SetText(chapter > 0 ? "CURRENT · CH" + R2CloudConfig::ChapterIdString(chapter) : "CURRENT · —");
  }
  RefreshFpsPill();
}

// Called by RefreshHeader on opening and then on each poll, so the strip keeps moving while the
// pills keep the values they had on opening.
void DevToolsPanel::RefreshFpsPill() {
  if (!_stripFps || !_stripMem) return;
  float fps = FrameSamples::AverageRecent(_samples.Fps(), FPS_AVERAGE);
  _stripFps->SetText(Whole(fps));
  _stripFps->SetTextColor(FpsColor(fps));
  // Before the first memory sample is taken the device is asked directly, so the strip need not
  // start from an empty list.
  int64_t memory = _samples.Memory().empty() ? DeviceInfo::AllocatedBytes() : FrameSamples::PeekLast(_samples.Memory());
  _stripMem->SetText(FormatBytes(memory));
}

}  // namespace lorimend
