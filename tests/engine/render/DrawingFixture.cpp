/*
 * Takes a screenshot by saving it as a PNG and decoding that file again, and provides the colour
 * comparison and blending that tests use to judge its pixels.
 */
#include "DrawingFixture.h"

#include "engine/render/ImageLoader.h"

#include <cmath>

namespace lorimend::testing {

Bitmap DrawingFixture::Shot(const std::string& name) {
  // Tests run side by side, so each writes under its own name.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string path = ::testing::TempDir() + test->test_suite_name() + "." + test->name() + "." + name + ".png";
  EXPECT_TRUE(renderer->SaveScreenshot(path));
  ImageResult image = ImageLoader::DecodeFile(path);
  EXPECT_TRUE(image) << image.error;
  // A failed decode has already been recorded as a test failure, so the caller goes on with an
  // empty bitmap.
  return image ? std::move(*image.bitmap) : Bitmap(0, 0);
}

::testing::AssertionResult SameColor(const Color& actual, const Color& expected, float tolerance) {
  bool same = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
              std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
  if (same) return ::testing::AssertionSuccess();
  // Failures are printed in steps of 0 to 255, so 0.5 shows as 128.
  auto channel = [](float value) { return static_cast<int>(std::lround(value * 255)); };
  return ::testing::AssertionFailure() << "got (" << channel(actual.r) << ", " << channel(actual.g) << ", "
                                       << channel(actual.b) << ", " << channel(actual.a) << "), expected ("
                                       << channel(expected.r) << ", " << channel(expected.g) << ", "
                                       << channel(expected.b) << ", " << channel(expected.a) << ")";
}

// Blends onto an opaque colour, so the lower alpha is not read and the result's is 1. White at
// alpha 0.25 over black gives 0.25 in each colour channel.
Color Over(const Color& top, const Color& bottom) {
  float a = top.a;
  return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a), top.b * a + bottom.b * (1 - a), 1};
}

}  // namespace lorimend::testing
