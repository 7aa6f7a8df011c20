#pragma once
// A launch of the game played through the playtest driver's taps alone, as a player would: against a loopback server
// that serves the published fixture story, a variant of it that a journey edits first, or the published sample story
// that ships with the game. The game is only read for what a journey asserts.

#include "app/Application.h"
#include "app/PlaytestDriver.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/state/GameData.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"
#include "testing/ZipFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::testing {

// Where the sandbox's remote configuration is served, and what it serves there: a key, and its text.
inline constexpr const char* REMOTE_CONFIG = "/remote_config.json";
struct ServedRemoteConfig {
  std::string commonConfigJson;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v(CommonRemoteConfigRouter::RC_COMMON_CONFIG_KEY, commonConfigJson);
  }
};

// A published content tree as the loopback server serves it: path → body.
std::map<std::string, std::string> ReadPublishedTree(const std::filesystem::path& root);
// The story that a served tree's remote configuration names; empty when it names none.
std::string ServedStoryId(const std::map<std::string, std::string>& tree);
// Sets a data folder to play the story that a served tree's remote configuration names, as a device plays it once an
// earlier launch has been told so, whatever story the shipped catalog names. A value the folder already keeps stays.
void ChooseServedStory(const std::filesystem::path& dataDir, const std::map<std::string, std::string>& tree);

class StoryJourney : public ::testing::Test {
 protected:
  // The fixture story's content root on the server, which the variant helpers below edit.
  static constexpr const char* STORY_ROOT = "/stories/wexborne/content/1.0/development/";

  void SetUp() override;
  void TearDown() override { Close(); }

  // The served tree before launch: path → body.
  std::map<std::string, std::string> tree;
  // A merge patch over the shipped settings for the next launch, as --settings gives it.
  std::optional<std::filesystem::path> settingsFile;

  // The published sample story in place of the fixture, for the journeys that play the sample itself.
  void UseSampleStory();
  void Launch();
  void Close();

  // Variant trees: a published chapter package's files, unpacked with the game's own extractor, and the package
  // published again as `chapter` with `chapterJson` in place of its chapter file, the media of chapter `mediaFrom`
  // beside it and a manifest row added when the manifest has none.
  static std::string PackagePath(float chapter);
  std::vector<ZipEntry> PackageEntries(float chapter);
  std::string ChapterJson(float chapter);
  void PublishChapter(float chapter, const std::string& chapterJson, float mediaFrom);
  void UnlistChapter(float chapter);
  void SetTotalChapters(int total);

  std::optional<playtest::ScreenItem> Find(std::string_view pathSuffix, std::string_view text = {}) const;
  bool TapItem(std::string_view pathSuffix, std::string_view text = {});
  // One tap that answers a pop-up the game opens over the story by itself: a mission's start or claim, the
  // remove-ads offer's close, the limited-time offer's close.
  bool TapWhateverPopsUp();
  // Taps past the consent card and whatever pops up until an item with this path suffix shows; false at the limit.
  bool ReachItem(std::string_view pathSuffix, double limitSeconds);
  // One tap of whatever moves the story on, if anything does: consent, an ad's close, a pop-up's answer, the chosen
  // option, the chapter-end continue, the next button, the auto-play toggle while it waits, fast-forward; the end
  // panel's play next only when `playNext` is set.
  bool TapWhateverAdvances();
  // Steps for `seconds` as a player who stops to look: nothing is tapped but the answer to a pop-up.
  void Linger(double seconds);
  // Steps and taps until `done`, within a limit of game time.
  bool PlayUntil(const std::function<bool()>& done, double limitSeconds = PLAY_LIMIT_SECONDS);

  // The chapter-end panel, and the panel that closes the story once no chapter is left.
  bool OnEndPanel() const;
  bool OnStoryEndPanel() const;
  // What the screen shows, a line an item, for a failure's message.
  std::string DescribeScreen() const;
  int Chapter() const;
  std::optional<GameData> SavedGame() const;
  // Runs the driver program on the same data folder for `seconds`, then quits; its log.
  std::string RelaunchProgram(const std::string& name, double seconds);
  // The same with the driver's own commands before the quit; its answers, a line each.
  std::string RelaunchProgram(const std::string& name, const std::vector<std::string>& commands, std::string* answers);

  // The developer tools in the game scene for the next launch: the store build turned off by tools/developer.json,
  // and the authoring chapter, which the shipped settings may name for the sample, cleared.
  void UseDevTools();
  // Past the consent card and the first pop-ups, with nothing over the top bar.
  void ReachStoryForDevTools();
  // A finger on the chapter title's hidden area for this long, then lifted.
  void HoldDevToolsArea(double seconds);
  // After UseDevTools and Launch: past the consent card, a full hold, then the DEV button; the panel is open.
  void OpenDevTools();
  static constexpr double DEV_TOOLS_HOLD_SECONDS = 15.1;

  // The labels of the options to pick, in the order the choices come.
  std::vector<std::string> picks;
  bool playNext = false;
  bool autoPlayOnly = false;

  TempFolder folder;
  ContentServer server;
  LogCapture log;
  std::optional<Application> application;
  std::optional<PlaytestDriver> driver;

  static constexpr double PLAY_LIMIT_SECONDS = 400;
  static constexpr double STEP_SECONDS = 0.25;

 private:
  bool TapChoice();
};

}  // namespace lorimend::testing
