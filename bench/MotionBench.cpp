// A frame of interface motion: a scene of 2,000 nodes with 200 tweens running, stepped as the frame loop steps it.

#include "AllocationCounter.h"
#include "engine/core/Clock.h"
#include "engine/motion/TweenManager.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr int PANELS = 20;
constexpr int NODES_PER_PANEL = 99;  // with the panels, 2,000 nodes
constexpr int TWEENED_PER_PANEL = 7;
constexpr float FRAME_SECONDS = 1.f / 60.f;

// 20 panels of 99 nodes; on each panel 7 nodes run endless tweens and a sequence of 3 tweens animates 2 more:
// 200 tweens in all.
void BuildScene() {
  // Both benchmarks call this, but the scene is built once and kept: its loops are endless, so the
  // later benchmark finds the tweens still running.
  static bool built = false;
  if (built) return;
  built = true;
  SceneManager::Get().Register("bench", [](Scene& scene) {
    for (int p = 0; p < PANELS; ++p) {
      Node& panel = scene.Root().AddChild("panel" + std::to_string(p));
      std::vector<Node*> nodes;
      for (int n = 0; n < NODES_PER_PANEL; ++n) nodes.push_back(&panel.AddChild("node" + std::to_string(n)));
      for (int n = 0; n < TWEENED_PER_PANEL; ++n) {
        Node& node = *nodes[n];
        // Seven nodes over four cases: n = 0 to 6 gives two position, two scale and two alpha
        // tweens and one rotation, so unlike kinds of target are stepped together.
        switch (n % 4) {
          case 0:
            TweenAnchoredPosition(node, {100, 40}, 0.7f).Loops(-1, LoopType::Yoyo).Ease(InOutSine);
            break;
          case 1:
            TweenScale(node, 1.2f, 0.5f).Loops(-1, LoopType::Yoyo).Ease(OutBack{1.4f}).Unscaled();
            break;
          case 2:
            TweenAlpha(node.Add<CanvasGroup>(), 0.2f, 0.9f).Loops(-1, LoopType::Yoyo);
            break;
          default:
            TweenRotation(node, 360, 2).Relative().Loops(-1).Ease(Linear);
            break;
        }
      }
      // Nodes 0 to 6 are taken by the tweens above, so the sequence uses 7 and 8; with its 3
      // tweens a panel has 7 + 3 = 10, and 20 panels have 200.
      Sequence::Create(panel)
          .Append(TweenY(*nodes[7], 30, 0.3f))
          .Join(TweenScaleX(*nodes[8], 0.8f, 0.2f))
          .Append(PunchScale(*nodes[8], {0.2f, 0.2f}, 0.4f))
          .AppendInterval(0.2f)
          .Loops(-1, LoopType::Yoyo);
    }
  });
  SceneManager::Get().LoadNow("bench");
  // These frames run before the timing, so one-time work of the first frames stays out of the
  // figures.
  for (int frame = 0; frame < 3; ++frame) FrameLoop::Get().RunFrame(FRAME_SECONDS);
}

void BM_TweenStep(benchmark::State& state) {
  BuildScene();
  for (auto _ : state) {
    // Only the clock and the tweens move here; the rest of a frame is left to the benchmark below.
    FrameTime::Advance(FRAME_SECONDS);
    TweenManager::Get().Step();
  }
  state.counters["topLevel"] = RunningTweenCount();
}
BENCHMARK(BM_TweenStep)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTweens(benchmark::State& state) {
  BuildScene();
  // Read after the scene is built, so its own allocations are not counted; the counter covers the
  // whole program, whichever thread allocates.
  uint64_t before = bench::AllocationCount();
  for (auto _ : state) FrameLoop::Get().RunFrame(FRAME_SECONDS);
  state.counters["topLevel"] = RunningTweenCount();
  state.counters["allocationsPerFrame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lorimend
