#pragma once
// The hidden in-game developer panel: a full-screen overlay with a backdrop, built once in code from the developer
// kit, with a header of three pills, a status strip of environment, frame rate and memory, and six tabs (console,
// debug, story, missions, cloud, clear). Each tab is a collaborator of its own; the panel frames them, switches
// between them, polls the visible one while open, and samples frame rate and memory every frame. Registered with
// DependencyResolver when created. Main thread only.

#include "devtools/panel/DevToolsTab.h"
#include "devtools/panel/FrameSamples.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lorimend {

class DevElement;
class Node;
class R2CloudConfig;

class DevToolsPanel final : public Component {
 public:
  enum class Tab { Console = 0, Debug = 1, Story = 2, Missions = 3, Cloud = 4, Danger = 5 };
  static constexpr int TAB_COUNT = 6;

  static constexpr int DIAMONDS_PER_ADD = 500;
  static constexpr int TICKETS_PER_ADD = 500;
  static constexpr float MISSION_STEP_SMALL = 5;
  static constexpr float MISSION_STEP_BIG = 25;
  static constexpr int FALLBACK_CHAPTERS = 21;
  static constexpr int TARGET_FPS = 60;
  static constexpr float POLL_SECONDS = 0.25f;

  // True while any developer panel is open.
  static bool AnyOpen();

  // A panel that never became active gets no OnDestroy; it still stops counting as open when it goes.
  ~DevToolsPanel() override;

  void TogglePanel();
  void Open();
  void Close();
  bool IsOpen() const { return _open; }
  Tab ActiveTab() const { return _activeTab; }
  void SwitchTab(Tab tab);

  // ---- For the tabs.
  // A hidden pane filling the content area; every tab's Build starts with it.
  DevElement& MakePane(DevElement& parent);
  FrameSamples& Samples() { return _samples; }
  // The registered content-server configuration; null when there is none or the lookup fails.
  static R2CloudConfig* Cfg();
  // The active story's id from the registered containers, trimmed; "—" when there is none.
  static std::string StoryId();
  // "512 B", "5 KB", "1.5 MB", "3.00 GB"; a negative count gets a leading "-".
  static std::string FormatBytes(int64_t bytes);
  // Whether a finger or the mouse button is down anywhere: the panel does not rebuild rows under a press.
  static bool PointerHeld();
  // The strip's colour for a frame rate: green from 95 % of TARGET_FPS, amber from 70 %, red below.
  static Color FpsColor(float fps);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void EnsureBuilt();
  void Build();
  void BuildHeader(DevElement& window);
  void BuildStatusStrip(DevElement& window);
  void BuildTabBar(DevElement& window);
  void ApplySafeArea();
  void RefreshHeader();
  void RefreshFpsPill();
  void FitDocument();
  DevElement& StripCell(DevElement& strip, std::string_view key);
  static Color TabAccent(Tab tab);

  static inline int _openCount = 0;

  Ref<Node> _doc;
  Ref<Node> _docRoot;
  Ref<DevElement> _root;
  Ref<DevElement> _window;
  Ref<DevElement> _content;
  std::array<Ref<DevElement>, TAB_COUNT> _panes;
  std::array<Ref<DevElement>, TAB_COUNT> _tabButtons;
  Ref<DevElement> _envPill, _storyPill, _chapterPill;
  Ref<DevElement> _stripEnv, _stripFps, _stripMem;
  FrameSamples _samples;
  std::array<std::unique_ptr<DevToolsTab>, TAB_COUNT> _tabs;
  bool _built = false;
  bool _open = false;
  Tab _activeTab = Tab::Console;
  float _pollTimer = 0;
  // Whether the window's bottom padding last made room for the banner.
  bool _bannerClearance = false;
};

}  // namespace lorimend
