// The settings panel played through taps: every setting and the language survive a relaunch, the support mail
// carries the player's facts, a change of language re-labels the open panel, and chapter 1 plays with auto-play
// switched off.

#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/widgets/Slider.h"
#include "game/hud/AutoPlayController.h"
#include "game/hud/VoiceOverAvailability.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/FtuePanel.h"
#include "game/panels/UIManager.h"
#include "game/panels/settings/SettingPanel.h"
#include "game/panels/settings/ToggleButton.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/GamePause.h"
#include "journeys/StoryJourney.h"
#include "journeys/VariantChapters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

constexpr std::string_view SETTINGS_BUTTON = "settingsButton";
constexpr double OPEN_LIMIT_SECONDS = 30;
constexpr const char* COMMON_BUNDLE = "/common.json";
constexpr double END_PANEL_SETTLE_SECONDS = 3;
// The terms of service are the privacy page's too.
constexpr const char* PRIVACY_PAGE = "https://lorimend.com/privacy";
// The slider's handle is dragged to this share of its track.
constexpr float SPEED_SHARE = 0.8f;
constexpr float SPEED_TOLERANCE = 0.05f;

// The voice-over switch shows only while the chapter has a voice line in the current language.
const std::vector<std::string_view> SWITCHES = {"audioToggle", "soundToggle", "vibrationToggle", "voiceOverToggle",
                                                "autoPlayToggle"};
constexpr const char* VOICE_FILE = "foghorn.ogg";
constexpr const char* PICKED_LANGUAGE = "العربية";

class SettingsJourneyTest : public StoryJourney {
 protected:
  // Past the consent card (and the offer) into the story, until the top bar's settings button takes a tap.
  void ReachTheStory() { ASSERT_TRUE(ReachItem(SETTINGS_BUTTON, OPEN_LIMIT_SECONDS)) << DescribeScreen(); }

  SettingPanel* Panel() const {
    auto* panel = UIManager::Instance().GetActivePanel<SettingPanel>();
    return panel && panel->GetNode().ActiveInHierarchy() ? panel : nullptr;
  }

  SettingPanel& OpenSettings() {
    EXPECT_TRUE(TapItem(SETTINGS_BUTTON)) << DescribeScreen();
    driver->Step(1);
    SettingPanel* panel = Panel();
    EXPECT_NE(panel, nullptr) << DescribeScreen();
    return *panel;
  }

  void CloseSettings() {
    ASSERT_TRUE(TapItem("SettingPanel/card/closeButton")) << DescribeScreen();
    driver->Step(1);
    EXPECT_EQ(Panel(), nullptr);
  }

  // Drags the slider's handle from its left end to that share of its length, in window pixels.
  void DragSlider(const Slider& slider, float share) {
    Rect world = slider.GetNode().WorldRect();
    float top = SceneManager::Get().ScreenSize().y - world.y - world.height;
    float y = top + world.height / 2;
    driver->Press({world.x + 1, y});
    driver->Move({world.x + world.width * share / 2, y});
    driver->Move({world.x + world.width * share, y});
    driver->Release();
  }

  // The downloaded common bundle replaces the shipped texts: the served one carries the settings panel's as well.
  void ServeTheShippedCommonTexts() {
    const std::filesystem::path shipped = Folders::Resolve({}).Assets() / "settings" / "common_texts.json";
    std::optional<JsonValue> texts = JsonValue::Parse(Files::Read(shipped).value_or(""));
    std::optional<JsonValue> bundle = JsonValue::Parse(tree.at(COMMON_BUNDLE));
    ASSERT_TRUE(texts && bundle);
    bundle->Set("localization", *texts);
    tree[COMMON_BUNDLE] = bundle->Write();
  }

  // Chapter 1 with a base-language voice line on its first beat, so that the voice-over switch shows.
  void PublishAVoicedFirstChapter() {
    Json chapter = Json::parse(ChapterJson(1));
    chapter["scenes"][0]["segments"][0]["clips"][0]["voiceFile"] = VOICE_FILE;
    PublishChapter(1, chapter.dump(), 1);
  }

