#include "scenes/StoryVideo.h"

#include "engine/media/VideoImage.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/ClipRect.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/AspectFitter.h"
#include "game/playback/layout/PortraitVideoAspect.h"
#include "game/playback/video/ZB_VideoController.h"
#include "game/themes/ThemeBinder.h"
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

// Strips of rising opacity over the picture's lower part, each a whole number of pixels tall at the usual scales so
// that no seam shows. They rise from the picture's bottom edge, which a taller screen lifts above its own. The bands
// take the theme's video mask, each keeping its own opacity.
void Melt(Node& video) {
  Node& melt = video.AddChild("Melt");
  auto& binder = melt.Add<ThemeBinder>();
  melt.Place({0.5f, 0.f}, {Style::CANVAS_WIDTH, Style::STORY_VIDEO_MELT_HEIGHT});
  const float strip = Style::STORY_VIDEO_MELT_HEIGHT / Style::STORY_VIDEO_MELT_STEPS;
  for (int step = 0; step < Style::STORY_VIDEO_MELT_STEPS; ++step) {
    Node& band = melt.AddChild("band" + std::to_string(step));
    float along = (static_cast<float>(step) + 0.5f) / Style::STORY_VIDEO_MELT_STEPS;
    band.Place({0.5f, 0.f}, {Style::CANVAS_WIDTH, strip}, {0, static_cast<float>(step) * strip});
    // Smooth at both ends: a video that fades out rather than stops.
    float alpha = 1 - along * along * (3 - 2 * along);
    auto& image = band.Add<Image>();
    image.SetColor(Style::INK.WithAlpha(alpha));
    binder.slots.push_back({.slotKey = ThemeSpriteSlotKey::VideoMask, .targetImage = image, .fallbackSprite = {}});
  }
}

}  // namespace

ZB_VideoController& BuildStoryVideo(Node& parent) {
  // The full width from the top, at the videos' own portrait aspect: the picture's top is the screen's top at any
  // screen height, and what the picture leaves below is the chat's ink.
  Node& video = parent.AddChild("Video", false);
  video.Place({0.5f, 1.f}, {Style::CANVAS_WIDTH, Style::CANVAS_WIDTH / PortraitVideoAspect::SourceAspect});
  video.Add<AspectFitter>();
  video.Add<PortraitVideoAspect>();
  // A video taller than the frame's aspect would show its lower edge under the melt, as a hard line across the
  // chat on a tall screen: the frame holds it, and the melt always ends the picture.
  video.Add<ClipRect>();
  // The controller raises the incoming player over the outgoing one; in a layer of their own they stay under the
  // melt whichever is on top.
  Node& players = video.AddChild("players");
  players.Stretch();
  PlayerView a = AddPlayer(players, "playerA");
  PlayerView b = AddPlayer(players, "playerB");
  auto& controller = video.Add<ZB_VideoController>();
  controller.playerA = a.player;
  controller.playerB = b.player;
  controller.cgA = a.group;
  controller.cgB = b.group;
  Melt(video);
  video.SetActive(true);
  return controller;
}

}  // namespace lorimend
