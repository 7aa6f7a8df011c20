#include "StoryJourney.h"

#include "devtools/panel/DevToolsPanel.h"
#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/TextInput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lorimend {
namespace {

constexpr double POLL_WAIT_SECONDS = 0.6;
constexpr const char* WARNING = "[Journey] the reward waits for the next video";
constexpr const char* PLAIN = "[Journey] chapter opened";

// The console in a running game: lines the game logs while the panel is open, filtered by a chip and a search,
// one row opened and copied, then cleared, and the story played on afterwards.
class DevToolsConsoleJourneyTest : public testing::StoryJourney {
 protected:
  // Through the game scene's own placement: the hold on the chapter title, then the DEV button.
  void OpenPanel() {
    UseDevTools();
    Launch();
    OpenDevTools();
    driver->Step(POLL_WAIT_SECONDS);
  }
  // A node the screen list does not offer as tappable (the search field), tapped at its centre.
  void TapNode(std::string_view name) {
    Node* node = SceneManager::Get().FindNode(name);
    ASSERT_NE(node, nullptr) << name;
    Vec2 centre = node->WorldRect().Center();
    driver->Tap({centre.x, SceneManager::Get().ScreenSize().y - centre.y});
  }
  // Typed into the focused field; the list settles inside its scroll view meanwhile.
  void Type(std::string_view text) {
    driver->Type(text);
    driver->Step(POLL_WAIT_SECONDS);
  }
  bool Tap(std::string_view name) {
    bool tapped = TapItem(name);
    driver->Step(POLL_WAIT_SECONDS);
    return tapped;
  }
  bool Shows(std::string_view text) const {
    for (const auto& item : driver->Screen()) {
      if (item.text == text) return true;
    }
    return false;
  }
};

TEST_F(DevToolsConsoleJourneyTest, FiltersSearchesCopiesAndClearsThenPlayGoesOn) {
  OpenPanel();
  Log::Warning("{}", WARNING);
  Log::Info("{}", PLAIN);
  driver->Step(POLL_WAIT_SECONDS);
  TapNode("ConsoleSearch");
  Type("[journey]");
  EXPECT_TRUE(Shows(WARNING)) << DescribeScreen();
  EXPECT_TRUE(Shows(PLAIN));

  ASSERT_TRUE(Tap("ChipWarn"));
  EXPECT_FALSE(Shows(WARNING));
  EXPECT_TRUE(Shows(PLAIN));
  ASSERT_TRUE(Tap("ChipWarn"));
  EXPECT_TRUE(Shows(WARNING));

  // The chips took the focus: the field is tapped again and its whole text replaced.
  TapNode("ConsoleSearch");
  TextInput::Press(EditKey::SelectAll);
  Type("[journey] reward");
  EXPECT_TRUE(Shows("Nothing matches the current filters.")) << DescribeScreen();
  TextInput::Press(EditKey::SelectAll);
  Type("reward waits");
  EXPECT_TRUE(Shows(WARNING));
  EXPECT_FALSE(Shows(PLAIN));

  // The row of the one match opens on a tap and shows its (empty) stack with a copy button.
  std::vector<playtest::ScreenItem> screen = driver->Screen();
  auto message = std::find_if(screen.begin(), screen.end(), [](const auto& item) { return item.text == WARNING; });
  ASSERT_NE(message, screen.end());
  driver->Tap({message->x + message->width / 2, message->y + message->height / 2});
  driver->Step(POLL_WAIT_SECONDS);
  EXPECT_TRUE(Shows("(no stack trace)")) << DescribeScreen();
  ASSERT_TRUE(Tap("ConsoleCopy"));
  EXPECT_EQ(Clipboard::GetText(), std::string(WARNING) + "\n");
  EXPECT_TRUE(Shows("(no stack trace)"));

  ASSERT_TRUE(Tap("ConsoleClear"));
  EXPECT_FALSE(Shows(WARNING));

  ASSERT_TRUE(Tap("DevToolsClose"));
  EXPECT_FALSE(DevToolsPanel::AnyOpen());
  const int before = Chapter();
  EXPECT_TRUE(PlayUntil([&] { return OnEndPanel() || Chapter() > before; })) << DescribeScreen();
}

}  // namespace
}  // namespace lorimend
