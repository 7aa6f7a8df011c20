/*
 * Turns a missing stat amount into one grant that a rewarded ad or diamonds can pay for. Show
 * stores the stat key and the grant amount, and Refresh writes them into the texts. Both paying
 * routes end in Grant, which adds the points, and Close, which hides the panel through the
 * manager. The shared _closing flag is cleared on enable and on show, set in Close, and checked
 * first by each tap handler.
 */
#include "game/panels/gates/NotEnoughStatsPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextCase.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/hud/ButtonHaptics.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/UIManager.h"
#include "game/panels/gates/OutOfDiamondPanel.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/stats/ZB_StatFeedbackFx.h"
#include "game/stats/ZB_VariableSystem.h"
#include "game/store/ads/RvCooldown.h"
#include "services/bootstrap/TarsidoGame.h"
#include "story/StoryVariable.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lorimend {

namespace {

// Picks the node that a reward flies from: the icon when set, else the button, else null.
Node* SourceOf(const Ref<Image>& icon, const Ref<Button>& button) {
  if (icon) return &icon->GetNode();
  return button ? &button->GetNode() : nullptr;
}

}  // namespace

void NotEnoughStatsPanel::OnCreate() {
  UIPanel::OnCreate();
  if (rvButton) rvButton->Clicked.Connect(*this, [this] { OnRvClicked(); });
  if (gemButton) gemButton->Clicked.Connect(*this, [this] { OnGemClicked(); });
  if (closeButton) closeButton->Clicked.Connect(*this, [this] { OnCloseClicked(); });
}

void NotEnoughStatsPanel::OnEnable() {
  _closing = false;
  // Must come before the language connection, which needs _loc. OnDisable drops that connection,
  // so a hidden panel does not redraw itself on a language change.
  ResolveDependencies();
  if (_loc) _languageConnection = _loc->OnLanguageChanged([this] { Refresh(); });
}

void NotEnoughStatsPanel::OnDisable() { _languageConnection = {}; }

void NotEnoughStatsPanel::ResolveDependencies() {
  if (!_variables) _variables = DependencyResolver::Resolve<ZB_VariableSystem>();
  if (!_currency) _currency = DependencyResolver::Resolve<CurrencyManager>();
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (!_containers) _containers = DependencyResolver::Resolve<Containers>();
}

void NotEnoughStatsPanel::Show(std::string statKey, int currentValue, int requiredValue,
                               const std::function<void()>& /*onResolved*/) {
  ResolveDependencies();
  _statKey = std::move(statKey);
  // Widened so that extreme authored values cannot overflow the shortfall.
  auto shortfall = static_cast<int64_t>(requiredValue) - currentValue;
  // With 3 points held and 5 required the shortfall is 2. With 5 held and 3 required it is -2,
  // which clamps to 0 and later becomes a grant of at least 1.
  _grantAmount = ResolveGrantAmount(static_cast<int>(std::clamp<int64_t>(shortfall, 0, INT32_MAX)));
  Refresh();
  AnalyticsLocal::NotEnoughStatsShown(_statKey);
}

// Looks the start value up by _statKey, so Show must store the key before calling this. A
// configured start of 10 grants 10 for a shortfall of 2, while a missing start, or one of 0,
// grants the 2.
int NotEnoughStatsPanel::ResolveGrantAmount(int shortfall) {
  ResolveDependencies();
  const ConfigContainer* config = _containers ? _containers->GetConfigContainer() : nullptr;
  if (config) {
    std::optional<int> start = config->TryGetStatStartValue(_statKey);
    if (start && *start > 0) return *start;
  }
  return std::max(1, shortfall);
}

int NotEnoughStatsPanel::GetGemCost() {
  ResolveDependencies();
  const ConfigContainer* config = _containers ? _containers->GetConfigContainer() : nullptr;
  // A configured price of 0 or less still charges 1, so the diamond route is never free.
  return config ? std::max(1, config->NotEnoughStatsCost()) : FALLBACK_GEM_COST;
}

std::string NotEnoughStatsPanel::Common(std::string_view key) const {
  // The text is its own key. Without a localization manager it comes back unchanged, with {0}
  // still in it for FormatText to fill.
  return _loc ? _loc->GetCommon(key, key) : std::string(key);
}

void NotEnoughStatsPanel::Refresh() {
  ResolveDependencies();
  const StoryVariable* variable = _variables ? _variables->Data(_statKey) : nullptr;
  // A stat that is unknown or has an empty name appears under its raw key, so the title is never
  // left without a word.
  const std::string& name = variable && !variable->name.empty() ? variable->name : _statKey;
  if (variable && variable->icon) {
    for (const Ref<Image>& icon : {statIcon, rvStatIcon, gemStatIcon}) {
      if (icon) icon->SetSprite(variable->icon);
    }
  }
  if (titleText) titleText->SetText(FormatText(Common("NOT ENOUGH {0}!"), {ToUpper(name)}));
  if (subtitleText) subtitleText->SetText(FormatText(Common("Get more {0} to keep playing"), {ToLower(name)}));
  std::string grant = "+" + std::to_string(_grantAmount);
  if (rvLabel) rvLabel->SetText(grant);
  if (gemLabel) gemLabel->SetText(grant);
  if (gemCostLabel) gemCostLabel->SetText(std::to_string(GetGemCost()));
  if (!_loc) return;
  // The language's text settings go on first, so that the left-to-right setting below has the last
  // word on the amounts.
  for (const Ref<Label>& label : {titleText, subtitleText, rvLabel, gemLabel, gemCostLabel}) {
    if (label) _loc->ApplyTextSettings(label.Get(), true);
  }
  // Amounts read "+3" in every language, right-to-left ones included.
  for (const Ref<Label>& label : {rvLabel, gemLabel, gemCostLabel}) {
    if (label) label->SetRightToLeft(false);
  }
}

