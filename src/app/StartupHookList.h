#pragma once
// The list of start-up hooks: what runs at each of the engine's four start-up moments, in order, before and right
// after the first scene loads.

namespace lorimend {

void AddStartupHooks();

}  // namespace lorimend
