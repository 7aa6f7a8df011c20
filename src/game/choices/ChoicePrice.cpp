/*
 * Reads an option's price as a list of whole-point stat costs and as one kind word. The kinds are
 * tested in order, so an option with both isRv and gems reads "rv".
 */
#include "game/choices/ChoicePrice.h"

#include "engine/core/Format.h"
#include "story/ChoiceOption.h"
#include "story/StoryCreatorData.h"

#include <algorithm>

namespace lorimend {

std::vector<StatCost> ChoicePrice::ChargedStatCosts(const ChoiceOption& option, const StoryCreatorData& chapter) {
  std::vector<StatCost> costs;
  for (const VarDelta& cost : option.varCosts) {
    if (cost.delta <= 0) continue;
    const StoryVariable* variable = chapter.GetVariable(cost.varId);
    if (!variable) continue;
    // Rounded after the test above 0, so 0.5 is still listed, requiring 0, and 1.5 requires 2.
    costs.push_back({variable, RoundToInt(cost.delta)});
  }
  return costs;
}

std::string_view ChoicePrice::ChoiceType(const ChoiceOption* option) {
  if (!option) return "free";
  if (option->isRv) return "rv";
  if (option->gems > 0) return "premium";
  const bool costsStats = std::ranges::any_of(option->varCosts, [](const VarDelta& cost) { return cost.delta > 0; });
  return costsStats ? "stats" : "free";
}

}  // namespace lorimend
