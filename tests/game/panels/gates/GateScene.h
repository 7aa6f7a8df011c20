#pragma once
// The gate panels over a launched game state: the save with its currency and ticket managers, the common
// configuration, a chapter's stats in a variable system, a chat text area, and a panel manager that builds each gate
// panel from a plain template with the cascade on, so closes take their time as on screen. The game's ads module
// runs over the sandbox's ad network when a test starts it. Taps go through the same input path as a finger.

#include "engine/core/DependencyResolver.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/panels/UIManager.h"
#include "game/panels/gates/NotEnoughStatsPanel.h"
#include "game/panels/gates/OutOfDiamondPanel.h"
#include "game/panels/gates/OutOfTicketsPanel.h"
#include "game/panels/gates/RateUsPanel.h"
#include "game/panels/gates/RemoveAdsPopupPanel.h"
#include "game/state/SaveFixture.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/stats/ZB_VariableSystem.h"
#include "services/ads/AdNetworkAdProvider.h"
#include "services/ads/TarsidoAdsModule.h"
#include "services/core/TarsidoSDK.h"
#include "story/StoryCreatorData.h"
#include "vendors/sandbox/SandboxAds.h"

#include <memory>
#include <string>

namespace lorimend::testing {

inline constexpr Vec2 GATE_SCREEN{1080, 1920};
// Long enough for a panel's cascade to open or close.
inline constexpr double GATE_SETTLE_SECONDS = 2;
inline constexpr double AD_START_SECONDS = 1;
inline constexpr double AD_WATCHED_SECONDS = 3.5;

inline Label& GateLabel(Node& parent, const std::string& name) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, {600, 80});
  auto& label = node.Add<Label>();
  label.SetRaycastTarget(false);
  return label;
}

// Buttons are laid out one under the other, so that a tap at one's centre reaches only it.
inline Button& GateButton(Node& parent, const std::string& name, float y) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, {400, 120}, {0, y});
  node.Add<Image>();
  return node.Add<Button>();
}

inline Image& GateImage(Node& parent, const std::string& name) {
  Node& node = parent.AddChild(name);
  node.Place({0.5f, 0.5f}, {64, 64});
  return node.Add<Image>();
}

template <typename T>
T& GateRoot(Node& container, const std::string& name, Node*& root) {
  root = &container.AddChild(name, false);
  root->Stretch();
  root->Add<Image>();
  auto& panel = root->Add<T>();
  panel.useCascadeEffect = true;
  return panel;
}

inline Node& PlainOutOfTickets(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<OutOfTicketsPanel>(container, "OutOfTicketsPanel", root);
  panel.ticketCountText = &GateLabel(*root, "ticketCountText");
  panel.timerText = &GateLabel(*root, "timerText");
  panel.watchAdButton = &GateButton(*root, "watchAdButton", 300);
  panel.homeButton = &GateButton(*root, "homeButton", -300);
  panel.rvAmountLabel = &GateLabel(*root, "rvAmountLabel");
  panel.rvCountLabel = &GateLabel(*root, "rvCountLabel");
  Node& rest = root->AddChild("rvTimerObject", false);
  panel.rvTimerObject = &rest;
  panel.rvTimerLabel = &GateLabel(rest, "rvTimerLabel");
  return *root;
}

inline Node& PlainOutOfDiamond(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<OutOfDiamondPanel>(container, "OutOfDiamondPanel", root);
  panel.watchAdButton = &GateButton(*root, "watchAdButton", 300);
  panel.rvAmountLabel = &GateLabel(*root, "rvAmountLabel");
  panel.closeButton = &GateButton(*root, "closeButton", -300);
  return *root;
}

inline Node& PlainNotEnoughStats(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<NotEnoughStatsPanel>(container, "NotEnoughStatsPanel", root);
  panel.statIcon = &GateImage(*root, "statIcon");
  panel.titleText = &GateLabel(*root, "titleText");
  panel.subtitleText = &GateLabel(*root, "subtitleText");
  panel.rvButton = &GateButton(*root, "rvButton", 300);
  panel.rvLabel = &GateLabel(*root, "rvLabel");
  panel.gemButton = &GateButton(*root, "gemButton", 0);
  panel.gemLabel = &GateLabel(*root, "gemLabel");
  panel.gemCostLabel = &GateLabel(*root, "gemCostLabel");
  panel.closeButton = &GateButton(*root, "closeButton", -300);
  return *root;
}

