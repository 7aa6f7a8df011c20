#pragma once
// The game scene: the story's video across the top melting into the chat area below, the gameplay managers of the
// scene, and what decides and loads the chapter to play.

namespace lorimend {

class Scene;

inline constexpr const char* GAME_SCENE = "3) MainGameScene";

void BuildGameScene(Scene& scene);

}  // namespace lorimend
