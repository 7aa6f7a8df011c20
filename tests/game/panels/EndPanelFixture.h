/*
 * Sets up the save, the content server, the player and the panels in an order the code depends on,
 * then lets a test stage one end-of-chapter moment. A test usually calls UseManifest to choose
 * what is published, Finish to name the chapter just played, and ShowEndPanel to let the game pick
 * the panel. The manifest router, the episode registry and the resolver are shared state, so a
 * later call can change what an open panel finds on its next click.
 */
#pragma once
// A launched game state with the active story's manifest served on loopback, its finished chapter loaded, a panel
// manager that builds both end panels, and a player view that records what the panels ask of the episode player.

#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/EpisodePlayerView.h"
#include "game/panels/UIManager.h"
#include "game/panels/settings/SettingPanel.h"
#include "game/state/SaveFixture.h"
#include "story/StoryCreatorData.h"
#include "testing/ContentServer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lorimend::testing {

// Stands in for the episode player: a test sets the fields the panels read, and the two actions
// are only recorded, so no episode starts.
class RecordingPlayer final : public EpisodePlayerView {
 public:
  float current = 1;
  std::shared_ptr<StoryCreatorData> chapter;
  // Zero means that the finished chapter named no branch.
  float pending = 0;
  std::string pendingScene;
  std::vector<std::pair<float, std::string>> plays;
  int settingsOpened = 0;

  float CurrentEpisode() const override { return current; }
  std::shared_ptr<StoryCreatorData> CurrentChapter() const override { return chapter; }
  float PendingNextChapterId() const override { return pending; }
  std::string PendingNextChapterScene() const override { return pendingScene; }
  void PlayEpisode(float number, const std::string& startSceneId) override { plays.emplace_back(number, startSceneId); }
  void OpenSettingPanel() override { ++settingsOpened; }
};

inline Label& AddLabel(Node& parent, const std::string& name) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, {600, 80});
  return node.Add<Label>();
}

// The caption child must keep the name "label", because BuildTestEndPanel looks it up by that
// path.
inline Button& AddButton(Node& parent, const std::string& name) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, {400, 120});
  auto& button = node.Add<Button>();
  AddLabel(node, "label").SetText(name);
  return button;
}

inline Node& BuildTestEndPanel(Node& container) {
  // Left inactive while the fields are wired, so the panel does not come up with missing
  // references.
  Node& root = container.AddChild("EpisodeEndPanel", false);
  root.Stretch();
  auto& panel = root.Add<EpisodeEndPanel>();
  panel.currentChapterNumberText = &AddLabel(root, "currentNumber");
  panel.currentChapterTitleText = &AddLabel(root, "currentTitle");
  panel.currentChapterDescriptionText = &AddLabel(root, "currentDescription");
  panel.replayButton = &AddButton(root, "replayButton");
  panel.settingsButton = &AddButton(root, "settingsButton");
  // The next chapter's texts and its play button all hang under the card, so switching the card
  // off hides them together.
  Node& card = root.AddChild("nextChapterCard");
  panel.nextChapterCard = &card;
  panel.nextChapterNumberText = &AddLabel(card, "nextNumber");
  panel.nextChapterTitleText = &AddLabel(card, "nextTitle");
  panel.nextChapterDescriptionText = &AddLabel(card, "nextDescription");
  Button& playNext = AddButton(card, "playNextButton");
  panel.playNextButton = &playNext;
  Node& label = *playNext.GetNode().FindChildPath("label");
  // This is the layout for a paid chapter: the caption sits 40 to the left and is 80 narrower,
  // which leaves room for the cost. For a free chapter the panel is expected to move it back to 0.
  label.SetAnchoredPosition({-40, 0});
  label.SetSizeDelta({-80, 0});
  panel.playNextLabelRect = &label;
  Node& cost = playNext.GetNode().AddChild("cost");
  panel.playNextCostRoot = &cost;
  panel.ticketCostText = &AddLabel(cost, "ticketCost");
  return root;
}

// The settings panel as the end panel's settings button opens it without a player; its rows play no part here.
inline Node& BuildTestSettings(Node& container) {
  Node& root = container.AddChild("SettingPanel", false);
  root.Add<SettingPanel>();
  return root;
}

inline Node& BuildTestComingSoon(Node& container) {
  Node& root = container.AddChild("ComingSoonPanel", false);
  root.Stretch();
  auto& panel = root.Add<ComingSoonPanel>();
  panel.stayTunedButton = &AddButton(root, "stayTunedButton");
  return root;
}