inline Node& PlainRateUs(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<RateUsPanel>(container, "RateUsPanel", root);
  for (int index = 0; index < RateUsPanel::STAR_COUNT; ++index) {
    Button& star = GateButton(*root, "starButton" + std::to_string(index + 1), 600 - 150.f * index);
    panel.starButtons[index] = &star;
    panel.starFills[index] = &GateImage(star.GetNode(), "fill");
    panel.starFills[index]->SetEnabled(false);
  }
  panel.rateButton = &GateButton(*root, "rateButton", -300);
  panel.laterButton = &GateButton(*root, "laterButton", -600);
  return *root;
}

inline Node& PlainRemoveAds(Node& container) {
  Node* root = nullptr;
  auto& panel = GateRoot<RemoveAdsPopupPanel>(container, "RemoveAdsPopupPanel", root);
  panel.buyButton = &GateButton(*root, "buyButton", 300);
  panel.priceText = &GateLabel(*root, "priceText");
  panel.closeButton = &GateButton(*root, "closeButton", -300);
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

    Node& node = canvas.AddChild("UIManager", false);
    node.Stretch();
    manager = &node.Add<UIManager>();
    manager->keepAcrossScenes = false;
    manager->panelTemplates = {PanelTemplate::Of<OutOfTicketsPanel>(PlainOutOfTickets),
                               PanelTemplate::Of<OutOfDiamondPanel>(PlainOutOfDiamond),
                               PanelTemplate::Of<NotEnoughStatsPanel>(PlainNotEnoughStats),
                               PanelTemplate::Of<RateUsPanel>(PlainRateUs),
                               PanelTemplate::Of<RemoveAdsPopupPanel>(PlainRemoveAds)};
    node.SetActive(true);
  }

  // The game's ads module over the sandbox's ad network, started and holding a rewarded ad.
  void StartAds() {
    network = std::make_unique<SandboxAds>(AdsSandboxSettings{});
    services::AdsConfig units;
    units.rewardedAndroid = "sandbox-rewarded";
    services::AdNetworkConfig adConfig;
    adConfig.sdkKey = "sandbox-ads-key-0000";
    auto module = std::make_shared<services::TarsidoAdsModule>(
        units, std::make_unique<services::AdNetworkAdProvider>(adConfig, nullptr, *network));
    started = module->InitializeAsync();
    services::TarsidoSDK::Register(module);
    frames.StepSeconds(AD_START_SECONDS);
    static_cast<void>(module->LoadRewardedAsync());
    frames.StepSeconds(AD_START_SECONDS);
  }
  // Taps the button, watches the ad to its end and closes it.
  void WatchAdFrom(const Button* button) {
    Tap(button);
    frames.StepSeconds(AD_WATCHED_SECONDS);
    Button* close = Button::Find("adCloseButton");
    ASSERT_TRUE(close) << "no ad on screen";
    Tap(close);
    frames.StepSeconds(GATE_SETTLE_SECONDS);
    // The next ad loads in the meantime.
    frames.StepSeconds(AD_START_SECONDS);
  }

  void Tap(const Button* button) {
    ASSERT_TRUE(button);
    const Vec2 centre = button->GetNode().WorldRect().Center();
    PointerInput::Tap({centre.x, GATE_SCREEN.y - centre.y});
    frames.Step(2);
  }

  CurrencyManager& Currency() { return *DependencyResolver::Resolve<CurrencyManager>(); }
  void SetBalance(CurrencyType type, float amount) { Currency().SetCurrency(type, amount); }

  CommonRemoteConfig config;
  UserDataManager* save = nullptr;
  UIManager* manager = nullptr;
  ZB_VariableSystem* variables = nullptr;
  Node* textArea = nullptr;
  std::unique_ptr<SandboxAds> network;
  Task<> started;
};

}  // namespace lorimend::testing
