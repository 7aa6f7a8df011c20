#pragma once
// Start-up hooks: the program registers functions for four moments, three before the first scene loads and one
// right after it, and the application runs each stage once, in registration order.

#include <functional>
#include <string>

namespace lorimend {

enum class StartupStage { Registration, AfterCodeLoad, BeforeFirstScene, AfterFirstScene };

class StartupHooks {
 public:
  static void Add(StartupStage stage, std::string name, std::function<void()> hook);
  // A hook that throws is logged and the others still run.
  static void Run(StartupStage stage);
};

}  // namespace lorimend
