/*
 * Checks the settings panel against a real save, audio manager and panel manager: what it shows on
 * opening, what each switch writes, and where its links and buttons lead. BuildTestSettingPanel
 * wires a bare panel by hand, and the fixture registers it as the manager's template. Open shows
 * it and steps a frame; Close raises the close button's signal and steps another. Most effects are
 * read back from the stored save, the captured log or the list of opened addresses. The fixture
 * must unload the scene before the save fixture is torn down.
 */
#include "game/panels/settings/SettingPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Slider.h"
#include "game/audio/AudioClipContainer.h"
#include "game/audio/AudioManager.h"
#include "game/effects/polish/BtnClickEffect.h"
#include "game/hud/ButtonHaptics.h"
#include "game/locale/LanguageDropdown.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/UIManager.h"
#include "game/panels/settings/ToggleButton.h"
#include "game/state/GamePause.h"
#include "game/state/SaveFixture.h"
#include "game/store/purchase/IAPManager.h"
#include "testing/LogCapture.h"
#include "testing/MediaTesting.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lorimend {
namespace {

// Bounds the wait for a clip to load, so a load that never ends gives a null clip instead of a
// hanging test.
constexpr int FRAME_LIMIT = 600;
constexpr const char* SUPPORT = "help@example.com";

// The two children stand for the on and off pictures; the toggle keeps one of them active to match
// its state, which the opening test reads.
ToggleButton& AddToggle(Node& parent, const std::string& name) {
  Node& node = parent.AddChild(name);
  node.Add<Button>();
  auto& toggle = node.Add<ToggleButton>();
  toggle.onObject = &node.AddChild("on");
  toggle.offObject = &node.AddChild("off");
  return toggle;
}

Button& AddButton(Node& parent, const std::string& name) { return parent.AddChild(name).Add<Button>(); }

Node& BuildTestSettingPanel(Node& container) {
  // Built inactive, so that all the references below are in place before the manager switches the
  // panel on.
  Node& root = container.AddChild("SettingPanel", false);
  auto& panel = root.Add<SettingPanel>();
  panel.audioToggle = &AddToggle(root, "audioToggle");
  panel.soundToggle = &AddToggle(root, "soundToggle");
  panel.vibrationToggle = &AddToggle(root, "vibrationToggle");
  Node& voiceRow = root.AddChild("voiceOverRow");
  panel.voiceOverObject = &voiceRow;
  panel.voiceOverToggle = &AddToggle(voiceRow, "voiceOverToggle");
  panel.autoPlayToggle = &AddToggle(root, "autoPlayToggle");
  panel.readingSpeedSlider = &root.AddChild("readingSpeedSlider").Add<Slider>();
  Node& restore = root.AddChild("restoreRow");
  // The button lies under an inactive node, so a search finds it only when told to include
  // inactive ones. The panel's restoreButton field holds the row, not this button.
  AddButton(restore.AddChild("inner", false), "restoreButton");
  panel.restoreButton = &restore;
  panel.versionText = &root.AddChild("versionText").Add<Label>();
  panel.privacyPolicyButton = &AddButton(root, "privacyPolicyButton");
  panel.termsOfServiceButton = &AddButton(root, "termsOfServiceButton");
  panel.supportButton = &AddButton(root, "supportButton");
  panel.manageConsentsButton = &AddButton(root, "manageConsentsButton");
  panel.closeButton = &AddButton(root, "closeButton");
  // The blanks and the newline around the address are deliberate: the mail link is expected to
  // start with the trimmed address.
  panel.supportEmail = std::string("  ") + SUPPORT + "\n";
  panel.productName = "Lorimend";
  return root;
}

class SettingPanelTest : public testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    save = &Launch();
    Node& root = SceneManager::Get().Active()->Root();
    // Inactive until its sources and clips are set, so the audio manager does not start half
    // wired. The panel manager below is handled in the same way.
    Node& audioNode = root.AddChild("Audio", false);
    audio = &audioNode.Add<AudioManager>();
    audio->bgSource = audioNode.AddChild("bgSource").Add<AudioSource>();
    audio->sfxSource = audioNode.AddChild("sfxSource").Add<AudioSource>();
    audio->voiceSource = audioNode.AddChild("voiceSource").Add<AudioSource>();
    audio->audioClips = std::make_shared<AudioClipContainer>();
    audioNode.SetActive(true);
    Node& managerNode = root.AddChild("UIManager", false);
    manager = &managerNode.Add<UIManager>();
    // Lets the manager go with its scene, so UnloadAll leaves no panel behind for the next test.
    manager->keepAcrossScenes = false;
    manager->panelTemplates = {PanelTemplate::Of<SettingPanel>(BuildTestSettingPanel)};
    managerNode.SetActive(true);
    frames.Step();
  }

  void TearDown() override {
    // Unloaded while the save fixture still stands, so the panel and the audio manager do not
    // outlive what they were launched with.
    SceneManager::Get().UnloadAll();
    SaveFixture::TearDown();
  }

  SettingPanel& Open() {
    auto* panel = manager->ShowPanel<SettingPanel>();
    frames.Step();
    return *panel;
  }
  void Close(SettingPanel& panel) {
    // Raises the click signal directly, without a touch, so no layout or canvas is needed in these
    // tests.
    panel.closeButton->Clicked.Emit();
    frames.Step();
  }

  std::shared_ptr<AudioClip> Tone() {
    Task<std::shared_ptr<AudioClip>> loading = AudioClip::LoadAsync(testing::MediaPath("tone.ogg"));
    // Loading finishes across frames, so frames are stepped until it is done or the limit is
    // reached.
    for (int frame = 0; frame < FRAME_LIMIT && !loading.IsDone(); ++frame) frames.Step();
    return loading.Succeeded() ? loading.Result() : nullptr;
  }

  UserDataManager* save = nullptr;
  AudioManager* audio = nullptr;
  UIManager* manager = nullptr;
  // A member, so it records from before SetUp and the log lines of the opening itself can be
  // checked.
  testing::LogCapture log;
};

