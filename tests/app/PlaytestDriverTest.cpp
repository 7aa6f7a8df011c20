/*
 * Runs the whole Application in stepped mode and drives it through PlaytestDriver, by text
 * commands in one fixture and by direct Step, Screen and Tap calls in the other.
 * DriverFixture::Open builds and starts the application on a temporary data folder and then
 * attaches the driver; TearDown undoes this in reverse. The card fixture registers its scene
 * builder before opening, because the options refer to the scene by name.
 */
#include "app/Application.h"
#include "app/PlaytestDriver.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/ClipRect.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lorimend {
namespace {

// The game in stepped mode on a data folder of its own, opened on a scene of the test's choice.
class DriverFixture : public ::testing::Test {
 protected:
  void Open(std::optional<std::string> scene) {
    // The process id keeps test processes that run side by side apart. Tests within one process
    // get the same path, so TearDown has to remove the folder.
    dataDir = std::filesystem::temp_directory_path() / ("playtest-" + std::to_string(::getpid()));
    Options options;
    options.dataDir = dataDir;
    options.scene = std::move(scene);
    application.emplace(options, Application::Clocking::Stepped);
    // Start gives nullopt on success and an exit status otherwise. A failed assertion returns from
    // Open at once, before a driver is attached.
    ASSERT_EQ(application->Start(), std::nullopt);
    driver.emplace(*application);
  }
  void TearDown() override {
    // The driver was built on a reference to the application, so it goes first, and the folder
    // goes once the application that uses it is gone.
    driver.reset();
    application.reset();
    std::filesystem::remove_all(dataDir);
  }

  std::filesystem::path dataDir;
  std::optional<Application> application;
  std::optional<PlaytestDriver> driver;
};

class PlaytestDriverTest : public DriverFixture {
 protected:
  void SetUp() override { Open(std::nullopt); }
};

TEST_F(PlaytestDriverTest, AnswersEachLineWithOneLineOfJson) {
  EXPECT_EQ(driver->Execute("step 0.5"), R"({"ok":true})");
  std::string screen = *driver->Execute("screen");
  // The expected text stops at the opening bracket of the rectangle, so the check does not depend
  // on layout numbers.
  EXPECT_NE(screen.find(R"({"path":"BootLoading/Title","text":"Lorimend","rect":[)"), std::string::npos) << screen;
  EXPECT_NE(screen.find(R"("tappable":false)"), std::string::npos);
  EXPECT_EQ(driver->Execute("tap 270 480"), R"({"ok":true})");
  EXPECT_EQ(driver->Execute("network off"), R"({"ok":true})");
  EXPECT_EQ(driver->Execute("skip 3600"), R"({"ok":true})");
  // An empty line gets no answer at all, unlike an unknown command, which gets an error.
  EXPECT_EQ(driver->Execute(""), std::nullopt);
  EXPECT_EQ(driver->Execute("fly"), R"({"ok":false,"error":"unknown command 'fly'"})");
  EXPECT_FALSE(driver->QuitRequested());
  EXPECT_EQ(driver->Execute("quit"), R"({"ok":true})");
  EXPECT_TRUE(driver->QuitRequested());
}

TEST_F(PlaytestDriverTest, ShotDrawsTheFrameIntoAPng) {
  auto file = dataDir / "frame.png";
  EXPECT_EQ(driver->Execute("shot " + file.string()), R"({"ok":true})");
  std::ifstream png(file, std::ios::binary);
  char signature[8] = {};
  png.read(signature, sizeof signature);
  // A PNG file starts with a byte that is not text, followed by the letters PNG, so bytes 1 to 3
  // are compared. The zeroed buffer makes a failed read show up as a mismatch.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_EQ(driver->Execute("shot /nonexistent/folder/frame.png"),
            R"({"ok":false,"error":"could not write the screenshot to /nonexistent/folder/frame.png"})");
}

TEST_F(PlaytestDriverTest, ASecondInstanceOnTheSameDataFolderStops) {
  Options options;
  options.dataDir = dataDir;
  Application second(options, Application::Clocking::Stepped);
  // The fixture's application is still running on this folder, so the second one has to end with
  // status 1.
  EXPECT_EQ(second.Start(), 1);
}

// A card with a button, a label under a clear layer that takes taps, a faded label, one clipped away, and a badge
// on a canvas of its own that sorts above the card.
int clicks = 0;
constexpr int BADGE_SORT_ORDER = 10;

