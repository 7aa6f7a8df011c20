/*
 * Drives an Application from text commands or direct calls. Execute parses a line, Run passes the
 * command to the matching method, and the answer goes back as a JSON string. Tap, Press, Move,
 * Release and Type hand their input to the engine and then step one frame, while Step runs as many
 * frames as its time needs. Pause, Resume, SetNetwork and Skip step no frame themselves. Screen
 * walks the canvases with a ScreenCollector and asks the Raycaster what a tap on each item would
 * reach.
 */
#include "app/PlaytestDriver.h"

#include "engine/core/Clock.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Window.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/ClipRect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/input/PointerEvents.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/input/Raycaster.h"
#include "engine/ui/input/TextInput.h"
#include "engine/ui/widgets/Button.h"

#include <cmath>

namespace lorimend {
namespace {

// Below this a graphic cannot be seen.
constexpr float VISIBLE_ALPHA = 0.01f;

// Joins several lambdas into one callable, so that std::visit picks the one whose parameter
// matches the command held. A command type without a handler does not compile. The bases are
// deduced from the braces by C++20 aggregate deduction, with no guide needed.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

// The cast goes sideways from Component to the interface, so an enabled component of another kind
// than Button counts as a click handler too.
bool HasClickHandler(const Node& node) {
  for (size_t index = 0; index < node.ComponentCount(); ++index) {
    const Component& component = node.ComponentAt(index);
    if (component.IsActiveAndEnabled() && dynamic_cast<const IPointerClickHandler*>(&component)) return true;
  }
  return false;
}

// The enabled button that a tap at this point reaches, if any.
const Button* ButtonReachedAt(Vec2 worldPoint) {
  Graphic* hit = Raycaster::Topmost(worldPoint);
  if (!hit) return nullptr;
  for (const Node* node = &hit->GetNode(); node; node = node->Parent()) {
    // The first node upwards with an enabled click handler decides the answer. If it has no usable
    // button the result is null, and a button further up is not tried.
    if (!HasClickHandler(*node)) continue;
    const Button* button = node->Get<Button>();
    return button && button->IsActiveAndEnabled() && button->IsInteractable() ? button : nullptr;
  }
  return nullptr;
}

// Each ancestor's enabled ClipRect is tested on its own against the whole rectangle, so an item
// that is only partly cut off still counts as shown. A ClipRect on the node itself is not asked.
bool Clipped(const Node& node, const Rect& worldRect) {
  for (const Node* ancestor = node.Parent(); ancestor; ancestor = ancestor->Parent()) {
    const auto* clip = ancestor->Get<ClipRect>();
    if (clip && clip->IsActiveAndEnabled() && ancestor->WorldRect().Intersect(worldRect).Empty()) return true;
  }
  return false;
}

// Gathers items over several Visit calls, parents before children, in the order the canvases are
// visited. Take moves the list out, so it is called once, at the end.
class ScreenCollector {
 public:
  explicit ScreenCollector(Vec2 screen) : _screen(screen) {}

  void Visit(const Canvas& canvas) { Walk(canvas.GetNode(), canvas.GetNode()); }
  std::vector<playtest::ScreenItem> Take() { return std::move(_items); }

 private:
  // A nested canvas that sorts itself is listed on its own turn, with all it holds, and so left out here.
  void Walk(const Node& node, const Node& canvasNode) {
    if (!node.ActiveInHierarchy()) return;
    // The visited canvas's own node is exempt from this test; otherwise a canvas that sorts itself
    // would be left out on its own turn as well.
    if (&node != &canvasNode) {
      const auto* nested = node.Get<Canvas>();
      if (nested && nested->IsActiveAndEnabled() && nested->OverrideSorting()) return;
    }
    Consider(node);
    for (size_t index = 0; index < node.ChildCount(); ++index) Walk(node.Child(index), canvasNode);
  }

  void Consider(const Node& node) {
    const auto* label = node.Get<Label>();
    const auto* button = node.Get<Button>();
    // A label whose visible character count is still zero, as with a text not yet revealed, is not
    // listed. Alpha here is the label's own; the fading of canvas groups is tested below.
    bool shownLabel = label && label->IsActiveAndEnabled() && !label->PlainText().empty() &&
                      label->MaxVisibleCharacters() > 0 && label->Alpha() > VISIBLE_ALPHA;
    // A button is listed even when its node has no visible label, and its text is then empty.
    bool shownButton = button && button->IsActiveAndEnabled();
    if (!shownLabel && !shownButton) return;
    if (CanvasGroup::EffectiveAlpha(node) <= VISIBLE_ALPHA) return;
    // World y grows upwards while the listed y grows downwards: on a screen 960 high, a node at
    // world y 100 and 50 tall is listed at 960 - 100 - 50 = 810.
    Rect world = node.WorldRect();
    Rect screen{0, 0, _screen.x, _screen.y};
    if (world.Intersect(screen).Empty() || Clipped(node, world)) return;

    // Only the centre is probed, so an item covered at its middle is listed as not tappable even
    // when its edges are free.
    const Button* reached = ButtonReachedAt(world.Center());
    // The node may be the reached button itself or lie inside it, which makes a button's caption
    // tappable as well.
    bool tappable = reached && (&reached->GetNode() == &node || node.IsDescendantOf(reached->GetNode()));
    // Reported from the top left, as a finger sees the window.
    _items.push_back({node.Path(), shownLabel ? label->PlainText() : "", world.x, _screen.y - world.y - world.height,
                      world.width, world.height, tappable});
  }

