#pragma once
// Wexborne's confidence on screen: a slim card over the video's lower edge with the meter (a mood track from
// doubtful through steady to assured, its ticker and the halo that rides it while it moves), and the tracker that
// drives every meter from the save, with the screen's edge glow that mission progress shares.

namespace lorimend {

class ConfidenceBarController;
class ConfidenceTracker;
class Node;

// The card sits on the screen's root with its bottom at this share of the screen's height.
ConfidenceBarController& BuildConfidenceBar(Node& root, float bottomShare);
// The tracker and the edge glow on its own node; the glow draws on the canvas above the node.
ConfidenceTracker& BuildConfidenceTracker(Node& managers);

}  // namespace lorimend
