#include "app/Application.h"
#include "app/PlaytestDriver.h"
#include "devtools/harness/LocalVideoTestHarness.h"
#include "devtools/harness/ZB_DialogueVisualTestHarness.h"
#include "devtools/panel/DevToolsPanel.h"
#include "devtools/preview/StoryRuntimePlayer.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureImage.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/chat/ZB_MessageElement.h"
#include "game/choices/ZB_ChoiceIconPanel.h"
#include "scenes/DevScenes.h"
#include "scenes/HarnessScenes.h"
#include "scenes/Scenes.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace lorimend {
namespace {

constexpr const char* SAVED_KEY = "player_save";
constexpr const char* SAVED_VALUE = "the player's own";
// The scenes that play a chapter read the fixture story's first one, unpacked in its published tree.
constexpr const char* FIXTURE_CHAPTER = "authoring/wexborne/chapter_001";

// Each developer scene opens with --scene, draws, shows what it is there for, and quits cleanly, leaving the player's
// save as it was: the save is never opened, so its file keeps every byte. The chapter they show is named as the
// authoring editor names one, since the test program has no published tree beside it. A drawn frame that is not one
// flat colour: the scene put something on the screen.
bool ShowsSomething(const std::filesystem::path& shot) {
  ImageResult image = ImageLoader::DecodeFile(shot.string());
  if (!image) return false;
  const Bitmap& frame = *image.bitmap;
  const size_t bytes = static_cast<size_t>(frame.Width()) * static_cast<size_t>(frame.Height()) * Bitmap::CHANNELS;
  const uint8_t* pixels = frame.Data();
  for (size_t at = Bitmap::CHANNELS; at < bytes; ++at)
    if (pixels[at] != pixels[at % Bitmap::CHANNELS]) return true;
  return false;
}

template <typename T>
std::vector<T*> InScene() {
  return SceneManager::Get().Active()->Root().FindAllInChildren<T>();
}

bool VideoPlays() {
  std::vector<LocalVideoTestHarness*> benches = InScene<LocalVideoTestHarness>();
  if (benches.size() != 1) return false;
  const LocalVideoTestHarness& bench = *benches.front();
  if (!bench.videoPlayer || !bench.videoPlayer->IsPlaying() || !bench.videoPlayer->CurrentFrame()) return false;
  if (!bench.RuntimeTexture() || !bench.videoImage) return false;
  // Where layers are drawn straight onto the screen the texture is never filled, and the picture shows in its place.
  return OffscreenLayer::DrawnInline() ||
         (bench.videoImage->GetTexture() && bench.videoImage->GetTexture() == bench.RuntimeTexture()->GetTexture());
}

// The player's line, the other actor's reply and the narration, every character shown.
bool ThreeBubblesRevealed() {
  std::vector<ZB_MessageElement*> messages = InScene<ZB_MessageElement>();
  if (messages.size() != 3) return false;
  std::vector<std::string> texts;
  for (ZB_MessageElement* message : messages) {
    for (const Ref<Label>& label : {message->playerText, message->npcText, message->narrationText}) {
      if (!label || !label->GetNode().ActiveInHierarchy() || label->PlainText().empty()) continue;
      if (label->MaxVisibleCharacters() < label->CharacterCount()) return false;
      texts.push_back(label->PlainText());
    }
  }
  return texts.size() == 3 && texts.front() == ZB_DialogueVisualTestHarness::PLAYER_LINE &&
         texts.back() == ZB_DialogueVisualTestHarness::NARRATION_LINE;
}

bool PanelOpen() {
  std::vector<DevToolsPanel*> panels = InScene<DevToolsPanel>();
  return panels.size() == 1 && panels.front()->IsOpen();
}

bool TwoChoicePanels() { return InScene<ZB_ChoiceIconPanel>().size() == 2; }

bool PreviewPlays() {
  std::vector<StoryRuntimePlayer*> players = InScene<StoryRuntimePlayer>();
  return players.size() == 1 && players.front()->IsPlaying();
}

// What each scene is there to show, once its media and chapter are read.
const std::map<std::string, std::function<bool()>>& Effects() {
  static const std::map<std::string, std::function<bool()>> EFFECTS = {
      {VIDEO_TEST_SCENE, VideoPlays},     {DIALOGUE_VISUAL_SCENE, ThreeBubblesRevealed},
      {DEVTOOLS_LAYOUT_SCENE, PanelOpen}, {CHOICE_ICONS_SCENE, TwoChoicePanels},
      {PREVIEW_SCENE, PreviewPlays},
  };
  return EFFECTS;
}

constexpr int EFFECT_FRAME_LIMIT = 600;

class DeveloperScenesJourneyTest : public ::testing::TestWithParam<std::string> {
 protected:
  std::filesystem::path SaveFile() const { return folder.Path() / "persistent" / Preferences::FILE_NAME; }

  testing::TempFolder folder;
};

TEST_P(DeveloperScenesJourneyTest, OpensDrawsAndLeavesTheSaveAlone) {
  std::filesystem::create_directories(SaveFile().parent_path());
  {
    Preferences save(SaveFile());
    save.SetString(SAVED_KEY, SAVED_VALUE);
    ASSERT_TRUE(save.Flush());
  }
  const std::string before = Files::Read(SaveFile()).value_or("");
  const auto touched = std::filesystem::last_write_time(SaveFile());

  const std::filesystem::path chapter = std::filesystem::path(LORIMEND_FIXTURE_CONTENT) / FIXTURE_CHAPTER;
  const std::filesystem::path patch = folder.Path() / "developer.json";
  ASSERT_TRUE(Files::WriteAtomically(patch, R"({"developer":{"authoringChapter":")" + chapter.string() + R"("}})"));

  Options options;
  options.dataDir = folder.Path();
  options.settingsFile = patch;
  options.scene = GetParam();
  {
    Application application(options, Application::Clocking::Stepped);
    ASSERT_EQ(application.Start(), std::nullopt);
    PlaytestDriver driver(application);
    ASSERT_TRUE(Effects().contains(GetParam())) << "no effect named for " << GetParam();
    const std::function<bool()>& shows = Effects().at(GetParam());
    for (int frame = 0; frame < EFFECT_FRAME_LIMIT && !shows(); ++frame) driver.Step(PlaytestDriver::FRAME_SECONDS);
    EXPECT_TRUE(shows()) << GetParam();
    EXPECT_EQ(driver.Execute("step 3"), R"({"ok":true})");
    const std::filesystem::path shot = folder.Path() / (GetParam() + ".png");
    ASSERT_TRUE(driver.Shot(shot.string()));
    EXPECT_TRUE(ShowsSomething(shot));
    EXPECT_EQ(driver.Execute("quit"), R"({"ok":true})");
    application.Shutdown();
  }

  EXPECT_EQ(Files::Read(SaveFile()).value_or(""), before);
  EXPECT_EQ(std::filesystem::last_write_time(SaveFile()), touched);
  EXPECT_FALSE(std::filesystem::exists(SaveFile().string() + "-wal"));
  Preferences save(SaveFile());
  EXPECT_EQ(save.GetString(SAVED_KEY), SAVED_VALUE);
}

INSTANTIATE_TEST_SUITE_P(EveryDeveloperScene, DeveloperScenesJourneyTest, ::testing::ValuesIn(DeveloperScenes()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace lorimend