void NotEnoughStatsPanel::OnRvClicked() {
  if (_closing) return;
  std::ignore = Run(RvFlow());
}

Task<> NotEnoughStatsPanel::RvFlow() {
  PlayPanelHaptic(rvButton.Get());
  ResolveDependencies();
  if (!services::TarsidoGame::Ads::IsRewardedReady()) {
    Log::Info("[NotEnoughStatsPanel] No rewarded ad is ready; the panel stays.");
    co_return;
  }
  // The stat asked for when the ad began, should the panel be shown again for another meanwhile.
  const std::string statKey = _statKey;
  // Copied for the same reason as the key: both must describe the offer the player accepted, as
  // Show may overwrite the members during the wait.
  const int amount = _grantAmount;
  bool watched = co_await services::TarsidoGame::Ads::ShowRewardedAsync(std::string(PLACEMENT_RV));
  // An ad that was not watched to its reward changes nothing, and the panel stays open for another
  // try.
  if (!watched) co_return;
  AnalyticsLocal::RvWatched(PLACEMENT_RV);
  RvCooldown::Stamp();
  // A watched ad is always paid, also when the panel began closing meanwhile.
  Grant(statKey, amount, SourceOf(rvStatIcon, rvButton));
  // When a close has already begun, the grant above is still paid but the panel is not closed a
  // second time.
  if (!_closing) Close();
}

void NotEnoughStatsPanel::OnGemClicked() {
  // A tap while the panel closes would pay a second time for the one grant.
  if (_closing) return;
  PlayPanelHaptic(gemButton.Get());
  ResolveDependencies();
  int cost = GetGemCost();
  if (!_currency) {
    Close();
    return;
  }
  auto price = static_cast<float>(cost);
  // Checked before spending so that a short balance leads to the diamond panel. This panel stays
  // open and _closing stays false, so the player can tap again after getting diamonds.
  if (!_currency->HasEnough(CurrencyType::Diamond, price)) {
    UIManager::Instance().ShowPanel<OutOfDiamondPanel>();
    return;
  }
  // Payment comes before the grant, so a refused spend gives no points.
  if (!_currency->SpendCurrency(CurrencyType::Diamond, price)) return;
  // Reported after the spend, so the balance is what is left, cut to whole diamonds: 7.9 is sent
  // as 7.
  AnalyticsLocal::GemSpend(GEM_SPEND_SOURCE, cost, static_cast<int>(std::trunc(_currency->Diamond())));
  // Nothing has been awaited since the tap, so the grant can use the members directly, unlike the
  // ad route.
  GrantAndClose(SourceOf(gemStatIcon, gemButton));
}

void NotEnoughStatsPanel::GrantAndClose(Node* source) {
  if (_closing) return;
  Grant(_statKey, _grantAmount, source);
  Close();
}

void NotEnoughStatsPanel::Grant(const std::string& statKey, int amount, Node* source) {
  ResolveDependencies();
  if (!_variables || statKey.empty() || amount <= 0) return;
  // The icon flies from the panel into the stat's widget, which counts up when it lands.
  const bool flying = ZB_StatFeedbackFx::PlayRewardFromPanel(statKey, amount, source);
  // The points are added whether or not the icon flies. Only the feedback differs: a flight, or
  // the impact on the stat's widget when no flight started.
  _variables->Add(statKey, amount);
  if (!flying) ZB_StatFeedbackFx::PlayHudImpactOnly(statKey, static_cast<float>(amount));
}

void NotEnoughStatsPanel::OnCloseClicked() {
  if (_closing) return;
  PlayPanelHaptic(closeButton.Get());
  Close();
}

void NotEnoughStatsPanel::Close() {
  // Set before the hide, because a closing cascade can leave the buttons on screen for a while and
  // their taps must do nothing.
  _closing = true;
  if (auto* spawner = DependencyResolver::Resolve<ZB_MessageSpawner>(); spawner && spawner->TextArea) {
    spawner->TextArea->SetActive(true);
  }
  // Asks HasInstance first, since Instance would make a manager just to hide a panel.
  if (UIManager::HasInstance()) UIManager::Instance().HidePanel<NotEnoughStatsPanel>();
}

void NotEnoughStatsPanel::PlayPanelHaptic(const Button* button) { ButtonHaptics::Play(HapticCue::Selection, button); }

}  // namespace lorimend
