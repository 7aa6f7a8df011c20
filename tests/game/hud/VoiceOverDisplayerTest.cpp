/*
 * Puts a voice-over button in a live scene beside an audio manager and a localization manager,
 * then checks when it shows and what a tap does. The fixture loads one real clip and wraps it in a
 * one-line chapter, which the registered player offers as the chapter on screen. A test then
 * changes the chapter, the language or the toggle and reads the outcome from the displayer, its
 * alpha or icon, and the audio manager.
 */
#include "AdvanceControlsScene.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "game/audio/AudioClipContainer.h"
#include "game/audio/AudioManager.h"
#include "game/hud/VoiceOverDisplayer.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/EndPanelFixture.h"
#include "story/StoryCreatorData.h"
#include "testing/MediaTesting.h"

namespace lorimend {
namespace {

// A frame past the recheck, since the check runs on the first frame after the interval ran out.
constexpr double FRAME_SLACK = 2.0 / 60;
constexpr int LOAD_FRAME_LIMIT = 600;
constexpr float ICON_SIZE = 16;

class VoiceOverDisplayerTest : public testing::AdvanceControlsScene {
 protected:
  void SetUp() override {
    AdvanceControlsScene::SetUp();
    save->Data().audioHapticSettings.IsVoiceOverEnabled = true;
    DependencyResolver::Register<EpisodePlayerView>(player);
    Task<std::shared_ptr<AudioClip>> loading = AudioClip::LoadAsync(testing::MediaPath("music.ogg"));
    // The load is driven by stepping frames, and the limit bounds that stepping at 600 frames.
    for (int frame = 0; frame < LOAD_FRAME_LIMIT && !loading.IsDone(); ++frame) frames.Step();
    voice = loading.Result();
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test runs
    // with displayer still null.
    ASSERT_TRUE(voice);

    // Created inactive, so the three sources and the clip container are in place before the
    // manager is activated.
    Node& audioNode = SceneManager::Get().Active()->Root().AddChild("Audio", false);
    audio = &audioNode.Add<AudioManager>();
    audio->bgSource = audioNode.AddChild("bgSource").Add<AudioSource>();
    audio->sfxSource = audioNode.AddChild("sfxSource").Add<AudioSource>();
    audio->voiceSource = audioNode.AddChild("voiceSource").Add<AudioSource>();
    audio->audioClips = std::make_shared<AudioClipContainer>();
    audioNode.SetActive(true);

    Node& locNode = SceneManager::Get().Active()->Root().AddChild("LocalizationManager", false);
    loc = &locNode.Add<LocalizationManager>();
    loc->languageDefinitions = LanguageDefinitions{};
    loc->languageDefinitions->languages = {{LanguageCode::FR, "Français", false, std::nullopt}};
    loc->commonLocalization = CommonLocalizationSO{};
    locNode.SetActive(true);

    // The voiced chapter is set before the button's node is activated, so the tests can start from
    // a button that is shown.
    player.chapter = Chapter(voice);
    Node& node = canvasNode->AddChild("voiceOverButton", false);
    node.Add<Button>();
    icon = &node.Add<Image>();
    displayer = &node.Add<VoiceOverDisplayer>();
    displayer->enabledIcon = Shapes::Circle(ICON_SIZE, 1);
    displayer->disabledIcon = Shapes::RoundedRect(ICON_SIZE / 4, 1);
    node.SetActive(true);
    frames.Step();
  }

  // A chapter of one line, voiced in the base language when a voice is given.
  static std::shared_ptr<StoryCreatorData> Chapter(std::shared_ptr<AudioClip> voiceClip) {
    auto chapter = std::make_shared<StoryCreatorData>();
    StoryClip clip;
    clip.voiceClip = std::move(voiceClip);
    chapter->AddScene("Quay").segments.emplace_back().clips.push_back(std::move(clip));
    return chapter;
  }

  // SetUp adds no CanvasGroup of its own, so this relies on one having come with the button's
  // other components.
  float Alpha() const { return displayer->GetNode().Get<CanvasGroup>()->Alpha(); }

  testing::RecordingPlayer player;
  std::shared_ptr<AudioClip> voice;
  AudioManager* audio = nullptr;
  LocalizationManager* loc = nullptr;
  Image* icon = nullptr;
  VoiceOverDisplayer* displayer = nullptr;
};

TEST_F(VoiceOverDisplayerTest, AChapterThatLosesItsVoiceHidesTheButtonWithinARecheckAndStopsTheVoice) {
  ASSERT_TRUE(displayer->IsShown());
  EXPECT_FLOAT_EQ(Alpha(), 1);
  audio->PlayVoice(voice, 1, 1);
  ASSERT_TRUE(audio->IsVoicePlaying());

  player.chapter = Chapter(nullptr);
  frames.StepSeconds(displayer->recheckInterval + FRAME_SLACK);
  EXPECT_FALSE(displayer->IsShown());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(audio->IsVoicePlaying());
}

TEST_F(VoiceOverDisplayerTest, ALanguageWithoutVoiceLinesHidesTheButtonAtOnce) {
  ASSERT_TRUE(displayer->IsShown());
  // No frame is stepped between the language change and the check, so the button has to follow the
  // change itself, not the timed recheck.
  loc->SetLanguage(LanguageCode::FR);
  EXPECT_FALSE(displayer->IsShown());
  loc->SetLanguage(LanguageCode::EN_US);
  EXPECT_TRUE(displayer->IsShown());
}

TEST_F(VoiceOverDisplayerTest, ATapSwitchesTheSavedToggleAndTheIcon) {
  bool before = audio->IsVoiceOverEnabled();
  // Two taps flip the toggle and put it back. Starting from true, the passes expect false with
  // disabledIcon, then true with enabledIcon.
  for (bool enabled : {!before, before}) {
    displayer->button->Clicked.Emit();
    EXPECT_EQ(audio->IsVoiceOverEnabled(), enabled);
    EXPECT_EQ(icon->GetSprite(), enabled ? displayer->enabledIcon : displayer->disabledIcon);
  }
}

}  // namespace
}  // namespace lorimend
