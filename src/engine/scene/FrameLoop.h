#pragma once
// One frame of the program, in a fixed order: time advances, posted work runs, input is handled, components start
// and update, waiting tasks resume, motion steps, late updates run, layout and drawing follow, and destruction and
// scene changes take effect. Lower layers plug their per-frame work into the phases.

#include <cstdint>
#include <functional>
#include <vector>

namespace lorimend {

enum class FramePhase { Input, Motion, Layout, Render, AfterFrame };

class FrameLoop {
 public:
  static FrameLoop& Get();

  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  void RunFrame(float unscaledDelta);

 private:
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> run;
  };
  void RunPhase(FramePhase phase);

  std::vector<Hook> _hooks;
  int _nextId = 1;
};

}  // namespace lorimend
