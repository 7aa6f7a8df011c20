/*
 * Loads a folder of JSON files as named sections, merges a patch over them and reads a section
 * into plain structs. The structs list their fields through a visitor, and nested structs are
 * visited the same way. The order is load, patch, read, and failures come back as false with an
 * error text.
 */
#include "engine/io/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lorimend {
namespace {

struct AdsSettings {
  bool noFill = false;
  int rewardSeconds = 3;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("noFill", noFill);
    v("rewardSeconds", rewardSeconds);
  }
};

struct SandboxSettings {
  AdsSettings ads;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("ads", ads);
  }
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at once out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  std::filesystem::path folder;
};

TEST_F(SettingsTest, SectionsAreFilesAndAPatchMergesOverThem) {
  Write("sandbox.json", R"({"ads": {"noFill": false, "rewardSeconds": 3}, "store": {"available": true}})");
  Write("notes.txt", "ignored");
  std::string error;
  ASSERT_TRUE(Settings::Load(folder, &error)) << error;
  // A null in the patch removes its key, while keys the patch leaves out, such as rewardSeconds,
  // keep their loaded value.
  auto patch = JsonValue::Parse(R"({"sandbox": {"ads": {"noFill": true}, "store": null}})");
  ASSERT_TRUE(Settings::ApplyPatch(*patch, &error));
  SandboxSettings sandbox;
  ASSERT_TRUE(Settings::Read("sandbox", sandbox));
  EXPECT_TRUE(sandbox.ads.noFill);
  EXPECT_EQ(sandbox.ads.rewardSeconds, 3);
  EXPECT_FALSE(Settings::Section("sandbox")->Contains("store"));
  EXPECT_FALSE(Settings::Section("notes").has_value());
}

TEST_F(SettingsTest, ABadFileOrPatchIsAnErrorNamingIt) {
  Write("broken.json", R"({"ads": )");
  std::string error;
  EXPECT_FALSE(Settings::Load(folder, &error));
  EXPECT_NE(error.find("broken.json"), std::string::npos);
  // A patch must be an object of sections, so a bare number is refused.
  EXPECT_FALSE(Settings::ApplyPatch(JsonValue(3), &error));
  // A missing folder counts as having no settings, not as an error.
  EXPECT_TRUE(Settings::Load(folder / "missing", &error));
}

}  // namespace
}  // namespace lorimend
