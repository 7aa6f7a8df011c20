/*
 * Runs the application inside the test on a clock that the test steps, against a local server that
 * serves an in-memory tree of published content. SetUp fills the tree, a test may then edit it,
 * and Launch hands it to the server and starts the application, so edits and settings belong
 * before Launch. The driver exists only between Launch and Close, and the tapping, waiting and
 * screen-reading helpers all go through it. The play loops tap at most one control, step the clock
 * and look again. Saves are read from the data folder, which outlives Close and so carries
 * progress into the next Launch.
 */
#include "journeys/StoryJourney.h"

#include "devtools/panel/DevToolsPanel.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/core/Scheduler.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/io/Zip.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/config/CommonConfigDocuments.h"
#include "game/content/config/CommonRemoteConfigCache.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/hud/AutoPlayController.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/FtuePanel.h"
#include "game/panels/UIManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/save/UserDataManager.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace lorimend::testing {
namespace {

// These are endings of screen paths, compared by Find. Parents are spelled out where the last name
// alone would be ambiguous, as with the two closeButton entries below.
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
// The limited-time offer that a later launch opens at its first video.
constexpr std::string_view LIMITED_OFFER_CLOSE = "LimitedTimeOffersPanel/card/closeButton";

Vec2 Centre(const playtest::ScreenItem& item) { return {item.x + item.width / 2, item.y + item.height / 2}; }

ZB_EpisodePlayer* Player() { return DependencyResolver::Resolve<ZB_EpisodePlayer>(); }

constexpr const char* MANIFEST = "pathrouter_internal.json";
constexpr const char* REMOTE_CONFIG = "/remote_config.json";
constexpr const char* DEV_TOOLS_SETTINGS = "tools/developer.json";
constexpr const char* DEV_TOOLS_PATCH = "dev-tools.json";
constexpr const char* DEV_TOOLS_HOLD_AREA = "devToolsHoldArea";
constexpr std::string_view DEV_TOOLS_BUTTON = "devToolsButton";
// Shown once the consent card and the first pop-ups are out of the way.
constexpr std::string_view SHOP_BUTTON = "TopBar/row/shopButton";
constexpr double REACH_GAME_SECONDS = 60;
// The first chapter's mission pop-up opens a few lines in, over the top bar; it is answered before the hold.
constexpr double POP_UPS_SETTLE_SECONDS = 10;
constexpr const char* CHAPTER_FILE = "chapter.json";
constexpr const char* MEDIA_ROOT = "/legacy/development/wexborne/Chapter";

// The closing slash matters to PublishChapter's prefix search: without it, a folder ending in
// "Chapter1" would also match one ending in "Chapter10".
std::string MediaFolder(float chapter) { return MEDIA_ROOT + R2CloudConfig::ChapterIdString(chapter) + "/"; }

// What the sandbox's remote configuration serves: a key, and its text.
struct ServedRemoteConfig {
  // JSON text held as a string inside the outer JSON, so it has to be parsed a second time.
  std::string commonConfigJson;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v(CommonRemoteConfigRouter::RC_COMMON_CONFIG_KEY, commonConfigJson);
  }
};

}  // namespace

// Keys are server paths: the file a/b.json under the root becomes "/a/b.json", with forward
// slashes on every platform.
std::map<std::string, std::string> ReadPublishedTree(const std::filesystem::path& root) {
  std::map<std::string, std::string> published;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    published["/" + std::filesystem::relative(entry.path(), root).generic_string()] = *Files::Read(entry.path());
  }
  return published;
}

