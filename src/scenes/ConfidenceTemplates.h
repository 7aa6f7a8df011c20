#pragma once
// Wexborne's confidence on screen: a slim card hanging under the top bar with the meter (a mood track from
// doubtful through steady to assured, its ticker and the halo that rides it while it moves), and the tracker that
// drives every meter from the save, with the screen's edge glow that mission progress shares.

namespace lorimend {

class ConfidenceBarController;
class ConfidenceTracker;
class Node;

// The card hangs on the screen's root this far below the top edge (the top bar's height), over the video's upper
// part: clear of the chat and the mission bar, which rise over a banner.
ConfidenceBarController& BuildConfidenceBar(Node& root, float topInset);
// The tracker and the edge glow on its own node; the glow draws on the canvas above the node.
ConfidenceTracker& BuildConfidenceTracker(Node& managers);

}  // namespace lorimend