  // The chapter's voice line is decoded while the story starts.
  void AwaitTheVoiceLine() {
    for (double waited = 0; waited < OPEN_LIMIT_SECONDS && !VoiceOverAvailability::HasForCurrentLanguage();
         waited += STEP_SECONDS) {
      driver->Step(STEP_SECONDS);
    }
    ASSERT_TRUE(VoiceOverAvailability::HasForCurrentLanguage());
  }

  void PickLanguage(std::string_view name) {
    ASSERT_TRUE(TapShown("languageDropdown/face/caption")) << DescribeScreen();
    driver->Step(1);
    ASSERT_TRUE(TapItem("option/text", name)) << DescribeScreen();
    driver->Step(1);
  }

  // A tap on what shows there, for a control that is not a button.
  bool TapShown(std::string_view pathSuffix) {
    for (const auto& item : driver->Screen()) {
      if (!item.path.ends_with(pathSuffix)) continue;
      driver->Tap({item.x + item.width / 2, item.y + item.height / 2});
      return true;
    }
    return false;
  }

  bool Shows(std::string_view text) const {
    for (const auto& item : driver->Screen())
      if (item.text == text) return true;
    return false;
  }
};

TEST_F(SettingsJourneyTest, EverySettingChangedInThePanelSurvivesARelaunch) {
  PublishAVoicedFirstChapter();
  Launch();
  ReachTheStory();
  AwaitTheVoiceLine();
  SettingPanel& panel = OpenSettings();
  EXPECT_TRUE(GamePause::IsPaused());
  EXPECT_TRUE(Shows("VERSION : 1.0.0"));
  for (std::string_view name : SWITCHES) EXPECT_TRUE(TapItem(name)) << name << "\n" << DescribeScreen();
  driver->Step(1);
  DragSlider(*panel.readingSpeedSlider, SPEED_SHARE);
  const float chosenSpeed = panel.readingSpeedSlider->Value();
  EXPECT_NEAR(chosenSpeed, SPEED_SHARE, SPEED_TOLERANCE);
  PickLanguage(PICKED_LANGUAGE);
  CloseSettings();
  EXPECT_FALSE(GamePause::IsPaused());

  std::optional<GameData> saved = SavedGame();
  ASSERT_TRUE(saved);
  const AudioHapticSettings& settings = saved->audioHapticSettings;
  EXPECT_FALSE(settings.IsBgMusicEnabled);
  EXPECT_FALSE(settings.IsSoundEnabled);
  EXPECT_FALSE(settings.IsHapticsEnabled);
  EXPECT_FALSE(settings.IsAutoPlayEnabled);
  EXPECT_FALSE(settings.IsVoiceOverEnabled);
  EXPECT_FLOAT_EQ(settings.ReadingSpeed, chosenSpeed);
  EXPECT_EQ(saved->language, "AR");
  EXPECT_TRUE(log.Contains("music_toggled"));
  EXPECT_TRUE(log.Contains("autoplay_toggled"));

  Close();
  Launch();
  ReachTheStory();
  auto* loc = DependencyResolver::Resolve<LocalizationManager>();
  ASSERT_NE(loc, nullptr);
  EXPECT_EQ(loc->CurrentCode(), LanguageCode::AR);
  SettingPanel& reopened = OpenSettings();
  EXPECT_TRUE(Shows(PICKED_LANGUAGE)) << DescribeScreen();
  // The voice line is the base language's, so under Arabic the switch keeps its state out of sight.
  EXPECT_FALSE(reopened.voiceOverObject->ActiveSelf());
  EXPECT_FALSE(reopened.voiceOverToggle->GetState());
  for (const Ref<ToggleButton>& toggle :
       {reopened.audioToggle, reopened.soundToggle, reopened.vibrationToggle, reopened.autoPlayToggle}) {
    EXPECT_FALSE(toggle->GetState()) << toggle->GetNode().Name();
    EXPECT_TRUE(toggle->offObject->ActiveInHierarchy()) << toggle->GetNode().Name();
  }
  EXPECT_FLOAT_EQ(reopened.readingSpeedSlider->Value(), chosenSpeed);
}

