#pragma once
// The panel shown when the player picks a choice that costs more of a story stat than they have. It names the
// stat and offers the missing points at once, for a rewarded advertisement or for diamonds; either grant adds the
// points, closes the panel and brings the chat's text area back, and the player picks the choice again.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "game/panels/UIPanel.h"

#include <functional>
#include <string>
#include <string_view>

namespace lorimend {

class Button;
class Node;
class Containers;
class CurrencyManager;
class Image;
class Label;
class LocalizationManager;
class ZB_VariableSystem;

class NotEnoughStatsPanel : public UIPanel {
 public:
  static constexpr std::string_view PLACEMENT_RV = "rv_stat_gate_skip";
  static constexpr std::string_view GEM_SPEND_SOURCE = "not_enough_stats";
  // The diamond price without a configuration.
  static constexpr int FALLBACK_GEM_COST = 2;

  Ref<Image> statIcon;
  Ref<Label> titleText;
  Ref<Label> subtitleText;
  Ref<Button> rvButton;
  Ref<Label> rvLabel;
  Ref<Image> rvStatIcon;
  Ref<Button> gemButton;
  Ref<Label> gemLabel;
  Ref<Label> gemCostLabel;
  Ref<Image> gemStatIcon;
  Ref<Button> closeButton;

  // Called right after the panel is shown. After a grant the player picks the choice again, so onResolved is
  // accepted and not called.
  void Show(std::string statKey, int currentValue, int requiredValue, const std::function<void()>& onResolved);
  using UIPanel::Show;

  void OnRvClicked();
  void OnGemClicked();
  void OnCloseClicked();
  void PlayPanelHaptic(const Button* button);

  // The stat's configured start value when above 0, else max(1, shortfall).
  int ResolveGrantAmount(int shortfall);
  // max(1, the configured price), else FALLBACK_GEM_COST.
  int GetGemCost();
  void GrantAndClose(Node* source);
  void Close();

  int GrantAmount() const { return _grantAmount; }
  bool Closing() const { return _closing; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  // A panel shown again while its close still plays is open again, not closing.
  void OnShow() override { _closing = false; }

 private:
  void ResolveDependencies();
  void Refresh();
  std::string Common(std::string_view key) const;
  Task<> RvFlow();
  // Adds the stat a remedy bought; the panel may already be closing.
  void Grant(const std::string& statKey, int amount, Node* source);

  Ref<ZB_VariableSystem> _variables;
  Ref<CurrencyManager> _currency;
  Ref<LocalizationManager> _loc;
  Ref<Containers> _containers;
  std::string _statKey;
  int _grantAmount = 0;
  // Set from the first grant or close until the panel is shown again: taps meanwhile change nothing.
  bool _closing = false;
  ScopedConnection _languageConnection;
};

}  // namespace lorimend