TEST_F(SettingPanelTest, OpensOnTheSavedSettingsSilentlyAndHoldsThePauseWhileOpen) {
  // A reference into the live save, so the assignments below change it in place. Sound and
  // voice-over are left at their default of on, which gives the checks a mix of states.
  AudioHapticSettings& stored = save->Data().audioHapticSettings;
  stored.IsBgMusicEnabled = false;
  stored.IsHapticsEnabled = false;
  stored.IsAutoPlayEnabled = false;
  stored.ReadingSpeed = 0.25f;
  save->SaveData();

  SettingPanel& panel = Open();
  EXPECT_TRUE(GamePause::IsPaused());
  EXPECT_FALSE(panel.audioToggle->GetState());
  EXPECT_TRUE(panel.soundToggle->GetState());
  EXPECT_FALSE(panel.vibrationToggle->GetState());
  EXPECT_TRUE(panel.voiceOverToggle->GetState());
  EXPECT_FALSE(panel.autoPlayToggle->GetState());
  EXPECT_TRUE(panel.audioToggle->offObject->ActiveSelf());
  EXPECT_FLOAT_EQ(panel.readingSpeedSlider->Value(), 0.25f);
  // Setting the toggles to the saved state must not pass for a tap. The fragment is shared by the
  // names of all five switch events.
  EXPECT_FALSE(log.Contains("_toggled"));
  EXPECT_EQ(panel.versionText->Text(), "VERSION : 1.0.0");
  EXPECT_FALSE(panel.restoreButton->ActiveSelf());
  // No chapter is loaded, so no language has voice-over to switch.
  EXPECT_FALSE(panel.voiceOverObject->ActiveSelf());

  Close(panel);
  EXPECT_FALSE(GamePause::IsPaused());
  // A change made while the panel was closed shows when it opens again.
  audio->SetMusicEnabled(true);
  // Music was saved as off at the start, so a panel that kept its first reading would still show
  // it off.
  EXPECT_TRUE(Open().audioToggle->GetState());
}

// A forced resume while the panel is open ends its request; closing it must not then free another holder's.
TEST_F(SettingPanelTest, ClosingAfterAForcedResumeLeavesAnotherPauseHeld) {
  SettingPanel& panel = Open();
  GamePause::ResumeAll();
  GamePause::Hold other;
  other.Take();
  Close(panel);
  EXPECT_TRUE(GamePause::IsPaused());
  other.Release();
  EXPECT_FALSE(GamePause::IsPaused());
}

