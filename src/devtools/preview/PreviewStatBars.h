#pragma once
// The preview's row of stat bars: one cell for each variable that has received a delta, made the first time it
// does and placed to the right of the ones before it, its bar filled by the value out of 100 in the variable's own
// colour and labelled with the name and the whole-number value.

#include "engine/core/Color.h"
#include "engine/core/Object.h"

#include <map>
#include <string>
#include <string_view>

namespace lorimend {

class Image;
class Label;
class Node;
struct StoryCreatorData;

class PreviewStatBars {
 public:
  // The value at which a bar is full.
  static constexpr float FULL_VALUE = 100;

  explicit PreviewStatBars(Node& row);

  void UpdateVarStatBar(const StoryCreatorData& story, const std::string& varId, float value);

  // White for an empty text and for one that reads as no colour; a text may carry any number of leading "#".
  static Color ParseColorFromHex(std::string_view text);

  // The bar's fill and label; none before the variable's first delta.
  Image* Bar(const std::string& varId) const;
  Label* BarLabel(const std::string& varId) const;

 private:
  void CreateVarStatBar(const StoryCreatorData& story, const std::string& varId);

  Ref<Node> _row;
  std::map<std::string, Ref<Image>> _bars;
  std::map<std::string, Ref<Label>> _labels;
};

}  // namespace lorimend
