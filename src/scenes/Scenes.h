#pragma once
// Every scene the program can open, by name: the boot scene the game starts in, the game scene it leads into, and
// the developer scenes that `--scene NAME` opens in its place.

#include <string>
#include <vector>

namespace lorimend {

class SceneManager;

inline constexpr const char* BOOT_SCENE = "0) BootScene";

// contentUrl: the content server's base URL, empty when there is none.
void RegisterScenes(SceneManager& scenes, const std::string& contentUrl);
// The names `--scene` accepts, for --help.
std::vector<std::string> DeveloperScenes();

}  // namespace lorimend
