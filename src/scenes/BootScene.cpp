#include "scenes/BootScene.h"

#include "engine/core/DependencyResolver.h"
#include "engine/io/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/analytics/FirstLaunchTelemetry.h"
#include "game/boot/AttributionBootstrap.h"
#include "game/boot/BootLoadingEffect.h"
#include "game/boot/BootLoadingProgress.h"
#include "game/boot/DontDestoryOnLoad.h"
#include "game/content/Containers.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/content/covers/CoverArtCache.h"
#include "game/content/media/R2AudioPrewarmer.h"
#include "game/content/media/R2MediaCache.h"
#include "game/content/sdk/SdkBootstrap.h"
#include "game/locale/LocalizationManager.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "scenes/PanelTemplates.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"
#include "services/bootstrap/TarsidoBootstrap.h"

namespace lorimend {
namespace {

constexpr float TAGLINE_GAP = 130;
constexpr float TAGLINE_HEIGHT = 80;
constexpr float TITLE_HEIGHT = 200;
// The app icon stands over the title, in the glow, so that the first screen is the game's own.
constexpr const char* APP_ICON = "app-icon.svg";
constexpr float ICON_GAP = 3 * Style::GRID;
constexpr float ICON_Y = Style::BOOT_TITLE_Y + TITLE_HEIGHT / 2 + ICON_GAP + Style::EMBLEM_SIZE / 2;
// The glow warms the icon and the title together.
constexpr float GLOW_Y = (Style::BOOT_TITLE_Y + ICON_Y) / 2;
constexpr float GLOW_ALPHA = 0.18f;
constexpr float GLOW_FALLOFF = 2;
// A glow has no edges to keep sharp; a quarter of the density is a sixteenth of the texture, made on the first frame.
constexpr float GLOW_PIXELS_PER_UNIT = 0.25f;
constexpr float BAR_WIDTH = 70 * Style::GRID;
constexpr float BAR_HEIGHT = 1.5f * Style::GRID;
constexpr float BAR_Y = 30 * Style::GRID;
constexpr float TRACK_ALPHA = 0.12f;
constexpr float STATUS_GAP = 7 * Style::GRID;
constexpr float STATUS_HEIGHT = 60;

// ---- Holders that live for the whole process, each on a node of its own.

void AddSettingsHolder(Node& root, const std::string& contentUrl) {
  Node& node = root.AddChild("Containers", false);
  auto& containers = node.Add<Containers>();
  // The built-in configuration names no story; the router's layers above it do.
  containers.commonRemoteConfig.emplace();
  services::IapCatalog catalog;
  if (Settings::Read("iap_catalog", catalog)) containers.iapCatalog = std::move(catalog);
  containers.r2CloudConfig = std::make_unique<R2CloudConfig>();
  Settings::Read("r2_cloud", *containers.r2CloudConfig);
  if (!contentUrl.empty()) {
    containers.r2CloudConfig->devBaseUrl = contentUrl;
    containers.r2CloudConfig->prodBaseUrl = contentUrl;
  }
  CommonRemoteConfigRouter::findConfigAsset = []() -> CommonRemoteConfigAsset* {
    auto* holder = DependencyResolver::Resolve<Containers>();
    return holder && holder->commonRemoteConfig ? &*holder->commonRemoteConfig : nullptr;
  };
  node.SetActive(true);
}

void AddLocalization(Node& root) {
  Node& node = root.AddChild("LocalizationManager", false);
  node.Add<LocalizationManager>().UseShippedTables();
  node.SetActive(true);
}

void AddStorySdk(Node& root) {
  Node& node = root.AddChild("SdkBootstrap", false);
  auto& bootstrap = node.Add<SdkBootstrap>();
  StoryGameSdkSettings settings;
  Settings::Read("story_sdk", settings);
  bootstrap.settings = settings;
  node.SetActive(true);
}

template <typename T>
T& AddHolder(Node& root, std::string name) {
  Node& node = root.AddChild(std::move(name));
  return node.Add<T>();
}

// ---- The loading overlay: title, a slim bar in the warm accent and a quiet pulsing word.

void BuildLoadingOverlay(Node& sceneRoot) {
  Node& root = sceneRoot.AddChild("BootLoading", false);
  root.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  auto& overlay = root.Add<BootLoadingProgress>();

  Node& background = root.AddChild("BG");
  background.Stretch();
  background.Add<Image>().SetColor(Style::INK);

  Node& glow = root.AddChild("Glow");
  glow.Place({0.5f, 0.5f}, {Style::BOOT_GLOW_SIZE, Style::BOOT_GLOW_SIZE}, {0, GLOW_Y});
  auto& glowImage = glow.Add<Image>();
  glowImage.SetSprite(Shapes::RadialGlow(Style::BOOT_GLOW_SIZE, GLOW_FALLOFF, GLOW_PIXELS_PER_UNIT));
  glowImage.SetColor(Style::ACCENT.WithAlpha(GLOW_ALPHA));
  root.Add<BootLoadingEffect>().background = &glowImage;

  Node& icon = root.AddChild("AppIcon");
  icon.Place({0.5f, 0.5f}, {Style::EMBLEM_SIZE, Style::EMBLEM_SIZE}, {0, ICON_Y});
  ArtImage(icon, "art", APP_ICON, {Style::EMBLEM_SIZE, Style::EMBLEM_SIZE}, Color::White());

  Node& title = root.AddChild("Title");
  title.Place({0.5f, 0.5f}, {Style::CONTENT_WIDTH, TITLE_HEIGHT}, {0, Style::BOOT_TITLE_Y});
  auto& titleLabel = title.Add<Label>();
  titleLabel.SetText("Lorimend");
  titleLabel.SetFontSize(Style::TITLE_SIZE);
  titleLabel.SetColor(Style::TEXT);
  titleLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);

