/*
 * Loads a scene, steps its frames by hand, draws it offscreen and saves the drawing, reporting
 * problems as test expectations. The constructor has to come first, since it loads the settings,
 * sets the screen size and registers the scene that Open loads by name. Then come Open, Render,
 * PixelAt, which reads the drawing Render left in the renderer, and Close. The scene lives in the
 * shared SceneManager and not in the Pictures object, so Close is what ends it.
 */
#include "scenes/Pictures.h"

#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/text/TextStyle.h"
#include "game/locale/LocalizationManager.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lorimend::testing {
namespace {

constexpr const char* SCENE = "pictures";
// Layout rounds to the pixel.
constexpr float FIT_SLACK = 1;
constexpr float CHANNEL = 255;

}  // namespace

Pictures::Pictures(int height) : renderer(PICTURE_WIDTH, height) {
  std::string error;
  EXPECT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  // The same size as the renderer's, so that a world position can be used as a pixel position in
  // PixelAt.
  SceneManager::Get().SetScreenSize({static_cast<float>(PICTURE_WIDTH), static_cast<float>(height)});
  SceneManager::Get().Register(SCENE, [](Scene&) {});
}

Node& Pictures::Open(LanguageCode language) {
  SceneManager::Get().LoadNow(SCENE);
  Node& root = SceneManager::Get().Active()->Root();
  Node& holder = root.AddChild("LocalizationManager", false);
  auto& localization = holder.Add<LocalizationManager>();
  localization.UseShippedTables();
  holder.SetActive(true);
  // Set before the canvas exists, so whatever the caller builds on it is built in this language.
  localization.SetLanguage(language);
  Node& canvas = root.AddChild("canvas");
  canvas.Stretch();
  canvas.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  return canvas;
}

void Pictures::Render(const std::string& name, float settleSeconds) {
  Canvas::FitAll();
  frames.StepSeconds(settleSeconds);
  // Fitted again because the settling frames may have changed the layout, with one more frame
  // stepped before the draw list is gathered.
  Canvas::FitAll();
  frames.Step();
  DrawList list;
  SceneDrawer::DrawAll(list);
  renderer.Clear(Style::INK);
  renderer.Draw(list);
  SaveShot(renderer, name);
  for (Label* label : SceneManager::Get().FindAll<Label>()) {
    const Node& node = label->GetNode();
    // Hidden and empty labels show no text, so the checks skip them.
    if (!node.ActiveInHierarchy() || label->Text().empty()) continue;
    // A label made to end in an ellipsis may shorten its text; every other must show all of it.
    if (label->Style().overflow != TextOverflow::Ellipsis) EXPECT_TRUE(label->Fits()) << name << ": " << label->Text();
    const Rect world = node.WorldRect();
    // Just the left and right edges are checked: with a width of 1080, x may run from -1 to 1081.
    EXPECT_GE(world.Min().x, -FIT_SLACK) << name << ": " << label->Text();
    EXPECT_LE(world.Max().x, PICTURE_WIDTH + FIT_SLACK) << name << ": " << label->Text();
  }
}

void Pictures::Close() { SceneManager::Get().UnloadAll(); }

Color Pictures::PixelAt(const Node& node, float across) const {
  const Rect rect = node.WorldRect();
  const Vec2 point{rect.Min().x + across * rect.Size().x, rect.Center().y};
  // World height and the renderer's rows run in opposite directions: in a picture 1920 high, y =
  // 1919.5 gives row 0 and y = 0 gives row 1919.
  return renderer.Pixel(static_cast<int>(point.x), renderer.Height() - 1 - static_cast<int>(point.y));
}

void SaveShot(const OffscreenRenderer& renderer, const std::string& name) {
  std::filesystem::create_directories(LORIMEND_SHOT_DIR);
  EXPECT_TRUE(renderer.SavePng(std::string(LORIMEND_SHOT_DIR) + "/" + name + ".png"));
}

// Channels are stored as fractions and scaled before comparing: 0.50 against 0.52 is 5.1 apart.
// Alpha is not compared.
void ExpectNearColor(const Color& actual, const Color& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.r * CHANNEL, expected.r * CHANNEL, tolerance) << what;
  EXPECT_NEAR(actual.g * CHANNEL, expected.g * CHANNEL, tolerance) << what;
  EXPECT_NEAR(actual.b * CHANNEL, expected.b * CHANNEL, tolerance) << what;
}

}  // namespace lorimend::testing