// Writes the served story's id into the application's kept configuration before it starts, so the
// first start already knows which story to load. The function returns void because the ASSERT
// macros leave it with a bare return.
void ChooseServedStory(const std::filesystem::path& dataDir, const std::map<std::string, std::string>& tree) {
  const std::filesystem::path kept = dataDir / "persistent" / CommonRemoteConfigCache::FOLDER /
                                     (std::string(CommonRemoteConfigRouter::RC_COMMON_CONFIG_KEY) + ".json");
  // On a later launch the kept document stands, with whatever the previous run stored in it.
  if (std::filesystem::exists(kept)) return;
  auto served = tree.find(REMOTE_CONFIG);
  ASSERT_NE(served, tree.end()) << "the tree serves no " << REMOTE_CONFIG;
  std::optional<ServedRemoteConfig> values = ParseJson<ServedRemoteConfig>(served->second);
  ASSERT_TRUE(values) << served->second;
  std::optional<CommonConfigDto> document = ParseJson<CommonConfigDto>(values->commonConfigJson);
  ASSERT_TRUE(document && !document->config.story.storyId.empty()) << values->commonConfigJson;
  // The story alone, every other value at its default: the rest arrives with the live value, as on a first launch.
  CommonConfigDto story;
  story.config.story.storyId = document->config.story.storyId;
  std::filesystem::create_directories(kept.parent_path());
  ASSERT_TRUE(Files::WriteAtomically(kept, WriteJson(story)));
}

// Runs before each test, so one test's edits to the tree never reach the next.
void StoryJourney::SetUp() { tree = ReadPublishedTree(LORIMEND_FIXTURE_CONTENT); }

// Replaces the whole tree, so it has to come before any chapter is published or unlisted.
void StoryJourney::UseSampleStory() { tree = ReadPublishedTree(LORIMEND_SAMPLE_CONTENT); }

// The kept configuration and the served content must be in place before Start. If Start reports an
// error, the assertion returns early and the driver stays empty.
void StoryJourney::Launch() {
  ChooseServedStory(folder.Path(), tree);
  for (const auto& [path, body] : tree) server.Serve(path, body);
  Options options;
  options.dataDir = folder.Path();
  options.contentUrl = server.BaseUrl();
  options.settingsFile = settingsFile;
  application.emplace(options, Application::Clocking::Stepped);
  ASSERT_EQ(application->Start(), std::nullopt);
  driver.emplace(*application);
}

// The driver goes first because it was built on the application. Without a running application
// this does nothing, so it may be called twice.
void StoryJourney::Close() {
  driver.reset();
  if (application) application->Shutdown();
  application.reset();
}

// Writes a copy of the shipped developer settings with the authoring chapter blanked, and points
// settingsFile at it for the next Launch. If the shipped file can't be read, the copy starts from
// "{}" and holds just that one value.
void StoryJourney::UseDevTools() {
  const std::filesystem::path shipped =
      std::filesystem::path(LORIMEND_SAMPLE_SOURCES).parent_path() / DEV_TOOLS_SETTINGS;
  auto patch = nlohmann::ordered_json::parse(Files::Read(shipped).value_or("{}"));
  patch["developer"]["authoringChapter"] = "";
  settingsFile = folder.Path() / DEV_TOOLS_PATCH;
  ASSERT_TRUE(Files::WriteAtomically(*settingsFile, patch.dump(2)));
}

void StoryJourney::HoldDevToolsArea(double seconds) {
  Scene* scene = SceneManager::Get().Active();
  Node* area = scene ? scene->Root().FindDescendant(DEV_TOOLS_HOLD_AREA, true) : nullptr;
  ASSERT_NE(area, nullptr) << "no " << DEV_TOOLS_HOLD_AREA << " in the game scene";
  const Vec2 centre = area->WorldRect().Center();
  // World y grows upwards and window y downwards, hence the flip: on a screen 960 high, a centre
  // at y 900 is pressed at 60.
  driver->Press({centre.x, SceneManager::Get().ScreenSize().y - centre.y});
  driver->Step(seconds);
  driver->Release();
}

// The button is awaited twice because a pop-up may cover it again after it first shows; Linger
// answers such pop-ups in between.
void StoryJourney::ReachStoryForDevTools() {
  ASSERT_TRUE(ReachItem(SHOP_BUTTON, REACH_GAME_SECONDS)) << DescribeScreen();
  Linger(POP_UPS_SETTLE_SECONDS);
  ASSERT_TRUE(ReachItem(SHOP_BUTTON, REACH_GAME_SECONDS)) << DescribeScreen();
}

