// A frame of the play screen's chat while messages type out, drawn by the software device at 540x960, with a short
// history and then with a long evening's: what scrolled away is clipped, so a long history must not make every
// frame dearer. The ratio of the two is the figure scripts/bench holds to its budget.

#include "engine/core/Clock.h"
#include "engine/platform/Window.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "scenes/ChatTemplates.h"
#include "scenes/Style.h"
#include "story/StoryCreatorData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace lorimend {
namespace {

constexpr float FRAME_SECONDS = 1.f / 60.f;
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// The chat's share of the screen's height, as on the play screen.
constexpr float CHAT_SHARE = 0.55f;
// Enough frames for several messages to type out and scroll in, the same for every history: a new one comes every
// MESSAGE_FRAMES, as on auto-play.
constexpr int FRAMES = 600;
constexpr int MESSAGE_FRAMES = 90;
constexpr int SETTLING_FRAMES = 240;
constexpr int SHORT_HISTORY = 10;
constexpr int LONG_HISTORY = 500;
constexpr double MILLISECONDS_PER_SECOND = 1000;

const char* const LINES[] = {
    "Rain drums on the awnings of Lantern Row, and every stall hangs out its light against the dark.",
    "Keep your hood up. The canal wardens are counting faces tonight, and yours is new here.",
    "I only came for noodles. Nobody told me the market had rules about faces.",
};

// The window and its renderer live for one benchmark only: left behind, they would draw in the frames that the
// other benchmarks time.
struct Chat {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::shared_ptr<StoryCreatorData> story = std::make_shared<StoryCreatorData>();
  int spoken = 0;

  StoryClip NextLine() {
    StoryClip clip;
    clip.id = "line" + std::to_string(spoken);
    clip.text = LINES[spoken % std::size(LINES)];
    clip.contentType = spoken % 2 ? ContentType::Dialogue : ContentType::Narration;
    clip.actorId = spoken % 4 == 1 ? "juno" : "wex";
    ++spoken;
    return clip;
  }
};

// The spawner of the chat scene that was loaded last.
ZB_MessageSpawner* spawner = nullptr;

void BuildChatScene(Scene& scene) {
  Node& root = scene.Root().AddChild("GameCanvas", false);
  root.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  Node& region = root.AddChild("Chat");
  region.SetAnchors({0, 0}, {1, CHAT_SHARE});
  region.SetSizeDelta({0, 0});
  ChatView view = BuildChatView(region);
  // The episode player shows the chat when a chapter starts.
  view.textArea.SetActive(true);
  view.spawner.GetNode().SetActive(true);
  spawner = &view.spawner;
  root.SetActive(true);
}

// The chat in its place over an ink screen, with its own window and software renderer.
void OpenChat(Chat& chat) {
  static bool registered = [] {
    SceneManager::Get().Register("chat", BuildChatScene);
    return true;
  }();
  (void)registered;
  chat.window = Window::Open({.width = WIDTH, .height = HEIGHT, .hidden = true, .offscreen = true});
  chat.renderer = Renderer::Create(*chat.window, {.software = true});
  SceneManager::Get().SetScreenSize(chat.window->Size());
  for (const char* id : {"juno", "wex"}) {
    StoryActor& actor = chat.story->actors.emplace_back();
    actor.id = id;
    actor.name = id;
    actor.isPlayer = actor.id == "juno";
  }
  SceneManager::Get().LoadNow("chat");
}

// Fills the history up to `history` messages at once and lets the chat settle.
void FillHistory(Chat& chat, int history) {
  while (static_cast<int>(spawner->History().size()) < history) {
    spawner->SpawnClipImmediate(chat.NextLine(), ContentType::Narration, chat.story);
  }
  for (int frame = 0; frame < SETTLING_FRAMES; ++frame) FrameLoop::Get().RunFrame(FRAME_SECONDS);
}

// The mean real seconds of a frame over FRAMES frames while new messages type out.
double TypingFrameSeconds(Chat& chat) {
  Stopwatch watch;
  for (int frame = 0; frame < FRAMES; ++frame) {
    if (frame % MESSAGE_FRAMES == 0) {
      StoryClip line = chat.NextLine();
      spawner->SpawnClip(line, line.contentType, chat.story, nullptr);
    }
    FrameLoop::Get().RunFrame(FRAME_SECONDS);
  }
  return watch.ElapsedSeconds() / FRAMES;
}

// Both histories on one renderer, the short first, so that they differ only in what the chat holds.
void BM_ChatHistory(benchmark::State& state) {
  Chat chat;
  OpenChat(chat);
  double shortHistory = 0, longHistory = 0;
  for (auto _ : state) {
    FillHistory(chat, SHORT_HISTORY);
    shortHistory = TypingFrameSeconds(chat);
    FillHistory(chat, LONG_HISTORY);
    longHistory = TypingFrameSeconds(chat);
  }
  state.counters["frame10_ms"] = shortHistory * MILLISECONDS_PER_SECOND;
  state.counters["frame500_ms"] = longHistory * MILLISECONDS_PER_SECOND;
  state.counters["ratio"] = longHistory / shortHistory;
}
BENCHMARK(BM_ChatHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorimend
