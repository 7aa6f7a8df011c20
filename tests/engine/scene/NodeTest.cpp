/*
 * Checks how nodes and components live under stepped frames: callback order, activation, deferred
 * destruction, references, searches, layout, scene changes and pooling. Probe components write
 * their callbacks to the shared trace, which SetUp clears, and tests compare it with the expected
 * order. Adding a component to an active node runs its create and enable callbacks at once, while
 * start, update and destruction wait for frames.Step().
 */
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Pool.h"
#include "engine/scene/SceneManager.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::SteppedFrames;

std::vector<std::string> trace;

class Probe : public Component {
 public:
  explicit Probe(std::string name) : _name(std::move(name)) {}
  // Can be set only after Add() returns, so it hears the first enable just on a node that was
  // inactive then; on an active one OnEnable has already run.
  std::function<void(Probe&)> onEnable;

 protected:
  void OnCreate() override { trace.push_back(_name + ".create"); }
  void OnEnable() override {
    trace.push_back(_name + ".enable");
    if (onEnable) onEnable(*this);
  }
  void OnStart() override { trace.push_back(_name + ".start"); }
  void Update() override { trace.push_back(_name + ".update"); }
  void OnDisable() override { trace.push_back(_name + ".disable"); }
  void OnDestroy() override { trace.push_back(_name + ".destroy"); }

 private:
  std::string _name;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trace.clear();
    // The builder adds nothing, so a test starts from an empty root and may compare ChildCount()
    // with 0.
    SceneManager::Get().Register("test", [](Scene&) {});
    SceneManager::Get().LoadNow("test");
  }
  Node& Root() { return SceneManager::Get().Active()->Root(); }
  SteppedFrames frames;
};

TEST_F(SceneTest, CallbacksRunInTheirOrder) {
  Node& node = Root().AddChild("a");
  node.Add<Probe>("a");
  EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable"}));
  frames.Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.update"}));
  trace.clear();
  node.Destroy();
  EXPECT_TRUE(trace.empty());  // destruction waits for the end of the frame
  // The node still gets its update in the frame that destroys it, and is disabled before it is
  // destroyed.
  frames.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.update", "a.disable", "a.destroy"}));
}

