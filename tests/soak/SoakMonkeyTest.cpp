// The seeded monkey over the published sample story, in-process on the stepped clock: taps on anything, drags,
// absences, a network that comes and goes, through the shop, settings, ads and panels it reaches. Afterwards the
// balances are within the rules, and plain play from wherever it left the game reaches the chapter's end.

#include "journeys/StoryJourney.h"
#include "soak/Monkey.h"
#include "soak/SoakRun.h"

#include "engine/core/DependencyResolver.h"
#include "engine/io/Files.h"
#include "engine/platform/UrlOpener.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/stats/ZB_VariableSystem.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

constexpr std::string_view CHOICE = "hoice";
// What closes whatever the monkey left open over the story: a panel's or a pop-up's button, the store's sheet.
constexpr std::array<std::string_view, 4> CLOSERS{"closeButton", "storeCancelButton", "popupButton", "CloseButton"};
// A chapter is three to five minutes of plain play; the monkey may leave the game at its start.
constexpr double CHAPTER_LIMIT_SECONDS = 900;
// The suite's short run: a few minutes of game time.
constexpr SoakRun SHORT_RUN{.seed = 1, .gameSeconds = 240};

class SoakMonkey : public StoryJourney {
 protected:
  void SetUp() override {
    StoryJourney::SetUp();
    UseSampleStory();
    // The privacy page and the support mail open nothing on the machine the run is on.
    UrlOpener::SetProgram("true");
  }

  void TearDown() override {
    if (HasFailure()) KeepMoves();
    StoryJourney::TearDown();
  }

  void RunMonkey(uint64_t seed, double gameSeconds) {
    _seed = seed;
    Launch();
    Monkey monkey(seed);
    while (monkey.GameSeconds() < gameSeconds && !application->QuitRequested() && !HasFatalFailure()) {
      for (const std::string& line : monkey.NextMove(driver->Screen())) Run(line);
    }
    for (const std::string& line : monkey.Restore()) Run(line);
    _picker.emplace(seed);
  }

  void Run(const std::string& line) {
    _moves.push_back(line);
    const std::optional<std::string> answer = driver->Execute(line);
    ASSERT_TRUE(answer && answer->starts_with(R"({"ok":true)")) << line << ": " << answer.value_or("(no answer)");
  }

  void ExpectBalancesWithinTheRules() {
    auto* currency = DependencyResolver::Resolve<CurrencyManager>();
    ASSERT_NE(currency, nullptr);
    EXPECT_GE(currency->Diamond(), 0);
    EXPECT_GE(currency->Ticket(), 0);
    // Every stat starts at 0, and an option costs only points the player has.
    if (auto* variables = DependencyResolver::Resolve<ZB_VariableSystem>())
      for (const std::string& name : variables->AllNames()) EXPECT_GE(variables->Get(name), 0) << name;
    std::optional<GameData> saved = SavedGame();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currency.diamond, currency->Diamond());
    EXPECT_EQ(saved->currency.ticket, currency->Ticket());
  }

  bool AtChapterEnd() const { return OnEndPanel() || OnStoryEndPanel(); }

  // Plain play: one of the shown options at random, so that one the player cannot pay for is not tried for ever;
  // whatever moves the story on; otherwise whatever closes what covers it.
  bool PlayToTheChapterEnd() {
    for (double played = 0; played < CHAPTER_LIMIT_SECONDS; played += STEP_SECONDS) {
      if (AtChapterEnd()) return true;
      if (!TapAChoice() && !TapWhateverAdvances()) TapWhateverCloses();
      driver->Step(STEP_SECONDS);
    }
    return AtChapterEnd();
  }

 private:
  bool TapAChoice() {
    std::vector<playtest::ScreenItem> options;
    for (const auto& item : driver->Screen())
      if (item.tappable && !item.text.empty() && item.path.find(CHOICE) != std::string::npos) options.push_back(item);
    if (options.empty()) return false;
    const playtest::ScreenItem& option = options[_picker->Below(options.size())];
    driver->Tap({option.x + option.width / 2, option.y + option.height / 2});
    return true;
  }

  bool TapWhateverCloses() {
    for (std::string_view closer : CLOSERS)
      if (TapItem(closer)) return true;
    return false;
  }

  // The moves of a failed run, as lines the driver program replays.
  void KeepMoves() const {
    const std::string file = ::testing::TempDir() + fmt::format("soak-monkey-{}.txt", _seed);
    std::string lines;
    for (const std::string& line : _moves) lines += line + "\n";
    if (Files::WriteAtomically(file, lines))
      std::cerr << "seed " << _seed << ": " << _moves.size() << " moves kept in " << file << "\n";
  }

  uint64_t _seed = 0;
  std::vector<std::string> _moves;
  std::optional<Monkey> _picker;
};

TEST_F(SoakMonkey, AnythingAPlayerDoesLeavesTheBalancesWithinTheRulesAndTheChapterPlayable) {
  const SoakRun run = SoakRunFromEnvironment(SHORT_RUN);
  std::cout << "monkey seed " << run.seed << ", " << run.gameSeconds << " s of game time\n";
  RunMonkey(run.seed, run.gameSeconds);
  if (HasFatalFailure()) return;
  ExpectBalancesWithinTheRules();
  EXPECT_TRUE(PlayToTheChapterEnd()) << "seed " << run.seed << "\n" << DescribeScreen();
  ExpectBalancesWithinTheRules();
}

}  // namespace
}  // namespace lorimend::testing
