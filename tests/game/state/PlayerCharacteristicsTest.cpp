/*
 * Checks a character's stats, kept as a plain list of name and value that other code may also
 * change directly. Lookups and writes go by name without regard to case, and an empty name never
 * counts as a stat. When a name occurs twice the last entry is the one read, so a write has to
 * reach that one.
 */
#include "game/state/PlayerCharacteristics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

PlayerCharacteristics WithStats(std::vector<StatEntry> stats) {
  PlayerCharacteristics characteristics;
  characteristics.stats = std::move(stats);
  return characteristics;
}

TEST(PlayerCharacteristics, LooksStatsUpIgnoringCase) {
  struct Case {
    std::string name;
    bool has;
    float value;
  };
  // The blank entry holds 9, yet looking up "" must still miss. A missing stat reads as 0, so only
  // HasStat tells it from a stat that is 0. Names match whole: neither "powe" nor "powerful" finds
  // "power".
  PlayerCharacteristics characteristics = WithStats({{"power", 4}, {"Heat", -2}, {"", 9}});
  for (const auto& [name, has, value] : {Case{"POWER", true, 4},
                                         {"heat", true, -2},
                                         {"image", false, 0},
                                         {"", false, 0},
                                         {"powe", false, 0},
                                         {"powerful", false, 0}}) {
    EXPECT_EQ(characteristics.HasStat(name), has) << name;
    EXPECT_EQ(characteristics.GetStat(name), value) << name;
  }
}

TEST(PlayerCharacteristics, SetUpdatesTheEntryOfThatNameOrAppendsOne) {
  PlayerCharacteristics characteristics = WithStats({{"power", 1}});
  characteristics.SetStat("Power", 3);
  characteristics.SetStat("Image", 2);
  // An update keeps the spelling already stored, while a new entry keeps the one it was given.
  EXPECT_EQ(characteristics.stats, (std::vector<StatEntry>{{"power", 3}, {"Image", 2}}));
  EXPECT_EQ(characteristics.GetStat("POWER"), 3);
  EXPECT_EQ(characteristics.power, 0) << "the fixed fields are written only through a binding";
}

TEST(PlayerCharacteristics, IgnoresAnEmptyName) {
  PlayerCharacteristics characteristics;
  characteristics.SetStat("", 5);
  EXPECT_TRUE(characteristics.stats.empty());
}

TEST(PlayerCharacteristics, ReadsTheLastOfDuplicatesAndSetsThemAll) {
  PlayerCharacteristics characteristics = WithStats({{"power", 1}, {"POWER", 2}});
  EXPECT_EQ(characteristics.GetStat("power"), 2);
  // Changing just the first match would leave 2 in the last entry, and that is the one a reload
  // reads.
  characteristics.SetStat("power", 7);
  // A copy stands for the record read back from the save: no older duplicate may win there.
  PlayerCharacteristics reloaded = WithStats(characteristics.stats);
  EXPECT_EQ(reloaded.GetStat("power"), 7);
}

TEST(PlayerCharacteristics, SeesEntriesChangedInTheListDirectly) {
  PlayerCharacteristics characteristics = WithStats({{"power", 1}});
  // Read once before the list is replaced, so a lookup that kept its earlier result would give a
  // stale answer below.
  EXPECT_EQ(characteristics.GetStat("power"), 1);
  characteristics.stats = {{"heat", 5}};
  EXPECT_FALSE(characteristics.HasStat("power"));
  EXPECT_EQ(characteristics.GetStat("heat"), 5);
}

}  // namespace
}  // namespace lorimend
