/*
 * Pins down how coroutine tasks start, wait, fail and stop. A task runs inside the call up to its
 * first wait, then goes on when a Completion is completed or when SteppedFrames moves the frames
 * and the clock. The small coroutines report through pointers to locals of the test, so those
 * locals must outlive the task.
 */
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/Wait.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::LogCapture;
using testing::SteppedFrames;

Task<int> Immediate(int value) { co_return value; }

// The gate and the name are taken by value, so the coroutine frame owns its copies and nothing
// dangles after the call. Copies of a Completion share one state: completing the test's gate
// resumes this one.
Task<> Record(std::vector<std::string>* trace, Completion<> gate, std::string name) {
  trace->push_back(name + " begins");
  co_await gate;
  trace->push_back(name + " resumes");
}

TEST(Task, RunsToItsFirstWaitInsideTheCall) {
  std::vector<std::string> trace;
  Completion<> gate;
  Task<> task = Record(&trace, gate, "a");
  EXPECT_EQ(trace, std::vector<std::string>{"a begins"});
  EXPECT_TRUE(task.IsRunning());
  gate.Complete();
  EXPECT_EQ(trace, (std::vector<std::string>{"a begins", "a resumes"}));
  EXPECT_TRUE(task.Succeeded());
}

TEST(Task, FinishedTaskHasItsResultAtOnce) {
  Task<int> task = Immediate(7);
  EXPECT_TRUE(task.Succeeded());
  EXPECT_EQ(task.Result(), 7);
}

TEST(Completion, ResumesEveryWaiterInlineInOrderAndIgnoresASecondResult) {
  std::vector<std::string> trace;
  Completion<> gate;
  Task<> first = Record(&trace, gate, "first");
  Task<> second = Record(&trace, gate, "second");
  // Both waiters have run to their end when this returns. The second call finds a result already
  // set, so it returns false and resumes nobody.
  EXPECT_TRUE(gate.Complete());
  EXPECT_FALSE(gate.Complete());
  EXPECT_EQ(trace, (std::vector<std::string>{"first begins", "second begins", "first resumes", "second resumes"}));
}

Task<int> AwaitValue(Completion<int> source) { co_return co_await source + 1; }

TEST(Completion, CarriesItsValueToEveryWaiter) {
  Completion<int> source;
  Task<int> a = AwaitValue(source);
  Task<int> b = AwaitValue(source);
  source.Complete(41);
  // Ignored, as 41 is already set; even the task started afterwards gets 41 + 1.
  source.Complete(99);
  EXPECT_EQ(a.Result(), 42);
  EXPECT_EQ(b.Result(), 42);
  EXPECT_EQ(AwaitValue(source).Result(), 42);
}

Task<> StopsItself(Task<>* self, int* reached) {
  co_await NextFrame();
  ++*reached;
  // Stopping the running task doesn't cut it off here. It takes effect at the next co_await, so
  // reached stays at 1 although three frames pass.
  self->Stop();
  co_await NextFrame();
  ++*reached;
}

TEST(Task, CanStopItselfAndGoesNoFurtherThanItsNextWait) {
  SteppedFrames frames;
  int reached = 0;
  // Declared empty first because the coroutine needs its address. The assignment is complete
  // before the first frame, when the pointer is first used.
  Task<> task;
  task = StopsItself(&task, &reached);
  frames.Step(3);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(task.IsStopped());
}

