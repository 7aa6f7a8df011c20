/*
 * Runs pictures from the test data folder through ImageLoader, Sprite and Bitmap and checks sizes,
 * pixels and error texts. ImageLoader returns a failure as a result carrying its reason, while
 * Sprite logs that reason and returns a null pointer. Damaged input is made by reading good files
 * whole and cutting them short.
 */
#include "engine/render/ImageLoader.h"
#include "engine/render/Sprite.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lorimend {
namespace {

// LORIMEND_TEST_DATA has to be set, because a std::string cannot be built from the null pointer
// getenv gives otherwise.
std::string DataFile(const std::string& name) {
  return std::string(std::getenv("LORIMEND_TEST_DATA")) + "/render/" + name;
}

// A file that cannot be read fails the test here but still yields an empty vector, so the caller
// carries on.
std::vector<uint8_t> Bytes(const std::string& name) {
  std::string error;
  auto bytes = ImageLoader::ReadFile(DataFile(name), error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<uint8_t>{});
}

// Works on its own copy, so the caller's bytes stay whole. The minimum keeps a size past the end
// from padding the data with zeros.
std::vector<uint8_t> Prefix(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(std::min(size, bytes.size()));
  return bytes;
}

// The bytes are copied rather than moved because the same call also reads their size, and
// arguments may be evaluated in any order.
std::vector<uint8_t> FirstHalf(std::vector<uint8_t> bytes) { return Prefix(bytes, bytes.size() / 2); }

bool Near(const Color& a, const Color& b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

TEST(ImageLoader, DecodesPngAndJpegWithYUp) {
  // The picture is 64 x 32: yellow at the top left, green top right, red bottom left, black bottom right; the
  // leftmost 8 columns are half transparent in the PNG.
  struct Case {
    std::string file;
    float tolerance;
    bool alpha;
  };
  // JPEG is lossy and has no alpha, hence the wider tolerance and the skipped alpha check.
  for (const auto& [file, tolerance, alpha] : {Case{"quadrants.png", 0.01f, true}, {"quadrants.jpg", 0.08f, false}}) {
    ImageResult image = ImageLoader::DecodeFile(DataFile(file));
    ASSERT_TRUE(image) << image.error;
    const Bitmap& bitmap = *image.bitmap;
    EXPECT_EQ(bitmap.Width(), 64);
    EXPECT_EQ(bitmap.Height(), 32);
    // With y counted from the bottom, 28 of 32 lies in the top half. The x of 20 is clear of both
    // the half transparent columns and the border at 32.
    EXPECT_TRUE(Near(bitmap.At(20, 28), Color::Rgb(0xFFFF00), tolerance)) << file;
    EXPECT_TRUE(Near(bitmap.At(50, 28), Color::Rgb(0x00FF00), tolerance)) << file;
    EXPECT_TRUE(Near(bitmap.At(20, 4), Color::Rgb(0xFF0000), tolerance)) << file;
    EXPECT_TRUE(Near(bitmap.At(50, 4), Color::Rgb(0x000000), tolerance)) << file;
    if (alpha) EXPECT_NEAR(bitmap.At(2, 4).a, 128 / 255.f, 0.01f);
  }
}

TEST(ImageLoader, RasterisesSvgAtTheSizeAskedForKeepingItsAspect) {
  for (int side : {24, 96, 300}) {
    ImageResult image = ImageLoader::DecodeSvgFile(DataFile("badge.svg"), side, side);
    ASSERT_TRUE(image) << image.error;
    const Bitmap& bitmap = *image.bitmap;
    EXPECT_EQ(bitmap.Width(), side);
    EXPECT_EQ(bitmap.Height(), side);
    // A white star on a warm disc, clear in the corners.
    EXPECT_TRUE(Near(bitmap.At(side / 2, side / 2), Color::White(), 0.02f)) << side;
    EXPECT_LT(bitmap.At(0, 0).a, 0.05f);
    // Near the disc's lower edge at each size: y is 2, 5 and 16 for sides of 24, 96 and 300.
    EXPECT_GT(bitmap.At(side / 2, side / 20 + 1).r, 0.9f);
  }
  // The drawing is square, so the shorter side decides and the bitmap is 50 x 50, not padded to
  // the 200 asked for.
  ImageResult wide = ImageLoader::DecodeSvgFile(DataFile("badge.svg"), 200, 50);
  ASSERT_TRUE(wide) << wide.error;
  EXPECT_EQ(wide.bitmap->Width(), 50);
  EXPECT_EQ(wide.bitmap->Height(), 50);
}

TEST(ImageLoader, BadDataIsAnErrorResult) {
  std::vector<uint8_t> random = Bytes("noise.png");
  std::vector<uint8_t> svg = Bytes("badge.svg");
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string error;
  };
  // Each kind of damage has its own message. Twelve bytes of a PNG hold its 8-byte signature and
  // only the length of the first chunk, so no header can be read. The SVG is refused as well,
  // since Decode takes only the two pixel formats.
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"random", random, "neither PNG nor JPEG"},
      {"svg", svg, "neither PNG nor JPEG"},
      {"truncated png", FirstHalf(Bytes("quadrants.png")), "decoder refused"},
      {"jpeg cut in its tables", FirstHalf(Bytes("quadrants.jpg")), "cut short"},
      {"jpeg cut in its picture", Prefix(Bytes("quadrants.jpg"), Bytes("quadrants.jpg").size() - 16),
       "ends before its picture does"},
      {"png signature only", Prefix(Bytes("quadrants.png"), 12), "no header"},
      {"too wide", Bytes("too-wide.png"), "9000x16, larger than the 8192 pixels a side allowed"},
  };
  for (const Case& test : cases) {
    ImageResult image = ImageLoader::Decode(test.bytes);
    EXPECT_FALSE(image) << test.name;
    // Looks for a part of the message, so the wording around it may change.
    EXPECT_NE(image.error.find(test.error), std::string::npos) << test.name << ": " << image.error;
  }
}

