#pragma once
// What the media tests share: the generated media files, a scene to put players on, a reader for the frame number
// that the test videos draw into each picture, and the check that nothing decoded on the main thread.

#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/VideoFrame.h"
#include "engine/scene/SceneManager.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace lorimend::testing {

// Far more frames than any wait in the media tests needs; reaching it means a hang.
constexpr int FRAME_LIMIT = 600;

inline std::string MediaPath(const std::string& name) { return std::string(LORIMEND_TEST_MEDIA) + "/" + name; }

// The test videos draw their frame number as six bars across the picture, bit 0 at the left, white for 1.
inline int DrawnFrameNumber(const VideoFrame& frame) {
  constexpr int BITS = 6;
  int row = frame.Height() / 2, number = 0;
  for (int bit = 0; bit < BITS; ++bit) {
    int column = (2 * bit + 1) * frame.Width() / (2 * BITS);
    if (frame.Plane(0)[row * frame.Pitch(0) + column] > 128) number |= 1 << bit;
  }
  return number;
}

// The loudest sample the loopback device mixed in the last frame. The mixer dithers, so silence is a few steps from
// 0; the test tones peak far above both marks.
constexpr int QUIET = 100;
constexpr int AUDIBLE = 1000;
inline int MixPeak() {
  int peak = 0;
  for (int16_t sample : AudioDevice::Get().LastMix()) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak;
}

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("media", [](Scene&) {});
    SceneManager::Get().LoadNow("media");
    ASSERT_TRUE(AudioDevice::Get().IsLoopback());
  }
  // Players and streams end their threads here, as the program ends its scenes, before anything static goes; and
  // work still in flight (a clip's decode) ends before the test does.
  void TearDown() override {
    SceneManager::Get().UnloadAll();
    for (int frame = 0; frame < FRAME_LIMIT && Scheduler::Get().BusyCount() > 0; ++frame) frames.Step();
    for (const std::string& line : log.Errors()) EXPECT_EQ(line.find("[Threads]"), std::string::npos) << line;
  }
  Node& Root() { return SceneManager::Get().Active()->Root(); }

  // Steps frames until the task is done, as a game's frames would go on while it loads; its result.
  template <typename T>
  T Await(const Task<T>& task) {
    for (int frame = 0; frame < FRAME_LIMIT && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.Succeeded());
    return task.Succeeded() ? task.Result() : T{};
  }

  SteppedFrames frames;
  LogCapture log;
};

}  // namespace lorimend::testing