TEST_F(SettingsJourneyTest, TheLinksOpenThePrivacyPageAndTheConsentsAndTheSupportMailCarriesThePlayersFacts) {
  UrlOpener::SetProgram("true");
  std::vector<std::string> opened;
  ScopedConnection watching = UrlOpener::Opened.Connect([&opened](const std::string& url) { opened.push_back(url); });
  Launch();
  ReachTheStory();
  OpenSettings();
  ASSERT_TRUE(TapItem("privacyPolicyButton")) << DescribeScreen();
  ASSERT_TRUE(TapItem("termsOfServiceButton")) << DescribeScreen();
  ASSERT_TRUE(TapItem("supportButton")) << DescribeScreen();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], PRIVACY_PAGE);
  EXPECT_EQ(opened[1], PRIVACY_PAGE);
  const std::string& url = opened[2];
  EXPECT_TRUE(url.starts_with("mailto:support@lorimend.com?subject=Lorimend%20-%20SUPPORT&body=")) << url;
  ASSERT_TRUE(TapItem("manageConsentsButton")) << DescribeScreen();
  driver->Step(1);
  EXPECT_TRUE(Shows("Privacy settings")) << DescribeScreen();
  for (const char* fact :
       {"Version%3A%20v1.0.0%0D%0A", "Story%3A%20wexborne%0D%0A", "Progress%3A%20ch1sc1%0D%0A",
        "Game%20Language%3A%20en-us%0D%0A", "%0D%0A%0D%0ADescribe%20your%20issue%20below%3A%0D%0A"}) {
    EXPECT_NE(url.find(fact), std::string::npos) << fact << " in " << url;
  }
}

TEST_F(SettingsJourneyTest, PickingALanguageRelabelsTheOpenPanel) {
  ServeTheShippedCommonTexts();
  Launch();
  ReachTheStory();
  OpenSettings();
  EXPECT_TRUE(Shows("Settings"));
  PickLanguage(PICKED_LANGUAGE);
  EXPECT_TRUE(Shows("الإعدادات")) << DescribeScreen();
  EXPECT_TRUE(Shows("الموسيقى")) << DescribeScreen();
  EXPECT_TRUE(Shows("الإصدار : 1.0.0")) << DescribeScreen();
  EXPECT_FALSE(Shows("Settings"));
  EXPECT_NE(Panel(), nullptr);
  std::optional<GameData> saved = SavedGame();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->language, "AR");
}

TEST_F(SettingsJourneyTest, ChapterOnePlaysOnTheNextButtonWithAutoPlaySwitchedOff) {
  Launch();
  ReachTheStory();
  OpenSettings();
  ASSERT_TRUE(TapItem("autoPlayToggle")) << DescribeScreen();
  CloseSettings();

  bool hintHeld = false;
  bool autoPlayShown = false;
  int nextTaps = 0;
  ASSERT_TRUE(PlayUntil([&] {
    auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
    AutoPlayController* autoPlay = player ? player->autoPlayController.Get() : nullptr;
    autoPlayShown = autoPlayShown || (autoPlay && autoPlay->IsVisible());
    hintHeld = hintHeld || FtuePanel::BlockingVisible();
    if (Find("button (ADVANCE-CONV)")) ++nextTaps;
    return OnEndPanel();
  })) << DescribeScreen();
  EXPECT_TRUE(hintHeld) << "the first-time hint never showed";
  EXPECT_FALSE(FtuePanel::BlockingVisible());
  EXPECT_FALSE(autoPlayShown);
  EXPECT_GT(nextTaps, 0);
  std::optional<GameData> saved = SavedGame();
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->audioHapticSettings.IsAutoPlayEnabled);
  EXPECT_TRUE(saved->firstTime.autoPlayFtueShown);

  // The chapter-end panel's settings button, once the interstitial and the offer after it are closed, opens the
  // same panel over it.
  TapItem("adCloseButton");
  Linger(END_PANEL_SETTLE_SECONDS);
  ASSERT_TRUE(TapItem("EpisodeEndPanel/column/actions/settingsButton")) << DescribeScreen();
  driver->Step(1);
  EXPECT_NE(Panel(), nullptr);
}

}  // namespace
}  // namespace lorimend::testing
