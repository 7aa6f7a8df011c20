#pragma once
// Why the story waits for the player: a segment waiting for its start tap, a beat that has been read, or a scene that
// has ended. The episode player arms the next button or the auto-play timer with it.

#include <cstdint>

namespace lorimend {

enum class AdvanceKind : int32_t {
  StartSegment = 0,
  Beat = 1,
  Scene = 2,
};

}  // namespace lorimend
