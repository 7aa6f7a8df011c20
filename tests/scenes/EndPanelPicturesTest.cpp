/*
 * Draws the panels that close a chapter and the top bar, in English, German and Arabic, at two
 * screen heights. Draw hands the language table and three show functions to the shared picture
 * helper; a show function builds its part on the canvas it is given and fills it with sample
 * texts.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/CurrentChapterNameDisplayer.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/PlainPanels.h"
#include "game/panels/ProgressLadder.h"
#include "scenes/EndPanelTemplates.h"
#include "scenes/HudTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 2;

struct Language {
  const char* name;
  LanguageCode code;
  // What a chapter of the story says in it; the chapter's own texts are not common texts.
  const char* number;
  const char* title;
  const char* description;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid
// for as long as a test needs it.
const std::vector<Language>& Languages() {
  static const std::vector<Language> languages{
      {"en", LanguageCode::EN_US, "Chapter 3", "The Lighthouse Keeper",
       "The storm passed, but the light on the cliff went dark."},
      {"de", LanguageCode::DE, "Kapitel 3", "Der Leuchtturmwärter",
       "Der Sturm zog vorüber, doch das Leuchtfeuer auf der Klippe erlosch."},
      {"ar", LanguageCode::AR, "الفصل 3", "حارس المنارة", "مرّت العاصفة، لكن ضوء المنارة على الجرف انطفأ."},
  };
  return languages;
}

UIManager& AddManager(Node& canvas) { return testing::AddPanelManager(canvas, EndPanelTemplates()); }

// Shows the chapter-end panel as it stands after chapter 3 of a story of eleven, with chapter 4 costing a ticket.
void ShowChapterEnd(Node& canvas, const Language& language) {
  UIManager& manager = AddManager(canvas);
  auto* panel = manager.ShowPanel<EpisodeEndPanel>();
  // A failed assertion leaves only this function, which must return void for that, and keeps the
  // lines below from using a null panel.
  ASSERT_TRUE(panel);
  panel->currentChapterNumberText->SetText(language.number);
  panel->currentChapterTitleText->SetText(language.title);
  panel->currentChapterDescriptionText->SetText(language.description);
  panel->nextChapterNumberText->SetText(language.number);
  panel->nextChapterTitleText->SetText(language.title);
  panel->nextChapterDescriptionText->SetText(language.description);
  panel->playNextCostRoot->SetActive(true);
  panel->ticketCostText->SetText("1");
  // Chapter 3 of 11, matching the chapter number in the sample texts.
  panel->seasonOneProgressLadder->SetProgressByChapter(3, 11, false);
  auto* loc = DependencyResolver::Resolve<LocalizationManager>();
  // The texts above were written straight into the labels, past the localization, so the labels
  // under the panel are passed through the language's text settings here, after the last text is
  // in place.
  for (Label* label : panel->GetNode().FindAllInChildren<Label>()) loc->ApplyTextSettings(label, true);
}

// This panel needs no sample texts; the unused language parameter keeps the signature that the
// picture table in Draw shares.
void ShowStoryEnd(Node& canvas, const Language&) {
  UIManager& manager = AddManager(canvas);
  ASSERT_TRUE(manager.ShowPanel<ComingSoonPanel>());
}

void ShowTopBar(Node& canvas, const Language& language) {
  TopBar bar = BuildTopBar(canvas);
  // Number and title are joined here, in English as "Chapter 3: The Lighthouse Keeper". This is
  // the only label below that gets the language's text settings, as the others hold just digits
  // and a colon.
  bar.chapterName.CurrentChapterNameDisplayerTxt->SetText(std::string(language.number) + ": " + language.title);
  bar.tickets.valueText->SetText("3");
  bar.tickets.timeText->SetText("12:40");
  bar.diamonds.valueText->SetText("1250");
  DependencyResolver::Resolve<LocalizationManager>()->ApplyTextSettings(
      bar.chapterName.CurrentChapterNameDisplayerTxt.Get(), true);
}

void Draw(int height, const std::string& aspect) {
  // The temporary lives until the end of the whole statement, so it outlasts the DrawAll call.
  testing::Pictures(height).DrawAll(
      aspect, Languages(), {{"chapter-end", ShowChapterEnd}, {"story-end", ShowStoryEnd}, {"top-bar", ShowTopBar}},
      SETTLE_SECONDS);
}

TEST(EndPanelPicturesTest, NineBySixteen) { Draw(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST(EndPanelPicturesTest, NineByTwentyOne) { Draw(testing::PICTURE_HEIGHT_9_21, "9x21"); }

}  // namespace
}  // namespace lorimend
