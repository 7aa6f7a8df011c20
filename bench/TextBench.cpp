// The costs of a chat message's text: a reveal frame, where the visible count moves by one and the label's quads go
// into the frame again (shaping and rasterising happen once, before the timed loop), and shaping a new message.

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"

#include <benchmark/benchmark.h>

#include <string>

namespace lorimend {
namespace {

constexpr int CHARACTERS = 300;

Label& MessageLabel(const TextOutline& outline) {
  static bool loaded = [] {
    SceneManager::Get().Register("bench", [](Scene&) {});
    return SceneManager::Get().LoadNow("bench");
  }();
  (void)loaded;
  Node& node = SceneManager::Get().Active()->Root().AddChild("message");
  node.Place({0.5f, 0.5f}, {960, 1200});
  Label& label = node.Add<Label>();
  std::string text;
  while (text.size() < CHARACTERS) text += "She looked back once, then ran for the last train. ";
  text.resize(CHARACTERS);
  label.SetText(text);
  label.SetOutline(outline);
  return label;
}

void RevealFrame(benchmark::State& state, const TextOutline& outline) {
  Label& label = MessageLabel(outline);
  DrawList list;
  label.Draw(list);
  int count = label.CharacterCount(), visible = 0;
  for (auto _ : state) {
    visible = visible == count ? 0 : visible + 1;
    label.SetMaxVisibleCharacters(visible);
    list.Clear();
    label.Draw(list);
    benchmark::DoNotOptimize(list.Vertices().data());
  }
  label.GetNode().Destroy();
}

void BM_RevealFrame(benchmark::State& state) { RevealFrame(state, {}); }
void BM_RevealFrameOutlined(benchmark::State& state) { RevealFrame(state, {3, Color::Black()}); }

// A new chat message: shaping its text and rasterising what the atlas has not seen yet.
void BM_ShapeMessage(benchmark::State& state) {
  Label& label = MessageLabel({});
  DrawList list;
  int variant = 0;
  for (auto _ : state) {
    label.SetText(fmt::format("{} {}", label.PlainText().substr(0, CHARACTERS - 8), variant++ % 1000));
    list.Clear();
    label.Draw(list);
  }
  label.GetNode().Destroy();
}

BENCHMARK(BM_RevealFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeMessage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RevealFrameOutlined)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lorimend
