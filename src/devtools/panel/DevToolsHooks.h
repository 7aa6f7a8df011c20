#pragma once
// Where the developer tools reach into the game: the log capture behind the console, the display-quality
// controller's question whether a panel is open, and the episode player's toggle of the panel. Installed at the
// earliest start-up stage, for the game and for developer scenes alike.

namespace lorimend {

class DevToolsHooks {
 public:
  static void Install();
  // The first developer panel of the loaded scenes, inactive ones included, toggled; false without one.
  static bool ToggleLoadedPanel();
};

}  // namespace lorimend
