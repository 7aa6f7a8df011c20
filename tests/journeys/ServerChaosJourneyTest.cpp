// The fixture story played while the content server misbehaves at random: the chapter a launch fetches, or the next
// chapter while it predownloads and when the player asks for it, answered with errors, cut and corrupted bodies,
// redirect loops and stalls until enough have gone wrong, and whole again after that. The game gets through by
// itself, with nothing but a player's taps: no crash, no hang, no package used that came in broken, and the story
// plays to its end. LORIMEND_CHAOS_SEEDS=FIRST:COUNT runs more seeds (scripts/soak-server).

#include "engine/io/Http.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

// Enough faults for every kind to come up, and for the download paths to run out of retries more than once.
constexpr int FAULTS_BEFORE_BEHAVING = 12;
// Game time: a stalled download waits minutes before the game gives it up.
constexpr double CHAOS_LIMIT_SECONDS = 1500;
constexpr double RECOVERY_LIMIT_SECONDS = 900;
constexpr uint32_t SUITE_SEED = 1;

struct ChaosRun {
  std::string name;
  std::string faultyPath;
  uint32_t seed;
};

void PrintTo(const ChaosRun& run, std::ostream* out) { *out << run.name; }

std::vector<ChaosRun> Runs() {
  uint32_t first = SUITE_SEED;
  uint32_t count = 1;
  if (const char* seeds = std::getenv("LORIMEND_CHAOS_SEEDS")) {
    std::string text(seeds);
    size_t colon = text.find(':');
    first = static_cast<uint32_t>(std::strtoul(text.substr(0, colon).c_str(), nullptr, 10));
    count = colon == std::string::npos ? 1 : static_cast<uint32_t>(std::strtoul(text.c_str() + colon + 1, nullptr, 10));
  }
  std::vector<ChaosRun> runs;
  for (uint32_t seed = first; seed < first + count; ++seed) {
    runs.push_back({"LaunchChapterSeed" + std::to_string(seed), "/chapter_001/", seed});
    runs.push_back({"NextChapterSeed" + std::to_string(seed), "/chapter_002/", seed});
  }
  return runs;
}

int FaultCount(const ContentServer& server) {
  auto faults = server.Faults();
  return std::accumulate(faults.begin(), faults.end(), 0,
                         [](int sum, const auto& fault) { return sum + fault.second; });
}

std::string Describe(const ContentServer& server) {
  std::string text;
  for (const auto& [fault, count] : server.Faults()) text += fault + "×" + std::to_string(count) + " ";
  return text;
}

class ServerChaosJourneyTest : public StoryJourney, public ::testing::WithParamInterface<ChaosRun> {};

TEST_P(ServerChaosJourneyTest, TheStoryPlaysToItsEndOnceTheServerBehavesAgain) {
  picks = {"Hand it over", "Light the lamp"};
  playNext = true;
  server.Misbehave(GetParam().faultyPath, GetParam().seed);
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return FaultCount(server) >= FAULTS_BEFORE_BEHAVING; }, CHAOS_LIMIT_SECONDS))
      << "only " << Describe(server) << "\n"
      << DescribeScreen();
  server.Behave();

  ASSERT_TRUE(PlayUntil([&] { return OnStoryEndPanel(); }, RECOVERY_LIMIT_SECONDS)) << Describe(server) << "\n"
                                                                                    << DescribeScreen();
  EXPECT_TRUE(picks.empty()) << "a choice never showed";
  EXPECT_EQ(Chapter(), 2);
  Close();
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->progress.completedUpTo, 2);
  EXPECT_EQ(game->characteristics.GetStat("Trust"), 3) << "chapter 2 played as published";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    EXPECT_NE(entry.path().extension(), Http::PARTIAL_SUFFIX) << "a download was left half-written: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ServerChaosJourneyTest, ::testing::ValuesIn(Runs()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lorimend::testing