  Node& tagline = root.AddChild("Tagline");
  tagline.Place({0.5f, 0.5f}, {Style::CONTENT_WIDTH, TAGLINE_HEIGHT}, {0, Style::BOOT_TITLE_Y - TAGLINE_GAP});
  auto& taglineLabel = tagline.Add<Label>();
  taglineLabel.SetText("Stories you steer");
  taglineLabel.SetFontSize(Style::BODY_SIZE);
  taglineLabel.SetColor(Style::TEXT_MUTED);
  taglineLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  Localized(taglineLabel);

  Node& track = root.AddChild("Bar");
  track.Place({0.5f, 0.f}, {BAR_WIDTH, BAR_HEIGHT}, {0, BAR_Y});
  Rounded(track, BAR_HEIGHT / 2, Style::TEXT.WithAlpha(TRACK_ALPHA));
  Node& fill = track.AddChild("Fill");
  fill.Stretch();
  // A plain fill: a wiped rounded sprite would squash its left cap, and at this height the ends read as round.
  auto& fillImage = fill.Add<Image>();
  fillImage.SetColor(Style::ACCENT);
  fillImage.SetType(Image::Type::Filled);
  fillImage.SetFillMethod(Image::FillMethod::Horizontal);
  fillImage.SetFillAmount(0);
  overlay.fillImage = &fillImage;

  Node& status = root.AddChild("LoadingText");
  status.Place({0.5f, 0.f}, {Style::CONTENT_WIDTH, STATUS_HEIGHT}, {0, BAR_Y + BAR_HEIGHT + STATUS_GAP});
  auto& statusLabel = status.Add<Label>();
  statusLabel.SetText("Loading your story");
  statusLabel.SetFontSize(Style::CAPTION_SIZE);
  statusLabel.SetColor(Style::TEXT_MUTED);
  statusLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  Localized(statusLabel);

  root.SetActive(true);
}

}  // namespace

void BuildBootScene(Scene& scene, const std::string& contentUrl) {
  Node& sceneRoot = scene.Root();

  // ---- Persistent holders, in the order start-up needs them.
  Node& holders = sceneRoot.AddChild("[Boot]", false);
  // Full screen, for the panel manager's canvas among them.
  holders.Stretch();
  holders.Add<DontDestoryOnLoad>();
  AddSettingsHolder(holders, contentUrl);
  AddHolder<UserDataManager>(holders, "UserDataManager");
  AddHolder<CurrencyManager>(holders, "CurrencyManager");
  AddLocalization(holders);
  BuildPanelManager(holders);
  // Awake in this order, before the bootstraps that look them up.
  holders.SetActive(true);
  AddStorySdk(sceneRoot);

  // ---- The service modules start once per process, from the shipped settings, and their node stays for good.
  sceneRoot.AddChild("TarsidoBootstrap")
      .Add<services::TarsidoBootstrap>(services::TarsidoBootstrapConfig::FromSettings());

  // ---- Placed once, for the whole process.
  AddHolder<R2MediaCache>(holders, "R2MediaCache");
  AddHolder<R2AudioPrewarmer>(holders, "R2AudioPrewarmer");
  AddHolder<CoverArtCache>(holders, "CoverArtCache");
  BuildInternetChecker(holders, contentUrl);
  AddHolder<AttributionBootstrap>(holders, "AttributionBootstrap");

  // ---- The loading overlay, which stays until the first chapter plays.
  BuildLoadingOverlay(sceneRoot);
}

}  // namespace lorimend
