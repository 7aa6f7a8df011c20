#pragma once
// Every scene the program can open, by name: the boot scene the game starts in, and the developer scenes that
// `--scene NAME` opens in its place.

#include <string>
#include <vector>

namespace lorimend {

class SceneManager;

inline constexpr const char* BOOT_SCENE = "0) BootScene";

void RegisterScenes(SceneManager& scenes);
// The names `--scene` accepts, for --help.
std::vector<std::string> DeveloperScenes();

}  // namespace lorimend
