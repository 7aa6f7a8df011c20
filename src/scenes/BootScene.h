#pragma once
// The scene the game opens in: the holders and managers that live for the whole process, and the loading overlay
// over the deep ink background while start-up runs.

#include <string>

namespace lorimend {

class Scene;

// contentUrl: the content server's base URL, which the content-server settings and the connectivity probes use.
void BuildBootScene(Scene& scene, const std::string& contentUrl);

}  // namespace lorimend
