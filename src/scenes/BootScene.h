#pragma once
// The scene the game opens in: a quiet title card over the deep ink background while start-up runs.

namespace lorimend {

class Scene;

void BuildBootScene(Scene& scene);

}  // namespace lorimend
