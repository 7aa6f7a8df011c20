#pragma once
// How an option's price reads: which of its stat costs are charged and how many points each takes, and the kind of
// price analytics reports. The handler charges by these rules, and the buttons and the icon panel show by them, so
// that what a player sees is what a pick takes.

#include <string_view>
#include <vector>

namespace lorimend {

struct ChoiceOption;
struct StoryCreatorData;
struct StoryVariable;

struct StatCost {
  const StoryVariable* variable;
  // The authored delta rounded half to even; 0.5 takes nothing.
  int required;
};

class ChoicePrice {
 public:
  ChoicePrice() = delete;

  // Costs with a delta above 0 that name a variable of the chapter, in list order; the rest cost nothing.
  static std::vector<StatCost> ChargedStatCosts(const ChoiceOption& option, const StoryCreatorData& chapter);
  // "rv", "premium", "stats" (any positive cost, named variable or not) or "free"; "free" for no option.
  static std::string_view ChoiceType(const ChoiceOption* option);
};

}  // namespace lorimend
