#include "engine/platform/DeviceInfo.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Slider.h"
#include "game/effects/polish/BtnClickEffect.h"
#include "game/hud/MissionBarSlim.h"
#include "game/panels/PlainPanels.h"
#include "game/panels/settings/SettingPanel.h"
#include "game/panels/settings/ToggleButton.h"
#include "scenes/Pictures.h"
#include "scenes/SettingsTemplates.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 1;
constexpr float READING_SPEED = 0.65f;
// A card centred on the screen rises by half the banner's clearance, to stay centred in the room above it.
constexpr float CENTRED_SHARE = 0.5f;

struct Language {
  const char* name;
  LanguageCode code;
};

constexpr Language LANGUAGES[] = {{"en", LanguageCode::EN_US}, {"de", LanguageCode::DE}, {"ar", LanguageCode::AR}};

// The panel as a player with music off and the rest on sees it, the voice-over row shown.
SettingPanel& ShowSettings(Node& canvas) {
  auto* panel = testing::AddPanelManager(canvas, SettingsPanelTemplates()).ShowPanel<SettingPanel>();
  EXPECT_TRUE(panel);
  panel->voiceOverObject->SetActive(true);
  panel->audioToggle->SetToggle(false);
  for (const Ref<ToggleButton>& toggle :
       {panel->soundToggle, panel->vibrationToggle, panel->voiceOverToggle, panel->autoPlayToggle}) {
    toggle->SetToggle(true);
  }
  panel->readingSpeedSlider->SetValue(READING_SPEED, false);
  return *panel;
}

// The list opens under a laid-out panel, as it does under a finger.
SettingPanel& ShowLanguageList(Node& canvas, testing::Pictures& pictures) {
  SettingPanel& panel = ShowSettings(canvas);
  pictures.frames.Step();
  panel.GetNode().FindChildPath("card/content/reading/languageRow/languageDropdown")->Get<Dropdown>()->Open();
  return panel;
}

void Draw(int height, const std::string& aspect) {
  testing::Pictures pictures(height);
  pictures.DrawAll(
      aspect, LANGUAGES,
      {{"settings", [](Node& canvas, const Language&) { ShowSettings(canvas); }},
       {"settings-languages", [&pictures](Node& canvas, const Language&) { ShowLanguageList(canvas, pictures); }}},
      SETTLE_SECONDS);
}

TEST(SettingsPicturesTest, NineBySixteen) { Draw(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST(SettingsPicturesTest, NineByTwentyOne) { Draw(testing::PICTURE_HEIGHT_9_21, "9x21"); }

// The card is the tallest of the game's cards. Once a banner lifts it, it still keeps clear of the screen's top edge,
// where a phone's status bar sits.
TEST(SettingsPicturesTest, TheCardKeepsClearOfTheTopEdgeWhenTheBannerLiftsIt) {
  for (const Language& language : LANGUAGES) {
    SCOPED_TRACE(language.name);
    testing::Pictures pictures;
    Node& canvasNode = pictures.Open(language.code);
    SettingPanel& panel = ShowSettings(canvasNode);
    pictures.frames.StepSeconds(SETTLE_SECONDS);
    Canvas::FitAll();
    const float scale = canvasNode.Get<Canvas>()->ScaleFactor();
    const Rect screen = canvasNode.WorldRect();
    const Rect card = panel.GetNode().FindChildPath("card")->WorldRect();
    const float lift = CENTRED_SHARE *
                       (MissionBarSlim::BannerHeightUnits(screen.width, 0, scale) + Style::BANNER_CLEARANCE_MARGIN) *
                       scale;
    // World y grows upwards.
    EXPECT_LE(card.Max().y + lift, screen.Max().y - Style::GRID * scale);
    testing::Pictures::Close();
  }
}

// Under the version the player reads, the panel names the exact build, as a support reply needs it.
TEST(SettingsPicturesTest, TheBuildLineNamesTheVersionAndItsCode) {
  testing::Pictures pictures;
  SettingPanel& panel = ShowSettings(pictures.Open(LanguageCode::EN_US));
  pictures.frames.Step();
  const Node* build = panel.GetNode().FindChildPath("card/content/buildText");
  ASSERT_TRUE(build);
  EXPECT_EQ(build->Get<Label>()->Text(),
            fmt::format("v{} ({})", DeviceInfo::AppVersion(), DeviceInfo::AppVersionCode()));
  testing::Pictures::Close();
}

// The switches squash under the finger as the other buttons do, quietly, as their toggles play the sound; a language
// row is quiet too, as the dropdown plays the pick's click and haptic itself.
TEST(SettingsPicturesTest, SwitchesAndLanguageRowsPressWithoutAClickOfTheirOwn) {
  testing::Pictures pictures;
  SettingPanel& panel = ShowLanguageList(pictures.Open(LanguageCode::EN_US), pictures);
  pictures.frames.StepSeconds(SETTLE_SECONDS);
  for (const Ref<ToggleButton>& toggle :
       {panel.audioToggle, panel.soundToggle, panel.vibrationToggle, panel.voiceOverToggle, panel.autoPlayToggle}) {
    SCOPED_TRACE(toggle->GetNode().Name());
    const auto* effect = toggle->GetNode().Get<BtnClickEffect>();
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->useAudioEffect);
  }
  const auto* dropdown =
      panel.GetNode().FindChildPath("card/content/reading/languageRow/languageDropdown")->Get<Dropdown>();
  const Node* list = dropdown->List();
  ASSERT_TRUE(list);
  size_t rows = 0;
  for (size_t index = 0; index < list->ChildCount(); ++index) {
    const Node& row = list->Child(index);
    if (row.Name() != "option") continue;
    ++rows;
    const auto* effect = row.Get<BtnClickEffect>();
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->useAudioEffect);
  }
  EXPECT_EQ(rows, dropdown->Options().size());
  testing::Pictures::Close();
}

}  // namespace
}  // namespace lorimend
