/*
 * Runs the pacer on a stepped clock. Its sleep function records the time asked for and moves the
 * clock on by as much, so no real time passes.
 */
#include "engine/core/Clock.h"
#include "engine/render/FramePacer.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lorimend {
namespace {

// Returns the clock it installs, so that a member initialiser can do both before the pacer is
// built.
std::shared_ptr<SteppedClock> Installed(std::shared_ptr<SteppedClock> clock) {
  Clock::Install(clock);
  return clock;
}

class FramePacerTest : public ::testing::Test {
 protected:
  // Installed before the pacer reads it.
  std::shared_ptr<SteppedClock> clock = Installed(std::make_shared<SteppedClock>());
  std::vector<double> sleeps;
  // Comes last, since members are initialised in order and the lambda uses both of the others.
  FramePacer pacer{60, [this](double seconds) {
                     sleeps.push_back(seconds);
                     clock->Advance(seconds);
                   }};
};

TEST_F(FramePacerTest, SleepsOnlyWhatTheFrameLeftOfItsTime) {
  clock->Advance(0.004);  // a quick frame
  EXPECT_NEAR(pacer.WaitForNextFrame(), 1 / 60.0, 1e-6);
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_NEAR(sleeps[0], 1 / 60.0 - 0.004, 1e-9);

  clock->Advance(0.1);  // a slow one: no sleep, and the deadlines move on instead of rushing
  EXPECT_NEAR(pacer.WaitForNextFrame(), 0.1, 1e-6);
  EXPECT_EQ(sleeps.size(), 1u);
  // The deadline now counts from the end of the slow frame; one kept from before it would have
  // passed already and left nothing to sleep.
  clock->Advance(0.001);
  EXPECT_NEAR(pacer.WaitForNextFrame(), 1 / 60.0, 1e-6);
  EXPECT_NEAR(sleeps.back(), 1 / 60.0 - 0.001, 1e-9);
}

TEST_F(FramePacerTest, TheFrameRateCanChangeButNotToNonsense) {
  testing::LogCapture log;
  pacer.SetTargetFrameRate(30);
  pacer.SetTargetFrameRate(0);
  EXPECT_TRUE(log.Contains("0 frames a second is not a frame rate; keeping 30"));
  EXPECT_NEAR(pacer.WaitForNextFrame(), 1 / 30.0, 1e-6);
}

}  // namespace
}  // namespace lorimend
