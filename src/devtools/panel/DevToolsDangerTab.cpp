#include "devtools/panel/DevToolsDangerTab.h"

#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevElement.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/boot/FreshInstallWipe.h"
#include "game/state/save/UserDataManager.h"
#include "services/core/ServicePreferences.h"

namespace lorimend {
namespace {

using Tone = DevToolsUI::Tone;

constexpr float WARNING_FONT = 26;

// The active story starts again from chapter 1 with no stats and no mission; everything else in the save stays.
// Every other story's saved context goes too when asked.
void ResetStories(bool stashedToo) {
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  if (!save) return;
  GameData& data = save->Data();
  data.progress = ChapterProgress{};
  data.characteristics = PlayerCharacteristics{};
  if (stashedToo) data.stashedStories.clear();
  save->SaveData();
}

}  // namespace

DevElement& DevToolsDangerTab::BuildDangerTab(DevElement& parent) {
  DevElement& pane = _panel.MakePane(parent);
  DevElement& scroll = DevToolsUI::Scroll(pane);
  DevElement& card = DevToolsUI::Card(&scroll, DevToolsUI::Danger);
  DevToolsUI::SectionHeader(card, "✕", "Clear Data", DevToolsUI::DangerHi);

  DevElement& warning = DevToolsUI::Block(&card);
  warning.SetText(
      "Everything here destroys player data. Each button needs a second tap within 3 seconds to fire — one tap only "
      "arms it.");
  warning.SetTextColor(DevToolsUI::TextMid);
  warning.SetFontSize(WARNING_FONT);
  warning.SetTextWrap(true);
  warning.SetMargin({.bottom = DevToolsUI::S2});

  DevToolsUI::ConfirmBtn(
      card, "Reset Current Story", Tone::Warning, [this] { ClearCurrentStory(); }, DevToolsUI::TapMd);
  DevToolsUI::Hint(card, "Wipes progress + stats of the active story. Currency, settings and IAP kept.");
  DevToolsUI::ConfirmBtn(card, "Reset All Stories", Tone::Warning, [this] { ClearAllStories(); }, DevToolsUI::TapMd);
  DevToolsUI::Hint(card, "Wipes progress + stats of every story. Currency and settings kept.");
  DevToolsUI::ConfirmBtn(card, "Nuke All · Fresh Install", Tone::Danger, [this] { NukeAll(); }, DevToolsUI::TapLg);
  DevToolsUI::Hint(card, "Deletes every stored preference. The game restarts as if first-launched.");
  return pane;
}

void DevToolsDangerTab::ClearCurrentStory() {
  ResetStories(false);
  ReloadActiveScene();
}

void DevToolsDangerTab::ClearAllStories() {
  ResetStories(true);
  ReloadActiveScene();
}

void DevToolsDangerTab::NukeAll() {
  Preferences& store = services::ServicePreferences::Get();
  store.DeleteAll();
  if (!store.Flush()) Log::Error("[DevTools] could not commit the emptied preference store.");
  // The save manager would write its held document back with its next save; it starts over on the empty store, so
  // this run goes on as a first launch. The fresh-install wipe is marked done again: at the next start it would
  // delete everything played since, and this run keeps the cached files it is about to play.
  if (auto* save = DependencyResolver::Resolve<UserDataManager>()) save->StartOver();
  FreshInstallWipe::MarkDone();
  Log::Info("[DevTools] every preference deleted");
  ReloadActiveScene();
}

void DevToolsDangerTab::ReloadActiveScene() {
  _panel.Close();
  SceneManager& scenes = SceneManager::Get();
  const Scene* active = scenes.Active();
  if (!active) {
    Log::Error("[DevTools] no active scene to reload after the reset.");
    return;
  }
  if (!scenes.Load(active->Name())) Log::Error("[DevTools] the scene \"{}\" could not be reloaded.", active->Name());
}

}  // namespace lorimend
