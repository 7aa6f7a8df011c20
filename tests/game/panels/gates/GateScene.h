#pragma once
// The gate panels over a launched game state: the save with its currency and ticket managers, the common
// configuration, a chapter's stats in a variable system, a chat text area, and a panel manager that builds each gate
// panel from a plain template with the cascade on, so closes take their time as on screen. The game's ads module
// runs over the sandbox's ad network when a test starts it. Taps go through the same input path as a finger.

#include "engine/core/DependencyResolver.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/panels/PlainPanels.h"
#include "game/panels/gates/NotEnoughStatsPanel.h"
#include "game/panels/gates/OutOfDiamondPanel.h"
#include "game/panels/gates/OutOfTicketsPanel.h"
#include "game/panels/gates/RateUsPanel.h"
#include "game/panels/gates/RemoveAdsPopupPanel.h"
#include "game/state/SaveFixture.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/StoryCreatorData.h"
#include "testing/SandboxAdsModule.h"

#include <string>

namespace lorimend::testing {

inline constexpr Vec2 GATE_SCREEN{1080, 1920};
// Long enough for a panel's cascade to open or close.
inline constexpr double GATE_SETTLE_SECONDS = 2;
inline constexpr double AD_START_SECONDS = SandboxAdsModule::LOAD_SECONDS;
inline constexpr double AD_WATCHED_SECONDS = 3.5;

// Over a scrim that takes the touches meant for what lies below, with the cascade on.
template <typename T>
T& GateRoot(Node& container, const std::string& name, Node*& root) {
  auto& panel = PlainRoot<T>(container, name, root);
  root->Add<Image>();
  panel.useCascadeEffect = true;
  return panel;
}

inline Node& PlainOutOfTickets(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<OutOfTicketsPanel>(container, "OutOfTicketsPanel", root);
  panel.ticketCountText = &PlainLabel(*root, "ticketCountText");
  panel.timerText = &PlainLabel(*root, "timerText");
  panel.watchAdButton = &PlainButton(*root, "watchAdButton", 300);
  panel.homeButton = &PlainButton(*root, "homeButton", -300);
  panel.rvAmountLabel = &PlainLabel(*root, "rvAmountLabel");
  panel.rvCountLabel = &PlainLabel(*root, "rvCountLabel");
  Node& rest = root->AddChild("rvTimerObject", false);
  panel.rvTimerObject = &rest;
  panel.rvTimerLabel = &PlainLabel(rest, "rvTimerLabel");
  return *root;
}

inline Node& PlainOutOfDiamond(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<OutOfDiamondPanel>(container, "OutOfDiamondPanel", root);
  panel.watchAdButton = &PlainButton(*root, "watchAdButton", 300);
  panel.rvAmountLabel = &PlainLabel(*root, "rvAmountLabel");
  panel.closeButton = &PlainButton(*root, "closeButton", -300);
  return *root;
}

inline Node& PlainNotEnoughStats(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<NotEnoughStatsPanel>(container, "NotEnoughStatsPanel", root);
  panel.statIcon = &PlainImage(*root, "statIcon");
  panel.titleText = &PlainLabel(*root, "titleText");
  panel.subtitleText = &PlainLabel(*root, "subtitleText");
  panel.rvButton = &PlainButton(*root, "rvButton", 300);
  panel.rvLabel = &PlainLabel(*root, "rvLabel");
  panel.gemButton = &PlainButton(*root, "gemButton", 0);
  panel.gemLabel = &PlainLabel(*root, "gemLabel");
  panel.gemCostLabel = &PlainLabel(*root, "gemCostLabel");
  panel.closeButton = &PlainButton(*root, "closeButton", -300);
  return *root;
}

inline Node& PlainRateUs(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<RateUsPanel>(container, "RateUsPanel", root);
  for (int index = 0; index < RateUsPanel::STAR_COUNT; ++index) {
    Button& star = PlainButton(*root, "starButton" + std::to_string(index + 1), 600 - 150.f * index);
    panel.starButtons[index] = &star;
    panel.starFills[index] = &PlainImage(star.GetNode(), "fill");
    panel.starFills[index]->SetEnabled(false);
  }
  panel.rateButton = &PlainButton(*root, "rateButton", -300);
  panel.laterButton = &PlainButton(*root, "laterButton", -600);
  return *root;
}

inline Node& PlainRemoveAds(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<RemoveAdsPopupPanel>(container, "RemoveAdsPopupPanel", root);
  panel.buyButton = &PlainButton(*root, "buyButton", 300);
  panel.priceText = &PlainLabel(*root, "priceText");
  panel.closeButton = &PlainButton(*root, "closeButton", -300);
  return *root;
}

class GateScene : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    SceneManager::Get().SetScreenSize(GATE_SCREEN);
    config.ticketMax = 5;
    config.ticketRefillRvAmount = 2;
    config.ticketRefillRvDailyCap = 3;
    config.outOfGemRvAmount = 4;
    config.outOfGemRvDailyCap = 2;
    config.notEnoughStatsCost = 3;
    config.rateUsChapters = {3, 7};
    StartUp();
  }

  // Launches with the configuration as it stands.
  void StartUp() {
    save = &Launch({.containers = true, .currency = true, .tickets = true, .config = config});
    Node& root = SceneManager::Get().Active()->Root();
    Node& canvas = root.AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>();

    Node& chat = canvas.AddChild("chat", false);
    chat.Stretch();
    textArea = &chat.AddChild("TextArea");
    auto& spawner = chat.Add<ZB_MessageSpawner>();
    spawner.TextArea = textArea;
    chat.SetActive(true);

    StoryCreatorData chapter;
    StoryVariable& heat = chapter.variables.emplace_back();
    heat.id = "heat";
    heat.name = "Heat";
    heat.startVal = 1;
    Node& holder = root.AddChild("variables", false);
    variables = &holder.Add<ZB_VariableSystem>();
    holder.SetActive(true);
    variables->Initialise(chapter);

    manager = &AddPanelManager(
        canvas, {PanelTemplate::Of<OutOfTicketsPanel>(PlainOutOfTickets),
                 PanelTemplate::Of<OutOfDiamondPanel>(PlainOutOfDiamond),
                 PanelTemplate::Of<NotEnoughStatsPanel>(PlainNotEnoughStats),
                 PanelTemplate::Of<RateUsPanel>(PlainRateUs), PanelTemplate::Of<RemoveAdsPopupPanel>(PlainRemoveAds)});
  }

  void TearDown() override {
    services::TarsidoSDK::Shutdown();
    SaveFixture::TearDown();
  }

  // The game's ads module over the sandbox's ad network, started and holding a rewarded ad.
  void StartAds() { ads.Start(frames, {.rewarded = true}, SandboxFirstAd::Rewarded); }
  // Taps the button, watches the ad to its end and closes it.
  void WatchAdFrom(const Button* button) {
    Tap(button);
    frames.StepSeconds(AD_WATCHED_SECONDS);
    CloseSandboxAd(frames);
    frames.StepSeconds(GATE_SETTLE_SECONDS);
    // The next ad loads in the meantime.
    frames.StepSeconds(AD_START_SECONDS);
  }

  void Tap(const Button* button) {
    ASSERT_TRUE(button);
    TapButton(frames, *button);
  }

  CurrencyManager& Currency() { return *DependencyResolver::Resolve<CurrencyManager>(); }
  void SetBalance(CurrencyType type, float amount) { Currency().SetCurrency(type, amount); }

  CommonRemoteConfig config;
  UserDataManager* save = nullptr;
  UIManager* manager = nullptr;
  ZB_VariableSystem* variables = nullptr;
  Node* textArea = nullptr;
  SandboxAdsModule ads;
};

}  // namespace lorimend::testing
