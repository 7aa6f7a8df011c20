/*
 * Checks the way of a story cover from its address to a sprite, against a local content server and
 * a temporary data folder. A request can be met from memory, from a file on disk or by a download,
 * and the tests tell these apart by the server's request counts and by comparing sprite pointers.
 * The cache sits on a node of a live scene and its tasks are driven by stepping frames, so results
 * are read after a bounded wait. Separate tests cover the picture check on leading bytes and the
 * thumbnail handle, which need no scene.
 */
#include "engine/io/Folders.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/covers/AssetsModule.h"
#include "game/content/covers/CoverArtCache.h"
#include "game/content/covers/ImageDownloader.h"
#include "game/content/covers/ImageSignature.h"
#include "game/content/http/StoryHttpClient.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/OffscreenRenderer.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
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
using testing::WriteFile;

// Upper bound for one wait: a task that never finishes uses up 600 steps and the loop ends, where
// an open loop would hang the run.
constexpr int MAX_FRAMES = 600;
constexpr int RENDER_SIDE = 8;
constexpr const char* COVERS = "/legacy/development/covers/";

// LORIMEND_TEST_DATA has to be set, because getenv returns null otherwise and a path cannot be
// built from null.
std::string TestImage(const std::string& name) {
  return ReadFile(fs::path(std::getenv("LORIMEND_TEST_DATA")) / "render" / name);
}

// Opening the folder through the error code turns a missing folder into an empty list instead of
// an exception.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

class CoverArtCacheTest : public ::testing::Test {
 protected:
  // The order counts: the folders and the base address are in place before the cache exists, and
  // the scene is registered and loaded first because the cache is added below the active scene's
  // root.
  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = data.Path()}));
    // The added slash makes the base end in one while most cover paths here begin with one, so the
    // join has to cope with both.
    config.devBaseUrl = server.BaseUrl() + "/";
    config.OnEnable();
    SceneManager::Get().Register("boot", [](Scene&) {});
    SceneManager::Get().LoadNow("boot");
    cache = &SceneManager::Get().Active()->Root().AddChild("covers").Add<CoverArtCache>();
    server.Serve(std::string(COVERS) + "a.png", TestImage("quadrants.png"));
    server.Serve(std::string(COVERS) + "b.jpg", TestImage("quadrants.jpg"));
  }

  // Steps frames until the task is done or the bound is reached. A cover that cannot be had is
  // still a task that succeeded, with a null sprite; a task that failed or never ended breaks the
  // expectation and yields T{}, so the test can go on.
  template <typename T>
  T Await(const Task<T>& task) {
    for (int frame = 0; frame < MAX_FRAMES && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.Succeeded());
    return task.Succeeded() ? task.Result() : T{};
  }

  std::shared_ptr<Sprite> Get(const std::string& story, const std::string& url) {
    return Await(cache->GetSprite(story, url));
  }

  fs::path CoverFolder() const { return Folders::Get().Persistent() / CoverArtCache::FOLDER_NAME; }

  SteppedFrames frames;
  OffscreenRenderer renderer{RENDER_SIDE, RENDER_SIDE};
  TempFolder data;
  ContentServer server;
  R2CloudConfig config;
  // Borrowed from the scene, which holds the node; it must not be used once that node has been
  // destroyed.
  CoverArtCache* cache = nullptr;
};

