#include "app/Application.h"
#include "app/PlaytestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lorimend {
namespace {

class PlaytestDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("playtest-" + std::to_string(::getpid()));
    Options options;
    options.dataDir = dataDir;
    application.emplace(options, Application::Clocking::Stepped);
    ASSERT_EQ(application->Start(), std::nullopt);
    driver.emplace(*application);
  }
  void TearDown() override {
    driver.reset();
    application.reset();
    std::filesystem::remove_all(dataDir);
  }

  std::filesystem::path dataDir;
  std::optional<Application> application;
  std::optional<PlaytestDriver> driver;
};

TEST_F(PlaytestDriverTest, AnswersEachLineWithOneLineOfJson) {
  EXPECT_EQ(driver->Execute("step 0.5"), R"({"ok":true})");
  std::string screen = *driver->Execute("screen");
  EXPECT_NE(screen.find(R"({"path":"BootCanvas/Title","text":"Lorimend","rect":[)"), std::string::npos) << screen;
  EXPECT_NE(screen.find(R"("tappable":false)"), std::string::npos);
  EXPECT_EQ(driver->Execute("tap 270 480"), R"({"ok":true})");
  EXPECT_EQ(driver->Execute("network off"), R"({"ok":true})");
  EXPECT_EQ(driver->Execute("skip 3600"), R"({"ok":true})");
  EXPECT_EQ(driver->Execute(""), std::nullopt);
  EXPECT_EQ(driver->Execute("fly"), R"({"ok":false,"error":"unknown command 'fly'"})");
  EXPECT_FALSE(driver->QuitRequested());
  EXPECT_EQ(driver->Execute("quit"), R"({"ok":true})");
  EXPECT_TRUE(driver->QuitRequested());
}

TEST_F(PlaytestDriverTest, ShotDrawsTheFrameIntoAPng) {
  auto file = dataDir / "frame.png";
  EXPECT_EQ(driver->Execute("shot " + file.string()), R"({"ok":true})");
  std::ifstream png(file, std::ios::binary);
  char signature[8] = {};
  png.read(signature, sizeof signature);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_EQ(driver->Execute("shot /nonexistent/folder/frame.png"),
            R"({"ok":false,"error":"could not write the screenshot to /nonexistent/folder/frame.png"})");
}

TEST_F(PlaytestDriverTest, ASecondInstanceOnTheSameDataFolderStops) {
  Options options;
  options.dataDir = dataDir;
  Application second(options, Application::Clocking::Stepped);
  EXPECT_EQ(second.Start(), 1);
}

}  // namespace
}  // namespace lorimend
