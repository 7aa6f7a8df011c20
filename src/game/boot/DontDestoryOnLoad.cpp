/*
 * Hands the node to the scene manager to keep across scenes.
 */
#include "game/boot/DontDestoryOnLoad.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace lorimend {

void DontDestoryOnLoad::OnCreate() { SceneManager::Get().KeepAcrossScenes(GetNode()); }

}  // namespace lorimend
