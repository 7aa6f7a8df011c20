/*
 * Runs jobs on worker threads from coroutines and checks where they run, where the awaiter
 * resumes, and how results, exceptions and cancellation travel between the two. The tests step
 * frames by hand, and a finished job's awaiter resumes during those steps on the test's own
 * thread. Values shared with a running job are therefore atomic, or are read only once the task is
 * done.
 */
#include "engine/core/Scheduler.h"
#include "engine/io/Workers.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace lorimend {
namespace {

using testing::SteppedFrames;

constexpr int MAX_FRAMES = 600;

// Gives up silently after MAX_FRAMES, so a job that hangs ends in a failed check in the caller and
// not in a hung test.
template <typename Condition>
void StepUntil(SteppedFrames& frames, Condition condition) {
  for (int frame = 0; frame < MAX_FRAMES && !condition(); ++frame) frames.Step();
}

Task<std::string> WhereItRuns(std::thread::id* workerThread, std::thread::id* resumedOn) {
  std::string text = co_await Workers::Run([workerThread] {
    *workerThread = std::this_thread::get_id();
    return std::string("done");
  });
  *resumedOn = std::this_thread::get_id();
  co_return text;
}

TEST(Workers, RunsOnAWorkerAndResumesOnTheMainThreadWithTheResult) {
  SteppedFrames frames;
  std::thread::id worker, resumed;
  Task<std::string> task = WhereItRuns(&worker, &resumed);
  StepUntil(frames, [&] { return task.IsDone(); });
  EXPECT_EQ(task.Result(), "done");
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(resumed, std::this_thread::get_id());
  // A finished job must also leave the scheduler's busy count, not just deliver its result.
  EXPECT_EQ(Scheduler::Get().BusyCount(), 0);
}

Task<long> CopiesLeftWhenTheResultArrives(std::shared_ptr<int> held) {
  co_await Workers::Run([held] { return *held; });
  // The coroutine's own parameter should be the one owner left, giving 1. A copy still held by the
  // job would make it 2.
  co_return held.use_count();
}

// Otherwise the job's copy could be the last one, and whatever it held would be destroyed on the worker.
TEST(Workers, WhatAJobCapturedIsReleasedBeforeItsResultArrives) {
  SteppedFrames frames;
  Task<long> task = CopiesLeftWhenTheResultArrives(std::make_shared<int>(1));
  StepUntil(frames, [&] { return task.IsDone(); });
  EXPECT_EQ(task.Result(), 1);
}

Task<std::string> CatchesWorkerFailure() {
  try {
    // The exception is thrown on the worker and comes out of this co_await, so an ordinary catch
    // around it works.
    co_await Workers::Run([] { throw std::runtime_error("disk on fire"); });
  } catch (const std::exception& error) {
    co_return std::string(error.what());
  }
  co_return "nothing thrown";
}

TEST(Workers, RethrowsWhatTheJobThrew) {
  SteppedFrames frames;
  Task<std::string> task = CatchesWorkerFailure();
  StepUntil(frames, [&] { return task.IsDone(); });
  EXPECT_EQ(task.Result(), "disk on fire");
}

// The two flags the job sets are atomic because the test reads them from another thread; resumed
// is written by the coroutine itself.
Task<> AwaitsLongJob(std::atomic<bool>* started, std::atomic<bool>* sawCancel, bool* resumed) {
  co_await Workers::Run([started, sawCancel](const CancelToken& cancel) {
    started->store(true);
    // The job ends only once it is asked to, so the test controls when.
    while (!cancel.IsCancelled()) std::this_thread::yield();
    sawCancel->store(true);
  });
  *resumed = true;
}

TEST(Workers, StoppingTheAwaiterCancelsTheJobAndNothingResumes) {
  SteppedFrames frames;
  std::atomic<bool> started = false, sawCancel = false;
  bool resumed = false;
  Task<> task = AwaitsLongJob(&started, &sawCancel, &resumed);
  EXPECT_GT(Scheduler::Get().BusyCount(), 0);
  // Waits until the job is really running, so that Stop meets a running job and not one still in
  // the queue.
  StepUntil(frames, [&] { return started.load(); });
  task.Stop();
  // The job writes through pointers to this test's locals, so it has to end before they go out of
  // scope.
  StepUntil(frames, [&] { return Scheduler::Get().BusyCount() == 0; });
  // Two more frames give a wrongly scheduled resumption the chance to show itself.
  frames.Step(2);
  EXPECT_TRUE(sawCancel.load());
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(task.IsStopped());
}

// The token is passed by value, so the test's Cancel reaches the job only because copies share one
// state.
Task<int> CountsUntilCancelled(CancelToken cancel) {
  co_return co_await Workers::Run(
      [](const CancelToken& token) {
        while (!token.IsCancelled()) std::this_thread::yield();
        return 1;
      },
      cancel);
}

TEST(Workers, ACallersTokenReachesTheJob) {
  SteppedFrames frames;
  CancelToken cancel;
  Task<int> task = CountsUntilCancelled(cancel);
  frames.Step(2);
  EXPECT_FALSE(task.IsDone());
  cancel.Cancel();
  StepUntil(frames, [&] { return task.IsDone(); });
  // Cancelling the token, unlike stopping the task, still lets the job's return value arrive.
  EXPECT_EQ(task.Result(), 1);
}

// Records the thread it ends on.
struct EndsSomewhere {
  std::atomic<std::thread::id>* endedOn;
  explicit EndsSomewhere(std::atomic<std::thread::id>* where) : endedOn(where) {}
  // With no copies possible, the destructor runs once for the object and the recorded thread is
  // unambiguous.
  EndsSomewhere(const EndsSomewhere&) = delete;
  EndsSomewhere& operator=(const EndsSomewhere&) = delete;
  ~EndsSomewhere() { endedOn->store(std::this_thread::get_id()); }
};

TEST(Workers, WhatIsDiscardedEndsOnAWorker) {
  SteppedFrames frames;
  std::atomic<std::thread::id> endedOn;
  Workers::Discard(std::make_unique<EndsSomewhere>(&endedOn));
  // A default-constructed id stands for no thread, so it marks that the destructor has not run
  // yet.
  StepUntil(frames, [&] { return endedOn.load() != std::thread::id(); });
  EXPECT_NE(endedOn.load(), std::thread::id());
  EXPECT_NE(endedOn.load(), std::this_thread::get_id());
}

}  // namespace
}  // namespace lorimend
