#pragma once
// A sandbox on a fresh data folder: an empty scene, the stepped clock, and taps on the sandbox's buttons through the
// same input path as a finger.

#include "engine/io/Folders.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lorimend::testing {

class SandboxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
    SceneManager::Get().Register("game", [](Scene&) {});
    SceneManager::Get().LoadNow("game");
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

  TempFolder folder;
  SteppedFrames frames;
};

}  // namespace lorimend::testing
