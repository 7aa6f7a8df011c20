#pragma once
// The story's video area of the game scene: full width at the top, the picture fitted to the width, melting through
// a dark gradient into the ink of the chat below; two players, each under its own canvas group, and the controller
// that drives them.

namespace lorimend {

class Node;
class ZB_VideoController;

ZB_VideoController& BuildStoryVideo(Node& parent);

}  // namespace lorimend
