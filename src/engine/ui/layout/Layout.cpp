/*
 * Collects nodes whose layout is out of date and lays them out again in one pass per frame.
 * MarkDirty climbs from a changed node to the topmost controller its size can influence and queues
 * that node in State; MarkArrangeDirty queues the node alone. RunPending drains the queue from the
 * top down, and LayoutPass::Rebuild fits a node, arranges its children and descends where a child
 * is dirty or changed size. The dirty flags on the controllers, not the queue, decide whether a
 * queued node still needs work.
 */
#include "engine/ui/layout/Layout.h"

#include "engine/core/Log.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lorimend {
namespace {

// A pass that changes sizes can dirty nodes it has already laid out (a child resized through its anchors); a few
// sweeps settle any layout whose sizes do not depend on themselves.
constexpr int MAX_SWEEPS = 8;

struct Pending {
  std::vector<Ref<Node>> roots;
  uint64_t rebuilds = 0;
};

// The frame hook and the change listener are installed on the first call, together with the queue
// they feed. The flag is set before registering, so a nested call could not register them twice.
Pending& State() {
  static Pending pending;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    FrameLoop::Get().AddHook(FramePhase::Layout, [] { Layout::RunPending(); });
    ILayoutElement::SetChangeListener([](Node& node) { Layout::MarkDirty(node); });
  }
  return pending;
}

// Controllers that are inactive or disabled are left out, so they neither lay anything out nor
// count as arranging a child.
std::vector<LayoutController*> ControllersOn(const Node& node) {
  std::vector<LayoutController*> controllers;
  for (size_t index = 0; index < node.ComponentCount(); ++index) {
    auto* controller = dynamic_cast<LayoutController*>(&node.ComponentAt(index));
    if (controller && controller->IsActiveAndEnabled()) controllers.push_back(controller);
  }
  return controllers;
}

bool ArrangedByParent(const Node& node) {
  const Node* parent = node.Parent();
  if (!parent) return false;
  auto controllers = ControllersOn(*parent);
  return std::any_of(controllers.begin(), controllers.end(),
                     [&](const LayoutController* controller) { return controller->Arranges(node); });
}

int Depth(const Node& node) {
  int depth = 0;
  for (const Node* parent = node.Parent(); parent; parent = parent->Parent()) ++depth;
  return depth;
}

// A size that is not a finite, non-negative number would spread through every rectangle laid out after it.
LayoutSizes Checked(LayoutSizes sizes, const Component& element) {
  // NaN and infinity fail the finite test, and the value is logged before it is overwritten.
  for (float* size : {&sizes.min, &sizes.preferred, &sizes.flexible}) {
    if (std::isfinite(*size) && *size >= 0) continue;
    Log::Error("[Layout] {} on '{}' reports a size of {}; using 0", TypeName(element), element.GetNode().Path(), *size);
    *size = 0;
  }
  return sizes;
}

// Takes the largest value of each field separately, so the result may mix elements: {10, 50, 0}
// and {20, 40, 1} give {20, 50, 1}. The fallback fills the preferred size alone, leaving min and
// flexible at 0.
template <typename Combine>
LayoutSizes Combined(const Node& node, Combine&& sizesOf, float fallback) {
  LayoutSizes result;
  bool any = false;
  for (size_t index = 0; index < node.ComponentCount(); ++index) {
    Component& component = node.ComponentAt(index);
    auto* element = dynamic_cast<ILayoutElement*>(&component);
    if (!element || !component.IsActiveAndEnabled()) continue;
    LayoutSizes sizes = Checked(sizesOf(*element), component);
    result = any ? LayoutSizes{std::max(result.min, sizes.min), std::max(result.preferred, sizes.preferred),
                               std::max(result.flexible, sizes.flexible)}
                 : sizes;
    any = true;
  }
  if (!any) result.preferred = fallback;
  return result;
}

}  // namespace

class LayoutPass {
 public:
  static bool IsDirty(const Node& node) {
    auto controllers = ControllersOn(node);
    return std::any_of(controllers.begin(), controllers.end(), [](auto* controller) { return controller->_dirty; });
  }

