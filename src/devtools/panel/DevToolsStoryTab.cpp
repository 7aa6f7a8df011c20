/*
 * Builds three cards once and refills the first two, the chapter grid and the scene list, on every
 * Refresh. Their buttons carry the chapter or scene they stand for, and a tap looks the player up
 * afresh through DependencyResolver. A scene tap takes one of two paths, a jump in place when the
 * player holds that chapter, or playing the chapter from that scene when it does not. Every action
 * ends by closing the panel.
 */
#include "devtools/panel/DevToolsStoryTab.h"

#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/core/Approximately.h"
#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/MasterManifest.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/hud/CurrentChapterNameDisplayer.h"
#include "game/playback/EpisodePlayerDevAccess.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/StoryCreatorData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace lorimend {

namespace {

using Tone = DevToolsUI::Tone;

constexpr float STATS_ROW_GAP = 12;
constexpr float GRID_GAP = 12;

// Prefers the chapter the player holds and falls back to the registry's copy for the active story
// and current chapter number. The result may be null, which RefreshSceneList shows as an empty
// state.
std::shared_ptr<StoryCreatorData> ChapterOf(const ZB_EpisodePlayer& player) {
  if (player.Chapter()) return player.Chapter();
  return RemoteEpisodeRegistry::GetOrNull(LibraryRouter::ActiveStoryIdOrEmpty(), player.CurrentChapter());
}

}  // namespace

DevElement& DevToolsStoryTab::Build(DevElement& content) {
  DevElement& pane = _panel.MakePane(content);
  DevElement& scroll = DevToolsUI::Scroll(pane);

  DevElement& chapters = DevToolsUI::Card(&scroll);
  DevToolsUI::SectionHeader(chapters, "▶", "Force Play Chapter", DevToolsUI::SuccessHi);
  DevElement& grid = DevToolsUI::Block(&chapters);
  grid.GetNode().SetName("chapterGrid");
  grid.SetDirection(FlexDirection::Row);
  grid.SetWrap(true);
  // The grid and the list are left empty here; the references let Refresh fill them each time the
  // tab is shown.
  _chapterGrid = grid;

  DevElement& scenes = DevToolsUI::Card(&scroll);
  DevToolsUI::SectionHeader(scenes, "≡", "Jump To Scene · Current Chapter", DevToolsUI::CyanHi);
  DevElement& list = DevToolsUI::Block(&scenes);
  list.GetNode().SetName("sceneList");
  _sceneList = list;

  DevElement& stats = DevToolsUI::Card(&scroll);
  DevToolsUI::SectionHeader(stats, "±", "Player Stats", DevToolsUI::PrimaryHi);
  DevElement& row = DevToolsUI::Row(&stats, STATS_ROW_GAP);
  DevElement& toZero = DevToolsUI::WithFlex(DevToolsUI::OutlineBtn(row, "All Stats → 0", Tone::Primary));
  DevToolsUI::ButtonOf(toZero).Clicked.Connect(toZero, [this] { SetAllStatsTo(0); });
  DevElement& toFifty = DevToolsUI::WithFlex(DevToolsUI::OutlineBtn(row, "All Stats → 50", Tone::Primary));
  DevToolsUI::ButtonOf(toFifty).Clicked.Connect(toFifty, [this] { SetAllStatsTo(50); });
  DevToolsUI::Hint(stats, "Writes through ZB_VariableSystem, so the HUD and save react as in a real run.");
  return pane;
}

void DevToolsStoryTab::Refresh() {
  RefreshChapterGrid();
  RefreshSceneList();
}

std::vector<float> DevToolsStoryTab::ResolveChapters() {
  std::vector<float> ids;
  if (R2ManifestRouter::IsLoaded()) {
    if (std::shared_ptr<const MasterManifest> manifest = R2ManifestRouter::Current()) {
      for (const std::optional<ChapterManifestEntry>& row : manifest->chapters) {
        // Entries are optional, and empty ones are skipped.
        if (row) ids.push_back(row->chapterId);
      }
    }
  }
  // Manifest order is not relied on: 3, 1, 2.5 becomes 1, 2.5, 3.
  std::ranges::sort(ids);
  // Also covers a loaded manifest that is null or has no usable entry, so the grid always has
  // buttons.
  if (ids.empty()) {
    for (int id = 1; id <= DevToolsPanel::FALLBACK_CHAPTERS; ++id) ids.push_back(static_cast<float>(id));
  }
  return ids;
}

// Ids are floats because chapters such as 3.5 exist, so an exact comparison could miss the current
// one.
bool DevToolsStoryTab::SameChapter(float a, float b) { return Approximately(a, b); }

std::string DevToolsStoryTab::ChapterButtonText(float chapterId, bool isCurrent) {
  return (isCurrent ? "▶ CH" : "CH") + R2CloudConfig::ChapterIdString(chapterId);
}

std::string DevToolsStoryTab::SceneButtonText(int index, const StoryScene& scene, bool isCurrent) {
  // The index counts from zero and the label from one, so index 2 is shown as 3.
  return (isCurrent ? "▶  " : "") + std::to_string(index + 1) + "   " + scene.name;
}

void DevToolsStoryTab::SecondaryLook(DevElement& button) {
  button.SetBackground(DevToolsUI::Bg);
  button.SetTextColor(DevToolsUI::TextMid);
  button.SetBorder(1, DevToolsUI::Border);
  // The second colour differs from the first, so these buttons respond to hovering, unlike the
  // panel's tabs.
  button.userData = DevElement::HoverPair{DevToolsUI::Bg, DevToolsUI::Raised};
}

