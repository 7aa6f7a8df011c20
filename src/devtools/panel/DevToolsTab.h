#pragma once
// One tab of the developer panel: it builds its pane once into the panel's content area, refreshes it when the tab
// is selected (and when the panel opens on it), and may refresh it again on the open panel's poll. Each tab reaches
// the game at the moment of use and keeps nothing of it between refreshes.

namespace lorimend {

class DevElement;

class DevToolsTab {
 public:
  virtual ~DevToolsTab() = default;
  // Starts with the panel's MakePane(content); answers that pane, which the panel shows and hides.
  virtual DevElement& Build(DevElement& content) = 0;
  virtual void Refresh() = 0;
  // Four times a second while the panel is open on this tab, never while a pointer is down.
  virtual void Poll() {}
};

}  // namespace lorimend
