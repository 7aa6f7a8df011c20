#include "scenes/BootScene.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "scenes/Style.h"
#include "services/bootstrap/TarsidoBootstrap.h"

namespace lorimend {

void BuildBootScene(Scene& scene) {
  Node& root = scene.Root().AddChild("BootCanvas", false);
  auto& canvas = root.Add<Canvas>();
  canvas.SetMatchWidthOrHeight(Style::CANVAS_MATCH);

  Node& background = root.AddChild("Background");
  background.Stretch();
  background.Add<Image>().SetColor(Style::INK);

  Node& glow = root.AddChild("Glow");
  glow.Place({0.5f, 0.5f}, {Style::BOOT_GLOW_SIZE, Style::BOOT_GLOW_SIZE}, {0, Style::BOOT_TITLE_Y});
  auto& glowImage = glow.Add<Image>();
  glowImage.SetSprite(Shapes::RadialGlow(Style::BOOT_GLOW_SIZE, 2.f, 1.f));
  glowImage.SetColor(Style::ACCENT.WithAlpha(0.18f));

  Node& title = root.AddChild("Title");
  title.Place({0.5f, 0.5f}, {Style::CONTENT_WIDTH, 200}, {0, Style::BOOT_TITLE_Y});
  auto& titleLabel = title.Add<Label>();
  titleLabel.SetText("Lorimend");
  titleLabel.SetFontSize(Style::TITLE_SIZE);
  titleLabel.SetColor(Style::TEXT);
  titleLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);

  Node& tagline = root.AddChild("Tagline");
  tagline.Place({0.5f, 0.5f}, {Style::CONTENT_WIDTH, 80}, {0, Style::BOOT_TITLE_Y - 130});
  auto& taglineLabel = tagline.Add<Label>();
  taglineLabel.SetText("Stories you steer");
  taglineLabel.SetFontSize(Style::BODY_SIZE);
  taglineLabel.SetColor(Style::TEXT_MUTED);
  taglineLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);

  root.SetActive(true);

  // The service modules start once per process, from the shipped settings, and their node stays for good.
  scene.Root()
      .AddChild("TarsidoBootstrap")
      .Add<services::TarsidoBootstrap>(services::TarsidoBootstrapConfig::FromSettings());
}

}  // namespace lorimend
