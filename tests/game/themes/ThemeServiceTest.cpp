/*
 * Takes themes from a published package to the active state, then compares the service's answers,
 * the unpacked folder, the requests the server saw and the count of change events. The service is
 * reached through static calls, and it remembers finished and failed loads, so the order of
 * requests within a test matters. Where the moment between request and answer counts, a test holds
 * the task itself and awaits it later.
 */
#include "ThemeFixture.h"
#include "engine/core/Format.h"
#include "testing/LogCapture.h"

#include <filesystem>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using testing::ZipEntry;

// Both text styles name the same slot in different case, red first, so a lookup shows which one
// wins. The JSON escapes stand as written in the raw string, so the sprite path decodes to
// \art\bubble.png.
constexpr const char* NOIR = R"({"themeId":"noir","revision":"3",
  "textStyles":[{"slotKey":"dialoguetext","hasColorOverride":true,"color":"#FF0000"},
                {"slotKey":"DialogueText","hasColorOverride":true,"color":"#00FF00"}],
  "spriteSlots":[{"slotKey":"NpcDialogueBubble","mode":"spriteswap","spritePath":"\\art\\bubble.png"}]})";

class ThemeServiceTest : public testing::ThemeFixture {};

TEST_F(ThemeServiceTest, DownloadsUnpacksAndActivatesTheTheme) {
  // The package is published as Noir while its manifest says noir, which tells the id used for the
  // address and the folder from the one reported as active. The art/ entry follows a file already
  // inside that folder, so unpacking has to accept both.
  Publish("Noir", NOIR, {{"art/bubble.png", "picture"}, {"art/", ""}});
  auto manifest = Apply(" Noir ");

  ASSERT_NE(manifest, nullptr);
  EXPECT_EQ(manifest, ThemeService::ActiveManifest());
  EXPECT_EQ(ThemeService::ActiveThemeId(), "noir");  // the manifest's own id
  EXPECT_EQ(ThemeService::ActiveStoryId(), "story");
  fs::path root = Bundles() / "Noir";  // the id as requested, trimmed, case kept
  EXPECT_EQ(ThemeService::ActiveExtractedRoot(), root);
  EXPECT_EQ(testing::ReadFile(root / "art" / "bubble.png"), "picture");
  EXPECT_FALSE(fs::exists(root / "theme.zip"));
  EXPECT_EQ(changes, 1);

  std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // rfind from position 0 is a test for a prefix. The time stamp after ?t= is left out of the
  // comparison.
  EXPECT_EQ(requests[0].rfind(PackagePath("Noir") + "?t=", 0), 0u) << requests[0];

  auto style = ThemeService::FindTextStyle(ThemeTextSlotKey::DialogueText);
  ASSERT_TRUE(style);
  EXPECT_EQ(style->color, "#FF0000");  // the first style of a slot wins
  auto slot = ThemeService::FindSpriteSlot(ThemeSpriteSlotKey::NpcDialogueBubble);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->ParsedMode(), ThemeSpriteOverrideMode::SpriteSwap);
  EXPECT_FALSE(ThemeService::FindSpriteSlot(ThemeSpriteSlotKey::NpcThoughtBubble));
}

TEST_F(ThemeServiceTest, TheActiveThemeAgainIsAnsweredAtOnce) {
  auto first = Activate("noir", NOIR);
  ASSERT_NE(first, nullptr);
  // Called without Await, which would step frames and so hide a task that was not done on return.
  Task<std::shared_ptr<const ThemeManifest>> again = ThemeService::ApplyForStoryAsync("story", "noir", &config);

  ASSERT_TRUE(again.Succeeded());  // within the call, without a frame
  EXPECT_EQ(again.Result(), first);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(server.Count(PackagePath("noir")), 1);
}

TEST_F(ThemeServiceTest, AFinishedLoadIsTakenAgainWithItsOwnFolder) {
  Activate("a", R"({"themeId":"a"})");
  Activate("b", R"({"themeId":"b"})");
  // The events come from a, b and a again, while the server has seen a single request for a. The
  // reused load therefore counts as a change and brings its own folder back with it.
  auto again = Apply("a");

  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->themeId, "a");
  EXPECT_EQ(ThemeService::ActiveExtractedRoot(), Bundles() / "a");
  EXPECT_EQ(server.Count(PackagePath("a")), 1);
  EXPECT_EQ(changes, 3);
}