TEST_F(SettingPanelTest, EachSwitchWritesTheSaveAtOnceAndReportsTheNewState) {
  // Member pointers tie a switch to its save field and its event, so one loop covers all five and
  // a crossed wire shows up as the wrong field.
  struct Case {
    Ref<ToggleButton> SettingPanel::* toggle;
    bool AudioHapticSettings::* field;
    const char* event;
  };
  SettingPanel& panel = Open();
  // All five settings start on, so a single click must store false and report off.
  for (auto [toggle, field, event] :
       {Case{&SettingPanel::audioToggle, &AudioHapticSettings::IsBgMusicEnabled, "music_toggled"},
        {&SettingPanel::soundToggle, &AudioHapticSettings::IsSoundEnabled, "sound_toggled"},
        {&SettingPanel::vibrationToggle, &AudioHapticSettings::IsHapticsEnabled, "haptic_toggled"},
        {&SettingPanel::voiceOverToggle, &AudioHapticSettings::IsVoiceOverEnabled, "voiceover_toggled"},
        {&SettingPanel::autoPlayToggle, &AudioHapticSettings::IsAutoPlayEnabled, "autoplay_toggled"}}) {
    (panel.*toggle)->Click();
    // Read right after the click, with the panel open and no frame stepped: a switch may not wait
    // for the close as the reading speed does.
    EXPECT_FALSE(Stored().audioHapticSettings.*field) << event;
    EXPECT_TRUE(log.Contains(std::string(event) + " story=")) << event;
    EXPECT_TRUE(log.Contains("state=off")) << event;
  }
}

TEST_F(SettingPanelTest, SwitchingSoundOffSilencesTheClickOfThatSameTap) {
  audio->audioClips->buttonClick = {Tone()};
  // Without a clip no click could sound, and the zero counts below would prove nothing.
  ASSERT_TRUE(audio->audioClips->buttonClick.front());
  SettingPanel& panel = Open();
  panel.soundToggle->Click();
  // The setting has to change before the click sound is due, otherwise this tap would still be
  // heard.
  EXPECT_EQ(audio->sfxSource->OneShotsPlaying(), 0);
  // Another switch stays silent too while sound is off.
  panel.audioToggle->Click();
  EXPECT_EQ(audio->sfxSource->OneShotsPlaying(), 0);
  panel.soundToggle->Click();
  // The same order works the other way: sound is already on again when this tap's click is due, so
  // exactly one plays.
  EXPECT_EQ(audio->sfxSource->OneShotsPlaying(), 1);
}

TEST_F(SettingPanelTest, TheReadingSpeedIsSavedOnceTheSliderIsLetGoAndThePanelCloses) {
  SettingPanel& panel = Open();
  panel.readingSpeedSlider->SetValue(0.9f);
  panel.readingSpeedSlider->SetValue(0.75f);
  // Two moves of the slider have written nothing yet. On closing, the last value, 0.75, is stored
  // and not the 0.9 passed on the way.
  EXPECT_FLOAT_EQ(Stored().audioHapticSettings.ReadingSpeed, AudioHapticSettings::DEFAULT_READING_SPEED);
  Close(panel);
  EXPECT_FLOAT_EQ(Stored().audioHapticSettings.ReadingSpeed, 0.75f);
}

