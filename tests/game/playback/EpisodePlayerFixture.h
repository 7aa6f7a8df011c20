#pragma once
// The episode player on a fresh launch of the game's state, with chapters published on a loopback content server as
// real packages and loaded through the story SDK and the real chapter loader. Chapters are small JSON documents;
// Scenes() writes the common case, scenes of one or more segments of beats.

#include "engine/core/Format.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Reachability.h"
#include "engine/render/CanvasGroup.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/loader/R2ChapterLoader.h"
#include "game/content/loader/SdkProvidersInit.h"
#include "game/content/media/R2MediaCache.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/playback/video/ZB_VideoController.h"
#include "game/state/SaveFixture.h"
#include "testing/ContentServer.h"
#include "testing/TempFolder.h"
#include "testing/ZipFiles.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lorimend::testing {

// A chapter of the given scenes; each scene is the JSON of its fields inside the braces.
inline std::string Scenes(const std::vector<std::string>& scenes, bool pauseAtClipEnd = false) {
  std::string joined;
  for (const std::string& scene : scenes) joined += (joined.empty() ? "{" : ",{") + scene + "}";
  return fmt::format(R"({{"format":"Lorimend.ChapterV2","featureFlags":{{"loopHoldRanges":true,"pauseAtClipEnd":{}}},
                         "scenes":[{}]}})",
                     pauseAtClipEnd ? "true" : "false", joined);
}

// A beat: its id, content type and start; further fields may follow.
inline std::string Beat(const std::string& id, const std::string& type, float start, const std::string& more = "") {
  return fmt::format(R"({{"id":"{}","contentType":"{}","start":{},"dur":1,"text":"{}"{}}})", id, type,
                     ShortestText(start), id, more.empty() ? "" : "," + more);
}

inline std::string Beats(const std::vector<std::string>& beats) {
  std::string joined;
  for (const std::string& beat : beats) joined += (joined.empty() ? "" : ",") + beat;
  return "[" + joined + "]";
}

// A segment on the scene's timeline; without a video file or clip the no-video clock drives it.
inline std::string Segment(const std::string& name, float start, float dur, const std::string& beats,
                           const std::string& more = "") {
  return fmt::format(R"({{"name":"{}","start":{},"dur":{},"videoAutoStart":true,"clips":{}{}}})", name,
                     ShortestText(start), ShortestText(dur), beats, more.empty() ? "" : "," + more);
}

class EpisodePlayerFixture : public SaveFixture {
 protected:
  static constexpr const char* STORY = "wexborne";

  struct Chapter {
    float id = 1;
    std::string json;
    std::vector<ZipEntry> files{};
  };

  void SetUp() override {
    SaveFixture::SetUp();
    cloud.devBaseUrl = server.BaseUrl();
    cloud.OnEnable();
    LibraryRouter::SetActiveStoryId(STORY);
    SdkProvidersInit::Register();
  }

  void TearDown() override {
    R2ChapterLoader::UnloadEverything();
    Reachability::Set(true);
    frames.Step(2);
    SaveFixture::TearDown();
  }

  // Serves one package for each chapter and a manifest that lists them; total 0 leaves the count to the rows. The
  // manifest the game holds is forgotten unless keepHeld.
  void Publish(const std::vector<Chapter>& chapters, int total = 0, const std::vector<float>& alsoListed = {},
               bool keepHeld = false) {
    std::string rows;
    ++_stamp;
    auto row = [&rows](float id, const std::string& url) {
      rows += fmt::format(R"({}{{"chapterId":{},"bundle":{{"url":"{}"}}}})", rows.empty() ? "" : ",", ShortestText(id),
                          url);
    };
    for (const Chapter& chapter : chapters) {
      std::vector<ZipEntry> files = chapter.files;
      files.push_back({"chapter.json", chapter.json});
      const std::string path = fmt::format("/packages/{}-{}.zip", ShortestText(chapter.id), _stamp);
      server.Serve(path, ZipBytes(files));
      row(chapter.id, server.Url(path));
    }
    for (float id : alsoListed) row(id, server.Url("/packages/missing.zip"));
    const std::string manifest = fmt::format(R"({{"totalChaptersCount":{},"chapters":[{}]}})", total, rows);
    server.Serve(ManifestPath(), manifest);
    if (!keepHeld) R2ManifestRouter::ResetAll();
  }

  std::string ManifestPath() const {
    return cloud.GetContentManifestUrl(STORY, cloud.contentVersion).substr(server.BaseUrl().size());
  }

  ZB_EpisodePlayer& AddPlayer() {
    Node& node = SceneManager::Get().Active()->Root().AddChild("EpisodePlayer", false);
    auto& player = node.Add<ZB_EpisodePlayer>();
    node.SetActive(true);
    return player;
  }

  void AddMediaCache() { SceneManager::Get().Active()->Root().AddChild("media").Add<R2MediaCache>(); }

  // The story video as the game scene has it: two players, each under a canvas group, and their controller.
  ZB_VideoController& AddVideo() {
    Node& video = SceneManager::Get().Active()->Root().AddChild("Video", false);
    auto& controller = video.Add<ZB_VideoController>();
    for (const char* name : {"playerA", "playerB"}) {
      Node& node = video.AddChild(name);
      auto& group = node.Add<CanvasGroup>();
      group.SetAlpha(0);
      auto& player = node.Add<VideoPlayer>();
      player.SetPlayOnAwake(false);
      (controller.playerA ? controller.playerB : controller.playerA) = player;
      (controller.cgA ? controller.cgB : controller.cgA) = group;
    }
    video.SetActive(true);
    return controller;
  }

  static std::string TestVideo() { return ReadFile(std::string(LORIMEND_TEST_MEDIA) + "/counted.mp4"); }

  // Steps until the condition holds, for at most the given time; whether it came.
  template <typename Condition>
  bool StepUntil(Condition condition, double limitSeconds = 10) {
    for (double waited = 0; waited < limitSeconds && !condition(); waited += SteppedFrames::FRAME_SECONDS)
      frames.Step();
    return condition();
  }

  ContentServer server;
  R2CloudConfig cloud;

 private:
  int _stamp = 0;
};

}  // namespace lorimend::testing