TEST_F(ThemeServiceTest, AFailedLoadRaisesTheEventAndCompletesWithNone) {
  struct Case {
    const char* themeId;
    int status;
    std::string body;
    std::string message;
  };
  std::string notFound = server.Url(PackagePath("missing"));
  // An empty body with status 200 counts as a failed download, just like the 404. The other bodies
  // arrive but fail later: one is no zip, one has no manifest and one holds JSON that breaks off.
  std::vector<Case> cases = {
      {"missing", 404, "", "download failed: " + server.Url(PackagePath("missing"))},
      {"empty", 200, "", "download failed: " + server.Url(PackagePath("empty"))},
      {"garbage", 200, "not a zip at all", "Failed to load theme 'garbage': "},
      {"bare", 200, testing::ZipBytes({{"art/a.png", "x"}}), "manifest.json missing inside theme.zip for bare"},
      {"broken", 200, testing::ZipBytes({{"manifest.json", "{\"themeId\": "}}), "Failed to load theme 'broken': "},
  };
  for (const Case& c : cases) {
    // Gives the failure an active theme to drop. The count is read after this step because
    // activating the good theme raises an event of its own.
    Activate("good", R"({"themeId":"good"})");
    int before = changes;
    testing::LogCapture log;
    server.Serve(PackagePath(c.themeId), c.body, c.status);

    EXPECT_EQ(Apply(c.themeId), nullptr) << c.themeId;
    EXPECT_EQ(ThemeService::ActiveManifest(), nullptr) << c.themeId;
    EXPECT_TRUE(ThemeService::ActiveExtractedRoot().empty()) << c.themeId;
    EXPECT_EQ(changes, before + 1) << c.themeId;
    EXPECT_TRUE(log.Contains(c.message)) << c.themeId;

    // A theme that failed stays failed for the process, without asking the server again.
    int requests = server.Count(PackagePath(c.themeId));
    EXPECT_EQ(Apply(c.themeId), nullptr) << c.themeId;
    EXPECT_EQ(server.Count(PackagePath(c.themeId)), requests) << c.themeId;
    // The remembered failure raises the event again, although no theme was active any more.
    EXPECT_EQ(changes, before + 2) << c.themeId;
  }
}

TEST_F(ThemeServiceTest, OnlyTheLatestRequestBecomesActiveOrTouchesTheDisk) {
  server.Trickle(PackagePath("a"), 1, true);
  Publish("b", R"({"themeId":"b"})");
  // Both requests are made before a frame is stepped, so b replaces a while the load of a is still
  // open.
  auto first = ThemeService::ApplyForStoryAsync("story", "a", &config);
  auto second = ThemeService::ApplyForStoryAsync("story", "b", &config);
  ASSERT_NE(Await(second), nullptr);
  EXPECT_EQ(changes, 1);

  server.Release();  // the replaced theme's package arrives last
  // A replaced request ends in success with a null manifest, since Await would record a failed
  // task as a test failure. It raises no event and leaves no folder.
  EXPECT_EQ(Await(first), nullptr);
  EXPECT_EQ(ThemeService::ActiveThemeId(), "b");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(fs::exists(Bundles() / "a"));

  // Nothing of the replaced load is kept: asking for its theme again fetches it, and this time its (unreadable)
  // package is unpacked and fails as its own.
  testing::LogCapture log;
  // Apply does not return until its load ends, so the server has to be released before the call.
  server.Release();
  EXPECT_EQ(Apply("a"), nullptr);
  EXPECT_EQ(server.Count(PackagePath("a")), 2);
  EXPECT_TRUE(log.Contains("Failed to load theme 'a'"));
  EXPECT_EQ(changes, 2);
}

TEST_F(ThemeServiceTest, ASecondRequestDuringALoadWaitsForItRatherThanTakingTheOldTheme) {
  auto old = Activate("a", R"({"themeId":"a"})");
  ASSERT_NE(old, nullptr);
  server.Trickle(PackagePath("b"), 1, true);
  auto first = ThemeService::ApplyForStoryAsync("story", "b", &config);
  auto second = ThemeService::ApplyForStoryAsync("story", "b", &config);
  // With a still active, the second request must not be answered with it. It stays open until the
  // load of b ends, and one download serves both requests.
  EXPECT_FALSE(second.IsDone());
  server.Release();  // an unreadable package: the load fails for both
  EXPECT_EQ(Await(second), nullptr);
  EXPECT_EQ(Await(first), nullptr);
  EXPECT_EQ(server.Count(PackagePath("b")), 1);
}

