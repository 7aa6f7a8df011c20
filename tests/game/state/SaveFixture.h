#pragma once
// A launch of the game's state on a fresh data folder: the real preference store, the stepped clock, and the boot
// holders placed as the boot scene places them. Relaunch ends the running components and starts new ones over the
// same store, as the next start of the program would.

#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/content/Containers.h"
#include "game/content/LibraryRouter.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/currency/TicketManager.h"
#include "game/state/save/UserDataManager.h"
#include "services/core/ServicePreferences.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lorimend::testing {

// Which holders a launch places besides the save manager.
struct Placement {
  bool containers = false;
  bool currency = true;
  bool tickets = false;
  std::optional<CommonRemoteConfig> config{};
};

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
    std::filesystem::create_directories(Folders::Get().Persistent());
    store.emplace(Folders::Get().Persistent() / Preferences::FILE_NAME);
    services::ServicePreferences::Use(&*store);
    LibraryRouter::SetActiveStoryId(std::nullopt);
    SceneManager::Get().Register("save-test", [](Scene&) {});
    SceneManager::Get().Register("save-test-end", [](Scene&) {});
    SceneManager::Get().LoadNow("save-test");
  }

  void TearDown() override {
    // The components save as they end, so they end while the store is still there.
    SceneManager::Get().LoadNow("save-test-end");
    services::ServicePreferences::Use(nullptr);
  }

  // Places the holders in the boot scene's order and runs the frames the start-up routine takes.
  UserDataManager& Launch(const Placement& placement = {}) {
    Node& boot = SceneManager::Get().Active()->Root().AddChild("Boot", false);
    if (placement.containers) {
      auto& holder = boot.Add<Containers>();
      if (placement.config) holder.commonRemoteConfig = CommonRemoteConfigAsset{.data = *placement.config};
    }
    auto& save = boot.Add<UserDataManager>();
    if (placement.currency) boot.Add<CurrencyManager>();
    if (placement.tickets) boot.Add<TicketManager>();
    bool started = false;
    ScopedConnection startWatch = UserDataManager::GameStart.Connect([&started] { started = true; });
    boot.SetActive(true);
    frames.Step(STARTUP_FRAMES);
    // A first launch's starter grant waits for the remote configuration, which these launches never have.
    frames.StepSeconds(started ? 0 : UserDataManager::STARTER_GRANT_WAIT_SECONDS);
    frames.Step(STARTUP_FRAMES);
    return save;
  }

  UserDataManager& Relaunch(const Placement& placement = {}) {
    SceneManager::Get().LoadNow("save-test");
    return Launch(placement);
  }

  // The document as the store holds it now.
  GameData Stored() const {
    std::optional<GameData> stored = ParseJson<GameData>(store->GetString(UserDataManager::SAVE_KEY));
    EXPECT_TRUE(stored) << "the stored save does not read back";
    return stored.value_or(GameData{});
  }

  static constexpr int STARTUP_FRAMES = 3;

  TempFolder folder;
  SteppedFrames frames;
  std::optional<Preferences> store;
};

}  // namespace lorimend::testing
