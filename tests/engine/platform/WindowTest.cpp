/*
 * Opens a window, feeds it SDL events and checks what it passes on: notices to the scene's
 * components, pointer and text events, quit requests and the screen size. Events go through SDL's
 * own queue, which the fixture pumps straight after each push, so a result can be checked on the
 * following line. Pointer and text events are gathered through connections to the shared
 * InputEvents, and scene notices through a probe component in the active scene.
 */
#include "engine/platform/InputEvents.h"
#include "engine/platform/Window.h"
#include "engine/scene/SceneManager.h"
#include "testing/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

// Lives outside the fixture because the probe is added to a node without any link to the test.
// SetUp empties it so that notices do not carry over.
std::vector<std::string> notices;

class NoticeProbe : public Component {
 protected:
  void OnPause(bool paused) override { notices.push_back(paused ? "pause" : "resume"); }
  void OnFocus(bool focused) override { notices.push_back(focused ? "focus" : "blur"); }
  void OnLowMemory() override { notices.push_back("low memory"); }
};

class WindowTest : public ::testing::Test {
 protected:
  // The scene and its probe come before the window, so there is somebody to tell from the start.
  // The first pump runs before the connections are made, which keeps opening events out of
  // pointers and texts. Notices are cleared only at the top, so one caused by opening would count
  // in a test's list.
  void SetUp() override {
    notices.clear();
    SceneManager::Get().Register("window", [](Scene&) {});
    SceneManager::Get().LoadNow("window");
    SceneManager::Get().Active()->Root().AddChild("probe").Add<NoticeProbe>();
    window = Window::Open({});
    // A fatal failure here skips the test body, while TearDown still runs; resetting an empty
    // pointer does nothing.
    ASSERT_TRUE(window);
    window->PumpEvents();  // what the system says about a new window
    pointer =
        InputEvents::Get().Pointer.Connect([this](const WindowPointerEvent& event) { pointers.push_back(event); });
    text = InputEvents::Get().Text.Connect([this](const std::string& typed) { texts.push_back(typed); });
  }
  void TearDown() override { window.reset(); }

  // SDL_PushEvent copies the event into the queue, so a local one will do.
  void Send(SDL_Event event) {
    SDL_PushEvent(&event);
    window->PumpEvents();
  }
  void SendWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window->Native());
    event.window.event = static_cast<Uint8>(id);
    Send(event);
  }

  std::unique_ptr<Window> window;
  std::vector<WindowPointerEvent> pointers;
  std::vector<std::string> texts;
  // The last members are destroyed first, so the connections go before the vectors their handlers
  // fill.
  ScopedConnection pointer, text;
};

TEST_F(WindowTest, OpensAtThePortraitDefaultAndTellsTheScene) {
  EXPECT_EQ(window->Size(), Vec2(540, 960));
  EXPECT_EQ(window->DevicePixelSize(), Vec2(540, 960));
  EXPECT_EQ(SceneManager::Get().ScreenSize(), Vec2(540, 960));
  SDL_SetWindowSize(window->Native(), 600, 1000);
  // The size fields of this event stay zero, so 600 x 1000 has to come from the window itself.
  SendWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  EXPECT_EQ(SceneManager::Get().ScreenSize(), Vec2(600, 1000));
}

TEST_F(WindowTest, LifeCycleEventsBecomeSceneNoticesOncePerChange) {
  // Minimising and entering the background both mean a pause, and the second adds no notice. The
  // repeated loss of focus is dropped too, so seven events leave five notices.
  SendWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  SDL_Event background{};
  background.type = SDL_APP_DIDENTERBACKGROUND;
  Send(background);
  EXPECT_TRUE(window->Paused());
  SendWindowEvent(SDL_WINDOWEVENT_RESTORED);
  SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event lowMemory{};
  lowMemory.type = SDL_APP_LOWMEMORY;
  Send(lowMemory);
  EXPECT_EQ(notices, (std::vector<std::string>{"pause", "resume", "blur", "focus", "low memory"}));
  EXPECT_FALSE(window->QuitRequested());
}

TEST_F(WindowTest, ClosingTheWindowRequestsAQuit) {
  bool requested = false;
  auto connection = window->QuitRequest.Connect([&] { requested = true; });
  // The request is reported twice over, by a signal and by a flag that can be asked later; the
  // window object itself stays alive.
  SendWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(requested);
  EXPECT_TRUE(window->QuitRequested());
}

TEST_F(WindowTest, MouseAndFingersArriveInWindowPixelsFromTheTopLeft) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 20;
  Send(press);
  // This and the next event differ from the accepted press in one field each, and both are
  // dropped, so five events give three pointers.
  SDL_Event rightClick = press;
  rightClick.button.button = SDL_BUTTON_RIGHT;
  Send(rightClick);
  SDL_Event fromTouch = press;
  // SDL also makes mouse events out of touches and marks them with this id. Passing them on would
  // report one finger twice.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  Send(fromTouch);
  SDL_Event finger{};
  finger.type = SDL_FINGERMOTION;
  finger.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window: 0.5 * 540 is 270 and 0.25 * 960 is 240.
  // World positions count from the bottom, so y becomes 960 - 240 = 720.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Send(finger);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -1.5f;
  wheel.wheel.mouseX = 30;
  wheel.wheel.mouseY = 40;
  Send(wheel);

  // Fatal, because the lines below index the vector.
  ASSERT_EQ(pointers.size(), 3u);
  EXPECT_EQ(pointers[0].phase, PointerPhase::Press);
  EXPECT_EQ(pointers[0].pointer, WindowPointerEvent::MOUSE_POINTER);
  EXPECT_EQ(pointers[0].position, Vec2(10, 20));
  EXPECT_FALSE(pointers[0].touch);
  EXPECT_EQ(pointers[1].phase, PointerPhase::Move);
  EXPECT_EQ(pointers[1].pointer, 7);
  EXPECT_EQ(pointers[1].position, Vec2(270, 240));
  EXPECT_EQ(pointers[1].WorldPosition(), Vec2(270, 720));
  EXPECT_TRUE(pointers[1].touch);
  EXPECT_EQ(pointers[2].phase, PointerPhase::Wheel);
  EXPECT_EQ(pointers[2].position, Vec2(30, 40));
  EXPECT_EQ(pointers[2].wheel, Vec2(0, -1.5f));
}

TEST_F(WindowTest, TypedTextArrivesAsItWasCommitted) {
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // The text is six bytes in UTF-8, since é takes two, and has to arrive as one string. The
  // event's array has a fixed size, which SDL_strlcpy respects while ending the text with a zero.
  SDL_strlcpy(typed.text.text, "héllo", sizeof(typed.text.text));
  Send(typed);
  EXPECT_EQ(texts, (std::vector<std::string>{"héllo"}));
}

TEST_F(WindowTest, AnIconThatCannotBeReadIsALoggedFailure) {
  testing::LogCapture log;
  EXPECT_FALSE(window->SetIcon("/nonexistent/icon.png"));
  EXPECT_TRUE(log.Contains("[Window] Could not read the icon '/nonexistent/icon.png'"));
  EXPECT_TRUE(window->SetIcon(std::string(std::getenv("LORIMEND_TEST_DATA")) + "/render/quadrants.png"));
}

}  // namespace
}  // namespace lorimend
