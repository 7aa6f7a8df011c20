#pragma once
// The service modules launched as the app launches them, on a fresh data folder: the shipped settings, one preference
// store in the persistent folder, the sandbox's services in every vendor slot, the consent platform's bridge, and a
// bootstrap in a scene, run on the stepped clock. Relaunch shuts the running services down through the bootstrap's
// end and starts a new bootstrap, with new sandbox services, over the same folder and store. Taps go through the
// same input path as a finger.

#include "services/bootstrap/TarsidoBootstrap.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/consent/ConsentPlatformBridge.h"
#include "services/core/ServicePreferences.h"
#include "services/core/TarsidoSDK.h"

#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/io/Settings.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "vendors/sandbox/Sandbox.h"
#include "vendors/sandbox/SandboxSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::testing {

class ServicesLaunch : public ::testing::Test {
 protected:
  static constexpr double ENOUGH_SECONDS = 10;

  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
    ASSERT_TRUE(Folders::EnsureDirectory(Folders::Get().Persistent()));
    std::string error;
    ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
    preferences.emplace(Folders::Get().Persistent() / Preferences::FILE_NAME);
    services::ServicePreferences::Use(&*preferences);
    services::ConsentPlatformBridge::Register();
    SceneManager::Get().Register("boot", [](Scene&) {});
    SceneManager::Get().LoadNow("boot");
  }

  void TearDown() override {
    SceneManager::Get().UnloadAll();
    services::ServicePreferences::Use(nullptr);
  }

  // The shipped sandbox settings, changed by the test.
  void InstallSandbox() {
    SandboxSettings settings;
    Settings::Read("sandbox", settings);
    if (changeSandbox) changeSandbox(settings);
    Sandbox::Install(settings);
  }

  // A bootstrap with these settings, or with the shipped ones.
  Node& Launch(
      std::optional<services::TarsidoBootstrapConfig> config = services::TarsidoBootstrapConfig::FromSettings()) {
    InstallSandbox();
    Node& node = SceneManager::Get().Active()->Root().AddChild("TarsidoBootstrap");
    node.Add<services::TarsidoBootstrap>(std::move(config));
    frames.Step();
    return node;
  }

  // As a process that ends and starts again: the first bootstrap goes, and with it the registry's modules.
  Node& Relaunch(
      std::optional<services::TarsidoBootstrapConfig> config = services::TarsidoBootstrapConfig::FromSettings()) {
    for (auto* bootstrap : SceneManager::Get().FindAll<services::TarsidoBootstrap>(true))
      bootstrap->GetNode().Destroy();
    frames.Step();
    return Launch(std::move(config));
  }

  bool StepUntil(const std::function<bool()>& condition, double seconds = ENOUGH_SECONDS) {
    for (double waited = 0; waited < seconds; waited += SteppedFrames::FRAME_SECONDS) {
      if (condition()) return true;
      frames.Step();
    }
    return condition();
  }

  static bool Shown(std::string_view buttonName) { return Button::Find(buttonName) != nullptr; }

  void Tap(std::string_view buttonName) {
    Button* button = Button::Find(buttonName);
    ASSERT_TRUE(button) << buttonName << " is not on screen";
    Vec2 centre = button->GetNode().WorldRect().Center();
    PointerInput::Tap({centre.x, SceneManager::Get().ScreenSize().y - centre.y});
    frames.Step(2);
  }

  std::filesystem::path SandboxFile(const std::string& name) const {
    return folder.Path() / "persistent" / "sandbox" / name;
  }

  // The lines a sandbox journal holds; none when it was never written.
  size_t JournalLines(const std::string& name) const {
    auto text = Files::Read(SandboxFile(name));
    if (!text) return 0;
    return static_cast<size_t>(std::count(text->begin(), text->end(), '\n'));
  }

  TempFolder folder;
  SteppedFrames frames;
  std::optional<Preferences> preferences;
  std::function<void(SandboxSettings&)> changeSandbox;
};

}  // namespace lorimend::testing