void StoryJourney::OpenDevTools() {
  ReachStoryForDevTools();
  HoldDevToolsArea(DEV_TOOLS_HOLD_SECONDS);
  ASSERT_TRUE(TapItem(DEV_TOOLS_BUTTON)) << DescribeScreen();
  auto* panel = DependencyResolver::Resolve<DevToolsPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsOpen());
}

std::string StoryJourney::PackagePath(float chapter) {
  const std::string name = R2CloudConfig::ChapterFolderName(chapter);
  return std::string(STORY_ROOT) + name + "/" + name + ".zip";
}

// Unpacks the chapter's served zip through temporary files in the data folder, and removes them so
// that the next call doesn't pick up stale entries. A chapter with no package in the tree makes
// at() throw. Checks here are EXPECT, since ASSERT can't be used in a function that returns a
// value.
std::vector<ZipEntry> StoryJourney::PackageEntries(float chapter) {
  const std::filesystem::path archive = folder.Path() / "package.zip";
  const std::filesystem::path unpacked = folder.Path() / "unpacked";
  std::vector<ZipEntry> entries;
  EXPECT_TRUE(Files::WriteAtomically(archive, tree.at(PackagePath(chapter))));
  // Extraction keeps off the main thread; the scheduler takes the first thread that asks for it as the main one.
  Scheduler::Get();
  ZipResult extracted;
  // Joined at once, so the result is complete before it is checked and the captured locals outlive
  // the thread.
  std::thread([&] { extracted = Zip::ExtractNow(archive, unpacked, {}, CancelToken()); }).join();
  EXPECT_TRUE(extracted.Ok());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked)) {
    if (!entry.is_regular_file()) continue;
    entries.push_back({std::filesystem::relative(entry.path(), unpacked).generic_string(), *Files::Read(entry.path())});
  }
  std::filesystem::remove_all(unpacked);
  std::filesystem::remove(archive);
  return entries;
}

// A package without the file records a test failure and yields an empty string.
std::string StoryJourney::ChapterJson(float chapter) {
  for (auto& entry : PackageEntries(chapter))
    if (entry.name == CHAPTER_FILE) return entry.content;
  ADD_FAILURE() << "chapter " << chapter << " has no " << CHAPTER_FILE;
  return {};
}

// Builds the chapter from another one's package with the chapter text swapped. PublishChapter(2,
// json, 1) takes chapter 1's entries, puts json in as chapter.json, copies chapter 1's media to
// chapter 2's folder and lists chapter 2 in the manifest. With equal numbers the chapter is
// rewritten in place and no media is copied.
void StoryJourney::PublishChapter(float chapter, const std::string& chapterJson, float mediaFrom) {
  std::vector<ZipEntry> entries = PackageEntries(mediaFrom);
  for (auto& entry : entries)
    if (entry.name == CHAPTER_FILE) entry.content = chapterJson;
  tree[PackagePath(chapter)] = ZipBytes(entries);
  if (chapter != mediaFrom) {
    const std::string from = MediaFolder(mediaFrom), to = MediaFolder(chapter);
    // Copies are gathered apart so that the tree doesn't grow while it is being walked. The insert
    // keeps existing keys, so media the target chapter already has is not overwritten.
    std::map<std::string, std::string> copies;
    for (const auto& [path, body] : tree)
      if (path.starts_with(from)) copies[to + path.substr(from.size())] = body;
    tree.insert(copies.begin(), copies.end());
  }
  const std::string manifestPath = std::string(STORY_ROOT) + MANIFEST;
  auto manifest = nlohmann::ordered_json::parse(tree.at(manifestPath));
  auto& rows = manifest["chapters"];
  for (const auto& row : rows)
    if (row["chapterId"].get<float>() == chapter) return;
  // The first row serves as a template, and only its id changes; the manifest therefore needs at
  // least one row.
  auto row = rows.front();
  row["chapterId"] = chapter;
  // Goes in before the first larger id, which keeps ascending rows in order: 2 lands between 1 and
  // 3, and a number above them all goes to the end.
  auto later =
      std::ranges::find_if(rows, [&](const auto& each) { return each["chapterId"].template get<float>() > chapter; });
  rows.insert(later, row);
  tree[manifestPath] = manifest.dump(2);
}