TEST_F(SettingPanelTest, SupportOpensAMailDraftWithTheProgressAndEveryFieldEncoded) {
  // Episode 2.5 and scene index 0 must appear as ch2sc1: the episode loses its fraction, and the
  // scene is counted from one.
  save->Data().progress.lastEpisode = 2.5f;
  save->Data().progress.lastSceneIndex = 0;
  // A command that does nothing and succeeds takes the place of the browser, so the address is
  // announced but no page or mail program opens.
  UrlOpener::SetProgram("true");
  std::vector<std::string> opened;
  // Declared after the list it writes to, so the connection is cut before the list is destroyed.
  ScopedConnection watching = UrlOpener::Opened.Connect([&opened](const std::string& url) { opened.push_back(url); });
  SettingPanel& panel = Open();
  panel.supportButton->Clicked.Emit();
  ASSERT_EQ(opened.size(), 1u);
  const std::string& url = opened.front();
  EXPECT_TRUE(url.starts_with("mailto:help@example.com?subject=Lorimend%20-%20SUPPORT&body=Please%20do%20not%20change"))
      << url;
  // The encoded form of a colon, a space and a carriage return with line feed, the line ending
  // used in mail bodies.
  EXPECT_NE(url.find("Progress%3A%20ch2sc1%0D%0A"), std::string::npos) << url;
  EXPECT_NE(url.find("%0D%0A%0D%0ADescribe%20your%20issue%20below%3A%0D%0A"), std::string::npos) << url;
  // The search starts just past the ampersand before "body=", so from there on a raw space, line
  // break, ampersand or question mark would cut the draft short or break the link.
  EXPECT_EQ(url.find_first_of(" \n\r&?", url.find("&body=") + 1), std::string::npos) << url;
  EXPECT_TRUE(log.Contains("[SupportMailer] Composing support email to help@example.com"));
}

// The policy links and the restore row all go through the purchase manager; without one the links open nothing.
TEST_F(SettingPanelTest, ThePolicyLinksAndTheRestoreRowGoThroughThePurchaseManager) {
  constexpr const char* POLICY = "https://lorimend.com/privacy";
  UrlOpener::SetProgram("true");
  std::vector<std::string> opened;
  ScopedConnection watching = UrlOpener::Opened.Connect([&opened](const std::string& url) { opened.push_back(url); });
  SettingPanel& panel = Open();
  panel.privacyPolicyButton->Clicked.Emit();
  EXPECT_TRUE(opened.empty());

  // Added after the panel was opened and its link tried in vain, so the panel has to look for the
  // manager at the click and not once on opening.
  auto& purchases = SceneManager::Get().Active()->Root().AddChild("Purchases").Add<IAPManager>();
  purchases.privacyPolicyUrl = POLICY;
  frames.Step();
  panel.privacyPolicyButton->Clicked.Emit();
  panel.termsOfServiceButton->Clicked.Emit();
  // The flag includes inactive nodes, which this button needs because its parent is inactive.
  panel.restoreButton->FindDescendant("restoreButton", true)->Get<Button>()->Clicked.Emit();
  frames.Step();

  // Both links are expected at the one address set above.
  EXPECT_EQ(opened, (std::vector<std::string>{POLICY, POLICY}));
  // The text stops before the outcome, so the test asks that a restore was run and not that it
  // succeeded.
  EXPECT_TRUE(log.Contains("[IAP][Restore] RestorePurchasesAsync ok="));
}

// The restore row is hidden on this platform, yet its button, found inside the row, still asks the store to restore.
TEST_F(SettingPanelTest, TheRestoreRowsButtonRestoresThePurchases) {
  // Here the manager is present before the panel opens, the reverse of the test above.
  SceneManager::Get().Active()->Root().AddChild("IAPManager").Add<IAPManager>();
  SettingPanel& panel = Open();
  Button* restore = panel.restoreButton->FindInChildren<Button>(true);
  ASSERT_TRUE(restore);
  restore->Clicked.Emit();
  frames.Step();
  EXPECT_TRUE(log.Contains("[IAP][Restore] RestorePurchasesAsync ok="));
}

// The panel's buttons carry a click effect with its own sound and haptic: a tap on one buzzes once, through it.
TEST_F(SettingPanelTest, EachButtonLeavesItsHapticToItsOwnClickEffect) {
  UrlOpener::SetProgram("true");
  SettingPanel& panel = Open();
  // The close button comes last, since its click closes the panel and the others are to be clicked
  // while it is open.
  const std::vector<Button*> buttons = {panel.privacyPolicyButton.Get(), panel.termsOfServiceButton.Get(),
                                        panel.manageConsentsButton.Get(), panel.supportButton.Get(),
                                        panel.closeButton.Get()};
  for (Button* button : buttons) button->GetNode().Add<BtnClickEffect>();
  frames.Step();
  for (Button* button : buttons) {
    button->Clicked.Emit();
    frames.Step();
    // The line names the path of its button, so an entry left by an earlier button cannot satisfy
    // the check for a later one.
    const std::string routed =
        "[Haptics] routed-via BtnClickEffect source=" + ButtonHaptics::SourcePath(&button->GetNode()) + " cue=";
    EXPECT_TRUE(log.Contains(routed)) << routed;
  }
  // A direct entry would mean a button had buzzed on its own besides its click effect.
  EXPECT_FALSE(log.Contains("[Haptics] direct"));
}

