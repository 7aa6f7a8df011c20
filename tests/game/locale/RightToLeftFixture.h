#pragma once
// A scene with a localization manager that knows one left-to-right and one right-to-left language, French current:
// what the tests of the direction-following components stand on.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/locale/LocalizationManager.h"

#include <gtest/gtest.h>

#include <optional>

namespace lorimend::testing {

class RightToLeftFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("direction", [](Scene&) {});
    SceneManager::Get().LoadNow("direction");
    Node& node = Root().AddChild("LocalizationManager", false);
    loc = &node.Add<LocalizationManager>();
    loc->languageDefinitions = LanguageDefinitions{};
    loc->languageDefinitions->languages = {{LanguageCode::FR, "Français", false, std::nullopt},
                                           {LanguageCode::AR, "العربية", true, std::nullopt}};
    node.SetActive(true);
    loc->SetLanguage(LanguageCode::FR);
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  static Node& Root() { return SceneManager::Get().Active()->Root(); }

  LocalizationManager* loc = nullptr;
};

}  // namespace lorimend::testing
