#pragma once
// The one-to-five-star rating prompt shown after the chapters the common configuration lists. Rating sends the
// player to the application's store page and the prompt never comes again; "later" defers it by DEFER_HOURS.
// It holds a game pause while open.

#include "engine/core/Object.h"
#include "game/panels/UIPanel.h"
#include "game/state/GamePause.h"

#include <array>
#include <string>
#include <string_view>

namespace lorimend {

class Button;
class Image;

class RateUsPanel : public UIPanel {
 public:
  static constexpr int STAR_COUNT = 5;
  static constexpr int DEFER_HOURS = 24;

  std::array<Ref<Button>, STAR_COUNT> starButtons;
  std::array<Ref<Image>, STAR_COUNT> starFills;
  Ref<Button> laterButton;
  Ref<Button> rateButton;
  // ---- Settings of the build, read from the SETTINGS_SECTION when the panel wakes. The store page; when empty it
  // is the store's app-details page (storeAppDetailsUrl with the query key id) of applicationId.
  std::string androidStoreUrl;
  std::string iosStoreUrl;
  std::string storeAppDetailsUrl = "https://lorimend.com/store/apps/details";
  std::string applicationId = "com.lorimend.game";
  static constexpr std::string_view SETTINGS_SECTION = "rate_us";

  // Shows the prompt when the chapter's whole number is one the configuration lists.
  static void TryShowAtChapterEnd(float chapterJustEnded);
  // Shows the prompt when the save allows it and none is showing.
  static void TryShow();

  void OnStarClicked(int rating);
  void OnLaterClicked();
  void OnRateClicked();
  int Rating() const { return _rating; }
  // The page the rate button opens.
  std::string StoreUrl() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _rating = STAR_COUNT;
  GamePause::Hold _pause;
};

}  // namespace lorimend
