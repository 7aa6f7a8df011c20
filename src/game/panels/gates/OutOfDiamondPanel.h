#pragma once
// The modal panel shown when a diamond price cannot be paid: it says so, offers diamonds for a rewarded
// advertisement and a way to the shop, and holds a game pause while open.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "game/panels/UIPanel.h"
#include "game/state/GamePause.h"

#include <string_view>

namespace lorimend {

class Button;
class Label;

class OutOfDiamondPanel : public UIPanel {
 public:
  static constexpr std::string_view PLACEMENT_RV = "rv_out_of_diamonds";
  // The diamonds one rewarded advertisement gives, and how many such grants a day allows, without a configuration.
  static constexpr int FALLBACK_RV_AMOUNT = 2;
  static constexpr int FALLBACK_RV_DAILY_CAP = 5;

  Ref<Label> messageText;
  Ref<Button> watchAdButton;
  Ref<Label> rvAmountLabel;
  // Shown in place of the watch-ad button while the daily cap rests.
  Ref<Label> rvTimerLabel;
  Ref<Button> shopButton;
  Ref<Button> closeButton;

  // Shows the panel when the diamond balance is below cost; false when nothing was shown.
  static bool ShowForCost(int cost);

  void OnWatchAdClicked();
  void OpenShop();
  void Close();
  void PlayPanelHaptic(const Button* button);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  // A panel shown again while its close still plays is open again, not closing.
  void OnShow() override { _closing = false; }

 private:
  Task<> WatchAdFlow();
  void RefreshTexts();
  void RefreshRv();
  // From the live configuration, which the remote one may replace while the panel is open.
  static int RvAmount();
  static int RvDailyCap();

  bool _closing = false;
  ScopedConnection _languageConnection;
  GamePause::Hold _pause;
};

}  // namespace lorimend
