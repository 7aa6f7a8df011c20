#pragma once
// Puts a BannerAdController into the game scene each time it loads, so the banner needs no authoring in the scene
// itself. A start-up hook, run once after the first scene has loaded. Main thread only.

namespace lorimend {

class Scene;

class BannerAdBoot {
 public:
  BannerAdBoot() = delete;

  static constexpr const char* GAME_SCENE = "3) MainGameScene";

  // Watches scene loads and serves the game scene when it is already active.
  static void Hook();

 private:
  static void OnSceneLoaded(Scene& scene);
  // Makes a controller in the active scene unless one exists anywhere.
  static void Ensure();
};

}  // namespace lorimend
