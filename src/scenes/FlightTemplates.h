#pragma once
// The flights of value on the game canvas: the stat collect burst, which authored bindings and developer tools start.
// Currency flights need nothing placed: their router makes itself at first need and flies on the counters' canvases.

namespace lorimend {

class Node;
class StatCollectEffect;

// The collect burst on the game canvas, with a particle of the shared stat spark that each stat's icon replaces.
StatCollectEffect& BuildStatCollectEffect(Node& canvas);

}  // namespace lorimend
