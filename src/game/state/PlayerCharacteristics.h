#pragma once
// One story's stats as the save keeps them: the story's named stats, looked up ignoring case, and three fixed stat
// fields that a story variable writes only when it is bound to one of them by name.

#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

struct StatEntry {
  std::string name;
  float value = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("name", name);
    v("value", value);
  }
  friend bool operator==(const StatEntry&, const StatEntry&) = default;
};

struct PlayerCharacteristics {
  float power = 0;
  float image = 0;
  float heat = 0;
  std::vector<StatEntry> stats;

  // 0 when no stat has the name. Of several entries that share a name, the last one counts.
  float GetStat(std::string_view statName) const;
  // Writes every entry that has the name, so no duplicate can bring an older value back; appends one when none has
  // it. An empty name is ignored.
  void SetStat(std::string_view statName, float value);
  bool HasStat(std::string_view statName) const;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("power", power);
    v("image", image);
    v("heat", heat);
    v("stats", stats);
  }
  friend bool operator==(const PlayerCharacteristics&, const PlayerCharacteristics&) = default;
};

}  // namespace lorimend