class EndPanelFixture : public SaveFixture {
 protected:
  static constexpr const char* STORY = "tale";
  // Must equal the path the manifest router requests for STORY, or the load in UseManifest fails.
  static constexpr const char* MANIFEST_PATH = "/stories/tale/content/1.0/development/pathrouter_internal.json";
  // Bounds the wait for a load, so a request that never completes fails the test instead of
  // hanging it.
  static constexpr int MAX_FRAMES = 600;

  void SetUp() override {
    SaveFixture::SetUp();
    CommonRemoteConfig config;
    // Chapters 1 and 2 are free, and from chapter 3 on each costs two tickets. The ticket counts
    // in the tests rest on these two values.
    config.freeChaptersCount = 2;
    config.ticketCostPerChapter = 2;
    save = &Launch({.containers = true, .currency = true, .config = config});
    LibraryRouter::SetActiveStoryId(std::string(STORY));
    save->ActivateStoryContext(STORY);
    // The server's address goes in before OnEnable, so the configuration is never enabled without
    // it.
    cloud.devBaseUrl = server.BaseUrl();
    cloud.OnEnable();
    // The panels find the player through the resolver, and a test can unregister it to see how
    // they cope without one.
    DependencyResolver::Register<EpisodePlayerView>(player);
    Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas.Stretch();
    // Created inactive and switched on last, so the manager wakes with its templates already set.
    Node& node = canvas.AddChild("UIManager", false);
    node.Stretch();
    manager = &node.Add<UIManager>();
    manager->keepAcrossScenes = false;
    manager->panelTemplates = {PanelTemplate::Of<EpisodeEndPanel>(BuildTestEndPanel),
                               PanelTemplate::Of<ComingSoonPanel>(BuildTestComingSoon),
                               PanelTemplate::Of<SettingPanel>(BuildTestSettings)};
    node.SetActive(true);
  }

  // Serves the manifest with these chapters and total, and loads it afresh.
  void UseManifest(const std::vector<float>& chapters, int total) {
    std::string entries;
    // Doubled braces are fmt's escape for single ones. Chapters 1 and 2.5 become
    // {"chapterId":1},{"chapterId":2.5}, with a comma only between entries.
    for (float id : chapters) entries += (entries.empty() ? "" : ",") + fmt::format(R"({{"chapterId":{}}})", id);
    server.Serve(MANIFEST_PATH, fmt::format(R"({{"totalChaptersCount":{},"chapters":[{}]}})", total, entries));
    // Drops the manifest loaded earlier; without this a second call in the same test could keep
    // the old chapter list.
    R2ManifestRouter::Reset(STORY);
    Task<bool> loading = R2ManifestRouter::EnsureLoadedAsync(STORY);
    // The load advances as frames are stepped, so waiting means stepping.
    for (int frame = 0; frame < MAX_FRAMES && !loading.IsDone(); ++frame) frames.Step();
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper.
    ASSERT_TRUE(loading.Succeeded() && loading.Result());
  }

  // The chapter the player just finished, loaded as the loader registers it.
  StoryCreatorData& Finish(float chapterId) {
    // The registry and the player share ownership, so the returned reference stays valid while
    // either holds the chapter. A test may go on editing it.
    auto chapter = std::make_shared<StoryCreatorData>();
    chapter->chapterId = chapterId;
    chapter->chapterNumber = fmt::format("Chapter {}", chapterId);
    chapter->chapterTitle = "The Ferry";
    chapter->endScreen.currentChapterDescription = "You crossed the river.";
    chapter->endScreen.nextChapterNumber = "Next";
    chapter->endScreen.nextChapterTitle = "The Harbour";
    RemoteEpisodeRegistry::Register(STORY, chapterId, chapter);
    player.current = chapterId;
    player.chapter = chapter;
    return *chapter;
  }

  // Returns null when the end-of-story panel was chosen instead, so callers assert the result
  // before using it.
  EpisodeEndPanel* ShowEndPanel() {
    ComingSoonPanel::ShowAppropriateEndPanel();
    frames.Step();
    return manager->GetActivePanel<EpisodeEndPanel>();
  }

  float Tickets() { return DependencyResolver::Resolve<CurrencyManager>()->Ticket(); }
  void SetTickets(float tickets) {
    DependencyResolver::Resolve<CurrencyManager>()->SetCurrency(CurrencyType::Ticket, tickets);
  }

  UserDataManager* save = nullptr;
  UIManager* manager = nullptr;
  ContentServer server;
  R2CloudConfig cloud;
  RecordingPlayer player;
};

}  // namespace lorimend::testing
