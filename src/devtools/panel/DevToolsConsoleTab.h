#pragma once
// The developer panel's console: the captured log lines, newest CONSOLE_SHOW of those that pass the class chips,
// the analytics-only chip and the search text, oldest first; a tap on a row shows its stack and a copy button.
// Rows are rebuilt on the panel's poll when new lines arrived, never while a pointer is down.

#include "devtools/panel/ConsoleLog.h"
#include "devtools/panel/DevToolsTab.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

#include <set>
#include <string>

namespace lorimend {

class DevElement;
class DevToolsPanel;
class ScrollView;

class DevToolsConsoleTab final : public DevToolsTab {
 public:
  static constexpr int CONSOLE_SHOW = 250;
  static constexpr float SCROLL_DELAY_SECONDS = 0.03f;

  explicit DevToolsConsoleTab(DevToolsPanel& panel) : _panel(panel) {}

  DevElement& Build(DevElement& content) override;
  void Refresh() override;
  void Poll() override;

  void RefreshConsoleChips();
  void RebuildConsole();
  bool ConsolePass(const ConsoleLog::CEntry& entry) const;

  // ---- Filters, for the chips and for tests.
  void ToggleLog();
  void ToggleWarn();
  void ToggleErr();
  void ToggleGa();
  void SetSearch(std::string text);
  void ClearConsole();
  void ToggleExpanded(int id);
  DevElement* List() const { return _consoleList.Get(); }

 private:
  void AddRow(const ConsoleLog::CEntry& entry);
  static void StyleChip(DevElement& chip, const std::string& text, bool on, const Color& fill, const Color& fg);

  DevToolsPanel& _panel;
  bool _showLog = true, _showWarn = true, _showErr = true;
  bool _gaOnly = false;
  std::string _consoleSearch;
  bool _consoleScrollToBottom = false;
  std::set<int> _consoleExpanded;
  Ref<DevElement> _consoleList;
  Ref<DevElement> _consoleScroll;
  Ref<DevElement> _chipLog, _chipWarn, _chipErr, _chipGA;
};

}  // namespace lorimend
