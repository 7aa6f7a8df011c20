/*
 * Serves a zip under a theme's package path, requests it through the service and steps frames
 * until the answer is there. SetUp points the folders and the config at the fixture's own
 * temporary folder and server, so a derived test that overrides it has to call it before any
 * request. The counter in changes goes up with each change event raised while the connection
 * lives.
 */
#pragma once
// Themes published on a loopback content server and applied through the theme service, with the persistent folder
// in a fresh temporary folder and a stepped clock.

#include "engine/core/Signal.h"
#include "engine/io/Folders.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/themes/ThemeService.h"
#include "testing/ContentServer.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "testing/ZipFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lorimend::testing {

class ThemeFixture : public ::testing::Test {
 protected:
  static constexpr int MAX_FRAMES = 600;

  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = data.Path()}));
    config.devBaseUrl = server.BaseUrl();
    changed = ThemeService::ActiveThemeChanged().Connect([this] { ++changes; });
  }

  static std::string PackagePath(const std::string& themeId) { return "/themes/" + themeId + "/theme.zip"; }
  std::filesystem::path Bundles() const { return data.Path() / "persistent" / ThemeService::FOLDER_NAME; }

  void Publish(const std::string& themeId, const std::vector<ZipEntry>& entries) {
    server.Serve(PackagePath(themeId), ZipBytes(entries));
  }
  // The manifest goes in ahead of the other files, so it is the first entry of the package.
  void Publish(const std::string& themeId, const std::string& manifest, std::vector<ZipEntry> files = {}) {
    files.insert(files.begin(), {"manifest.json", manifest});
    Publish(themeId, files);
  }

  // The frame limit ends the wait for a task that never finishes. Such a task, like a failed one,
  // records a test failure and yields an empty T, so Result is not read without a success behind
  // it.
  template <typename T>
  T Await(const Task<T>& task) {
    for (int frame = 0; frame < MAX_FRAMES && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.Succeeded());
    return task.Succeeded() ? task.Result() : T{};
  }

  std::shared_ptr<const ThemeManifest> Apply(const std::string& themeId, const std::string& storyId = "story") {
    return Await(ThemeService::ApplyForStoryAsync(storyId, themeId, &config));
  }

  // Publishes a manifest under the theme's id and makes it active.
  std::shared_ptr<const ThemeManifest> Activate(const std::string& themeId, const std::string& manifest,
                                                std::vector<ZipEntry> files = {}) {
    Publish(themeId, manifest, std::move(files));
    return Apply(themeId);
  }

  TempFolder data;
  ContentServer server;
  R2CloudConfig config;
  SteppedFrames frames;
  int changes = 0;
  // Declared after changes and so destroyed before it, while the counter its callback writes to
  // still exists.
  ScopedConnection changed;
};

}  // namespace lorimend::testing
