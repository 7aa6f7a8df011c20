#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Slider.h"
#include "game/panels/UIManager.h"
#include "game/panels/settings/SettingPanel.h"
#include "game/panels/settings/ToggleButton.h"
#include "scenes/Pictures.h"
#include "scenes/SettingsTemplates.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 1;
constexpr float READING_SPEED = 0.65f;

struct Language {
  const char* name;
  LanguageCode code;
};

constexpr Language LANGUAGES[] = {{"en", LanguageCode::EN_US}, {"de", LanguageCode::DE}, {"ar", LanguageCode::AR}};

// The panel as a player with music off and the rest on sees it, the voice-over row shown.
SettingPanel& ShowSettings(Node& canvas) {
  Node& host = canvas.AddChild("panels", false);
  host.Stretch();
  auto& manager = host.Add<UIManager>();
  manager.keepAcrossScenes = false;
  manager.panelTemplates = SettingsPanelTemplates();
  host.SetActive(true);
  auto* panel = manager.ShowPanel<SettingPanel>();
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
void ShowLanguageList(Node& canvas, testing::Pictures& pictures) {
  SettingPanel& panel = ShowSettings(canvas);
  pictures.frames.Step();
  panel.GetNode().FindChildPath("card/content/reading/languageRow/languageDropdown")->Get<Dropdown>()->Open();
}

struct Picture {
  const char* name;
  std::function<void(Node&, testing::Pictures&)> show;
};

// Textures belong to the renderer that made them, so each aspect draws in a test of its own.
void Draw(int height, const std::string& aspect) {
  testing::Pictures pictures(height);
  for (const Picture& picture : {Picture{"settings", [](Node& canvas, testing::Pictures&) { ShowSettings(canvas); }},
                                 Picture{"settings-languages", ShowLanguageList}}) {
    for (const Language& language : LANGUAGES) {
      picture.show(pictures.Open(language.code), pictures);
      pictures.Render(std::string(picture.name) + "-" + language.name + "-" + aspect, SETTLE_SECONDS);
      testing::Pictures::Close();
    }
  }
}

TEST(SettingsPicturesTest, NineBySixteen) { Draw(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST(SettingsPicturesTest, NineByTwentyOne) { Draw(testing::PICTURE_HEIGHT_9_21, "9x21"); }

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

}  // namespace
}  // namespace lorimend
