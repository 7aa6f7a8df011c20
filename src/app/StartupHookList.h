#pragma once
// The list of start-up hooks: what runs at each of the engine's four start-up moments, in order, before and right
// after the first scene loads; and what process-wide work is stopped at quit.

namespace lorimend {

void AddStartupHooks();
// Background work that belongs to no scene: stopped at quit, before the scenes unload.
void StopProcessWork();

}  // namespace lorimend