TEST_F(CoverArtCacheTest, RequestsForOneCoverShareOneDownloadAndItsSprite) {
  // No frame is stepped between the two calls, so the second request meets the first one still
  // under way. One uses a relative path and the other the full address, and both must lead to the
  // same entry.
  Task<std::shared_ptr<Sprite>> first = cache->GetSprite("wexborne", "/covers/a.png");
  Task<std::shared_ptr<Sprite>> second = cache->GetSprite("wexborne", server.Url("/legacy/development/covers/a.png"));
  std::shared_ptr<Sprite> sprite = Await(first);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(Await(second), sprite);
  // The relative path and the trailing slash of the base meet in exactly one slash.
  EXPECT_EQ(server.Count(std::string(COVERS) + "a.png"), 1);
  EXPECT_EQ(sprite->Pivot(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite->PixelsPerUnit(), 100);
  // Without the leading slash the path still resolves to the same address, and the finished sprite
  // is returned with no further request.
  EXPECT_EQ(Get("wexborne", "covers/a.png"), sprite);
  EXPECT_EQ(server.Count(std::string(COVERS) + "a.png"), 1);
}

TEST_F(CoverArtCacheTest, CoversSharingAFileNameKeepFilesOfTheirOwn) {
  std::string png = TestImage("quadrants.png"), jpeg = TestImage("quadrants.jpg");
  server.Serve("/one/cover.png", png);
  server.Serve("/two/cover.png", jpeg);
  std::shared_ptr<Sprite> one = Get("wexborne", server.Url("/one/cover.png"));
  std::shared_ptr<Sprite> two = Get("wexborne", server.Url("/two/cover.png"));
  ASSERT_TRUE(one && two);
  EXPECT_NE(one, two);
  EXPECT_EQ(server.Count("/two/cover.png"), 1);
  // The stored file equals the served body byte for byte, so the cache keeps the download as it
  // came and does not encode it again.
  EXPECT_EQ(ReadFile(*CoverArtCache::DiskPath("wexborne", server.Url("/one/cover.png"))), png);
  EXPECT_EQ(ReadFile(*CoverArtCache::DiskPath("wexborne", server.Url("/two/cover.png"))), jpeg);
  std::vector<fs::path> files = FilesUnder(CoverFolder() / "wexborne");
  ASSERT_EQ(files.size(), 2u);
  // The extension follows the address, not the content: the second file holds JPEG bytes and is
  // still named .png.
  for (const fs::path& file : files) EXPECT_EQ(file.extension(), ".png");
}

TEST_F(CoverArtCacheTest, CoverFilesStayInsideTheCacheFolder) {
  struct Case {
    std::string story, url;
  };
  for (const auto& [story, url] : {Case{"", "/covers/a.png"},
                                   {"../../escape", "/covers/a.png"},
                                   {"..", "/covers/b.jpg"},
                                   {"wexborne", "/covers/a.png?size=../../x"}}) {
    SCOPED_TRACE(story + " " + url);
    auto path = CoverArtCache::DiskPath(story, url);
    ASSERT_TRUE(path);
    // An empty story puts the file directly into the cover folder; any other story here, even
    // "..", must get a different parent.
    EXPECT_EQ(path->parent_path() == CoverFolder(), story.empty());
    // Normalizing first folds ".." parts, so a path that starts with the cover folder but climbs
    // out of it again would fail.
    EXPECT_TRUE(path->lexically_normal().string().starts_with(CoverFolder().string()));
  }
  ASSERT_TRUE(Get("", "/covers/a.png"));
  ASSERT_TRUE(Get("../../escape", "/covers/b.jpg"));
  // Walks the whole data folder after real downloads, so a file written beside the cover folder
  // would show up too.
  for (const fs::path& file : FilesUnder(data.Path())) {
    EXPECT_TRUE(file.string().starts_with(CoverFolder().string())) << file;
  }
}

TEST_F(CoverArtCacheTest, AFailedCoverIsNotFetchedAgainUntilInvalidated) {
  // The request count is the total after two calls, and the log line is the text that comes before
  // the full address. An empty line means that the log is not checked.
  struct Case {
    std::string path, body;
    int status, requests;
    std::string line;
    bool fileKept;
  };
  for (const auto& [path, body, status, requests, line, fileKept] : {
           Case{"/covers/gone.png", "", 404, 1, "[CoverArtCache] cover download failed: ", false},
           {"/covers/page.png", "<html>not found</html>", 200, 1,
            "[CoverArtCache] downloaded content is not an image — dropping: ", false},
           // Passes the signature test but does not decode: the file stays, the address is marked.
           {"/covers/broken.png", "\x89PNG\r\n\x1a\n-------", 200, 1, "", true},
       }) {
    SCOPED_TRACE(path);
    server.Serve("/legacy/development" + path, body, status);
    LogCapture log;
    EXPECT_EQ(Get("s", path), nullptr);
    // The second null comes from the remembered failure, as the request count of one shows.
    EXPECT_EQ(Get("s", path), nullptr);
    EXPECT_EQ(server.Count("/legacy/development" + path), requests);
    if (!line.empty()) {
      EXPECT_TRUE(log.Contains(line + server.Url("/legacy/development" + path)));
    }
    EXPECT_EQ(fs::exists(*CoverArtCache::DiskPath("s", server.Url("/legacy/development" + path))), fileKept);

    // The good picture is served before the mark is cleared. In the third case the undecodable
    // file is still on disk at this point, so a sprite afterwards means that the new body replaced
    // it.
    server.Serve("/legacy/development" + path, TestImage("quadrants.png"));
    cache->Invalidate(path);
    EXPECT_NE(Get("s", path), nullptr);
  }
}

TEST_F(CoverArtCacheTest, AnInvalidatedCoverComesBackFromDiskAndABadFileIsFetchedAgain) {
  std::shared_ptr<Sprite> first = Get("s", "/covers/a.png");
  ASSERT_TRUE(first);
  cache->Invalidate("/covers/a.png");
  std::shared_ptr<Sprite> again = Get("s", "/covers/a.png");
  ASSERT_TRUE(again);
  // The first sprite is still held here, so the new one cannot have been given its address and
  // differing pointers prove a fresh object. The unchanged request count shows that it was built
  // from the file.
  EXPECT_NE(again, first);
  EXPECT_EQ(server.Count(std::string(COVERS) + "a.png"), 1);

  fs::path file = *CoverArtCache::DiskPath("s", server.Url(std::string(COVERS) + "a.png"));
  WriteFile(file, "garbage");
  // Without this the sprite in memory would answer and the damaged file would never be read.
  cache->Invalidate("/covers/a.png");
  EXPECT_NE(Get("s", "/covers/a.png"), nullptr);
  EXPECT_EQ(server.Count(std::string(COVERS) + "a.png"), 2);
  std::string stored = ReadFile(file);
  EXPECT_TRUE(ImageSignature::IsLikelyImage(std::span(reinterpret_cast<const uint8_t*>(stored.data()), stored.size())));
}

TEST_F(CoverArtCacheTest, TheMediaFacadeFindsTheLiveCache) {
  const MediaFacade& media = StoryGameSDK::Media();
  // The facade takes the address first and the story second, the reverse of GetSprite. An empty
  // address ends in a null sprite, not in a failed task.
  EXPECT_EQ(Await(media.GetSpriteAsync("", "s")), nullptr);
  std::shared_ptr<Sprite> sprite = Await(media.GetSpriteAsync("/covers/a.png", "s"));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(FilesUnder(CoverFolder() / "s").size(), 1u);
  media.InvalidateSprite("/covers/a.png");
  EXPECT_NE(Await(media.GetSpriteAsync("/covers/a.png", "s")), sprite);

  // A second cache gives way to the first; with none left the facade answers null.
  CoverArtCache& second = SceneManager::Get().Active()->Root().AddChild("more").Add<CoverArtCache>();
  EXPECT_TRUE(second.GetNode().IsDestroying());
  EXPECT_EQ(CoverArtCache::Instance(), cache);
  cache->GetNode().Destroy();
  // The first cache is expected to be gone only after a frame has passed, whereas the second was
  // already marked as being destroyed right after it was added.
  frames.Step();
  EXPECT_EQ(CoverArtCache::Instance(), nullptr);
  EXPECT_EQ(Await(media.GetSpriteAsync("/covers/a.png", "s")), nullptr);
}

// The s suffix keeps the zero bytes: a plain literal would end at the first one. Length matters as
// well: RIFF, four size bytes and WEBP make 12 bytes and pass, while the same bytes cut to 11 do
// not, and WAVE in the same place is refused.
TEST(ImageSignature, TellsPicturesByTheirFirstBytes) {
  struct Case {
    std::string bytes;
    bool image;
  };
  using namespace std::string_literals;
  for (const auto& [bytes, image] : {
           Case{"\x89PNG\r\n\x1a\n"s, true},
           {"\x89PNG\r\n\x1a"s, false},
           {"\xFF\xD8\xFF\xE0\0\x10JF"s, true},
           {"GIF89a;;"s, true},
           {"RIFF\x10\0\0\0WEBP"s, true},
           {"RIFF\x10\0\0\0WEB"s, false},
           {"RIFF\x10\0\0\0WAVE"s, false},
           {"<html></html>"s, false},
       }) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(ImageSignature::IsLikelyImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
              image);
  }
}

