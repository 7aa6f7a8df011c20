#include "game/state/PlayerCharacteristics.h"

#include <algorithm>
#include <ranges>

namespace lorimend {
namespace {

// Stat names are authored identifiers, so only ASCII letters fold; nothing here may depend on the process's locale.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace

float PlayerCharacteristics::GetStat(std::string_view statName) const {
  if (statName.empty()) return 0;
  auto found = std::ranges::find_if(stats | std::views::reverse,
                                    [&](const StatEntry& entry) { return SameName(entry.name, statName); });
  return found == std::ranges::end(stats | std::views::reverse) ? 0 : found->value;
}

void PlayerCharacteristics::SetStat(std::string_view statName, float value) {
  if (statName.empty()) return;
  bool written = false;
  for (StatEntry& entry : stats) {
    if (!SameName(entry.name, statName)) continue;
    entry.value = value;
    written = true;
  }
  if (!written) stats.push_back({std::string(statName), value});
}

bool PlayerCharacteristics::HasStat(std::string_view statName) const {
  return !statName.empty() &&
         std::ranges::any_of(stats, [&](const StatEntry& entry) { return SameName(entry.name, statName); });
}

}  // namespace lorimend
