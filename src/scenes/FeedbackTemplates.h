#pragma once
// The value feedback of the gameplay screen: the HUD feedback bridge with its emoji swarm, the counters' feedback and
// emoji, the stat widgets' emoji, and the violet sparkle that marks diamonds leaving a picked choice.

namespace lorimend {

class Node;
class UIValueChangeFeedback;
class ZB_LocalHudFeedbackBridge;
struct TopBar;

// On the canvas, before it wakes: the bridge and its spawner, the counters' feedback, the "diamond pulse" template.
ZB_LocalHudFeedbackBridge& BuildValueFeedback(Node& canvas, const TopBar& bar);
// The feedback of one stat widget, with the stats' own emoji for a chapter that brings no icon.
UIValueChangeFeedback& AddStatFeedback(Node& widget);

}  // namespace lorimend
