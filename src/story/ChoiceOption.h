#pragma once
// One option of a choice beat: its button texts, its price (diamonds, stat points or a rewarded advertisement), the
// variable changes and mission progress a pick applies, and where the story goes after it.

#include "story/VarDelta.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorimend {

class Sprite;

struct ChoiceOption {
  // Named by a branch scene's branchOptionId.
  std::string id;
  std::string label;
  // The button's second line.
  std::string desc;
  // Shown by the two-option icon panel.
  std::shared_ptr<Sprite> icon;
  // Above 0 makes the option a premium one.
  int32_t gems = 0;
  bool forceGemCost = false;
  bool allowRewardedPayment = false;
  // Unlocked by watching a rewarded advertisement.
  bool isRv = false;
  std::string toSceneId;
  // Above 0: the pick branches to that chapter.
  float toChapterId = 0;
  bool isBranch = false;
  std::string branchNextSceneId;
  float branchNextChapterId = 0;
  // An entry with a delta above 0 costs that many points.
  std::vector<VarDelta> varCosts;
  std::vector<VarDelta> varDeltas;
  float missionProgressDelta = 0;

  // The icon is an asset reference and is not listed.
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("label", label);
    v("desc", desc);
    v("gems", gems);
    v("forceGemCost", forceGemCost);
    v("allowRewardedPayment", allowRewardedPayment);
    v("isRv", isRv);
    v("toSceneId", toSceneId);
    v("toChapterId", toChapterId);
    v("isBranch", isBranch);
    v("branchNextSceneId", branchNextSceneId);
    v("branchNextChapterId", branchNextChapterId);
    v("varCosts", varCosts);
    v("varDeltas", varDeltas);
    v("missionProgressDelta", missionProgressDelta);
  }
};

}  // namespace lorimend
