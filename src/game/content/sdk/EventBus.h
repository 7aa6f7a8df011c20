#pragma once
// The story SDK's queue of work for the main thread: any thread may post an action, and the bus runs every queued
// action once a frame, also those queued while it drains. An action that throws is logged and the rest still run.
// The bus lives on a node of its own in the persistent scene for the whole process.

#include "engine/scene/Component.h"

#include <functional>

namespace lorimend::storysdk {

class EventBus final : public Component {
 public:
  static constexpr const char* NODE_NAME = "[StoryGameSDK.EventBus]";

  // Main thread: makes the bus when there is none.
  static void EnsureCreated();
  // Any thread. An empty action is ignored.
  static void PostToMain(std::function<void()> action);

 protected:
  void Update() override;
};

}  // namespace lorimend::storysdk