TEST_F(SceneTest, InactiveTemplateWakesOnActivationWithTheWholeSubtreeActive) {
  Node& parent = Root().AddChild("parent", false);
  Node& child = parent.AddChild("child");
  auto& probe = parent.Add<Probe>("parent");
  child.Add<Probe>("child");
  bool childActiveSeen = false;
  probe.onEnable = [&](Probe&) { childActiveSeen = child.ActiveInHierarchy(); };
  EXPECT_TRUE(trace.empty());
  // The whole subtree reads as active before the first callback runs. Then the parent's component
  // is created and enabled before the child's.
  parent.SetActive(true);
  EXPECT_TRUE(childActiveSeen);
  EXPECT_EQ(trace, (std::vector<std::string>{"parent.create", "parent.enable", "child.create", "child.enable"}));
  EXPECT_TRUE(child.ActiveSelf());
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(SceneTest, RefReadsNullOnceTheTargetIsDestroyed) {
  Node& node = Root().AddChild("a");
  Ref<Node> ref = node;
  Ref<Probe> probe = node.Add<Probe>("a");
  node.Destroy();
  EXPECT_TRUE(ref);
  frames.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
}

TEST_F(SceneTest, UnloadingEverythingDropsDestructionsStillWaiting) {
  Root().AddChild("a").Add<Probe>("a").Destroy();
  Root().AddChild("b").Destroy();
  SceneManager::Get().UnloadAll();
  frames.Step();  // nothing is left to destroy: under the sanitizers a stale entry would be a use after free
  SceneManager::Get().LoadNow("test");
  EXPECT_EQ(Root().ChildCount(), 0u);
}

class SelfDestroyer : public Component {
 protected:
  void Update() override { GetNode().Destroy(); }
};

TEST_F(SceneTest, AHandlerMayDestroyItsOwnNode) {
  Node& node = Root().AddChild("a");
  node.Add<SelfDestroyer>();
  Ref<Node> ref = node;
  // The first frame removes the node after its own Update has asked for it; two more show that the
  // loop runs on without it.
  frames.Step(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Root().ChildCount(), 0u);
}

class Thrower : public Component {
 protected:
  void Update() override { throw std::runtime_error("bad data"); }
};

TEST_F(SceneTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  testing::LogCapture log;
  Root().AddChild("bad").Add<Thrower>();
  Root().AddChild("good").Add<Probe>("good");
  frames.Step();
  EXPECT_TRUE(log.Contains("[Thrower] Update threw: bad data"));
  EXPECT_NE(std::find(trace.begin(), trace.end(), "good.update"), trace.end());
}

TEST_F(SceneTest, SearchesFindByNamePathAndTypeInAStableOrder) {
  Node& a = Root().AddChild("a");
  Node& b = a.AddChild("b");
  Node& hidden = a.AddChild("hidden", false);
  hidden.Add<Probe>("hidden");
  b.AddChild("c").Add<Probe>("c");
  EXPECT_EQ(Root().FindChildPath("a/b/c"), b.FindDescendant("c"));
  EXPECT_EQ(Root().FindChildPath("a/x"), nullptr);
  EXPECT_EQ(Root().FindAllInChildren<Probe>().size(), 1u);
  EXPECT_EQ(Root().FindAllInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(SceneManager::Get().FindNode("hidden"), nullptr);
  EXPECT_EQ(SceneManager::Get().FindNode("hidden", true), &hidden);
  EXPECT_EQ(b.FindDescendant("c")->Path(), "a/b/c");
}

TEST_F(SceneTest, RectanglesFollowAnchorsPivotAndParentWithYUp) {
  SceneManager::Get().SetScreenSize({1000, 2000});
  Node& panel = Root().AddChild("panel");
  // The insets are left 10, right 20, bottom 30 and top 40: 1000 - 10 - 20 = 970 wide and 2000 -
  // 30 - 40 = 1930 high, starting at (10, 30).
  panel.Stretch({10, 20, 30, 40});
  EXPECT_EQ(panel.Size(), Vec2(970, 1930));
  EXPECT_EQ(panel.WorldRect(), (Rect{10, 30, 970, 1930}));

  Node& badge = panel.AddChild("badge");
  // The panel's top right is (980, 1960). The offset of -5 puts the badge's own top right at (975,
  // 1955), and 100 by 50 back from there is (875, 1905).
  badge.Place({1, 1}, {100, 50}, {-5, -5});  // top right corner
  EXPECT_EQ(badge.WorldRect(), (Rect{875, 1905, 100, 50}));

  // The corner at (975, 1955) stays fixed while the size doubles, so the origin moves to (975 -
  // 200, 1955 - 100).
  badge.SetScale(2);
  EXPECT_EQ(badge.WorldRect(), (Rect{775, 1855, 200, 100}));  // scaled about its pivot

  SceneManager::Get().SetScreenSize({500, 1000});
  EXPECT_EQ(panel.Size(), Vec2(470, 930));
  // The panel's top right is now (480, 960), and the badge follows it at the same offset.
  EXPECT_EQ(badge.WorldRect().Max(), Vec2(475, 955));
}

TEST_F(SceneTest, SceneChangeKeepsOnlyPersistentNodes) {
  SceneManager::Get().Register("other", [](Scene& scene) { scene.Root().AddChild("fresh"); });
  Ref<Node> kept = Root().AddChild("kept");
  Ref<Node> dropped = Root().AddChild("dropped");
  SceneManager::Get().KeepAcrossScenes(*kept);
  // Unlike LoadNow(), Load() waits for the next frame, so the old scene's nodes are still alive
  // right after it.
  SceneManager::Get().Load("other");
  EXPECT_TRUE(dropped);
  frames.Step();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(dropped);
  EXPECT_NE(SceneManager::Get().FindNode("fresh"), nullptr);
  EXPECT_EQ(SceneManager::Get().Active()->Name(), "other");
}

TEST_F(SceneTest, PoolReusesNodes) {
  NodePool pool(Root(), [](Node& parent) -> Node& { return parent.AddChild("item"); });
  Node& first = pool.Take();
  pool.Return(first);
  // The second return must change nothing. Were the node stored twice, the next two Take() calls
  // would both hand it out and MadeCount() would stay at 1.
  pool.Return(first);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_EQ(&pool.Take(), &first);
  pool.Take();
  EXPECT_EQ(pool.MadeCount(), 2u);
}

}  // namespace
}  // namespace lorimend
