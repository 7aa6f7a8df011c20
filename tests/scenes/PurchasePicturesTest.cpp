// The purchase manager's messages in the message pop-up, as the player reads them after buying, failing or restoring.

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/GenericPopUp.h"
#include "scenes/PanelTemplates.h"
#include "scenes/Pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 1;

struct Language {
  const char* name;
  LanguageCode code;
};

struct Message {
  const char* name;
  // Both the lookup key for the common texts and the English wording.
  const char* key;
  // Filled into the key's "{0}", when it has one.
  const char* product;
};

const std::vector<Message> MESSAGES{
    {"pack-bought", "{0} purchased successfully!", "Gem Pack 1"},
    {"subscription-activated", "{0} has been activated successfully!", "Weekly Subscription"},
    {"declined", "Payment was declined. Please check your payment method.", nullptr},
    {"failed", "Purchased Failed.Please try again", nullptr},
    {"restored", "Purchases restored successfully.", nullptr},
};

// The pop-up receives finished strings, so the lookup and filling happen here. The manager is
// resolved from the scene that Open has just set up, so this must run after Open.
void ShowMessage(Node& canvas, const Message& message) {
  GenericPopUp& popUp = BuildGenericPopUp(canvas);
  auto* loc = DependencyResolver::Resolve<LocalizationManager>();
  std::string text = loc->GetCommon(message.key, "");
  // The product name is looked up on its own before it is filled in, so it can be translated too.
  // With both texts equal to their keys, the first message reads "Gem Pack 1 purchased
  // successfully!". Messages without a product skip this step.
  if (message.product) text = FormatText(text, {loc->GetCommon(message.product, "")});
  popUp.ShowPopUp(PopUpType::Alert, text, loc->GetCommon("OK", ""));
  // Runs after ShowPopUp and covers the labels found under the pop-up, the message and the button
  // caption alike.
  for (Label* label : popUp.GetNode().FindAllInChildren<Label>()) loc->ApplyTextSettings(label, true);
}

// One Pictures serves the whole call, while each message and language gets a scene of its own:
// five messages in three languages make 15 pictures.
void Draw(int height, const std::string& aspect, const std::vector<Message>& messages) {
  testing::Pictures pictures(height);
  for (const Message& message : messages) {
    for (const Language& language :
         {Language{"en", LanguageCode::EN_US}, Language{"de", LanguageCode::DE}, Language{"ar", LanguageCode::AR}}) {
      ShowMessage(pictures.Open(language.code), message);
      // For example "purchase-declined-de-9x16".
      pictures.Render(std::string("purchase-") + message.name + "-" + language.name + "-" + aspect, SETTLE_SECONDS);
      testing::Pictures::Close();
    }
  }
}

TEST(PurchasePicturesTest, NineBySixteen) { Draw(testing::PICTURE_HEIGHT_9_16, "9x16", MESSAGES); }

// Draws just the "failed" message. It is picked by position, so reordering MESSAGES changes what
// this test draws.
TEST(PurchasePicturesTest, NineByTwentyOne) { Draw(testing::PICTURE_HEIGHT_9_21, "9x21", {MESSAGES[3]}); }

}  // namespace
}  // namespace lorimend
