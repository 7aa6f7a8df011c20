#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/store/ads/SideNoAdButton.h"
#include "game/store/ads/SideRV.h"
#include "scenes/AdTemplates.h"
#include "scenes/HudTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 1;

struct Language {
  const char* name;
  LanguageCode code;
};

// Puts a tab where it rests while shown, as its slide leaves it.
void Pull(SideOfferButton& offer) {
  Node& node = offer.GetNode();
  node.SetAnchoredPosition({offer.visibleX, node.AnchoredPosition().y});
  offer.canvasGroup->SetAlpha(1);
}

// Textures belong to the renderer that made them, so each aspect draws in a
// test of its own.
void Draw(int height, const std::string& aspect) {
  testing::Pictures pictures(height);
  for (Language language : {Language{"en", LanguageCode::EN_US}, {"de", LanguageCode::DE}, {"ar", LanguageCode::AR}}) {
    Node& canvas = pictures.Open(language.code);
    Node& background = canvas.AddChild("Background");
    background.Stretch();
    background.Add<Image>().SetColor(Style::INK);
    const float hudBottom =
        BuildTopBar(canvas).root.SizeDelta().y + Style::CONFIDENCE_CARD_GAP + Style::CONFIDENCE_CARD_HEIGHT;
    SideOffers offers = BuildSideOffers(canvas, hudBottom);
    offers.sideRV.rewardText->SetText("2");
    Pull(offers.sideRV);
    Pull(offers.noAd);
    pictures.Render(std::string("side-offers-") + language.name + "-" + aspect, SETTLE_SECONDS);
    testing::Pictures::Close();
  }
}

TEST(AdPicturesTest, NineBySixteen) { Draw(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST(AdPicturesTest, NineByTwentyOne) { Draw(testing::PICTURE_HEIGHT_9_21, "9x21"); }

}  // namespace
}  // namespace lorimend
