/*
 * Draws the panels that stand between the player and the next step, such as those for missing
 * tickets, diamonds or stats, in three languages. A show function adds a panel manager to the
 * canvas, shows one panel and brings it into the state to be pictured; Draw passes the chosen ones
 * to the shared picture helper.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/PlainPanels.h"
#include "game/panels/gates/NotEnoughStatsPanel.h"
#include "game/panels/gates/OutOfDiamondPanel.h"
#include "game/panels/gates/OutOfTicketsPanel.h"
#include "game/panels/gates/RateUsPanel.h"
#include "game/panels/gates/RemoveAdsPopupPanel.h"
#include "scenes/GateTemplates.h"
#include "scenes/Pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 2;

struct Language {
  const char* name;
  LanguageCode code;
  // A story stat's name in it; stat names are the story's own texts.
  const char* stat;
};

const std::vector<Language>& Languages() {
  static const std::vector<Language> languages{
      {"en", LanguageCode::EN_US, "Courage"}, {"de", LanguageCode::DE, "Mut"}, {"ar", LanguageCode::AR, "الشجاعة"}};
  return languages;
}

UIManager& AddManager(Node& canvas) { return testing::AddPanelManager(canvas, GatePanelTemplates()); }

// Dereferences the result at once, so a localization manager must be registered before the first
// call.
LocalizationManager& Loc() { return *DependencyResolver::Resolve<LocalizationManager>(); }

// Writes the text first and applies the language's settings to the label that already holds it.
void SetLocalized(Label* label, const std::string& text) {
  label->SetText(text);
  Loc().ApplyTextSettings(label, true);
}

// With no ticket manager in the picture, the counts are written as the panel writes them.
void ShowOutOfTickets(Node& canvas, const Language&) {
  auto* panel = AddManager(canvas).ShowPanel<OutOfTicketsPanel>();
  ASSERT_TRUE(panel);
  // The pattern itself is the key, so it is looked up before the numbers go in; filling {0} and
  // {1} by position turns the English pattern into "Tickets: 0/5".
  SetLocalized(panel->ticketCountText.Get(), FormatText(Loc().GetCommon("Tickets: {0}/{1}", ""), {0, 5}));
  SetLocalized(panel->timerText.Get(), FormatText(Loc().GetCommon("Next refill in {0}", ""), {"24:37"}));
}

void ShowOutOfDiamonds(Node& canvas, const Language&) {
  ASSERT_TRUE(AddManager(canvas).ShowPanel<OutOfDiamondPanel>());
}

void ShowNotEnoughStats(Node& canvas, const Language& language) {
  auto* panel = AddManager(canvas).ShowPanel<NotEnoughStatsPanel>();
  ASSERT_TRUE(panel);
  // ShowPanel brings the panel up and hands it back; the panel's own Show then supplies the stat's
  // name and the numbers.
  panel->Show(language.stat, 1, 4, {});
}

void ShowRateUs(Node& canvas, const Language&) {
  auto* panel = AddManager(canvas).ShowPanel<RateUsPanel>();
  ASSERT_TRUE(panel);
  // Calls the click handler directly, so the picture shows the panel after a rating was chosen.
  panel->OnStarClicked(4);
}

void ShowRemoveAds(Node& canvas, const Language&) {
  auto* panel = AddManager(canvas).ShowPanel<RemoveAdsPopupPanel>();
  ASSERT_TRUE(panel);
  // One fixed price for all languages, written without the language's text settings.
  panel->priceText->SetText("$2.99");
}

// The list is a parameter because the tests differ in what they draw: five panels on the 9x16
// screen, one on the 9x21 screen.
void Draw(int height, const std::string& aspect, const std::vector<testing::Picture<Language>>& pictures) {
  testing::Pictures(height).DrawAll(aspect, Languages(), pictures, SETTLE_SECONDS);
}

TEST(GatePicturesTest, NineBySixteen) {
  Draw(testing::PICTURE_HEIGHT_9_16, "9x16",
       {{"out-of-tickets", ShowOutOfTickets},
        {"out-of-diamonds", ShowOutOfDiamonds},
        {"not-enough-stats", ShowNotEnoughStats},
        {"rate-us", ShowRateUs},
        {"remove-ads", ShowRemoveAds}});
}

TEST(GatePicturesTest, NineByTwentyOne) {
  Draw(testing::PICTURE_HEIGHT_9_21, "9x21", {{"not-enough-stats", ShowNotEnoughStats}});
}

}  // namespace
}  // namespace lorimend
