#pragma once
// The interface's pop-in: what appears fades in as it grows from squashed, stretches up past its size, squashes back
// and settles with an overshoot. The story's messages, their badges and the choice buttons all enter with it, so that
// everything new on the story screen arrives alike.
//
//   PopIn(*this, bubble).Delay(0.16f);
//   entry.Insert(at, PopIn(*this, button));

#include "engine/motion/Sequence.h"

namespace lorimend {

class Node;
class Object;

// Shows the node squashed and clear at once, through its canvas group (added if it has none), and answers the
// unscaled sequence, owned by owner, that pops it in: delay it, or insert it into a longer one.
Sequence PopIn(Object& owner, Node& target);

}  // namespace lorimend
