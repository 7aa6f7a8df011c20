/*
 * Checks the panel manager through its three stores: templates it builds panels from, a registry
 * with one panel per type, and a history of shows. A show takes the registered panel or builds one
 * under the manager, raises it and adds a history entry; hides and back steps take entries off.
 * The tests then upset that order with panels closed directly, destroyed, replaced or carried off
 * with their scene, and check that registry and history stay in step. Destruction ends with the
 * frame, so several checks are made before a step on purpose.
 */
#include "PanelScene.h"
#include "engine/core/Clock.h"
#include "testing/LogCapture.h"

namespace lorimend {
namespace {

using testing::PanelA;
using testing::PanelB;
using testing::TemplateOf;

class UIManagerTest : public testing::PanelScene {};

TEST_F(UIManagerTest, ShowBuildsFromTheTemplateOnceAndEveryShowGoesOnTheHistory) {
  UIManager& manager = AddManager({TemplateOf<PanelA>(), TemplateOf<PanelB>()});
  PanelA* first = manager.ShowPanel<PanelA>();
  ASSERT_NE(first, nullptr);
  // A second show of a visible panel returns the same one, runs its show hook again and adds a
  // second entry.
  EXPECT_EQ(manager.ShowPanel<PanelA>(), first);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_EQ(first->shows, 2);
  EXPECT_EQ(first->GetNode().Parent(), &manager.GetNode());
  EXPECT_EQ(manager.History(), (std::vector<UIPanel*>{first, first}));

  // Removes both entries of the panel but runs its hide hook once. The hidden panel stays
  // registered, so GetPanel still finds it while GetActivePanel answers null.
  manager.HidePanel<PanelA>();
  EXPECT_FALSE(manager.IsPanelActive<PanelA>());
  EXPECT_TRUE(manager.History().empty());
  EXPECT_EQ(first->hides, 1);
  EXPECT_EQ(manager.GetPanel<PanelA>(), first);
  EXPECT_EQ(manager.GetActivePanel<PanelA>(), nullptr);
  EXPECT_TRUE(manager.PanelExists<PanelA>());
}

TEST_F(UIManagerTest, BackHidesOnlyTheTopAndShowsNothingAgain) {
  UIManager& manager = AddManager({TemplateOf<PanelA>(), TemplateOf<PanelB>()});
  PanelA* a = manager.ShowPanel<PanelA>();
  PanelB* b = manager.ShowPanel<PanelB>();
  // Despite its name, it hides the top panel and shows nothing: the one below was visible all
  // along, so its show count stays 1.
  manager.ShowPreviousPanel();
  EXPECT_FALSE(b->IsVisible());
  EXPECT_TRUE(a->IsVisible());
  EXPECT_EQ(a->shows, 1);
  EXPECT_EQ(manager.History(), std::vector<UIPanel*>{a});

  // The same panel twice: one back pops one entry and hides it, the other entry stays.
  manager.ShowPanel<PanelA>();
  // Unlike HidePanel, which would drop both entries, this takes off one and still hides the panel.
  manager.HideTopPanel();
  EXPECT_FALSE(a->IsVisible());
  EXPECT_EQ(manager.History(), std::vector<UIPanel*>{a});
}

TEST_F(UIManagerTest, AShownPanelIsRaisedAboveTheOthers) {
  UIManager& manager = AddManager({TemplateOf<PanelA>(), TemplateOf<PanelB>()});
  PanelA* a = manager.ShowPanel<PanelA>();
  PanelB* b = manager.ShowPanel<PanelB>();
  EXPECT_GT(b->GetNode().SiblingIndex(), a->GetNode().SiblingIndex());
  // The panel is already visible, yet showing it again moves it behind its siblings in order, and
  // so in front of them on screen.
  manager.ShowPanel<PanelA>();
  EXPECT_GT(a->GetNode().SiblingIndex(), b->GetNode().SiblingIndex());
}

TEST_F(UIManagerTest, HidingAnInactivePanelKeepsTheHistory) {
  UIManager& manager = AddManager({TemplateOf<PanelA>()});
  PanelA* a = manager.ShowPanel<PanelA>();
  // Closes the panel directly and not through the manager, so its history entry stays.
  a->CloseUIPanel();
  EXPECT_EQ(manager.History(), std::vector<UIPanel*>{a});
  // The panel is already inactive, so this returns without touching the history or running the
  // hide hook again.
  manager.HidePanel<PanelA>();
  EXPECT_EQ(manager.History(), std::vector<UIPanel*>{a});
  EXPECT_EQ(a->hides, 1);
}

TEST_F(UIManagerTest, MissingTemplatesAreLoggedAndChangeNothing) {
  testing::LogCapture log;
  // A template whose root carries another panel type than the one it is listed for.
  auto wrong =
      PanelTemplate::Of<PanelB>([](Node& container) -> Node& { return testing::BuildPanel<PanelA>(container); });
  UIManager& manager = AddManager({wrong});
  EXPECT_EQ(manager.ShowPanel<PanelA>(), nullptr);
  EXPECT_TRUE(log.Contains("[UIManager] No template found for panel type PanelA"));
  // The copy is built before its type can be checked, so a mismatch leaves a stray node that has
  // to be destroyed.
  EXPECT_EQ(manager.ShowPanel<PanelB>(), nullptr);
  EXPECT_TRUE(log.Contains("[UIManager] Template does not have a component of type PanelB"));
  EXPECT_TRUE(manager.History().empty());
  // The rejected copy goes at the end of the frame; after that the manager has no children.
  frames.Step();
  EXPECT_EQ(manager.GetNode().ChildCount(), 0u);
}

TEST_F(UIManagerTest, DestroyedPanelsCountAsAbsentAndDestroyOnHideBuildsAFreshCopy) {
  UIManager& manager = AddManager({TemplateOf<PanelA>(), TemplateOf<PanelB>()});
  PanelA* a = manager.ShowPanel<PanelA>();
  a->destroyOnHide = true;
  manager.ShowPanel<PanelB>();
  manager.ShowPanel<PanelA>();
  // The history was A, B, A. Closing now destroys the panel, and both its entries leave at once,
  // before any frame, so one is left.
  a->CloseUIPanel();
  EXPECT_FALSE(manager.PanelExists<PanelA>());
  EXPECT_EQ(manager.History().size(), 1u);
  frames.Step();
  PanelA* fresh = manager.ShowPanel<PanelA>();
  ASSERT_NE(fresh, nullptr);
  // The flag was set on the old copy and not on the template, so the new copy comes without it.
  EXPECT_FALSE(fresh->destroyOnHide);

  EXPECT_EQ(manager.History().size(), 2u);

  // The top entry's panel is gone: back pops it and hides nothing.
  fresh->GetNode().Destroy();
  manager.HideTopPanel();
  // Still readable after Destroy because no frame has been stepped since.
  EXPECT_EQ(fresh->hides, 0);
  EXPECT_EQ(manager.History().size(), 1u);
  EXPECT_EQ(manager.GetAllActivePanels(), std::vector<UIPanel*>{manager.GetPanel<PanelB>()});
}

TEST_F(UIManagerTest, HideAllAndDestroyAllClearTheHistory) {
  UIManager& manager = AddManager({TemplateOf<PanelA>(), TemplateOf<PanelB>()});
  PanelA* a = manager.ShowPanel<PanelA>();
  PanelB* b = manager.ShowPanel<PanelB>();
  manager.HideAllPanels();
  EXPECT_FALSE(a->IsVisible());
  EXPECT_FALSE(b->IsVisible());
  EXPECT_TRUE(manager.History().empty());
  // Asked for by base class, it finds both panels, hidden ones included: hiding them all didn't
  // unregister them.
  EXPECT_EQ(manager.GetAllPanelsOfType<testing::CountingPanel>().size(), 2u);

  // Puts an entry back on the history, so that DestroyAllPanels has something to clear.
  manager.ShowPanelExclusive<PanelB>();
  manager.DestroyAllPanels();
  EXPECT_TRUE(manager.History().empty());
  testing::LogCapture log;
  EXPECT_EQ(manager.ShowPanel<PanelA>(), nullptr);  // the template cache went with them
}

TEST_F(UIManagerTest, PanelsRegisterByScanByWakeAndByTemplate) {
  Node& placed = canvasNode->AddChild("placed", false);
  auto& early = placed.Add<PanelA>();
  // With no templates, a panel can come only from the scene. The scan as the manager wakes finds
  // this one even though it is inactive.
  UIManager& manager = AddManager({});
  EXPECT_EQ(manager.GetPanel<PanelA>(), &early);
  Node& later = canvasNode->AddChild("later", false);
  auto& late = later.Add<PanelB>();
  // Added after the scan and not yet awake, so the manager can't know it; waking registers it.
  EXPECT_EQ(manager.GetPanel<PanelB>(), nullptr);
  later.SetActive(true);
  EXPECT_EQ(manager.GetPanel<PanelB>(), &late);
  manager.TogglePanel<PanelA>();
  EXPECT_TRUE(early.IsVisible());
  manager.TogglePanel<PanelA>();
  EXPECT_FALSE(early.IsVisible());
}

TEST_F(UIManagerTest, OneManagerLivesAndInstanceMakesOneWhenNoneExists) {
  EXPECT_FALSE(UIManager::HasInstance());
  UIManager& made = UIManager::Instance();
  EXPECT_EQ(made.GetNode().Name(), "UIManager");
  // Its own canvas: made anywhere, its panels still draw.
  const Canvas* canvas = made.GetNode().Get<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->IsRoot());
  EXPECT_EQ(canvas->SortOrder(), UIManager::FALLBACK_SORT_ORDER);
  EXPECT_TRUE(UIManager::HasInstance());
  // A manager that wakes while another lives gives way: its own node is destroyed and the first
  // stays the instance.
  UIManager& second = AddManager({TemplateOf<PanelA>()});
  EXPECT_EQ(&UIManager::Instance(), &made);
  EXPECT_TRUE(second.GetNode().IsDestroying());