// Removes the manifest rows and the package; the chapter's media and the total count stay as they
// were.
void StoryJourney::UnlistChapter(float chapter) {
  const std::string manifestPath = std::string(STORY_ROOT) + MANIFEST;
  auto manifest = nlohmann::ordered_json::parse(tree.at(manifestPath));
  auto& rows = manifest["chapters"];
  // erase returns the row after the removed one, so the loop steps forward only when it keeps a
  // row. The end is asked for again each time because erasing invalidates it.
  for (auto row = rows.begin(); row != rows.end();)
    row = (*row)["chapterId"].get<float>() == chapter ? rows.erase(row) : row + 1;
  tree[manifestPath] = manifest.dump(2);
  tree.erase(PackagePath(chapter));
}

// The total is separate from the rows: publishing or unlisting a chapter doesn't change it, so a
// test can announce more chapters than are listed.
void StoryJourney::SetTotalChapters(int total) {
  const std::string manifestPath = std::string(STORY_ROOT) + MANIFEST;
  auto manifest = nlohmann::ordered_json::parse(tree.at(manifestPath));
  manifest["totalChaptersCount"] = total;
  tree[manifestPath] = manifest.dump(2);
}

// Returns the first tappable match in screen order; an empty text accepts any label. The ending is
// compared as plain characters, so a short one may also match a longer name.
std::optional<playtest::ScreenItem> StoryJourney::Find(std::string_view pathSuffix, std::string_view text) const {
  for (const auto& item : driver->Screen()) {
    if (!item.tappable || !item.path.ends_with(pathSuffix)) continue;
    if (text.empty() || item.text == text) return item;
  }
  return std::nullopt;
}

// Sends the tap without stepping the clock, so callers step before they look for its effect.
bool StoryJourney::TapItem(std::string_view pathSuffix, std::string_view text) {
  std::optional<playtest::ScreenItem> item = Find(pathSuffix, text);
  if (!item) return false;
  driver->Tap(Centre(*item));
  return true;
}

// With picks queued, only a choice whose text equals the front one is tapped, and it then leaves
// the queue: {"A", "B"} becomes {"B"} once A is tapped. If the front pick isn't on screen, nothing
// is tapped and it stays queued. With no picks, the first choice listed is taken.
bool StoryJourney::TapChoice() {
  for (const auto& item : driver->Screen()) {
    // "hoice" matches both "Choice" and "choice" in a path.
    if (!item.tappable || item.text.empty() || item.path.find("hoice") == std::string::npos) continue;
    if (!picks.empty() && item.text != picks.front()) continue;
    driver->Tap(Centre(item));
    if (!picks.empty()) picks.erase(picks.begin());
    return true;
  }
  return false;
}

bool StoryJourney::TapWhateverPopsUp() {
  return TapItem(MISSION_START) || TapItem(MISSION_CLAIM) || TapItem(REMOVE_ADS_CLOSE) || TapItem(LIMITED_OFFER_CLOSE);
}

// Clears only the consent card and pop-ups while waiting; it never taps choices or the next
// button. The limit counts stepped seconds, and the last look covers the final step.
bool StoryJourney::ReachItem(std::string_view pathSuffix, double limitSeconds) {
  for (double waited = 0; waited < limitSeconds && !Find(pathSuffix); waited += STEP_SECONDS) {
    if (!TapItem(CONSENT)) TapWhateverPopsUp();
    driver->Step(STEP_SECONDS);
  }
  return Find(pathSuffix).has_value();
}