TEST(ImageLoader, BadSvgRequestsAreErrorResults) {
  std::vector<uint8_t> svg = Bytes("badge.svg");
  std::vector<uint8_t> png = Bytes("quadrants.png");
  struct Case {
    std::string name;
    // A reference, so the cases share the two vectors above, which outlive the table.
    const std::vector<uint8_t>& bytes;
    int width, height;
    std::string error;
  };
  // The first two cases pair good data with a bad size and the last a good size with the wrong
  // data, so only one thing is at fault in each.
  const Case cases[] = {
      {"no size", svg, 0, 10, "size of 0x10"},
      {"absurd size", svg, 20000, 20000, "larger than"},
      {"not svg", png, 10, 10, "not SVG"},
  };
  for (const Case& test : cases) {
    ImageResult image = ImageLoader::DecodeSvg(test.bytes, test.width, test.height);
    EXPECT_FALSE(image) << test.name;
    EXPECT_NE(image.error.find(test.error), std::string::npos) << test.name << ": " << image.error;
  }
}

TEST(ImageLoader, AMissingFileSaysSo) {
  ImageResult image = ImageLoader::DecodeFile(DataFile("missing.png"));
  EXPECT_FALSE(image);
  EXPECT_NE(image.error.find("missing.png: cannot be opened"), std::string::npos) << image.error;
}

TEST(Sprite, LoadingABadFileLogsWhyAndGivesNone) {
  testing::LogCapture log;
  // The file name ends in .png, but the bytes decide.
  EXPECT_EQ(Sprite::Load(DataFile("noise.png"), {}), nullptr);
  EXPECT_TRUE(log.Contains("[Sprite] Could not load")) << log.Lines().size();
  EXPECT_TRUE(log.Contains("noise.png: the data is neither PNG nor JPEG"));
}

TEST(Sprite, LoadingAnSvgThatIsNotOneLogsWhy) {
  testing::LogCapture log;
  // The picture itself is a sound PNG, yet LoadSvg does not fall back to decoding it as one.
  EXPECT_EQ(Sprite::LoadSvg(DataFile("quadrants.png"), {48, 48}, 2, {}), nullptr);
  EXPECT_TRUE(log.Contains("quadrants.png: the data is not SVG"));
}

TEST(Bitmap, AddressesPixelsWithYUpAndStoresTheTopRowFirst) {
  Bitmap bitmap(2, 2);
  bitmap.Set(0, 1, Color::Rgb(0xFF0000));
  bitmap.Set(1, 0, Color::Rgb(0x0000FF));
  EXPECT_EQ(bitmap.Data()[0], 0xFF);          // the top left pixel's red comes first in memory
  // At four bytes a pixel the last of the four starts at byte 12, and its blue is byte 14.
  EXPECT_EQ(bitmap.Data()[3 * 4 + 2], 0xFF);  // the bottom right pixel is last
  EXPECT_EQ(bitmap.At(1, 0), Color::Rgb(0x0000FF));
  // Reading outside the bitmap gives the clear colour.
  EXPECT_EQ(bitmap.At(5, 5), Color::Clear());
}

}  // namespace
}  // namespace lorimend
