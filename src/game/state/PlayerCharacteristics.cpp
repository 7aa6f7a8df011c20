/*
 * Reads and writes a story's named stats by a linear scan over one vector, comparing names with
 * ASCII case folded. Reading, writing and the presence test share one comparison, so a stat
 * written as "Luck" is found as "luck". An empty name is turned away before the scan and matches
 * no entry.
 */
#include "game/state/PlayerCharacteristics.h"

#include <algorithm>

namespace lorimend {
namespace {

// Stat names are authored identifiers, so only ASCII letters fold; nothing here may depend on the process's locale.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace

float PlayerCharacteristics::GetStat(std::string_view statName) const {
  float value = 0;
  if (statName.empty()) return value;
  for (const StatEntry& entry : stats) {
    if (SameName(entry.name, statName)) value = entry.value;
  }
  return value;
}

void PlayerCharacteristics::SetStat(std::string_view statName, float value) {
  if (statName.empty()) return;
  bool written = false;
  for (StatEntry& entry : stats) {
    if (!SameName(entry.name, statName)) continue;
    entry.value = value;
    written = true;
  }
  // The entry keeps the spelling of its first write; a later write in another case changes only
  // the value.
  if (!written) stats.push_back({std::string(statName), value});
}

bool PlayerCharacteristics::HasStat(std::string_view statName) const {
  return !statName.empty() &&
         std::ranges::any_of(stats, [&](const StatEntry& entry) { return SameName(entry.name, statName); });
}

}  // namespace lorimend