  // A node without live controllers ends the descent here. A dirty controller below such a node is
  // queued as a root of its own, because MarkDirty stops climbing where the parent does not
  // arrange the child.
  static void Rebuild(Node& node) {
    auto controllers = ControllersOn(node);
    if (controllers.empty()) return;
    ++State().rebuilds;
    // A parent's layout wins over the node's own fitters.
    if (!ArrangedByParent(node)) {
      for (LayoutController* controller : controllers) controller->FitSelf();
    }
    // Taken after FitSelf and before ArrangeChildren, so the comparison below shows which children
    // this arrangement resized.
    std::vector<Vec2> sizesBefore;
    sizesBefore.reserve(node.ChildCount());
    for (size_t index = 0; index < node.ChildCount(); ++index) sizesBefore.push_back(node.Child(index).Size());
    for (LayoutController* controller : controllers) controller->ArrangeChildren();
    // Cleared after arranging, which also absorbs marks the node received from its own fitting and
    // arranging. The root queued by such a mark is then found clean in the next sweep and skipped.
    for (LayoutController* controller : controllers) controller->_dirty = false;
    // The second bound covers children added while arranging, which have no earlier size to
    // compare with.
    for (size_t index = 0; index < node.ChildCount() && index < sizesBefore.size(); ++index) {
      Node& child = node.Child(index);
      if (!child.ActiveInHierarchy()) continue;
      if (IsDirty(child) || child.Size() != sizesBefore[index]) Rebuild(child);
    }
  }

  static void ClearDirty(const Node& node) {
    for (LayoutController* controller : ControllersOn(node)) controller->_dirty = false;
  }

  static void SetDirty(const Node& node, bool forget) {
    for (LayoutController* controller : ControllersOn(node)) {
      controller->_dirty = true;
      if (forget) controller->ForgetMeasures();
    }
  }
};

void LayoutController::OnEnable() { Layout::MarkDirty(GetNode()); }

void LayoutController::OnDisable() { Layout::MarkDirty(GetNode()); }

void LayoutController::OnRectChanged() { Layout::MarkArrangeDirty(GetNode()); }

LayoutSizes Layout::WidthOf(const Node& node) {
  return Combined(node, [](ILayoutElement& element) { return element.LayoutWidth(); }, node.Size().x);
}

LayoutSizes Layout::HeightOf(const Node& node, float width) {
  return Combined(node, [&](ILayoutElement& element) { return element.LayoutHeight(width); }, node.Size().y);
}

// For a label in a row in a column, the climb passes the label, which has no controller, then the
// row, and queues the column if nothing arranges that in turn. Measures are forgotten at each
// step, since sizes cached above the change were computed from it.
void Layout::MarkDirty(Node& node) {
  Node* top = nullptr;
  for (Node* current = &node; current; current = current->Parent()) {
    LayoutPass::SetDirty(*current, true);
    if (!ControllersOn(*current).empty()) top = current;
    if (!ArrangedByParent(*current)) break;
  }
  if (top) State().roots.emplace_back(*top);
}

// Cached measures are kept here, because a new rectangle for the node does not alter what its
// children ask for.
void Layout::MarkArrangeDirty(Node& node) {
  if (ControllersOn(node).empty()) return;
  LayoutPass::SetDirty(node, false);
  State().roots.emplace_back(node);
}

// Flushes the whole queue, so other pending roots are laid out as well.
void Layout::ForceRebuild(Node& node) {
  MarkDirty(node);
  RunPending();
}

void Layout::RunPending() {
  Pending& pending = State();
  for (int sweep = 0; sweep < MAX_SWEEPS && !pending.roots.empty(); ++sweep) {
    // Higher roots first, then in the order they were marked: laying one out reaches the dirty roots below it,
    // which then have nothing left to do.
    std::vector<std::tuple<int, size_t, Ref<Node>>> roots;
    // The queue is emptied before any layout runs, so marks made during this sweep land in the
    // next one instead of changing the vector being walked. Destroyed and inactive nodes are
    // dropped.
    for (Ref<Node>& root : std::exchange(pending.roots, {})) {
      if (root && root->ActiveInHierarchy()) roots.emplace_back(Depth(*root), roots.size(), std::move(root));
    }
    // The comparison leaves out the Ref; depth and marking order already make each entry distinct.
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
      return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (const auto& [depth, order, root] : roots) {
      // Checked again because an earlier rebuild in this sweep may have destroyed this node or
      // already laid it out.
      if (root && LayoutPass::IsDirty(*root)) LayoutPass::Rebuild(*root);
    }
  }
  if (!pending.roots.empty()) {
    const Ref<Node>& first = pending.roots.front();
    Log::Error("[Layout] Sizes did not settle after {} passes; a size under '{}' depends on itself", MAX_SWEEPS,
               first ? first->Path() : std::string("(destroyed)"));
    // Giving up clears the flags and the queue, so the loop cannot go on into the next frame by
    // itself; the nodes keep their last sizes until something marks them again.
    for (const Ref<Node>& root : pending.roots) {
      if (root) LayoutPass::ClearDirty(*root);
    }
    pending.roots.clear();
  }
}

uint64_t Layout::RebuildCount() { return State().rebuilds; }

}  // namespace lorimend
