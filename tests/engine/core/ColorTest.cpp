/*
 * Checks how float colour channels turn into bytes, including values out of range and
 * not-a-number, and how a whole colour packs into one number.
 */
#include "engine/core/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace lorimend {
namespace {

TEST(Color, ChannelsBecomeBytesRoundedToTheNearestAndClamped) {
  struct Case {
    float channel;
    uint8_t byte;
  };
  const Case cases[] = {
      {0.f, 0},
      {1.f, 255},
      {0.5f, 128},
      {127.49f / 255, 127},
      {127.5f / 255, 128},
      {1 / 255.f, 1},
      {254 / 255.f, 254},
      {-0.3f, 0},
      {1.7f, 255},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 255},
  };
  for (const Case& c : cases) EXPECT_EQ(ChannelByte(c.channel), c.byte) << c.channel;
  // Alpha 0.5 scales to 127.5 and rounds up to 128, the 80 in the lowest byte.
  EXPECT_EQ(Color::Rgb(0x12AB7F, 0.5f).ToRgba8(), 0x12AB7F80u);
}

}  // namespace
}  // namespace lorimend
