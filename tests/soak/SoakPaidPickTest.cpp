// A kill between paying for an option and the scene it leads to: the save keeps the payment, and the game comes back
// at the start of the scene that offers the option again. Picking it again must not take the price twice.

#include "journeys/StoryJourney.h"

#include "engine/core/DependencyResolver.h"
#include "engine/platform/UrlOpener.h"
#include "game/state/currency/CurrencyManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lorimend::testing {
namespace {

// The sample's first chapter: the council's notice offers the tin for diamonds, and the tin's own scene follows.
constexpr const char* PAID_OPTION = "Open the tin";
constexpr float PRICE = 5;
constexpr int32_t NOTICE_SCENE = 11;
constexpr int32_t TIN_SCENE = 12;

class SoakPaidPick : public StoryJourney {
 protected:
  void SetUp() override {
    StoryJourney::SetUp();
    UseSampleStory();
    UrlOpener::SetProgram("true");
  }

  float Diamonds() const { return DependencyResolver::Resolve<CurrencyManager>()->Diamond(); }
  int32_t SavedScene() const { return SavedGame() ? SavedGame()->progress.lastSceneIndex : -1; }
};

TEST_F(SoakPaidPick, AnOptionPaidForBeforeAKillIsNotChargedAgainWhenItsChoiceComesBack) {
  Launch();
  const std::filesystem::path persistent = folder.Path() / "persistent";
  const std::filesystem::path killed = folder.Path() / "killed";
  float before = 0;
  bool paid = false;
  ScopedConnection atSpend = CurrencyManager::OnCurrencySpent.Connect([&](CurrencyType type, float amount) {
    if (type != CurrencyType::Diamond || paid) return;
    paid = true;
    before = Diamonds() + amount;
  });
  // The data folder as a kill on the first step after the payment would leave it, while the pick still plays out.
  ASSERT_TRUE(PlayUntil([&] {
    if (paid && !std::filesystem::exists(killed))
      std::filesystem::copy(persistent, killed, std::filesystem::copy_options::recursive);
    return paid;
  })) << DescribeScreen();
  atSpend = {};
  Close();
  std::filesystem::remove_all(persistent);
  std::filesystem::rename(killed, persistent);
  ASSERT_EQ(SavedScene(), NOTICE_SCENE);

  Launch();
  picks = {PAID_OPTION};
  ASSERT_TRUE(PlayUntil([&] { return SavedScene() == TIN_SCENE; })) << DescribeScreen();
  EXPECT_EQ(Diamonds(), before - PRICE);
}

}  // namespace
}  // namespace lorimend::testing
