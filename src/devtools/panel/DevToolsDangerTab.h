#pragma once
// The developer panel's clear tab: three destructive resets, each behind a two-tap confirmation and each followed by
// a reload of the active scene: the active story's progress and stats, every story's, and the whole preference
// store, after which this run goes on as a first launch and the next start keeps what it plays. Main thread only.

#include "devtools/panel/DevToolsTab.h"

namespace lorimend {

class DevToolsPanel;

class DevToolsDangerTab final : public DevToolsTab {
 public:
  explicit DevToolsDangerTab(DevToolsPanel& panel) : _panel(panel) {}

  DevElement& Build(DevElement& content) override { return BuildDangerTab(content); }
  // The tab shows nothing of the game.
  void Refresh() override {}

 private:
  DevElement& BuildDangerTab(DevElement& parent);
  void ClearCurrentStory();
  void ClearAllStories();
  void NukeAll();
  void ReloadActiveScene();

  DevToolsPanel& _panel;
};

}  // namespace lorimend
