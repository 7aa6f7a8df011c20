/*
 * Turns a node's world rectangle into a clip for drawing and for hits, pushed in BeginDraw and
 * popped in EndDraw, and marks the scene changed whenever the clip is switched on or off.
 */
#include "engine/render/ClipRect.h"

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace lorimend {

// Walks from the node itself up to the root, so a clip on the node counts too; one enabled clip
// that misses the point answers false.
bool ClipRect::Shows(const Node& node, Vec2 worldPoint) {
  for (const Node* current = &node; current; current = current->Parent()) {
    for (size_t index = 0; index < current->ComponentCount(); ++index) {
      auto* clip = dynamic_cast<const ClipRect*>(&current->ComponentAt(index));
      if (clip && clip->IsActiveAndEnabled() && !current->WorldRect().Contains(worldPoint)) return false;
    }
  }
  return true;
}

void ClipRect::BeginDraw(DrawList& list) { list.PushClip(GetNode().WorldRect()); }

void ClipRect::EndDraw(DrawList& list) { list.PopClip(); }

std::optional<Rect> ClipRect::HitClip() const { return GetNode().WorldRect(); }

void ClipRect::OnEnable() { SceneManager::Get().MarkChanged(); }

void ClipRect::OnDisable() { SceneManager::Get().MarkChanged(); }

}  // namespace lorimend
