#include "journeys/StoryJourney.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "game/hud/AutoPlayController.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/FtuePanel.h"
#include "game/panels/UIManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/save/UserDataManager.h"

#include <cstdlib>
#include <filesystem>

namespace lorimend::testing {
namespace {

constexpr std::string_view CONSENT = "consentAcceptAllButton";
constexpr std::string_view AD_CLOSE = "adCloseButton";
constexpr std::string_view CONTINUE = "chapterEndContinueButton";
constexpr std::string_view NEXT = "button (ADVANCE-CONV)";
constexpr std::string_view TOGGLE = "AutoPlayControls/toggleButton";
constexpr std::string_view FAST_FORWARD = "AutoPlayControls/fastForwardButton";
constexpr std::string_view PLAY_NEXT = "playNextButton";
constexpr std::string_view MISSION_START = "MissionStartPanel/card/content/startButton";
constexpr std::string_view MISSION_CLAIM = "MissionCompletePanel/card/content/claimButton";
// The remove-ads offer that the chapter end may open over the end panel.
constexpr std::string_view REMOVE_ADS_CLOSE = "RemoveAdsPopupPanel/card/closeButton";

Vec2 Centre(const playtest::ScreenItem& item) { return {item.x + item.width / 2, item.y + item.height / 2}; }

ZB_EpisodePlayer* Player() { return DependencyResolver::Resolve<ZB_EpisodePlayer>(); }

}  // namespace

void StoryJourney::SetUp() {
  const std::filesystem::path root = LORIMEND_SAMPLE_CONTENT;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    tree["/" + std::filesystem::relative(entry.path(), root).generic_string()] = *Files::Read(entry.path());
  }
}

void StoryJourney::Launch() {
  for (const auto& [path, body] : tree) server.Serve(path, body);
  Options options;
  options.dataDir = folder.Path();
  options.contentUrl = server.BaseUrl();
  application.emplace(options, Application::Clocking::Stepped);
  ASSERT_EQ(application->Start(), std::nullopt);
  driver.emplace(*application);
}

void StoryJourney::Close() {
  driver.reset();
  if (application) application->Shutdown();
  application.reset();
}

std::optional<playtest::ScreenItem> StoryJourney::Find(std::string_view pathSuffix, std::string_view text) const {
  for (const auto& item : driver->Screen()) {
    if (!item.tappable || !item.path.ends_with(pathSuffix)) continue;
    if (text.empty() || item.text == text) return item;
  }
  return std::nullopt;
}

bool StoryJourney::TapItem(std::string_view pathSuffix, std::string_view text) {
  std::optional<playtest::ScreenItem> item = Find(pathSuffix, text);
  if (!item) return false;
  driver->Tap(Centre(*item));
  return true;
}

bool StoryJourney::TapChoice() {
  for (const auto& item : driver->Screen()) {
    if (!item.tappable || item.text.empty() || item.path.find("hoice") == std::string::npos) continue;
    if (!picks.empty() && item.text != picks.front()) continue;
    driver->Tap(Centre(item));
    if (!picks.empty()) picks.erase(picks.begin());
    return true;
  }
  return false;
}

bool StoryJourney::TapWhateverAdvances() {
  if (TapItem(CONSENT) || TapItem(AD_CLOSE) || TapItem(MISSION_START) || TapItem(MISSION_CLAIM)) return true;
  if (TapItem(REMOVE_ADS_CLOSE)) return true;
  if (TapChoice() || TapItem(CONTINUE) || TapItem(NEXT)) return true;
  if (playNext && TapItem(PLAY_NEXT)) return true;
  ZB_EpisodePlayer* player = Player();
  AutoPlayController* autoPlay = player ? player->autoPlayController.Get() : nullptr;
  if (!autoPlay || !autoPlay->IsVisible()) return false;
  // The first hint holds the story until the toggle is tapped; a paused auto-play waits for it too.
  if ((FtuePanel::BlockingVisible() || autoPlay->IsWaitingForTap()) && TapItem(TOGGLE)) return true;
  return !autoPlayOnly && autoPlay->FastForwardUsable() && TapItem(FAST_FORWARD);
}

bool StoryJourney::PlayUntil(const std::function<bool()>& done, double limitSeconds) {
  for (double played = 0; played < limitSeconds; played += STEP_SECONDS) {
    if (done()) return true;
    TapWhateverAdvances();
    driver->Step(STEP_SECONDS);
  }
  return done();
}

bool StoryJourney::OnEndPanel() const {
  return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<EpisodeEndPanel>();
}

bool StoryJourney::OnStoryEndPanel() const {
  return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<ComingSoonPanel>();
}

std::string StoryJourney::DescribeScreen() const {
  std::string screen;
  for (const auto& item : driver->Screen())
    screen +=
        item.path + (item.text.empty() ? "" : " \"" + item.text + "\"") + (item.tappable ? " (tappable)\n" : "\n");
  return screen;
}

int StoryJourney::Chapter() const {
  ZB_EpisodePlayer* player = Player();
  return player && player->Chapter() ? static_cast<int>(player->CurrentChapter()) : 0;
}

std::optional<GameData> StoryJourney::SavedGame() const {
  Preferences store(folder.Path() / "persistent" / Preferences::FILE_NAME);
  return ParseJson<GameData>(store.GetString(UserDataManager::SAVE_KEY));
}

std::string StoryJourney::RelaunchProgram(const std::string& name, double seconds) {
  const std::filesystem::path logFile = folder.Path() / (name + ".log");
  const std::string command = "printf 'step " + std::to_string(seconds) + "\\nquit\\n' | " +
                              std::string(LORIMEND_PLAYTEST_PROGRAM) + " --data-dir " + folder.Path().string() +
                              " --content-url " + server.BaseUrl() + " >/dev/null 2>" + logFile.string();
  EXPECT_EQ(std::system(command.c_str()), 0) << name;
  return Files::Read(logFile).value_or("");
}

}  // namespace lorimend::testing
