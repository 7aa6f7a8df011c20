/*
 * Decides whether the star prompt may appear and turns its buttons into one of two outcomes. The
 * chapter-end entry asks the configuration, then hands over to the general entry, which asks the
 * save and the panel manager. Once the panel is open, a star tap enables the rate button. Rating
 * marks the save and opens the store page, while "later" writes a deferral to the save, and both
 * then hide the panel.
 */
#include "game/panels/gates/RateUsPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/hud/ButtonHaptics.h"
#include "game/panels/UIManager.h"
#include "game/state/save/UserDataManager.h"

#include <algorithm>

namespace lorimend {

namespace {

// The store pages as the settings folder gives them; absent keys keep the panel's own.
struct StorePages {
  std::string androidStoreUrl;
  std::string iosStoreUrl;
  std::string storeAppDetailsUrl;
  std::string applicationId;

  // The reader passes in a visitor that receives each key with the member it fills, so a new
  // setting needs a line here as well as a member.
  template <class V>
  void Fields(V& v) {
    v("androidStoreUrl", androidStoreUrl);
    v("iosStoreUrl", iosStoreUrl);
    v("storeAppDetailsUrl", storeAppDetailsUrl);
    v("applicationId", applicationId);
  }
};

}  // namespace

void RateUsPanel::TryShowAtChapterEnd(float chapterJustEnded) {
  // Without a holder or a configuration view no chapter counts as listed, and nothing is shown.
  auto* holder = DependencyResolver::Resolve<Containers>();
  const ConfigContainer* config = holder ? holder->GetConfigContainer() : nullptr;
  if (config && config->IsRateUsChapter(chapterJustEnded)) TryShow();
}

void RateUsPanel::TryShow() {
  auto* saves = DependencyResolver::Resolve<UserDataManager>();
  if (!saves || !saves->CanShowRateUs() || !UIManager::HasInstance()) return;
  UIManager& manager = UIManager::Instance();
  if (manager.IsPanelActive<RateUsPanel>()) return;
  manager.ShowPanel<RateUsPanel>();
}

void RateUsPanel::OnCreate() {
  UIPanel::OnCreate();
  // Seeded with the panel's current values, so a key missing from the settings copies back
  // unchanged. When the read reports false, nothing is copied at all.
  StorePages pages{androidStoreUrl, iosStoreUrl, storeAppDetailsUrl, applicationId};
  if (Settings::Read(SETTINGS_SECTION, pages)) {
    androidStoreUrl = pages.androidStoreUrl;
    iosStoreUrl = pages.iosStoreUrl;
    storeAppDetailsUrl = pages.storeAppDetailsUrl;
    applicationId = pages.applicationId;
  }
  for (int index = 0; index < STAR_COUNT; ++index) {
    if (!starButtons[index]) continue;
    // The index is captured by value, as the loop variable is gone by the time of a tap. Ratings
    // count from one: the button at index 2 reports 3.
    starButtons[index]->Clicked.Connect(*this, [this, index] { OnStarClicked(index + 1); });
  }
  if (rateButton) {
    rateButton->SetInteractable(false);
    rateButton->Clicked.Connect(*this, [this] { OnRateClicked(); });
  }
  if (laterButton) laterButton->Clicked.Connect(*this, [this] { OnLaterClicked(); });
}

void RateUsPanel::OnEnable() {
  GetNode().SetAsLastSibling();
  _pause.Take();
}

void RateUsPanel::OnDisable() { _pause.Release(); }

void RateUsPanel::OnStarClicked(int rating) {
  if (rateButton) rateButton->SetInteractable(true);
  // The range is checked before the array is indexed. A rating of 0 plays no haptic and is then
  // clamped to 1.
  if (rating >= 1 && rating <= STAR_COUNT) ButtonHaptics::Play(HapticCue::Selection, starButtons[rating - 1].Get());
  _rating = std::clamp(rating, 1, STAR_COUNT);
  for (int index = 0; index < STAR_COUNT; ++index) {
    // A rating of 3 enables the fills at 0, 1 and 2 and disables those at 3 and 4.
    if (starFills[index]) starFills[index]->SetEnabled(index < _rating);
  }
}

void RateUsPanel::OnLaterClicked() {
  ButtonHaptics::Play(HapticCue::Selection, laterButton.Get());
  AnalyticsLocal::RateUsClicked(false);
  if (auto* saves = DependencyResolver::Resolve<UserDataManager>()) saves->DeferRateUs(DEFER_HOURS);
  Hide();
}

void RateUsPanel::OnRateClicked() {
  ButtonHaptics::Play(HapticCue::Selection, rateButton.Get());
  AnalyticsLocal::RateUsClicked(true);
  // Recorded as the store page is requested, without waiting to learn what the player does there.
  if (auto* saves = DependencyResolver::Resolve<UserDataManager>()) saves->MarkRateUsCompleted();
  UrlOpener::Open(StoreUrl());
  Hide();
}

std::string RateUsPanel::StoreUrl() const {
  if (!androidStoreUrl.empty()) return androidStoreUrl;
  // The id is appended as it stands, so the base address must not carry a query of its own.
  return storeAppDetailsUrl + "?id=" + applicationId;
}

}  // namespace lorimend