void DevToolsStoryTab::RefreshChapterGrid() {
  DevElement* grid = _chapterGrid.Get();
  if (!grid) return;
  // The old buttons go first; without this each refresh would add a second set.
  grid->RemoveChildren();
  const auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
  // Without a player this is 0, which matches none of the fallback chapters, so no button there is
  // marked as current.
  const float current = player ? player->CurrentChapter() : 0;
  for (float id : ResolveChapters()) {
    const bool isCurrent = SameChapter(id, current);
    // Made without a parent and attached to the grid at the end, once it is fully styled.
    DevElement& button = DevToolsUI::Btn(nullptr, ChapterButtonText(id, isCurrent),
                                         isCurrent ? Tone::Primary : Tone::Neutral, CHAPTER_BUTTON_HEIGHT);
    if (!isCurrent) SecondaryLook(button);
    // Five shares of 0.18 make 0.9 and leave room for the gaps, while a sixth would make 1.08 and
    // wraps. Growth fills the rest of the row, and the minimum width lowers the number of columns
    // on a narrow grid.
    button.SetBasisShare(CHAPTER_BUTTON_SHARE);
    button.SetGrow(1);
    button.SetMinWidth(CHAPTER_BUTTON_MIN_WIDTH);
    button.SetMargin({.right = GRID_GAP, .bottom = GRID_GAP});
    DevToolsUI::ButtonOf(button).Clicked.Connect(button, [this, id] { ForcePlayChapter(id); });
    button.Attach(*grid);
  }
}

void DevToolsStoryTab::RefreshSceneList() {
  DevElement* list = _sceneList.Get();
  if (!list) return;
  list->RemoveChildren();
  auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
  if (!player) {
    DevToolsUI::EmptyState(list, "No ZB_EpisodePlayer found.");
    return;
  }
  const std::shared_ptr<StoryCreatorData> chapter = ChapterOf(*player);
  if (!chapter || chapter->scenes.empty()) {
    DevToolsUI::EmptyState(list, "No scenes loaded for the active chapter.");
    return;
  }
  const StoryScene* currentScene = EpisodePlayerDevAccess::Scene(player);
  // A chapter the player has not loaded is entered by playing it from the tapped scene; a jump into it in place
  // would be refused, since the player only enters scenes of the chapter it holds.
  const bool loaded = EpisodePlayerDevAccess::Episode(player) == chapter.get();
  const float chapterNumber = player->CurrentChapter();
  for (size_t i = 0; i < chapter->scenes.size(); ++i) {
    const StoryScene& scene = chapter->scenes[i];
    // Matched by scene id, so the mark is right even when the list comes from a different copy of
    // the chapter.
    const bool isCurrent = currentScene && currentScene->id == scene.id;
    DevElement& button = DevToolsUI::Btn(list, SceneButtonText(static_cast<int>(i), scene, isCurrent),
                                         isCurrent ? Tone::Primary : Tone::Neutral, CHAPTER_BUTTON_HEIGHT);
    if (!isCurrent) SecondaryLook(button);
    button.SetTextAlign(HorizontalAlign::Left, VerticalAlign::Middle);
    button.SetPadding({.left = SCENE_BUTTON_PADDING});
    button.SetMargin({.bottom = SCENE_BUTTON_GAP});
    // The button keeps the chapter alive, so a tap after the registry dropped it still finds its scene.
    DevToolsUI::ButtonOf(button).Clicked.Connect(button, [this, chapter, i, loaded, chapterNumber] {
      if (loaded) {
        // The player is resolved again at the tap, not captured, so the button holds no pointer to
        // it between refreshes.
        JumpToScene(DependencyResolver::Resolve<ZB_EpisodePlayer>(), chapter->scenes[i]);
      } else {
        PlayChapterAtScene(chapterNumber, chapter->scenes[i].id);
      }
    });
  }
}

void DevToolsStoryTab::ForcePlayChapter(float chapterNumber) {
  if (auto* displayer = DependencyResolver::Resolve<CurrentChapterNameDisplayer>()) displayer->RefreshName();
  if (auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>()) player->PlayEpisode(chapterNumber);
  // Closes even when no player was found, as the other actions do.
  _panel.Close();
}

void DevToolsStoryTab::PlayChapterAtScene(float chapterNumber, std::string sceneId) {
  if (auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>())
    player->PlayEpisode(chapterNumber, std::move(sceneId));
  _panel.Close();
}

void DevToolsStoryTab::JumpToScene(ZB_EpisodePlayer* player, const StoryScene& target) {
  EpisodePlayerDevAccess::LoadScene(player, target);
  _panel.Close();
}

void DevToolsStoryTab::SetAllStatsTo(int target) {
  if (auto* variables = DependencyResolver::Resolve<ZB_VariableSystem>()) {
    // The names are held in a list of their own, so changing variables in the loop cannot disturb
    // the iteration.
    const std::vector<std::string> names = variables->AllNames();
    for (const std::string& name : names) {
      const int32_t value = variables->Get(name);
      // The variable system is given a difference, not a value: for a target of 50, a stat at 30
      // gets +20 and one at 80 gets -30. A stat already there is skipped, so no empty change is
      // sent.
      if (value != target) variables->Add(name, target - value);
    }
  }
  _panel.Close();
}

}  // namespace lorimend
