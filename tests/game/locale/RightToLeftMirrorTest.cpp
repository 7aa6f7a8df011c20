#include "game/locale/RightToLeftMirror.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/locale/LocalizationManager.h"
#include "game/locale/RightToLeftFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace lorimend {
namespace {

using L = LanguageCode;

class RightToLeftMirrorTest : public testing::RightToLeftFixture {
 protected:
  void SetUp() override {
    RightToLeftFixture::SetUp();
    strip = &Root().AddChild("track");
    strip->SetSize({400, 20});
    Node& fill = strip->AddChild("fill");
    fill.Stretch();
    fillImage = &fill.Add<Image>();
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    fillImage->SetFillOrigin(Image::FillOrigin::Left);
    notch = &strip->AddChild("notch");
    notch->SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
    notch->SetPivot({0, 0.5f});
    notch->SetAnchoredPosition({-10, 0});
    notch->SetSizeDelta({20, 20});
  }
  Node* strip = nullptr;
  Node* notch = nullptr;
  Image* fillImage = nullptr;
};

// A notch a quarter along the track, its left edge on that quarter: mirrored, its right edge sits a quarter from
// the right, and the fill grows from the right towards it.
TEST_F(RightToLeftMirrorTest, PlacesAndFillsFromTheRightExactlyWhileARightToLeftLanguageIsCurrent) {
  const Rect authored = notch->WorldRect();
  strip->Add<RightToLeftMirror>();
  EXPECT_EQ(notch->WorldRect(), authored);

  loc->SetLanguage(L::AR);
  const Rect track = strip->WorldRect();
  EXPECT_EQ(fillImage->GetFillOrigin(), Image::FillOrigin::Right);
  EXPECT_FLOAT_EQ(track.Max().x - notch->WorldRect().Max().x, authored.Min().x - track.Min().x);
  loc->SetLanguage(L::AR);
  EXPECT_FLOAT_EQ(track.Max().x - notch->WorldRect().Max().x, authored.Min().x - track.Min().x);

  loc->SetLanguage(L::FR);
  EXPECT_EQ(fillImage->GetFillOrigin(), Image::FillOrigin::Left);
  EXPECT_EQ(notch->WorldRect(), authored);
}

// A gradient from bad to good is drawn twice, one drawing for each direction; the strip shows the one that reads.
TEST_F(RightToLeftMirrorTest, ShowsTheDrawingOfTheCurrentDirectionOnly) {
  Node& meter = Root().AddChild("meter", false);
  Node& forwards = meter.AddChild("forwards");
  Node& backwards = meter.AddChild("backwards");
  auto& mirror = meter.Add<RightToLeftMirror>();
  mirror.leftToRightOnly = &forwards;
  mirror.rightToLeftOnly = &backwards;
  meter.SetActive(true);
  for (auto [language, rightToLeft] : {std::pair{L::FR, false}, {L::AR, true}, {L::FR, false}, {L::AR, true}}) {
    loc->SetLanguage(language);
    EXPECT_NE(forwards.ActiveSelf(), rightToLeft);
    EXPECT_EQ(backwards.ActiveSelf(), rightToLeft);
  }
}

}  // namespace
}  // namespace lorimend
