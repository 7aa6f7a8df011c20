#pragma once
// The developer panel's debug tab: the build's facts with a copy action, the two balances with add and reset
// buttons, a debug rewarded ad and interstitial through the services' facade, and a local grant or revoke of the
// remove-ads pack that survives a restart. It reads the game at the moment of use and keeps only its own labels.
// Main thread only.

#include "devtools/panel/DevToolsTab.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <string>
#include <string_view>

namespace lorimend {

class DevToolsPanel;

class DevToolsDebugTab final : public DevToolsTab {
 public:
  static constexpr std::string_view RV_PLACEMENT = "debug_rv";
  static constexpr std::string_view IS_PLACEMENT = "debug_is";

  explicit DevToolsDebugTab(DevToolsPanel& panel) : _panel(panel) {}

  DevElement& Build(DevElement& content) override { return BuildDebugTab(content); }
  void Refresh() override { RefreshDebug(); }

  // The text "Copy All" puts on the clipboard: nine lines without a final line feed.
  static std::string BuildInfoText();
  // Whether the save holds the remove-ads pack; ad removal by a subscription does not count here.
  static bool AdsRemovedByPack();

 private:
  DevElement& BuildDebugTab(DevElement& parent);
  void BuildInfoCard(DevElement& scroll);
  void BuildCurrencyCard(DevElement& scroll);
  void BuildAdsCard(DevElement& scroll);
  DevElement& CurrencyCell(DevElement& row, std::string_view caption, const Color& accent);
  void OnTap(DevElement& button, void (DevToolsDebugTab::*action)());

  void RefreshDebug();
  void CopyBuildInfo();
  void AddDiamonds();
  void ResetDiamonds();
  void AddTickets();
  void ResetTickets();
  void StartDebugRewarded();
  void StartDebugInterstitial();
  static Task<> DebugRewarded();
  static Task<> DebugInterstitial();
  void RefreshRemoveAdsBtn();
  void ToggleRemoveAds();

  DevToolsPanel& _panel;
  Ref<DevElement> _kvEnv;
  Ref<DevElement> _kvBaseUrl;
  Ref<DevElement> _kvEnvFolder;
  Ref<DevElement> _kvContentVer;
  Ref<DevElement> _diamondVal;
  Ref<DevElement> _tokenVal;
  Ref<DevElement> _removeAdsBtn;
  Ref<DevToolsUI::Switch> _removeAdsSwitch;
};

}  // namespace lorimend