// Makes at most one tap, in order of precedence: whatever may lie over the story first, then the
// story's own controls, then auto-play. The end panel's play-next button is used only when
// playNext is set. False means nothing was tapped.
bool StoryJourney::TapWhateverAdvances() {
  if (TapItem(CONSENT) || TapItem(AD_CLOSE) || TapWhateverPopsUp()) return true;
  if (TapChoice() || TapItem(CONTINUE) || TapItem(NEXT)) return true;
  if (playNext && TapItem(PLAY_NEXT)) return true;
  ZB_EpisodePlayer* player = Player();
  AutoPlayController* autoPlay = player ? player->autoPlayController.Get() : nullptr;
  if (!autoPlay || !autoPlay->IsVisible()) return false;
  // The first hint holds the story until the toggle is tapped; a paused auto-play waits for it too.
  if ((FtuePanel::BlockingVisible() || autoPlay->IsWaitingForTap()) && TapItem(TOGGLE)) return true;
  // With autoPlayOnly set, the story runs at auto-play's own pace.
  return !autoPlayOnly && autoPlay->FastForwardUsable() && TapItem(FAST_FORWARD);
}

// The condition is checked before each tap, so the awaited state isn't tapped away. It runs once
// per step and once more when time runs out, so a callback that counts or records must allow for
// that.
bool StoryJourney::PlayUntil(const std::function<bool()>& done, double limitSeconds) {
  for (double played = 0; played < limitSeconds; played += STEP_SECONDS) {
    if (done()) return true;
    TapWhateverAdvances();
    driver->Step(STEP_SECONDS);
  }
  return done();
}

// Lets time pass while closing pop-ups only; choices, the next button and adverts are left alone.
void StoryJourney::Linger(double seconds) {
  for (double waited = 0; waited < seconds; waited += STEP_SECONDS) {
    TapWhateverPopsUp();
    driver->Step(STEP_SECONDS);
  }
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

// Gives 0 while there is no player or no chapter loaded; a fractional number is cut, so 1.5 reads
// as 1.
int StoryJourney::Chapter() const {
  ZB_EpisodePlayer* player = Player();
  return player && player->Chapter() ? static_cast<int>(player->CurrentChapter()) : 0;
}

// Reads the stored preferences rather than the running game's memory, so it shows what was really
// saved and also works after Close. Text that doesn't parse as a save gives nullopt.
std::optional<GameData> StoryJourney::SavedGame() const {
  Preferences store(folder.Path() / "persistent" / Preferences::FILE_NAME);
  return ParseJson<GameData>(store.GetString(UserDataManager::SAVE_KEY));
}

std::string StoryJourney::RelaunchProgram(const std::string& name, double seconds) {
  return RelaunchProgram(name, {"step " + std::to_string(seconds)}, nullptr);
}

// Runs the playtest program to its end as a separate process on the same data folder and server,
// so its saves are there for the next Launch. Commands go in through a file, with "quit" added
// last so that the program ends. Its standard output goes to answers if that isn't null, and its
// error output is returned as the log, even after a failing exit code has been recorded.
std::string StoryJourney::RelaunchProgram(const std::string& name, const std::vector<std::string>& commands,
                                          std::string* answers) {
  const std::filesystem::path base = folder.Path() / name;
  std::string script;
  for (const auto& line : commands) script += line + "\n";
  EXPECT_TRUE(Files::WriteAtomically(base.string() + ".in", script + "quit\n"));
  const std::string command = std::string(LORIMEND_PLAYTEST_PROGRAM) + " --data-dir " + folder.Path().string() +
                              " --content-url " + server.BaseUrl() + " <" + base.string() + ".in >" + base.string() +
                              ".out 2>" + base.string() + ".log";
  EXPECT_EQ(std::system(command.c_str()), 0) << name;
  if (answers) *answers = Files::Read(base.string() + ".out").value_or("");
  return Files::Read(base.string() + ".log").value_or("");
}

}  // namespace lorimend::testing