void BuildCard(Scene& scene) {
  // The canvas stays inactive until the last line of the function, so the tree is complete before
  // it goes live.
  Node& root = scene.Root().AddChild("Canvas", false);
  root.Add<Canvas>();
  auto addLabel = [](Node& parent, const char* name, const char* text) -> Node& {
    Node& node = parent.AddChild(name);
    node.Place({0.5f, 0.5f}, {800, 120});
    node.Add<Label>().SetText(text);
    return node;
  };
  Node& play = root.AddChild("playButton");
  play.Place({0.5f, 0.5f}, {800, 160}, {0, 400});
  play.Add<Image>().SetColor(Color::Rgb(0xFF8A4C));
  play.Add<Button>().Clicked.Connect(play.Get<Button>()->GetNode(), [] { ++clicks; });
  addLabel(play, "Caption", "Play");

  Node& covered = root.AddChild("Covered");
  covered.Place({0.5f, 0.5f}, {800, 160});
  addLabel(covered, "Caption", "Under the cover");
  // Added after Covered and larger than it, 900x200 over 800x160, so it lies over the whole
  // caption. Its clear colour leaves the text visible.
  Node& cover = root.AddChild("Cover");
  cover.Place({0.5f, 0.5f}, {900, 200});
  cover.Add<Image>().SetColor(Color::Clear());

  Node& faded = root.AddChild("Faded");
  faded.Place({0.5f, 0.5f}, {800, 160}, {0, -300});
  faded.Add<CanvasGroup>().SetAlpha(0);
  addLabel(faded, "Caption", "Faded away");

  Node& window = root.AddChild("Window");
  window.Place({0.5f, 0.5f}, {800, 100}, {0, -600});
  window.Add<ClipRect>();
  Node& outside = addLabel(window, "Outside", "Clipped away");
  // The window reaches 50 units above its centre. The label, 120 high and moved up by 400, spans
  // 340 to 460 and so lies wholly outside.
  outside.SetAnchoredPosition({0, 400});

  Node& badge = root.AddChild("Badge");
  badge.Place({0.5f, 0.5f}, {800, 120}, {0, -800});
  auto& badgeCanvas = badge.Add<Canvas>();
  badgeCanvas.SetOverrideSorting(true);
  badgeCanvas.SetSortOrder(BADGE_SORT_ORDER);
  addLabel(badge, "Caption", "On top");
  root.SetActive(true);
}

class PlaytestDriverCardTest : public DriverFixture {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("card", BuildCard);
    Open("card");
  }
};

TEST_F(PlaytestDriverCardTest, ScreenListsWhatAPlayerSeesAndWhatATapReaches) {
  // The scene gets a tenth of a second to run before the screen is read.
  driver->Step(0.1);
  auto items = driver->Screen();
  std::vector<std::string> paths;
  paths.reserve(items.size());
  for (const auto& item : items) paths.push_back(item.path);
  // The badge's canvas comes after the card's, and its label once.
  EXPECT_EQ(paths, (std::vector<std::string>{"Canvas/playButton", "Canvas/playButton/Caption", "Canvas/Covered/Caption",
                                             "Canvas/Badge/Caption"}));
  // Stops the test here on a wrong count, as the lines below index the items directly.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[0].tappable);
  EXPECT_EQ(items[0].text, "");
  // The caption has no button of its own, but it sits inside playButton, so a tap on it still
  // counts as reaching something.
  EXPECT_TRUE(items[1].tappable);
  EXPECT_EQ(items[1].text, "Play");
  EXPECT_FALSE(items[2].tappable);  // the clear layer takes the tap

  // Window pixels from the top left: the button sits above the middle of a 540x960 window.
  const auto& button = items[0];
  EXPECT_NEAR(button.x + button.width / 2, 270, 1);
  // The 400 canvas units upwards are 200 window pixels, and window y grows downwards, so the
  // centre is expected at 480 - 200 = 280.
  EXPECT_NEAR(button.y + button.height / 2, 480 - 400 * 0.5f, 1);
  driver->Tap({button.x + button.width / 2, button.y + button.height / 2});
  EXPECT_EQ(clicks, 1);
  // The middle of the window is where the clear cover lies, so the count has to stay at 1.
  driver->Tap({270, 480});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace lorimend