// Without a save the switches still flip on a tap, but nothing is written or reported.
TEST(SettingPanelWithoutSave, FlipsTheSwitchesButLeavesThemUnwired) {
  SceneManager::Get().Register("no-save", [](Scene&) {});
  SceneManager::Get().LoadNow("no-save");
  testing::SteppedFrames frames;
  testing::LogCapture log;
  Node& managerNode = SceneManager::Get().Active()->Root().AddChild("UIManager", false);
  auto& manager = managerNode.Add<UIManager>();
  manager.keepAcrossScenes = false;
  manager.panelTemplates = {PanelTemplate::Of<SettingPanel>(BuildTestSettingPanel)};
  managerNode.SetActive(true);
  SettingPanel* panel = manager.ShowPanel<SettingPanel>();
  ASSERT_TRUE(panel);
  frames.Step();
  panel->soundToggle->Click();
  // On after one click, so the switch was off before: with no save to read, no stored state had
  // been applied.
  EXPECT_TRUE(panel->soundToggle->GetState());
  EXPECT_FALSE(log.Contains("sound_toggled"));
  EXPECT_TRUE(GamePause::IsPaused());
  // The panel is still open and holds the pause; unloading its scene must give that pause back, or
  // it would leak into later tests.
  SceneManager::Get().UnloadAll();
  EXPECT_FALSE(GamePause::IsPaused());
}

// The language list sits on the same panel; its taps tick like the panel's other controls.
TEST_F(SettingPanelTest, TheLanguageListTicksOnOpeningAndOnEveryPickEvenOfTheCurrentLanguage) {
  Node& root = SceneManager::Get().Active()->Root();
  Node& locNode = root.AddChild("LocalizationManager", false);
  auto& loc = locNode.Add<LocalizationManager>();
  loc.languageDefinitions = LanguageDefinitions{};
  // The order sets the rows of the list: English is row 0 and French row 1.
  loc.languageDefinitions->languages = {{LanguageCode::EN_US, "English", false, std::nullopt},
                                        {LanguageCode::FR, "Français", false, std::nullopt}};
  locNode.SetActive(true);
  // Set before the counter is connected, so this first choice is not counted as a change.
  loc.SetLanguage(LanguageCode::EN_US);
  Node& node = root.AddChild("languageDropdown", false);
  auto& dropdown = node.Add<Dropdown>();
  node.Add<LanguageDropdown>();
  node.SetActive(true);
  int changes = 0;
  ScopedConnection counting = loc.OnLanguageChanged([&changes] { ++changes; });
  // Counts the selection ticks in the whole log so far, so the expected numbers below keep adding
  // up.
  auto ticks = [this] {
    return std::ranges::count_if(log.Lines(), [](const std::string& line) {
      return line.find("[Haptics] fired cue=Selection") != std::string::npos;
    });
  };

  dropdown.Open();
  frames.Step();
  EXPECT_EQ(ticks(), 1);
  // Needs the list to be open, as the rows are taken from it; that is why the dropdown is opened
  // again before the second pick.
  auto pick = [&](size_t row) {
    dropdown.List()->Child(row).Get<Button>()->Clicked.Emit();
    frames.Step();
  };
  pick(1);
  EXPECT_EQ(ticks(), 2);
  EXPECT_EQ(loc.CurrentCode(), LanguageCode::FR);
  dropdown.Open();
  frames.Step();
  pick(1);
  // Opening and picking French gave 2 ticks, and opening and picking it again gives 2 more. The
  // second pick changes no language, so the change count stays at 1.
  EXPECT_EQ(ticks(), 4);
  EXPECT_EQ(loc.CurrentCode(), LanguageCode::FR);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace lorimend
