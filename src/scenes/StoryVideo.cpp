#include "scenes/StoryVideo.h"

#include "engine/media/VideoImage.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/playback/video/ZB_VideoController.h"
#include "scenes/Style.h"

#include <string>

namespace lorimend {
namespace {

struct PlayerView {
  VideoPlayer& player;
  CanvasGroup& group;
};

// One player, shown fitted to the width through a canvas group that starts hidden and takes no input.
PlayerView AddPlayer(Node& video, const char* name) {
  Node& node = video.AddChild(name);
  node.Stretch();
  auto& group = node.Add<CanvasGroup>();
  group.SetAlpha(0);
  group.SetBlocksRaycasts(false);
  auto& player = node.Add<VideoPlayer>();
  player.SetPlayOnAwake(false);
  auto& image = node.Add<VideoImage>();
  image.SetPlayer(&player);
  image.SetAspect(VideoAspect::FitWidth);
  return {player, group};
}

// Strips of rising opacity, each a whole number of pixels tall at the usual scales so that no seam shows.
void Melt(Node& parent) {
  Node& melt = parent.AddChild("Melt");
  melt.Place({0.5f, 0.f}, {Style::CANVAS_WIDTH, Style::STORY_VIDEO_MELT_HEIGHT});
  const float strip = Style::STORY_VIDEO_MELT_HEIGHT / Style::STORY_VIDEO_MELT_STEPS;
  for (int step = 0; step < Style::STORY_VIDEO_MELT_STEPS; ++step) {
    Node& band = melt.AddChild("band" + std::to_string(step));
    float along = (static_cast<float>(step) + 0.5f) / Style::STORY_VIDEO_MELT_STEPS;
    band.Place({0.5f, 0.f}, {Style::CANVAS_WIDTH, strip}, {0, static_cast<float>(step) * strip});
    // Smooth at both ends: a video that fades out rather than stops.
    float alpha = 1 - along * along * (3 - 2 * along);
    band.Add<Image>().SetColor(Style::INK.WithAlpha(alpha));
  }
}

}  // namespace

ZB_VideoController& BuildStoryVideo(Node& parent) {
  Node& video = parent.AddChild("Video");
  video.Place({0.5f, 1.f}, {Style::CANVAS_WIDTH, Style::STORY_VIDEO_HEIGHT});
  PlayerView a = AddPlayer(video, "playerA");
  PlayerView b = AddPlayer(video, "playerB");
  auto& controller = video.Add<ZB_VideoController>();
  controller.playerA = a.player;
  controller.playerB = b.player;
  controller.cgA = a.group;
  controller.cgB = b.group;
  Melt(parent);
  return controller;
}

}  // namespace lorimend