  // A manager whose node is on its way out is not handed out again, even within the frame.
  made.GetNode().Destroy();
  EXPECT_FALSE(UIManager::HasInstance());
  UIManager& next = UIManager::Instance();
  EXPECT_NE(&next, &made);
  EXPECT_TRUE(UIManager::HasInstance());
  next.GetNode().Destroy();
  frames.Step();
  EXPECT_FALSE(UIManager::HasInstance());
}

TEST_F(UIManagerTest, DestroyingAPanelThatWasReplacedInTheRegistryKeepsTheRegisteredOne) {
  UIManager& manager = AddManager({TemplateOf<PanelA>()});
  PanelA* built = manager.ShowPanel<PanelA>();
  // A second panel of the type wakes in the scene and takes the registry entry.
  Node& placed = canvasNode->AddChild("placed");
  auto& replacing = placed.Add<PanelA>();
  ASSERT_EQ(manager.GetPanel<PanelA>(), &replacing);
  // The registry is keyed by type, so removing this panel must first check that the entry is
  // really its own; otherwise the replacement would be lost with it.
  manager.DestroyPanel(built);
  frames.Step();
  EXPECT_EQ(manager.GetPanel<PanelA>(), &replacing);
  EXPECT_EQ(manager.ShowPanel<PanelA>(), &replacing);
  // The destroyed panel's entry is gone, and only the later show is left.
  EXPECT_EQ(manager.History(), std::vector<UIPanel*>{&replacing});
}

// The manager outlives its scene: a reload of the scene takes the old scene's panels away and brings new ones,
// placed inactive as a scene places its panels.
TEST_F(UIManagerTest, AfterASceneLoadTheKeptManagerReachesTheNewScenesPanels) {
  auto placePanel = [](Scene& scene) { scene.Root().AddChild("placed", false).Add<PanelA>(); };
  SceneManager::Get().Register("reloaded", placePanel);
  SceneManager::Get().LoadNow("reloaded");
  // Placed under the new scene's root, because the load above replaced the scene that canvasNode
  // belongs to.
  UIManager& manager = testing::AddPanelManager(SceneManager::Get().Active()->Root(), {TemplateOf<PanelA>()});
  manager.keepAcrossScenes = true;
  // AddPanelManager woke the manager with the flag off, so setting it afterwards is not relied on
  // and the node is handed over here.
  SceneManager::Get().KeepAcrossScenes(manager.GetNode());
  PanelA* old = manager.ShowPanel<PanelA>();
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(manager.History().size(), 1u);

  SceneManager::Get().LoadNow("reloaded");

  auto* placed = SceneManager::Get().Active()->Root().FindInChildren<PanelA>(true);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(manager.GetPanel<PanelA>(), placed);
  EXPECT_TRUE(manager.History().empty()) << "the old scene's panel left the history with its scene";
  EXPECT_EQ(manager.ShowPanel<PanelA>(), placed) << "shown from the scene, not built again from the template";
  // Panels built from a template become the manager's children, so having none proves that the
  // template wasn't used.
  EXPECT_EQ(manager.GetNode().ChildCount(), 0u);
  frames.Step();
}

TEST_F(UIManagerTest, DelayedShowAndHideWaitOnGameTime) {
  UIManager& manager = AddManager({TemplateOf<PanelA>()});
  std::ignore = manager.ShowPanelWithDelay<PanelA>(0.5f);
  frames.StepSeconds(0.4);
  EXPECT_FALSE(manager.IsPanelActive<PanelA>());
  // 0.4 + 0.2 seconds takes the wait past its 0.5.
  frames.StepSeconds(0.2);
  EXPECT_TRUE(manager.IsPanelActive<PanelA>());
  std::ignore = manager.HidePanelWithDelay<PanelA>(0.5f);
  // With game time stopped, a full second of frames doesn't move the 0.5 second wait along.
  FrameTime::SetTimeScale(0);
  frames.StepSeconds(1);
  EXPECT_TRUE(manager.IsPanelActive<PanelA>());
  // Game time must run again for the hide to come; the scale is also global, so it can't be left
  // at 0.
  FrameTime::SetTimeScale(1);
  frames.StepSeconds(0.6);
  EXPECT_FALSE(manager.IsPanelActive<PanelA>());
}

}  // namespace
}  // namespace lorimend
