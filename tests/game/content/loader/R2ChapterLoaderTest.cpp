/*
 * Drives whole chapter loads through R2ChapterLoader against a local content server and checks
 * what is left behind: the model, the asset map, the cache folders, the events and the log.
 * Publish zips the given files, serves them with a manifest and drops what was loaded before. Load
 * then steps frames until the task ends, and Loaded fetches the model from the registry. Publish
 * has to come before the load that is to see its package. The loader, registry and router are
 * reached through static calls, so TearDown unloads everything before the next test starts.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/io/Folders.h"
#include "engine/media/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/loader/ActorPortraitCatalog.h"
#include "game/content/loader/R2ChapterLoader.h"
#include "game/content/loader/RemoteAssetMap.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/content/loader/SdkProvidersInit.h"
#include "game/content/media/R2AudioPrewarmer.h"
#include "game/content/media/R2MediaCache.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/OffscreenRenderer.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using testing::ContentServer;
using testing::LogCapture;
using testing::OffscreenRenderer;
using testing::ReadFile;
using testing::SteppedFrames;
using testing::TempFolder;

// Frame budget for one wait, so work that never finishes ends as a failed expectation instead of a
// test run that hangs.
constexpr int MAX_FRAMES = 1200;
constexpr int RENDER_SIDE = 8;
constexpr const char* STORY = "wexborne";
// The three bytes of a UTF-8 byte order mark. Tests put it before the JSON to show that parsing
// skips it while the reported byte count includes it.
constexpr std::string_view BOM = "\xEF\xBB\xBF";

// Every key that the package format fills with a default when it is empty, absent or out of range.
constexpr std::string_view DEFAULTS_CHAPTER = R"json({
  "format": "Lorimend.ChapterV2",
  "chapterId": 7,
  "chapterTitle": "Rooftops",
  "musicFile": "theme.ogg",
  "musicVolume": 0,
  "voiceoverDuckLevel": -1,
  "muteDialogueVoice": true,
  "sceneBgms": [null, {"volume": 0.5}, {"musicFile": "night.ogg", "volume": 0, "sceneIds": ["roof"]}],
  "featureFlags": {"loopHoldRanges": FLAGS, "portraitZoom": FLAGS},
  "actors": [
    {"id": "mara", "portrait": "mara.png", "displayImage": "mara.png", "usePortraitZoom": true, "portraitZoom": 0,
     "portraitCenter": {"x": 0, "y": 0}},
    {"id": "jun", "color": "#f87171", "portrait": "missing.png", "portraitZoom": 2,
     "portraitCenter": {"x": 1.4, "y": -0.2}}
  ],
  "variables": [{"id": "heat", "icon": "mara.png", "startVal": 3}],
  "scenes": [
    {"id": "roof", "mode": "", "duration": 0, "segments": [
      {"videoFile": "intro.mp4", "useHoldWindow": true, "holdWindowStart": -3, "holdWindowEnd": 5, "playbackSpeed": 0,
       "clips": [
        {"id": "b1", "contentType": "narration", "volume": 0,
         "voiceClips": [{"voiceFile": "x.ogg"}, {"langCode": "FR", "voiceFile": "fr.ogg", "voiceGenVoiceId": "v1"},
                        null, {"langCode": "de"}],
         "missionRewardBrackets": [null, {"goalPercent": 50, "gems": 2, "statRewards": [{"varId": "heat", "delta": 1}]}]},
        {"id": "b2", "contentType": "Shout", "audioFile": "door.ogg",
         "options": [{"id": "o1", "label": "Stay", "iconFile": "mara.png", "varCosts": [{"varId": "heat", "delta": 2}]}]}
      ]},
      {"name": "quiet"}
    ]},
    {"id": "street", "mode": "SUBTITLE", "duration": 12}
  ]
})json";

// The language is written in small letters here and looked up as "FR" in the defaults test, so the
// lookup has to ignore case.
constexpr std::string_view LOCALIZATION =
    R"({"languages":["fr"],"entries":[{"clipId":"b1","field":"text","translations":[{"langCode":"fr","value":"Oui"}]}]})";

// Needs LORIMEND_TEST_DATA in the environment, because a path can't be built from the null that
// getenv returns without it.
std::string Png() { return ReadFile(fs::path(std::getenv("LORIMEND_TEST_DATA")) / "render" / "quadrants.png"); }

// Fills in both feature switches at once. Each pass searches from the start again, and the loop
// ends because neither "true" nor "false" contains the placeholder.
std::string WithFlags(bool on) {
  std::string json(DEFAULTS_CHAPTER);
  // The 5 is the length of the placeholder, so its whole text is replaced and the JSON gets a bare
  // boolean.
  for (size_t at; (at = json.find("FLAGS")) != std::string::npos;) json.replace(at, 5, on ? "true" : "false");
  return json;
}

// Smallest chapter that still parses: Titled("two") gives {"chapterTitle":"two"}. The doubled
// braces are fmt's escapes. The title goes in as it is, so it must not contain a double quote or a
// backslash.
std::string Titled(std::string_view title) { return fmt::format(R"({{"chapterTitle":"{}"}})", title); }

// The name is the path inside the zip, folder included, such as "Videos/intro.mp4".
struct PackageFile {
  std::string name;
  std::string content;
};

// An ASSERT in here leaves only this helper, not the test that called it, so the caller goes on
// after a failed zip.
void MakeZip(const fs::path& path, const std::vector<PackageFile>& files) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const PackageFile& file : files) {
    // The last argument 0 leaves the buffer with its owner. libzip reads it only when the archive
    // is closed, so the files must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, file.content.data(), file.content.size(), 0);
    ASSERT_GE(zip_file_add(archive, file.name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << file.name;
  }
  // The archive is written here. Before this call there is no finished zip for Publish to read.
  ASSERT_EQ(zip_close(archive), 0);
}

// Shared ground for the loader tests: a temporary data folder, a content server, the cloud
// settings and a scene holding the media cache. There is no audio prewarmer in it, so a test that
// needs decoded sound adds one itself.
class R2ChapterLoaderTest : public ::testing::Test {
 protected:
  // The folders point at the temporary directory before the cache is created, and the scene has to
  // be loaded before Active() can give the root that the cache's node hangs on.
  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = data.Path()}));
    config.devBaseUrl = server.BaseUrl();
    config.OnEnable();
    SceneManager::Get().Register("boot", [](Scene&) {});
    SceneManager::Get().LoadNow("boot");
    media = &SceneManager::Get().Active()->Root().AddChild("media").Add<R2MediaCache>();
    // Both handlers write to one list, as "loaded wexborne:3" or "failed 2", so a test can compare
    // kind, order and number of events at once. They are connected before anything a test
    // connects, which the test with the throwing handler relies on.
    R2ChapterLoader::OnChapterLoadedWithStory().Connect(owner, [this](const std::string& story, float chapter) {
      events.push_back(fmt::format("loaded {}:{}", story, ShortestText(chapter)));
    });
    R2ChapterLoader::OnChapterLoadFailed().Connect(
        owner, [this](float chapter) { events.push_back("failed " + ShortestText(chapter)); });
  }

  // Downloads the loads queued stop with the chapters, so nothing is left running when the test ends.
  void TearDown() override {
    R2ChapterLoader::UnloadEverything();
    frames.Step(2);
  }

  // Publishes one package for each chapter of the story under a new version stamp, and forgets what was loaded.
  void Publish(const std::string& story, const std::vector<std::pair<float, std::vector<PackageFile>>>& chapters) {
    std::string entries;
    // Raised once for each call, so a chapter published again gets a new package address and a new
    // publishing time. On the second call chapter 1.5 is served as /packages/wexborne/1.5-2.zip.
    ++stamp;
    for (const auto& [chapter, files] : chapters) {
      std::string name = fmt::format("/packages/{}/{}-{}.zip", StoryFolderKey(story), ShortestText(chapter), stamp);
      // Counted apart from the stamp because one call can write several zips. They lie directly in
      // the data folder, where the test of outside names expects leftovers to be.
      fs::path zip = data / ("package" + std::to_string(++zips) + ".zip");
      MakeZip(zip, files);
      server.Serve(name, ReadFile(zip));
      // The comma goes before every entry but the first, which is known by the list still being
      // empty.
      entries += fmt::format(R"({}{{"chapterId":{},"bundle":{{"url":"{}"}},"publishedAtUtc":"2026-12-{:02}"}})",
                             entries.empty() ? "" : ",", ShortestText(chapter), server.Url(name), stamp);
    }
    std::string manifest = R"({"chapters":[)" + entries + "]}";
    // The settings give a full address while the server takes a path, so the base address is cut
    // off the front.
    std::string path = config.GetContentManifestUrl(story, config.contentVersion).substr(server.BaseUrl().size());
    server.Serve(path, manifest);
    // Where a client that drops dot segments asks for it.
    server.Serve(fs::path(path).lexically_normal().string(), manifest);
    // Without this the router could answer from the manifest it already holds, and the new package
    // would not be asked for.
    R2ManifestRouter::ResetAll();
    // Only the chapters being published are unloaded. Another one loaded earlier stays until the
    // next load replaces it.
    for (const auto& [chapter, files] : chapters) R2ChapterLoader::UnloadChapter(story, chapter);
  }

  // Makes one path part of a story id: "../../escape" becomes "______escape". The cast matters
  // because isalnum is undefined for negative char values.
  static std::string StoryFolderKey(const std::string& story) {
    std::string key;
    for (char c : story) key += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return key;
  }

  // The load moves on only while frames are stepped, so the task is driven here until it ends or
  // the budget is used up. A load that answers false is an ordinary result for the caller to
  // check, but a task that does not succeed fails the test by itself.
  bool Load(const std::string& story, float chapter, R2ChapterLoader::MediaProgress progress = {},
            bool awaitMedia = false) {
    Task<bool> task = R2ChapterLoader::LoadChapter(story, chapter, std::move(progress), awaitMedia);
    for (int frame = 0; frame < MAX_FRAMES && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.Succeeded());
    return task.Succeeded() && task.Result();
  }

  // Null when the chapter is not registered. The returned pointer keeps the model alive after an
  // unload, which lets tests go on using addresses inside it.
  std::shared_ptr<StoryCreatorData> Loaded(const std::string& story, float chapter) {
    return RemoteEpisodeRegistry::GetOrNull(story, chapter);
  }

  // Members are destroyed in reverse order, so the settings go before the server and the temporary
  // folder they point at.
  SteppedFrames frames;
  OffscreenRenderer renderer{RENDER_SIDE, RENDER_SIDE};
  TempFolder data;
  ContentServer server;
  R2CloudConfig config;
  Object owner;
  // Owned by its scene node, not by the fixture. It dangles once a test destroys that node.
  R2MediaCache* media = nullptr;
  std::vector<std::string> events;
  int stamp = 0;
  int zips = 0;
};

// Turns every value into text so that one table can hold numbers, switches and enum values. The
// two passes show which defaults depend on the feature switches: with them off, the portrait zoom
// and centre and the hold window fall back to defaults even where the JSON has usable values.
TEST_F(R2ChapterLoaderTest, EveryEmptyOrOutOfRangeValueBecomesTheFormatsDefault) {
  struct Check {
    const char* what;
    std::string actual, expected;
  };
  for (bool flags : {true, false}) {
    SCOPED_TRACE(flags ? "switches on" : "switches off");
    Publish(STORY, {{3,
                     {{"chapter.json", WithFlags(flags)},
                      {"localization.json", std::string(LOCALIZATION)},
                      {"ActorIcons/mara.png", Png()},
                      {"Videos/intro.mp4", "video"}}}});
    LogCapture log;
    events.clear();
    ASSERT_TRUE(Load(STORY, 3));
    auto chapter = Loaded(STORY, 3);
    ASSERT_TRUE(chapter);
    ASSERT_EQ(chapter->scenes.size(), 2u);
    const StoryActor& mara = chapter->actors.at(0);
    const StoryActor& jun = chapter->actors.at(1);
    const VideoSegment& segment = chapter->scenes[0].segments.at(0);
    const VideoSegment& quiet = chapter->scenes[0].segments.at(1);
    const StoryClip& narration = segment.clips.at(0);
    const StoryClip& unknown = segment.clips.at(1);
    auto text = [](float value) { return ShortestText(value); };
    auto flag = [](bool value) { return std::string(BoolText(value)); };
    // With the switches on, the start of -3 becomes -1 and the end of 5 is kept. With them off
    // both are -1.
    std::string hold = flags ? "-1 5" : "-1 -1";
    // List entries that can't be used are dropped, not defaulted. Of three scene musics only
    // night.ogg stays, as one is null and one names no file. Of four voice lines only the French
    // one stays, as the others lack a language, lack a file or are null.
    for (const auto& [what, actual, expected] : {
             // The chapter was asked for as 3 while its JSON says 7. The name and the registry go
             // by the requested number, and the model keeps the 7.
             Check{"name", chapter->name, "Chapter_3 (cloud)"},
             {"the package's own chapter id", text(chapter->chapterId), "7"},
             {"absent number", chapter->chapterNumber, ""},
             {"absent end card", chapter->endScreen.nextChapterTitle, ""},
             {"music volume 0", text(chapter->backgroundMusicVolume), "1"},
             {"duck level -1", text(chapter->voiceoverDuckLevel), "0.35"},
             {"voice switches",
              flag(chapter->voiceoverSettings.playNarration) + flag(chapter->voiceoverSettings.playDialogue),
              "TrueFalse"},
             {"scene music kept", std::to_string(chapter->sceneBgms.size()), "1"},
             {"scene music volume 0", text(chapter->sceneBgms.at(0).volume), "1"},
             {"actor colour", mara.color + " " + jun.color, "#4a9eff #f87171"},
             {"zoom switch", flag(mara.usePortraitZoom), flag(flags)},
             {"zoom 0", text(mara.portraitZoom), "1.45"},
             {"zoom 2", text(jun.portraitZoom), flags ? "2" : "1.45"},
             {"centre 0 0", text(mara.portraitCenter.x) + " " + text(mara.portraitCenter.y), "0.5 0.66"},
             {"centre clamped", text(jun.portraitCenter.x) + " " + text(jun.portraitCenter.y),
              flags ? "1 0" : "0.5 0.66"},
             {"stat colour", chapter->variables.at(0).color, "#e5a500"},
             {"empty mode", std::to_string(static_cast<int>(chapter->scenes[0].mode)), "1"},
             {"mode any case", std::to_string(static_cast<int>(chapter->scenes[1].mode)), "2"},
             {"duration 0", text(chapter->scenes[0].duration), "30"},
             {"absent fade and dur", flag(quiet.fadeIn) + " " + text(quiet.dur), "False 0"},
             {"absent switches", flag(quiet.clearMsg) + flag(quiet.videoAutoStart), "FalseFalse"},
             {"speed 0", text(segment.playbackSpeed), "1"},
             {"hold window", text(segment.holdWindowStart) + " " + text(segment.holdWindowEnd), hold},
             {"hold switch", flag(segment.useHoldWindow), flag(flags)},
             {"content type any case", std::to_string(static_cast<int>(narration.contentType)), "1"},
             {"unknown content type", std::to_string(static_cast<int>(unknown.contentType)), "0"},
             {"beat volume 0", text(narration.volume) + " " + text(narration.voiceVolume), "1 1"},
             {"absent beat timing", text(narration.dur) + " " + text(narration.textAutoDuration), "0 0"},
             {"voice lines kept", std::to_string(narration.voiceClips.size()), "1"},
             {"voice line", narration.voiceClips.at(0).langCode + " " + narration.voiceClips.at(0).voiceGenVoiceId,
              "FR v1"},
             {"reward tiers kept", std::to_string(narration.missionRewardBrackets.size()), "1"},
             {"tier rewards", narration.missionRewardBrackets.at(0).statRewards.at(0).varId, "heat"},
             {"option", unknown.options.at(0).label + "/" + unknown.options.at(0).id, "Stay/"},
             {"option costs", text(unknown.options.at(0).varCosts.at(0).delta), "2"},
             {"segment video", RemoteAssetMap::Get(&segment)->videoFileName, "intro.mp4"},
             {"segment without video", flag(RemoteAssetMap::Get(&quiet).has_value()), "False"},
             {"beat sound", RemoteAssetMap::Get(&unknown)->audioFileName, "door.ogg"},
             {"actor pictures", RemoteAssetMap::Get(&jun)->portraitName, "missing.png"},
             {"translation", chapter->localization->GetTranslation("b1", "text", "FR").value_or(""), "Oui"},
             {"translation name", chapter->localization->name, "Chapter_3_Localization (cloud)"},
             {"events", events.empty() ? "" : events.back(), "loaded wexborne:3"},
         }) {
      // EXPECT rather than ASSERT, so one run reports every row that differs, each under its
      // label.
      EXPECT_EQ(actual, expected) << what;
    }
    EXPECT_TRUE(mara.portrait && mara.displayImage && chapter->variables[0].icon && unknown.options[0].icon);
    // This actor names a picture that is not in the package. The chapter loads all the same, the
    // picture stays null and the catalog logs it.
    EXPECT_FALSE(jun.portrait);
    // The way back from the translations to the chapter is a weak pointer, so the two don't keep
    // each other alive.
    EXPECT_EQ(chapter->localization->chapter.lock(), chapter);
    // An unexpected format is only logged. Everything checked above was read from a chapter marked
    // V2.
    EXPECT_TRUE(
        log.Contains("[R2ChapterLoader] unexpected chapter format='Lorimend.ChapterV2' (expected *.ChapterV1)"));
    EXPECT_TRUE(
        log.Contains("[R2ChapterLoader] Chapter 3 (story=wexborne) loaded — 2 scenes, 2 actors, 1 loc entries"));
    EXPECT_TRUE(log.Contains("[ActorPortraitCatalog] portrait NOT FOUND for chapter 3 (story=wexborne)"));
  }
}

// Chapter 1.5 is used because the number is part of some of the names, once plain and once padded
// as 001.5. The first case holds two usable names and shows that chapter.json wins. The last holds
// only a file named for chapter 1, which must not stand in for 1.5.
TEST_F(R2ChapterLoaderTest, ThePackageJsonIsFoundByEachNameAlsoAFolderDeeper) {
  struct Case {
    std::vector<PackageFile> files;
    // Empty means that the load is expected to fail.
    std::string title;
    bool translated;
  };
  std::string loc(LOCALIZATION);
  for (const auto& [files, title, translated] : {
           Case{{{"chapter.json", Titled("plain")}, {"Chapter_1.5.json", Titled("numbered")}}, "plain", false},
           {{{"Chapter_1.5.json", Titled("numbered")}, {"Chapter_1.5_Localization.json", loc}}, "numbered", true},
           {{{"chapter_001.5.json", Titled("folder")}, {"chapter_001.5_localization.json", loc}}, "folder", true},
           {{{"export/chapter_001.5.json", std::string(BOM) + Titled("deeper")}, {"export/localization.json", loc}},
            "deeper",
            true},
           {{{"Chapter_1.json", Titled("another chapter's")}, {"localization.json", loc}}, "", false},
       }) {
    SCOPED_TRACE(files[0].name);
    Publish(STORY, {{1.5f, files}});
    LogCapture log;
    bool loaded = Load(STORY, 1.5f);
    EXPECT_EQ(loaded, !title.empty());
    if (!loaded) {
      EXPECT_TRUE(log.Contains("[R2ChapterLoader] chapter JSON not found for chapter 1.5 (story=wexborne) under " +
                               R2MediaCache::ChapterRoot(STORY, 1.5f).string()));
      // A failed load registers no model, so there is nothing further to look at for this case.
      continue;
    }
    auto chapter = Loaded(STORY, 1.5f);
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->chapterTitle, title);
    EXPECT_EQ(chapter->localization != nullptr, translated);
    // The line has to appear exactly when there are no translations, so a chapter that has them
    // must not log it.
    EXPECT_EQ(log.Contains("[R2ChapterLoader] localization JSON not available (chapter will play untranslated)."),
              !translated);
  }
}

// Each broken chapter is published as chapter 2, and the load must answer false, log its reason,
// raise one failure event and register nothing.
TEST_F(R2ChapterLoaderTest, AChapterThatCannotBeReadFailsWithAReasonAndTheFailureEvents) {
  struct Case {
    std::string json;
    std::string line;
  };
  for (const auto& [json, line] : {
           // The reason gives the path to the bad element, counted from zero: the first scene is
           // fine and the second is null, hence scenes[1]. Where the rest of the wording belongs
           // to the parser, the expected line stops early and is matched as a part of the log.
           Case{R"({"scenes":[{"segments":[]},null]})",
                "[R2ChapterLoader] couldn't parse chapter JSON: scenes[1]: null element"},
           {R"({"scenes":[{"segments":[{"clips":[{"options":[null]}]}]}]})",
            "[R2ChapterLoader] couldn't parse chapter JSON: scenes[0].segments[0].clips[0].options[0]: null element"},
           {R"({"actors":[null]})", "[R2ChapterLoader] couldn't parse chapter JSON: actors[0]: null element"},
           {"null", "[R2ChapterLoader] couldn't parse chapter JSON: FromJson returned null"},
           {R"({"chapterId":"three"})", "[R2ChapterLoader] couldn't parse chapter JSON: chapterId"},
           {"{\"scenes\":[", "[R2ChapterLoader] couldn't parse chapter JSON: "},
           {"", "[R2ChapterLoader] chapter JSON unreadable inside bundle (root="},
       }) {
    SCOPED_TRACE(line);
    Publish(STORY, {{2, {{"chapter.json", json}}}});
    // Cleared for each case, so the comparison below also catches a second failure event or a
    // stray loaded event.
    events.clear();
    LogCapture log;
    EXPECT_FALSE(Load(STORY, 2));
    EXPECT_TRUE(log.Contains(line));
    EXPECT_EQ(events, std::vector<std::string>{"failed 2"});
    EXPECT_FALSE(RemoteEpisodeRegistry::IsRegistered(STORY, 2));
  }

  // Before any package: unknown chapter, and no settings at all.
  LogCapture log;
  // The manifest last published lists only chapter 2, so chapter 9 fails before a package is asked
  // for.
  EXPECT_FALSE(Load(STORY, 9));
  EXPECT_TRUE(log.Contains("[R2ChapterLoader] chapter 9 not found in manifest (story=wexborne)"));
  // Has to come last, since the loads above need the settings. Chapter 2 is still in the manifest,
  // so it is the missing settings that the log must name.
  DependencyResolver::Unregister<R2CloudConfig>();
  EXPECT_FALSE(Load(STORY, 2));
  EXPECT_TRUE(log.Contains("[R2ChapterLoader] R2CloudConfig not registered."));
}

// One null translation costs the whole localization, not just its entry: the pointer is null, yet
// the load answers true and the chapter is registered.
TEST_F(R2ChapterLoaderTest, ABrokenLocalizationOnlyCostsTheTranslations) {
  Publish(STORY, {{2,
                   {{"chapter.json", Titled("two")},
                    {"localization.json", R"({"entries":[{"clipId":"b1","translations":[null]}]})"}}}});
  LogCapture log;
  ASSERT_TRUE(Load(STORY, 2));
  EXPECT_EQ(Loaded(STORY, 2)->localization, nullptr);
  EXPECT_TRUE(
      log.Contains("[R2ChapterLoader] couldn't parse localization JSON: entries[0].translations[0]: null element"));
}

// Follows one chapter after another through the registry, the asset map and the cache folder,
// since an unload has to clear all three.
TEST_F(R2ChapterLoaderTest, LoadingAChapterUnloadsEveryOtherOne) {
  std::string json = WithFlags(true);
  std::vector<PackageFile> package{
      {"chapter.json", json}, {"ActorIcons/mara.png", Png()}, {"Videos/intro.mp4", "video"}};
  // The same story in other letters: one manifest to the router, another chapter to the caches.
  Publish("WEXBORNE", {{1, package}, {2, package}});
  Publish(STORY, {{1, package}, {2, package}});
  ASSERT_TRUE(Load("WEXBORNE", 1));
  fs::path otherLetters = R2MediaCache::ChapterRoot("WEXBORNE", 1);
  ASSERT_TRUE(fs::exists(otherLetters));
  ASSERT_TRUE(Load(STORY, 1));
  EXPECT_FALSE(fs::exists(otherLetters));
  // Held on purpose. The asset map is asked by address below, and without this pointer the segment
  // could be freed by the unload and its address used again by the next model.
  auto first = Loaded(STORY, 1);
  ASSERT_TRUE(first);
  const VideoSegment* firstSegment = &first->scenes[0].segments[0];
  fs::path firstFolder = R2MediaCache::ChapterRoot(STORY, 1);
  ASSERT_TRUE(fs::exists(firstFolder));
  ASSERT_TRUE(RemoteAssetMap::Get(firstSegment));

  ASSERT_TRUE(Load(STORY, 2));
  EXPECT_FALSE(RemoteEpisodeRegistry::IsRegistered(STORY, 1));
  EXPECT_FALSE(RemoteAssetMap::Get(firstSegment));
  EXPECT_FALSE(fs::exists(firstFolder));
  auto second = Loaded(STORY, 2);
  ASSERT_TRUE(second);
  // Compares the full list, so a chapter left over under any other key would show as well.
  EXPECT_EQ(RemoteEpisodeRegistry::AllKeys(), (std::vector<RemoteEpisodeRegistry::Key>{{STORY, 2}}));

  // Loading the loaded chapter again keeps it loaded.
  ASSERT_TRUE(Load(STORY, 2));
  EXPECT_TRUE(RemoteEpisodeRegistry::IsRegistered(STORY, 2));

  // Goes further than unloading one chapter: the router's manifest and the cache's root folder
  // must be gone too.
  R2ChapterLoader::UnloadEverything();
  EXPECT_TRUE(RemoteEpisodeRegistry::AllKeys().empty());
  EXPECT_FALSE(R2ManifestRouter::IsLoadedFor(STORY));
  EXPECT_FALSE(fs::exists(R2MediaCache::CacheRoot()));
}

// Names that climb with parent steps or start at the root appear in every kind of file field, and
// in the story id too. The chapter must still load, with those pictures left null.
TEST_F(R2ChapterLoaderTest, HostileNamesTouchNothingOutsideTheCaches) {
  std::string hostile = R"({"actors":[{"portrait":"../../../../../outside.png","displayImage":"/etc/hostname"}],
    "variables":[{"icon":"../../outside.png"}],
    "scenes":[{"segments":[{"videoFile":"../../../../../outside.mp4","clips":[{"audioFile":"../../../outside.ogg",
      "voiceFile":"/tmp/outside.ogg","missionIconFile":"../outside.png"}]}]}]})";
  std::string story = "../../escape";
  // A real picture, so a name that did reach it would give a sprite instead of one more null.
  fs::path outside = data / "outside.png";
  testing::WriteFile(outside, Png());
  Publish(story, {{1, {{"chapter.json", hostile}, {"ActorIcons/inside.png", Png()}}}});
  ASSERT_TRUE(Load(story, 1));
  auto chapter = Loaded(story, 1);
  ASSERT_TRUE(chapter);
  EXPECT_FALSE(chapter->actors[0].portrait);
  EXPECT_FALSE(chapter->actors[0].displayImage);
  EXPECT_FALSE(chapter->variables[0].icon);
  // Parent steps are folded away first. Otherwise a path that begins with the cache root and then
  // climbs out of it would still pass the prefix check.
  fs::path root = R2MediaCache::ChapterRoot(story, 1).lexically_normal();
  EXPECT_TRUE(root.string().starts_with(R2MediaCache::CacheRoot().lexically_normal().string())) << root;

  R2ChapterLoader::UnloadEverything();
  // Unloading deletes folders, so this is checked after it: the file outside must still be there
  // with the same bytes.
  EXPECT_EQ(ReadFile(outside), Png());
  // The caches have just been emptied, so the only files that may remain lie directly in the data
  // folder: the published zips and the picture. A file in any subfolder was written somewhere it
  // doesn't belong.
  for (const auto& entry : fs::recursive_directory_iterator(data.Path())) {
    if (!entry.is_regular_file()) continue;
    std::string path = entry.path().string();
    bool ours = path == outside.string() || entry.path().parent_path() == data.Path();
    EXPECT_TRUE(ours) << path;
  }
}

// Progress counts different files, not segments. Three segments name two videos, so the steps are
// 1/2 and 2/2, and a.mp4 is not counted twice.
TEST_F(R2ChapterLoaderTest, AwaitedVideosReportTheirShareOfTheChapter) {
  std::string videos =
      R"({"scenes":[{"segments":[{"videoFile":"a.mp4"},{"videoFile":"a.mp4"},{"videoFile":"b.mp4"}]}]})";
  Publish(STORY, {{4, {{"chapter.json", videos}, {"Videos/a.mp4", "aaaa"}, {"Videos/b.mp4", "bbbb"}}}});
  std::vector<float> progress;
  ASSERT_TRUE(Load(STORY, 4, [&progress](float value) { progress.push_back(value); }, true));
  EXPECT_EQ(progress, (std::vector<float>{0.5f, 1}));

  // With no videos to wait for, the caller still gets a single 1, so a progress bar can fill up.
  Publish(STORY, {{5, {{"chapter.json", Titled("none")}}}});
  progress.clear();
  ASSERT_TRUE(Load(STORY, 5, [&progress](float value) { progress.push_back(value); }, true));
  EXPECT_EQ(progress, (std::vector<float>{1}));
}

// Asks to await the videos although no cache exists to fetch them. The load must neither hang nor
// fail.
TEST_F(R2ChapterLoaderTest, WithoutAMediaCacheTheChapterStillLoads) {
  Publish(STORY, {{1, {{"chapter.json", WithFlags(true)}, {"Videos/intro.mp4", "video"}}}});
  // The fixture's media pointer must not be used from here on. The assertion after the frame makes
  // sure that the cache is really gone before the load starts.
  media->GetNode().Destroy();
  frames.Step();
  ASSERT_EQ(R2MediaCache::Instance(), nullptr);
  std::vector<float> progress;
  ASSERT_TRUE(Load(STORY, 1, [&progress](float value) { progress.push_back(value); }, true));
  // Nothing to wait for, so nothing to report.
  EXPECT_TRUE(progress.empty());
  auto chapter = Loaded(STORY, 1);
  ASSERT_TRUE(chapter);
  // The file name comes from the chapter JSON, so it is recorded even though nothing can fetch the
  // file.
  EXPECT_EQ(RemoteAssetMap::Get(&chapter->scenes[0].segments[0])->videoFileName, "intro.mp4");
}

// Load doesn't wait for the sound. The clips turn up in the registered model on later frames, so
// the test keeps stepping after the load has answered.
TEST_F(R2ChapterLoaderTest, ABeatsSoundAndVoiceLinesAreDecodedIntoTheLoadedChapter) {
  // Has to be in the scene before the load, which is what hands it the files to decode.
  SceneManager::Get().Active()->Root().AddChild("audio").Add<R2AudioPrewarmer>();
  std::string tone = ReadFile(fs::path(LORIMEND_TEST_MEDIA) / "tone.wav");
  std::string json = R"({"scenes":[{"segments":[{"clips":[{"id":"b1","audioFile":"door.wav","voiceFile":"line.wav",
    "voiceClips":[{"langCode":"fr","voiceFile":"fr.wav"},{"langCode":"de"}]}]}]}]})";
  Publish(STORY,
          {{1, {{"chapter.json", json}, {"Audio/door.wav", tone}, {"Audio/line.wav", tone}, {"Audio/fr.wav", tone}}}});
  ASSERT_TRUE(Load(STORY, 1));
  auto chapter = Loaded(STORY, 1);
  ASSERT_TRUE(chapter);
  const StoryClip& beat = chapter->scenes.at(0).segments.at(0).clips.at(0);
  // The check for an empty list guards the access to the first voice line behind it.
  auto decoded = [&beat] {
    return beat.audioClip && beat.voiceClip && !beat.voiceClips.empty() && beat.voiceClips[0].clip;
  };
  for (int frame = 0; frame < MAX_FRAMES && !decoded(); ++frame) frames.Step();
  ASSERT_TRUE(decoded());
  EXPECT_GT(beat.audioClip->Length(), 0);
  // The German line names no file and was dropped, which leaves the French one in first place.
  ASSERT_EQ(beat.voiceClips.size(), 1u);
  EXPECT_EQ(beat.voiceClips[0].langCode, "fr");
}

// The asset map is keyed by the addresses of model parts. A reload builds a new model with new
// addresses, so the old entries have to be removed or they would pile up and could later match an
// unrelated object.
TEST_F(R2ChapterLoaderTest, ReloadingTheLoadedChapterForgetsTheOldModelsFiles) {
  Publish(STORY, {{2, {{"chapter.json", WithFlags(true)}, {"Videos/intro.mp4", "video"}}}});
  ASSERT_TRUE(Load(STORY, 2));
  // Held here, so that nothing else can take its place at the same address.
  auto old = Loaded(STORY, 2);
  ASSERT_TRUE(old);
  const VideoSegment* oldSegment = &old->scenes[0].segments[0];
  // The second clip names door.ogg and so has an entry of its own, apart from the one for its
  // segment.
  const StoryClip* oldBeat = &old->scenes[0].segments[0].clips[1];
  ASSERT_TRUE(RemoteAssetMap::Get(oldSegment));

  ASSERT_TRUE(Load(STORY, 2));
  auto reloaded = Loaded(STORY, 2);
  ASSERT_TRUE(reloaded);
  // A reload must not hand back the registered model. If it did, the checks below would be looking
  // at live entries.
  ASSERT_NE(reloaded, old);
  EXPECT_FALSE(RemoteAssetMap::Get(oldSegment));
  EXPECT_FALSE(RemoteAssetMap::Get(oldBeat));
  EXPECT_FALSE(RemoteAssetMap::Get(&old->actors[0]));
  EXPECT_EQ(RemoteAssetMap::Get(&reloaded->scenes[0].segments[0])->videoFileName, "intro.mp4");
}

// Handlers run in the order they were connected, and an exception ends the round: later handlers
// are not called and the plain event that follows is not raised. The load itself still succeeds
// and the chapter stays registered.
TEST_F(R2ChapterLoaderTest, AThrowingHandlerStopsTheHandlersAndTheEventAfterIt) {
  Publish(STORY, {{1, {{"chapter.json", Titled("one")}}}});
  // Declared before the connections whose handlers write to it, so it is destroyed after them.
  std::vector<std::string> later;
  ScopedConnection throwing = R2ChapterLoader::OnChapterLoadedWithStory().Connect(
      [](const std::string&, float) { throw std::runtime_error("listener broke"); });
  ScopedConnection after = R2ChapterLoader::OnChapterLoadedWithStory().Connect(
      [&later](const std::string&, float) { later.emplace_back("after"); });
  ScopedConnection plain =
      R2ChapterLoader::OnChapterLoaded().Connect([&later](float) { later.emplace_back("loaded"); });
  LogCapture log;
  EXPECT_TRUE(Load(STORY, 1));
  // The fixture's handler, connected first, still heard it.
  EXPECT_EQ(events, std::vector<std::string>{"loaded wexborne:1"});
  EXPECT_TRUE(later.empty());
  EXPECT_TRUE(log.Contains("[R2ChapterLoader] OnChapterLoaded handler threw: listener broke"));
  EXPECT_TRUE(RemoteEpisodeRegistry::IsRegistered(STORY, 1));

  // The same for the failure news: logged, and the load still answers false.
  ScopedConnection failing = R2ChapterLoader::OnChapterLoadFailedWithStory().Connect(
      [](const std::string&, float) { throw std::runtime_error("failure listener broke"); });
  events.clear();
  // Chapter 8 was never published, so this load fails at the manifest.
  EXPECT_FALSE(Load(STORY, 8));
  // The fixture listens to the plain failure event, which comes after the one with the story, so
  // the exception keeps it from being heard.
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(log.Contains("[R2ChapterLoader] OnChapterLoadFailed handler threw: failure listener broke"));
}

// The logged volume is the raw one from the JSON: a musicVolume of 0 is shown as vol=0, although
// the model replaces it with 1. An absent volume shows as 0 too. Overrides are counted after
// unusable ones are dropped, so three entries in the first case give 1.
TEST_F(R2ChapterLoaderTest, TheMusicLineSaysWhatTheChapterPlays) {
  // Added only when there is neither a default music file nor a usable override. The second case
  // has just an override, and that is enough to leave the hint out.
  constexpr std::string_view NONE =
      "(no music assigned for THIS story/chapter — confirm you're testing the story you assigned music to, and "
      "re-upload it.)";
  struct Case {
    std::string json;
    std::string line;
    bool none;
  };
  for (const auto& [json, line, none] : {
           Case{WithFlags(true),
                "[BGM] R2ChapterLoader parsed story='wexborne' chapter=6 — default musicFile='theme.ogg' vol=0, 1 "
                "per-scene override(s). ",
                false},
           {R"({"musicVolume":0.5,"sceneBgms":[{"musicFile":"night.ogg"}]})",
            "[BGM] R2ChapterLoader parsed story='wexborne' chapter=6 — default musicFile='' vol=0.5, 1 per-scene "
            "override(s). ",
            false},
           {R"({"sceneBgms":[{"volume":1}]})",
            "[BGM] R2ChapterLoader parsed story='wexborne' chapter=6 — default musicFile='' vol=0, 0 per-scene "
            "override(s). ",
            true},
       }) {
    SCOPED_TRACE(json);
    Publish(STORY, {{6, {{"chapter.json", json}}}});
    LogCapture log;
    ASSERT_TRUE(Load(STORY, 6));
    EXPECT_TRUE(log.Contains(line));
    // Each expected line ends with a space, so the joined text matches only when the hint follows
    // on the same line.
    EXPECT_EQ(log.Contains(std::string(line) + std::string(NONE)), none);
  }
}

// Each pass expects exactly two entries, so the cache's history must not carry the first pass's
// reports into the second. A missing localization is still reported, as "fail" with 0 bytes under
// the name localization.json.
TEST_F(R2ChapterLoaderTest, BothJsonReadsAreReportedToTheMediaCache) {
  struct Case {
    std::vector<PackageFile> files;
    std::string localizationKind;
    int64_t localizationBytes;
  };
  // The mark counts towards the reported size: 3 bytes and the 22 of the JSON make 25.
  std::string chapterJson = std::string(BOM) + Titled("two");
  for (const auto& [files, kind, bytes] : {
           Case{{{"chapter.json", chapterJson}, {"localization.json", std::string(LOCALIZATION)}},
                "download",
                static_cast<int64_t>(LOCALIZATION.size())},
           {{{"chapter.json", chapterJson}}, "fail", 0},
       }) {
    SCOPED_TRACE(kind);
    Publish(STORY, {{2, files}});
    ASSERT_TRUE(Load(STORY, 2));
    std::vector<std::string> reports;
    for (const R2MediaCache::EventEntry& event : media->RecentEvents()) {
      // The cache records other events as well, and the note tells the JSON reads apart from them.
      if (event.note != "json") continue;
      reports.push_back(fmt::format("{} {}:{} {} {}", event.kind, event.storyId, ShortestText(event.chapterId),
                                    event.fileName, event.bytes));
    }
    EXPECT_EQ(reports, (std::vector<std::string>{
                           fmt::format("download wexborne:2 chapter.json {}", chapterJson.size()),
                           fmt::format("{} wexborne:2 localization.json {}", kind, bytes),
                       }));
  }
}

// Goes through the SDK's own entry points to show that they end in the same loader, registry and
// pictures as the direct calls.
TEST_F(R2ChapterLoaderTest, TheStorySdkReachesTheLoaderAndTheCatalogOnceProvidersArePlugged) {
  Publish(STORY,
          {{1, {{"chapter.json", WithFlags(true)}, {"ActorIcons/mara.png", Png()}, {"Videos/intro.mp4", "video"}}}});
  // Plugs the providers in, so it has to come before the first use of the SDK here.
  SdkProvidersInit::Register();
  std::vector<std::string> ready;
  ScopedConnection listening = StoryGameSDK::Chapters().OnChapterReady.Connect(
      [&ready](const std::string& story, float chapter) { ready.push_back(story + ":" + ShortestText(chapter)); });
  // Started through the SDK instead of the fixture's Load, so the frames are stepped here.
  Task<bool> load = StoryGameSDK::Chapters().LoadAsync(STORY, 1);
  for (int frame = 0; frame < MAX_FRAMES && !load.IsDone(); ++frame) frames.Step();
  ASSERT_TRUE(load.Succeeded() && load.Result());
  EXPECT_EQ(ready, std::vector<std::string>{"wexborne:1"});
  // The catalog has to give the very sprite that the model holds, not another one made from the
  // same picture.
  EXPECT_EQ(StoryGameSDK::Media().GetChapterImage(STORY, 1, "mara.png"), Loaded(STORY, 1)->actors[0].portrait);
  StoryGameSDK::Chapters().SetSuppressFetchingPanel(true);
  EXPECT_TRUE(StoryGameSDK::Chapters().SuppressFetchingPanel());

  // A failing listener does not fail the load.
  ScopedConnection throwing = R2ChapterLoader::OnChapterLoadedWithStory().Connect(
      [](const std::string&, float) { throw std::runtime_error("listener broke"); });
  LogCapture log;
  Publish(STORY, {{1, {{"chapter.json", Titled("again")}}}});
  EXPECT_TRUE(Load(STORY, 1));
  EXPECT_TRUE(log.Contains("[R2ChapterLoader] OnChapterLoaded handler threw: "));

  // Unloading through the SDK must reach the same registry that the loader filled.
  StoryGameSDK::Chapters().Unload(STORY, 1);
  EXPECT_FALSE(RemoteEpisodeRegistry::IsRegistered(STORY, 1));
}

}  // namespace
}  // namespace lorimend
