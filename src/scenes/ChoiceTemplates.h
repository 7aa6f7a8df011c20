#pragma once
// The templates of the choices: the classic option button with its gem badge, rewarded-video marker and stat cost
// chips, the two-option icon panel, and the cost chip. Each builds its inactive subtree under the parent, wires it
// and answers its component; the choice handler instantiates them once per choice.

namespace lorimend {

class CostChip;
class Node;
class ZB_ChoiceButton;
class ZB_ChoiceHandler;
class ZB_ChoiceIconPanel;

// The handler on a node of its own under parent, its templates set and its buttons going under choiceParent (the
// chat's content column), awake.
ZB_ChoiceHandler& BuildChoiceHandler(Node& parent, Node& choiceParent);
ZB_ChoiceButton& BuildChoiceButton(Node& parent);
ZB_ChoiceIconPanel& BuildChoiceIconPanel(Node& parent);
CostChip& BuildCostChip(Node& parent);

}  // namespace lorimend