TEST(ThumbnailHandle, LoadsOncePerHandleUntilReleased) {
  SteppedFrames frames;
  ContentServer server;
  server.Serve("/thumb.png", TestImage("quadrants.png"));
  auto downloader = std::make_shared<ImageDownloader>(std::make_shared<StoryHttpClient>());
  AssetsModule assets(downloader);

  auto await = [&frames](const Task<Result<std::shared_ptr<Bitmap>>>& task) {
    for (int frame = 0; frame < MAX_FRAMES && !task.IsDone(); ++frame) frames.Step();
    return task.Result();
  };
  // A handle for an empty address can be made and loaded; the error arrives in the Result, so the
  // task itself still has one to read.
  ThumbnailHandle empty = assets.HandleFor("");
  Result<std::shared_ptr<Bitmap>> none = await(empty.LoadAsync());
  EXPECT_EQ(none.Kind(), SdkErrorKind::NotFound);
  EXPECT_EQ(none.Message(), ThumbnailHandle::NO_URL_MESSAGE);

  ThumbnailHandle handle = assets.HandleFor(server.Url("/thumb.png"));
  EXPECT_FALSE(handle.IsReady());
  ASSERT_TRUE(await(handle.LoadAsync()).Ok());
  EXPECT_TRUE(handle.IsReady());
  // The second load hands out the bitmap the handle already holds, so the count stays at one.
  EXPECT_EQ(await(handle.LoadAsync()).Value(), handle.Cached());
  EXPECT_EQ(server.Count("/thumb.png"), 1);
  handle.Release();
  EXPECT_FALSE(handle.IsReady());
  // After a release nothing stands in for the dropped bitmap, and this load costs a second
  // request.
  EXPECT_TRUE(await(handle.LoadAsync()).Ok());
  EXPECT_EQ(server.Count("/thumb.png"), 2);
}

}  // namespace
}  // namespace lorimend
