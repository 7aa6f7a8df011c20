#pragma once
// The list of start-up hooks: what runs at each of the engine's four start-up moments, in order, before and right
// after the first scene loads.

namespace lorimend {

void AddStartupHooks();
// The developer tools' own hooks, which developer scenes run without the game's; AddStartupHooks runs them first.
void AddDeveloperStartupHooks();

}  // namespace lorimend