// Its destructor reveals the moment the coroutine frame that holds it is destroyed.
struct Guard {
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

Task<> HoldsAGuard(bool* destroyed) {
  Guard guard{destroyed};
  co_await Seconds(100);
}

Task<> AwaitsInner(Task<> inner, bool* resumed) {
  co_await inner;
  *resumed = true;
}

TEST(Task, StoppingDestroysTheFrameAndStopsItsAwaiters) {
  SteppedFrames frames;
  bool destroyed = false, resumed = false;
  Task<> inner = HoldsAGuard(&destroyed);
  Task<> outer = AwaitsInner(inner, &resumed);
  // Destroys the suspended frame within the call, running the destructors of its locals, and
  // passes the stop on to outer, which never gets beyond its co_await.
  inner.Stop();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(inner.IsStopped());
  EXPECT_TRUE(outer.IsStopped());
  EXPECT_FALSE(resumed);
  frames.Step(2);
  EXPECT_FALSE(resumed);
}

Task<int> Throws() {
  co_await NextFrame();
  throw std::runtime_error("broken pipe");
}

Task<std::string> Catches(Task<int> inner) {
  try {
    // The exception of the inner task is thrown again at this point.
    co_await inner;
  } catch (const std::exception& error) {
    co_return std::string(error.what());
  }
  co_return "none";
}

TEST(Task, FailureReachesWhoeverAwaitsIt) {
  SteppedFrames frames;
  LogCapture log;
  Task<std::string> outer = Catches(Throws());
  frames.Step(2);
  EXPECT_EQ(outer.Result(), "broken pipe");
  // A failure that somebody awaited counts as observed and isn't logged.
  EXPECT_TRUE(log.Errors().empty());
}

TEST(Task, UnobservedFailureIsLogged) {
  SteppedFrames frames;
  LogCapture log;
  {
    (void)Throws();
  }
  // The handle is already gone, yet the task runs on to its throw. With no one to receive the
  // exception, it goes to the log.
  frames.Step(2);
  EXPECT_TRUE(log.Contains("broken pipe"));
}

Task<> CountFrames(int* count) {
  for (;;) {
    co_await NextFrame();
    ++*count;
  }
}

TEST(Task, AnOwnerStopsItsTasksWhenItEnds) {
  SteppedFrames frames;
  int count = 0;
  {
    // Ends with the inner scope after three frames. If its task went on through the next three,
    // count would reach 6.
    Object owner;
    (void)owner.Run(CountFrames(&count));
    frames.Step(3);
  }
  frames.Step(3);
  EXPECT_EQ(count, 3);
}

Task<> WaitSeconds(double seconds, bool* done) {
  co_await Seconds(seconds);
  *done = true;
}

TEST(Wait, SecondsFollowTheSteppedClock) {
  SteppedFrames frames;
  bool done = false;
  Task<> task = WaitSeconds(0.5, &done);
  // The checks fall on either side of the limit: 0.45 seconds, then 0.55.
  frames.StepSeconds(0.45);
  EXPECT_FALSE(done);
  frames.StepSeconds(0.1);
  EXPECT_TRUE(done);
}

Task<bool> WaitForFlag(const bool* flag, double limit) {
  co_return co_await Until([flag] { return *flag; }, limit);
}

TEST(Wait, UntilChecksAtOnceAndGivesUpAtItsLimit) {
  SteppedFrames frames;
  bool flag = true;
  EXPECT_TRUE(WaitForFlag(&flag, 1).Result());  // met before any frame passes
  flag = false;
  Task<bool> timesOut = WaitForFlag(&flag, 1);
  frames.StepSeconds(1.1);
  ASSERT_TRUE(timesOut.IsDone());
  EXPECT_FALSE(timesOut.Result());
  Task<bool> met = WaitForFlag(&flag, 1);
  frames.Step();
  // Set between two frames, so the next step is the one that notices it.
  flag = true;
  frames.Step();
  EXPECT_TRUE(met.Result());
}

// The result is the position among the arguments: fast is second, hence 1.
Task<size_t> Race(Task<> a, Task<> b) { co_return co_await WhenAny(a, b); }

TEST(Wait, WhenAnyReturnsTheFirstAndTheLoserGoesOn) {
  SteppedFrames frames;
  bool slowDone = false, fastDone = false;
  Task<> slow = WaitSeconds(2, &slowDone);
  Task<> fast = WaitSeconds(1, &fastDone);
  Task<size_t> race = Race(slow, fast);
  frames.StepSeconds(1.05);
  ASSERT_TRUE(race.IsDone());
  EXPECT_EQ(race.Result(), 1u);
  EXPECT_FALSE(slowDone);
  frames.StepSeconds(1.05);
  EXPECT_TRUE(slowDone);
}

Task<> AwaitAll(std::vector<Task<>> tasks, bool* done) {
  co_await WhenAll(std::move(tasks));
  *done = true;
}

TEST(Wait, WhenAllEndsWithTheLastAndAStopStopsTheWaiter) {
  SteppedFrames frames;
  bool first = false, second = false, all = false;
  Task<> waiting = AwaitAll({WaitSeconds(0.5, &first), WaitSeconds(1, &second)}, &all);
  frames.StepSeconds(0.6);
  EXPECT_TRUE(first);
  EXPECT_FALSE(all);
  frames.StepSeconds(0.5);
  EXPECT_TRUE(all);

  bool never = false, stoppedAll = false;
  Task<> slow = WaitSeconds(5, &never);
  Task<> stopped = AwaitAll({slow}, &stoppedAll);
  // Stopping one member stops the waiter too, so the line after its co_await never runs.
  slow.Stop();
  EXPECT_TRUE(stopped.IsStopped());
  EXPECT_FALSE(stoppedAll);
}

// The permit lives in a local, so it goes back when the coroutine ends. The highest number of
// holders at one time is kept in most.
Task<> HoldPermit(Semaphore semaphore, Completion<> release, int* holders, int* most) {
  auto permit = co_await semaphore.Acquire();
  ++*holders;
  *most = std::max(*most, *holders);
  co_await release;
  --*holders;
}

TEST(Semaphore, LimitsHoldersAndHandsPermitsOnInOrder) {
  SteppedFrames frames;
  Semaphore semaphore(2);
  Completion<> release;
  int holders = 0, most = 0;
  std::vector<Task<>> tasks;
  // Two tasks get a permit inside the call and three queue. As release stays completed, later
  // holders pass it without waiting, and the permits travel down the queue.
  for (int index = 0; index < 5; ++index) tasks.push_back(HoldPermit(semaphore, release, &holders, &most));
  EXPECT_EQ(holders, 2);
  release.Complete();
  frames.Step(4);
  for (auto& task : tasks) EXPECT_TRUE(task.Succeeded());
  EXPECT_EQ(most, 2);
  EXPECT_EQ(semaphore.Available(), 2);
}

TEST(Semaphore, AStoppedWaiterGivesNoPermitAway) {
  SteppedFrames frames;
  Semaphore semaphore(1);
  Completion<> release;
  int holders = 0, most = 0;
  Task<> holder = HoldPermit(semaphore, release, &holders, &most);
  Task<> waiter = HoldPermit(semaphore, release, &holders, &most);
  waiter.Stop();
  release.Complete();
  frames.Step(2);
  // Only the holder's permit comes back. Handing it to the stopped waiter would leave 0 here.
  EXPECT_EQ(semaphore.Available(), 1);
}

}  // namespace
}  // namespace lorimend
