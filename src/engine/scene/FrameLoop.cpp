/*
 * Runs the hooks of each phase, in the order they were added, between the steps of the scene
 * manager and the scheduler.
 */
#include "engine/scene/FrameLoop.h"

#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace lorimend {

FrameLoop& FrameLoop::Get() {
  static FrameLoop loop;
  return loop;
}

int FrameLoop::AddHook(FramePhase phase, std::function<void()> hook) {
  // Ids count up from 1 and are not reused, so removing an old id twice does nothing.
  _hooks.push_back({_nextId, phase, std::move(hook)});
  return _nextId++;
}

void FrameLoop::RemoveHook(int id) {
  std::erase_if(_hooks, [id](const Hook& hook) { return hook.id == id; });
}

void FrameLoop::RunPhase(FramePhase phase) {
  for (size_t index = 0; index < _hooks.size(); ++index) {
    if (_hooks[index].phase == phase) _hooks[index].run();
  }
}

void FrameLoop::RunFrame(float unscaledDelta) {
  auto& scenes = SceneManager::Get();
  auto& scheduler = Scheduler::Get();
  FrameTime::Advance(unscaledDelta);
  scheduler.RunPosted();
  RunPhase(FramePhase::Input);
  scenes.RunStarts();
  scenes.RunUpdates();
  scheduler.Tick();
  RunPhase(FramePhase::Motion);
  // Comes after Motion so that late updates see where motion left things, and before Layout so
  // that their changes are laid out this frame.
  scenes.RunLateUpdates();
  RunPhase(FramePhase::Layout);
  RunPhase(FramePhase::Render);
  scenes.EndFrame();
  RunPhase(FramePhase::AfterFrame);
}

}  // namespace lorimend
