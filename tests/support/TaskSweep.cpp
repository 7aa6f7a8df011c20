// A test ends the way the program quits: every coroutine still waiting (for a request, a frame or a timer that will
// not come now) is stopped while the services it waits on still exist.

#include "engine/core/Task.h"

#include <gtest/gtest.h>

namespace {

class TaskSweep : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { lorimend::StopAllTasks(); }
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TaskSweep);
  return true;
}();

}  // namespace
