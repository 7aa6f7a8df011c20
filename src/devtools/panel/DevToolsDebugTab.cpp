/*
 * Fills the debug pane with three cards, for build facts, balances and ads, and ties their buttons
 * to member functions. Building writes the fixed facts straight into the rows and keeps references
 * to the labels that can change, which start as dashes. RefreshDebug then fills those labels from
 * the cloud config, the balance manager and the save, each looked up anew and each allowed to be
 * absent. Balance and ad buttons close the panel, while the remove-ads controls leave it open and
 * repaint themselves from the stored flag.
 */
#include "devtools/panel/DevToolsDebugTab.h"

#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevElement.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "services/bootstrap/TarsidoGame.h"

#include <fmt/format.h>

#include <tuple>

namespace lorimend {
namespace {

using Tone = DevToolsUI::Tone;
using Ads = services::TarsidoGame::Ads;

// The pane's rows show a dash for what is missing; the copied text keeps to plain hyphens.
constexpr std::string_view ROW_MISSING = "—";
constexpr std::string_view TEXT_MISSING = "-";

// Shared by "Copy All" and both reset buttons, so a change here resizes all three.
constexpr float HEADER_BUTTON_WIDTH = 210;
constexpr float RESET_GAP = 6;
constexpr float ICON_SIZE = 64;
constexpr float ICON_FONT = 36;
constexpr float ICON_RADIUS = 14;
// The icon's background is its own accent colour at this opacity, which keeps the glyph, drawn in
// the full accent, readable on it.
constexpr float ICON_BACKGROUND_ALPHA = 0.16f;
constexpr float VALUE_FONT = 36;

// Each caption names the present state first and then what a tap does, so the two texts must not
// be swapped in RefreshRemoveAdsBtn.
constexpr std::string_view REMOVE_ADS_ON = "Remove Ads · ON — tap to restore ads";
constexpr std::string_view REMOVE_ADS_OFF = "Remove Ads · OFF — tap to remove ads";

// Any mode other than Prod reads "Dev", so a mode added to the enum shows as "Dev" until it gets a
// case here.
std::string_view ModeName(R2CloudConfig::Mode mode) { return mode == R2CloudConfig::Mode::Prod ? "Prod" : "Dev"; }

// The balance is a float, and std::to_string on a float prints six decimals: 250 would read
// "250.000000". Converted to a whole number first, it reads "250".
std::string BalanceText(float balance) { return std::to_string(SaturatingInt(balance)); }

Object& KeptOwner() { return SceneManager::Get().Persistent().Root(); }

}  // namespace

// ---- Building

DevElement& DevToolsDebugTab::BuildDebugTab(DevElement& parent) {
  // The cards appear in the order of these calls. The pane is returned, not the scroll area inside
  // it, because the pane is the tab's outermost element.
  DevElement& pane = _panel.MakePane(parent);
  DevElement& scroll = DevToolsUI::Scroll(pane);
  BuildInfoCard(scroll);
  BuildCurrencyCard(scroll);
  BuildAdsCard(scroll);
  return pane;
}

// Rows fed by DeviceInfo cannot change during a run, so they are written once and no reference is
// kept. The four rows that depend on the cloud config are kept and filled by RefreshDebug.
void DevToolsDebugTab::BuildInfoCard(DevElement& scroll) {
  DevElement& card = DevToolsUI::Card(&scroll);
  DevElement& header = DevToolsUI::SectionHeader(card, "≡", "Build Information", DevToolsUI::PrimaryHi);
  DevElement& copy = DevToolsUI::Btn(&header, "Copy All", Tone::Neutral, DevToolsUI::TapSm);
  copy.SetWidth(HEADER_BUTTON_WIDTH);
  OnTap(copy, &DevToolsDebugTab::CopyBuildInfo);

  _kvEnv = DevToolsUI::Kv(card, "Environment", ROW_MISSING);
  DevToolsUI::Kv(card, "App version", DeviceInfo::AppVersion());
  _kvContentVer = DevToolsUI::Kv(card, "Content version", ROW_MISSING);
  DevToolsUI::Kv(card, "Bundle id", DeviceInfo::BundleId());
  DevToolsUI::Kv(card, "Engine build", DeviceInfo::IsDevelopmentBuild() ? "Development Build" : "Release Build");
  DevToolsUI::Kv(card, "Platform", DeviceInfo::Platform());
  _kvBaseUrl = DevToolsUI::Kv(card, "Base URL", ROW_MISSING);
  _kvEnvFolder = DevToolsUI::Kv(card, "Env folder", ROW_MISSING);
}

// Lays the two balances and a column of reset buttons in one row, with the add buttons in a second
// row below. The balance labels are kept for RefreshDebug.
void DevToolsDebugTab::BuildCurrencyCard(DevElement& scroll) {
  DevElement& card = DevToolsUI::Card(&scroll);
  DevToolsUI::SectionHeader(card, "◆", "Currency", DevToolsUI::PurpleHi);

  DevElement& balances = DevToolsUI::Row(&card, DevToolsUI::S2);
  _diamondVal = CurrencyCell(balances, "Diamonds", DevToolsUI::PurpleHi);
  _tokenVal = CurrencyCell(balances, "Tickets", DevToolsUI::PrimaryHi);
  DevElement& resets = DevToolsUI::Block(&balances);
  // The cells beside this column grow to fill the row; without this the column could be squeezed
  // narrower than its buttons.
  resets.SetShrink(0);
  DevElement& resetDiamonds = DevToolsUI::Btn(&resets, "Reset D", Tone::Neutral, DevToolsUI::TapSm);
  resetDiamonds.SetWidth(HEADER_BUTTON_WIDTH);
  resetDiamonds.SetMargin({.bottom = RESET_GAP});
  OnTap(resetDiamonds, &DevToolsDebugTab::ResetDiamonds);
  DevElement& resetTickets = DevToolsUI::Btn(&resets, "Reset T", Tone::Neutral, DevToolsUI::TapSm);
  resetTickets.SetWidth(HEADER_BUTTON_WIDTH);
  OnTap(resetTickets, &DevToolsDebugTab::ResetTickets);

  DevElement& adds = DevToolsUI::Row(&card, 0);
  // The caption is built from the same constant that AddDiamonds pays out, so the promised and the
  // added amount cannot drift apart. The ticket button does the same with its own constant.
  DevElement& addDiamonds = DevToolsUI::WithFlex(DevToolsUI::OutlineBtn(
      adds, fmt::format("+ {} Diamonds", DevToolsPanel::DIAMONDS_PER_ADD), Tone::Primary, {}, DevToolsUI::TapMd));
  OnTap(addDiamonds, &DevToolsDebugTab::AddDiamonds);
  DevElement& addTickets = DevToolsUI::WithFlex(DevToolsUI::OutlineBtn(
      adds, fmt::format("+ {} Tickets", DevToolsPanel::TICKETS_PER_ADD), Tone::Primary, {}, DevToolsUI::TapMd));
  OnTap(addTickets, &DevToolsDebugTab::AddTickets);
}

// The remove-ads pack gets two controls, a button and a switch. Both end in ToggleRemoveAds, and
// both are painted by RefreshRemoveAdsBtn, so neither holds a state of its own that counts.
void DevToolsDebugTab::BuildAdsCard(DevElement& scroll) {
  DevElement& card = DevToolsUI::Card(&scroll);
  DevToolsUI::SectionHeader(card, "▶", "Ads", DevToolsUI::WarningHi);

  DevElement& shows = DevToolsUI::Row(&card, DevToolsUI::S2);
  DevElement& rewarded = DevToolsUI::WithFlex(
      DevToolsUI::OutlineBtn(shows, "Debug RV", Tone::Success, "Show Rewarded Video", DevToolsUI::TapMd));
  OnTap(rewarded, &DevToolsDebugTab::StartDebugRewarded);
  DevElement& interstitial = DevToolsUI::WithFlex(
      DevToolsUI::OutlineBtn(shows, "Debug IS", Tone::Primary, "Show Interstitial", DevToolsUI::TapMd));
  OnTap(interstitial, &DevToolsDebugTab::StartDebugInterstitial);
  DevToolsUI::Hint(card,
                   "Shows the ad if loaded; otherwise requests a load — tap again once ready. Filter logcat / Xcode by "
                   "[RV] or [IS].");

  DevElement& removeAds = DevToolsUI::Row(&card, 0);
  // The caption stays empty until RefreshRemoveAdsBtn writes the one that fits the stored flag.
  DevElement& button = DevToolsUI::Btn(&removeAds, "", Tone::Neutral, DevToolsUI::TapMd);
  // Growing from a basis of zero, the button takes all the width the switch leaves.
  button.SetGrow(1);
  button.SetBasis(0);
  button.SetMargin({.right = DevToolsUI::S2});
  OnTap(button, &DevToolsDebugTab::ToggleRemoveAds);
  _removeAdsBtn = button;
  DevToolsUI::Switch& toggle = DevToolsUI::MakeSwitch(removeAds, false);
  // The switch has flipped itself; the stored flag decides what it shows once the toggle is done.
  toggle.onChanged = [this](bool) { ToggleRemoveAds(); };
  // Kept so that RefreshRemoveAdsBtn can set it: the switch is built as off whatever the save
  // holds.
  _removeAdsSwitch = toggle;
  DevToolsUI::Hint(card, "Grants or revokes the 'removeads' pack locally — no store, no money. Survives restart.");
}

// Builds icon, value and caption, and returns the value label rather than the cell, since that is
// the part the caller must keep to update the balance.
DevElement& DevToolsDebugTab::CurrencyCell(DevElement& row, std::string_view caption, const Color& accent) {
  DevElement& cell = DevToolsUI::Block(&row);
  // A basis of zero with equal growth gives both balances the same width, however many digits each
  // one has.
  cell.SetGrow(1);
  cell.SetBasis(0);
  cell.SetShrink(0);
  cell.SetDirection(FlexDirection::Row);
  cell.Box().SetAlignItems(FlexAlign::Centre);

  DevElement& icon = DevToolsUI::Block(&cell);
  icon.SetWidth(ICON_SIZE);
  icon.SetHeight(ICON_SIZE);
  icon.SetText("◆");
  icon.SetTextAlign(HorizontalAlign::Center, VerticalAlign::Middle);
  icon.SetFontSize(ICON_FONT);
  icon.SetTextColor(accent);
  icon.SetBackground(accent.WithAlpha(ICON_BACKGROUND_ALPHA));
  icon.SetRadius(ICON_RADIUS);
  icon.SetMargin({.right = DevToolsUI::S2});

  DevElement& column = DevToolsUI::Block(&cell);
  DevElement& value = DevToolsUI::Block(&column);
  value.SetText(ROW_MISSING);
  value.SetTextColor(DevToolsUI::TextHi);
  value.SetFontSize(VALUE_FONT);
  value.SetBold(true);
  DevElement& label = DevToolsUI::Block(&column);
  label.SetText(caption);
  label.SetTextColor(DevToolsUI::TextLow);
  label.SetFontSize(DevToolsUI::FontCaption);
  return value;
}

// Connects a tap to a member function, with the panel passed as the connection's owner. The lambda
// holds a bare pointer to this tab, so the tab must live as long as the connection can fire. The
// member pointer is copied in, because the parameter is gone by the time of the tap.
void DevToolsDebugTab::OnTap(DevElement& button, void (DevToolsDebugTab::*action)()) {
  DevToolsUI::ButtonOf(button).Clicked.Connect(_panel, [this, action] { (this->*action)(); });
}

// ---- Refreshing

void DevToolsDebugTab::RefreshDebug() {
  // The config can be null, and each label is tested as well, so a refresh that comes before the
  // pane is built does nothing.
  const R2CloudConfig* config = DevToolsPanel::Cfg();
  // Without a config this row says so in words, while the other three config rows fall back to a
  // dash. That tells a missing config apart from an empty field.
  if (_kvEnv) {
    _kvEnv->SetText(config ? fmt::format("{}  ({})", config->EnvironmentLabel(), ModeName(config->mode))
                           : std::string("config unresolved"));
  }
  if (_kvContentVer) _kvContentVer->SetText(config ? config->contentVersion : std::string(ROW_MISSING));
  if (_kvBaseUrl) _kvBaseUrl->SetText(config ? config->BaseUrl() : std::string(ROW_MISSING));
  if (_kvEnvFolder) _kvEnvFolder->SetText(config ? config->ActiveEnvFolder() : std::string(ROW_MISSING));

  // Without a balance manager the labels show a dash rather than 0, which would read as an empty
  // balance.
  CurrencyManager* currency = DependencyResolver::Resolve<CurrencyManager>();
  if (_diamondVal) _diamondVal->SetText(currency ? BalanceText(currency->Diamond()) : std::string(ROW_MISSING));
  if (_tokenVal) _tokenVal->SetText(currency ? BalanceText(currency->Ticket()) : std::string(ROW_MISSING));
  RefreshRemoveAdsBtn();
}

// ---- Build information

std::string DevToolsDebugTab::BuildInfoText() {
  // Reads the sources again instead of the pane's labels, so the text does not need a built pane
  // and may be newer than what the rows show.
  const R2CloudConfig* config = DevToolsPanel::Cfg();
  // Calls the given reader only when there is a config, so the readers passed below can use their
  // reference without a check of their own.
  auto orMissing = [config](auto read) { return config ? read(*config) : std::string(TEXT_MISSING); };
  std::string environment =
      config ? fmt::format("{} ({})", config->EnvironmentLabel(), ModeName(config->mode)) : std::string("unresolved");
  // The arguments must stay in the order of the captions: nearly all are text, so a swapped pair
  // would still compile and land under the wrong name. The story id appears only here, not in the
  // pane.
  return fmt::format(
      "Environment: {}\nApp version: {}\nContent version: {}\nBundle id: {}\nEngine build: {}\nPlatform: {}\n"
      "Base URL: {}\nEnv folder: {}\nStory: {}",
      environment, DeviceInfo::AppVersion(), orMissing([](const R2CloudConfig& c) { return c.contentVersion; }),
      DeviceInfo::BundleId(), DeviceInfo::IsDevelopmentBuild() ? "Development" : "Release", DeviceInfo::Platform(),
      orMissing([](const R2CloudConfig& c) { return c.BaseUrl(); }),
      orMissing([](const R2CloudConfig& c) { return c.ActiveEnvFolder(); }), DevToolsPanel::StoryId());
}

void DevToolsDebugTab::CopyBuildInfo() {
  Clipboard::SetText(BuildInfoText());
  Log::Info("[DevTools] build info copied to clipboard");
}

// ---- Balances: the balance manager saves and announces each change; the closed panel shows nothing of it.

void DevToolsDebugTab::AddDiamonds() {
  // Without a balance manager nothing is added, but the panel closes all the same. The other three
  // balance actions behave alike.
  if (auto* currency = DependencyResolver::Resolve<CurrencyManager>()) {
    currency->AddCurrency(CurrencyType::Diamond, DevToolsPanel::DIAMONDS_PER_ADD);
  }
  _panel.Close();
}

void DevToolsDebugTab::ResetDiamonds() {
  if (auto* currency = DependencyResolver::Resolve<CurrencyManager>()) currency->ResetCurrency(CurrencyType::Diamond);
  _panel.Close();
}

void DevToolsDebugTab::AddTickets() {
  if (auto* currency = DependencyResolver::Resolve<CurrencyManager>()) {
    currency->AddCurrency(CurrencyType::Ticket, DevToolsPanel::TICKETS_PER_ADD);
  }
  _panel.Close();
}

void DevToolsDebugTab::ResetTickets() {
  if (auto* currency = DependencyResolver::Resolve<CurrencyManager>()) currency->ResetCurrency(CurrencyType::Ticket);
  _panel.Close();
}

// ---- Ads: shown when one is loaded, else one load is asked for. Nothing is granted or reported here. A show or a
// load outlives the panel (a scene reload during a show ends the panel), so both run on the persistent scene and
// read nothing of the panel once started.

void DevToolsDebugTab::StartDebugRewarded() {
  // Closed before the task starts, so that the ad does not come up over an open panel. The task's
  // handle is dropped because nothing here waits for the result.
  _panel.Close();
  std::ignore = KeptOwner().Run(DebugRewarded());
}

void DevToolsDebugTab::StartDebugInterstitial() {
  _panel.Close();
  std::ignore = KeptOwner().Run(DebugInterstitial());
}

// Static, so the coroutine holds no pointer to the tab, which may be gone when the ad ends and the
// code after co_await resumes.
Task<> DevToolsDebugTab::DebugRewarded() {
  if (!Ads::IsRewardedReady()) {
    Log::Warning("[RV] debug button: NOT ready → requesting load, tap again once it loads");
    // The load runs as a task of its own and this one ends at once. No ad therefore pops up by
    // itself when the load finishes; a second tap shows it.
    std::ignore = KeptOwner().Run(Ads::LoadRewardedAsync());
    co_return;
  }
  Log::Info("[RV] debug button: ready → showing");
  // The temporary string lives until the whole co_await expression is done, so the placement name
  // stays valid while the ad is on screen.
  const bool rewarded = co_await Ads::ShowRewardedAsync(std::string(RV_PLACEMENT));
  Log::Info("[RV] debug button: result rewarded={}", BoolText(rewarded));
}

// Takes the same course as DebugRewarded, with its own readiness test, load and log tag, so a
// change to one flow usually belongs in both.
Task<> DevToolsDebugTab::DebugInterstitial() {
  if (!Ads::IsInterstitialReady()) {
    Log::Warning("[IS] debug button: NOT ready → requesting load, tap again once it loads");
    std::ignore = KeptOwner().Run(Ads::LoadInterstitialAsync());
    co_return;
  }
  Log::Info("[IS] debug button: ready → showing");
  const bool shown = co_await Ads::ShowInterstitialAsync(std::string(IS_PLACEMENT));
  Log::Info("[IS] debug button: result shown={}", BoolText(shown));
}

// ---- Remove ads

bool DevToolsDebugTab::AdsRemovedByPack() {
  // Without a save manager the answer is false, so the controls then show the pack as off.
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  return save && save->IsAdRemovedByPack();
}

// Reads the flag once and paints both controls from it, so button and switch cannot disagree.
// Before the button exists there is nothing to paint.
void DevToolsDebugTab::RefreshRemoveAdsBtn() {
  if (!_removeAdsBtn) return;
  const bool on = AdsRemovedByPack();
  _removeAdsBtn->SetText(on ? REMOVE_ADS_ON : REMOVE_ADS_OFF);
  DevToolsUI::Paint(*_removeAdsBtn, on ? Tone::Success : Tone::Neutral);
  if (_removeAdsSwitch) _removeAdsSwitch->SetValue(on);
}

// Flips the stored flag rather than taking a wanted value, so the button and the switch can share
// it. Each user action must reach it exactly once, since a second call would undo the first.
void DevToolsDebugTab::ToggleRemoveAds() {
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  if (!save) {
    // Nothing can be stored, yet a tapped switch has already moved; repainting sets it back to
    // off.
    RefreshRemoveAdsBtn();
    return;
  }
  save->SetAdRemoved(!save->IsAdRemovedByPack());
  // Must follow the write, because it reads the flag back from the save. The log line below reads
  // it back too, and so reports what is really held.
  RefreshRemoveAdsBtn();
  Log::Info("[DevTools] removeads pack -> {}", save->IsAdRemovedByPack() ? "GRANTED" : "REVOKED");
}

}  // namespace lorimend
