/*
 * Keeps all hooks in one list in the order they were added; Run picks out those of the requested
 * stage.
 */
#include "engine/scene/Startup.h"

#include "engine/core/Log.h"

#include <exception>
#include <vector>

namespace lorimend {
namespace {

struct Hook {
  StartupStage stage;
  std::string name;
  std::function<void()> run;
};

std::vector<Hook>& Hooks() {
  // Created on first use, so hooks can be added from the initialisers of other globals, whatever
  // order those run in.
  static std::vector<Hook> hooks;
  return hooks;
}

}  // namespace

void StartupHooks::Add(StartupStage stage, std::string name, std::function<void()> hook) {
  Hooks().push_back({stage, std::move(name), std::move(hook)});
}

void StartupHooks::Run(StartupStage stage) {
  for (const auto& hook : Hooks()) {
    if (hook.stage != stage) continue;
    try {
      hook.run();
    } catch (const std::exception& error) {
      Log::Error("[StartupHooks] {} threw: {}", hook.name, error.what());
    }
  }
}

}  // namespace lorimend