TEST_F(ThemeServiceTest, ABlankThemeIdClearsTheActiveTheme) {
  Activate("noir", NOIR);
  // The id is blank once trimmed. Clearing is a success with no manifest, and it raises the second
  // event after the activation.
  EXPECT_EQ(Apply(" \t "), nullptr);
  EXPECT_EQ(ThemeService::ActiveManifest(), nullptr);
  EXPECT_FALSE(ThemeService::FindTextStyle(ThemeTextSlotKey::DialogueText));
  EXPECT_EQ(changes, 2);
}

TEST_F(ThemeServiceTest, WithoutContentServerSettingsNothingChanges) {
  Activate("noir", NOIR);
  // The missing config is decided before the id. An empty id would otherwise clear the theme, yet
  // here the theme and the story both stay as they were.
  EXPECT_EQ(Await(ThemeService::ApplyForStoryAsync("other", "", nullptr)), nullptr);
  EXPECT_NE(ThemeService::ActiveManifest(), nullptr);
  EXPECT_EQ(ThemeService::ActiveStoryId(), "story");
  EXPECT_EQ(changes, 1);
}

TEST_F(ThemeServiceTest, ClearForgetsTheThemeAndTheStory) {
  Activate("noir", NOIR);
  ThemeService::Clear();
  EXPECT_EQ(ThemeService::ActiveManifest(), nullptr);
  EXPECT_EQ(ThemeService::ActiveThemeId(), "");
  EXPECT_TRUE(ThemeService::ActiveExtractedRoot().empty());
  EXPECT_EQ(ThemeService::ActiveStoryId(), "");
  EXPECT_EQ(changes, 2);
  // With the id forgotten, the same theme is activated again from its finished load.
  EXPECT_NE(Apply("noir"), nullptr);
  EXPECT_EQ(server.Count(PackagePath("noir")), 1);
}

TEST_F(ThemeServiceTest, ThemeIdsThatLeaveTheThemeFolderAreRefusedBeforeTheDisk) {
  fs::path persistent = data.Path() / "persistent";
  // The comma expression creates the folder before it yields the path, so the file has somewhere
  // to go. This file and the manifest below would show whether a refused id had deleted or
  // replaced anything.
  testing::WriteFile((fs::create_directories(persistent), persistent / "preferences.db"), "keep");
  fs::create_directories(Bundles() / "other");
  testing::WriteFile(Bundles() / "other" / "manifest.json", "{}");
  // Joined to the theme folder, ".." and "x/../.." both lead to persistent, "." is the theme
  // folder itself, and the absolute "/etc" would replace the base altogether.
  for (const char* themeId : {"..", "../other", "x/../..", "/etc", "a\\..\\..", "."}) {
    testing::LogCapture log;
    EXPECT_EQ(Apply(themeId), nullptr) << themeId;
    EXPECT_TRUE(log.Contains("refused theme id")) << themeId;
    EXPECT_EQ(testing::ReadFile(persistent / "preferences.db"), "keep") << themeId;
    EXPECT_TRUE(fs::exists(Bundles() / "other" / "manifest.json")) << themeId;
  }
  // The refusal also comes before any download.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ThemeServiceTest, APackageWithAnEntryOutsideItsFolderIsRefusedWhole) {
  testing::LogCapture log;
  // The entry climbs two folders from the theme's own, which would put it in persistent.
  Publish("hostile", R"({"themeId":"hostile"})", {{"../../escaped.png", "x"}});
  EXPECT_EQ(Apply("hostile"), nullptr);
  EXPECT_FALSE(fs::exists(data.Path() / "persistent" / "escaped.png"));
  EXPECT_FALSE(fs::exists(Bundles() / "escaped.png"));
  // The manifest is the first entry, ahead of the bad one, so its absence shows that good entries
  // are not kept either.
  EXPECT_FALSE(fs::exists(Bundles() / "hostile" / "manifest.json"));
  EXPECT_TRUE(log.Contains("Failed to load theme 'hostile'"));
}

TEST(ThemeServiceUrl, TheTimeStampJoinsAnyQuery) {
  // Holds the clock still, so the ticks read here equal those read inside CacheBrokenUrl. With a
  // running clock the two could differ.
  testing::SteppedFrames frames;
  std::string ticks = std::to_string(UtcTicksNow());
  EXPECT_EQ(ThemeService::CacheBrokenUrl("https://cdn/themes/a/theme.zip"),
            "https://cdn/themes/a/theme.zip?t=" + ticks);
  EXPECT_EQ(ThemeService::CacheBrokenUrl("https://cdn/theme.zip?v=2"), "https://cdn/theme.zip?v=2&t=" + ticks);
}

}  // namespace
}  // namespace lorimend