  Vec2 _screen;
  std::vector<playtest::ScreenItem> _items;
};

}  // namespace

PlaytestDriver::PlaytestDriver(Application& application) : _application(application) {}

std::optional<std::string> PlaytestDriver::Execute(std::string_view line) {
  playtest::Parsed parsed = playtest::ParseLine(line);
  if (!parsed.command) {
    if (parsed.error.empty()) return std::nullopt;
    return playtest::Failure(parsed.error);
  }
  return Run(*parsed.command);
}

std::string PlaytestDriver::Run(const playtest::Command& command) {
  namespace protocol = playtest;
  return std::visit(Overloaded{
                        [&](const protocol::Step& step) {
                          Step(step.seconds);
                          return protocol::Ok();
                        },
                        [&](const protocol::Screen&) { return protocol::Ok(Screen()); },
                        [&](const protocol::Tap& tap) {
                          Tap({tap.x, tap.y});
                          return protocol::Ok();
                        },
                        [&](const protocol::Press& press) {
                          Press({press.x, press.y});
                          return protocol::Ok();
                        },
                        [&](const protocol::Move& move) {
                          Move({move.x, move.y});
                          return protocol::Ok();
                        },
                        [&](const protocol::Release&) {
                          Release();
                          return protocol::Ok();
                        },
                        [&](const protocol::Type& type) {
                          Type(type.text);
                          return protocol::Ok();
                        },
                        [&](const protocol::Shot& shot) {
                          return Shot(shot.file) ? protocol::Ok()
                                                 : protocol::Failure("could not write the screenshot to " + shot.file);
                        },
                        [&](const protocol::Pause&) {
                          Pause();
                          return protocol::Ok();
                        },
                        [&](const protocol::Resume&) {
                          Resume();
                          return protocol::Ok();
                        },
                        [&](const protocol::Network& network) {
                          SetNetwork(network.on);
                          return protocol::Ok();
                        },
                        [&](const protocol::Skip& skip) {
                          Skip(skip.seconds);
                          return protocol::Ok();
                        },
                        [&](const protocol::Quit&) {
                          // Only raises the flag, so this command is still answered; whoever feeds
                          // the lines has to ask QuitRequested and stop.
                          _quit = true;
                          return protocol::Ok();
                        },
                    },
                    command);
}

void PlaytestDriver::Frame() { _application.StepFrame(FRAME_SECONDS); }

void PlaytestDriver::Step(double seconds) {
  // Rounds up to whole frames: 1 second gives 60, 0.02 gives 2 and 0 gives none. The small
  // subtraction keeps a quotient that lands a hair above a whole number from adding a frame.
  int frames = static_cast<int>(std::ceil(seconds / FRAME_SECONDS - 1e-6));
  // A quit requested by the application ends the stepping early, and the step command still
  // answers ok.
  for (int frame = 0; frame < frames && !_application.QuitRequested(); ++frame) Frame();
}

std::vector<playtest::ScreenItem> PlaytestDriver::Screen() const {
  ScreenCollector collector(SceneManager::Get().ScreenSize());
  for (const Canvas* canvas : Canvas::InDrawOrder()) collector.Visit(*canvas);
  return collector.Take();
}

void PlaytestDriver::Tap(Vec2 windowPixels) {
  PointerInput::Tap(windowPixels);
  Frame();
}

void PlaytestDriver::Press(Vec2 windowPixels) {
  PointerInput::Press(windowPixels);
  Frame();
}

void PlaytestDriver::Move(Vec2 windowPixels) {
  PointerInput::Move(windowPixels);
  Frame();
}

void PlaytestDriver::Release() {
  PointerInput::Release();
  Frame();
}

void PlaytestDriver::Type(std::string_view text) {
  TextInput::Type(text);
  Frame();
}

bool PlaytestDriver::Shot(const std::string& file) { return _application.GetRenderer().SaveScreenshot(file); }

void PlaytestDriver::Pause() {
  // Focus goes before the pause, and Resume undoes the two in reverse, so through the pair the
  // window is at no point both focused and paused.
  _application.GetWindow().SetFocused(false);
  _application.GetWindow().SetPaused(true);
}

void PlaytestDriver::Resume() {
  _application.GetWindow().SetPaused(false);
  _application.GetWindow().SetFocused(true);
}

void PlaytestDriver::SetNetwork(bool on) { Reachability::Set(on); }

// Needs an Application that runs on the stepped clock, since the pointer from Stepped is used
// directly.
void PlaytestDriver::Skip(double seconds) { _application.Stepped()->SkipUtc(seconds); }

}  // namespace lorimend
