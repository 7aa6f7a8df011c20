#include "game/playback/layout/ZB_GameplayLayout.h"

#include "engine/scene/Node.h"

namespace lorimend {

void ZB_GameplayLayout::OnCreate() { Apply(); }

void ZB_GameplayLayout::OnEnable() {
  if (reEvaluateOnEnable) Apply();
}

// The game is played in portrait only; no orientation is read from the device.
void ZB_GameplayLayout::Apply() {
  if (portraitRoot) portraitRoot->SetActive(true);
  if (landscapeRoot) landscapeRoot->SetActive(false);
}

}  // namespace lorimend
