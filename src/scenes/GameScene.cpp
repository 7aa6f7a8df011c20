#include "scenes/GameScene.h"

#include "engine/core/DependencyResolver.h"
#include "engine/media/VideoImage.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/FtuePanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/currency/TicketManager.h"
#include "scenes/PanelTemplates.h"
#include "scenes/Style.h"

namespace lorimend {
namespace {

constexpr float VIDEO_HEIGHT = 1920;
// The share of the screen, from the bottom, over which the video melts into the ink of the chat.
constexpr float MELT_HEIGHT = 1000;
constexpr int MELT_STEPS = 50;
constexpr float CHAT_HEIGHT = 720;

constexpr const char* AUTO_PLAY_HINT = "Tap Auto to let the story play on by itself";
constexpr const char* VOICE_OVER_HINT = "Turn on the voice to hear every line";

// Strips of rising opacity, each a whole number of pixels tall at the usual scales so that no seam shows.
void Melt(Node& parent) {
  Node& melt = parent.AddChild("Melt");
  melt.Place({0.5f, 0.f}, {Style::CANVAS_WIDTH, MELT_HEIGHT});
  const float strip = MELT_HEIGHT / MELT_STEPS;
  for (int step = 0; step < MELT_STEPS; ++step) {
    Node& band = melt.AddChild("band" + std::to_string(step));
    float along = (static_cast<float>(step) + 0.5f) / MELT_STEPS;
    band.Place({0.5f, 0.f}, {Style::CANVAS_WIDTH, strip}, {0, static_cast<float>(step) * strip});
    // Smooth at both ends: a video that fades out rather than stops.
    float alpha = 1 - along * along * (3 - 2 * along);
    band.Add<Image>().SetColor(Style::INK.WithAlpha(alpha));
  }
}

}  // namespace

void BuildGameScene(Scene& scene) {
  Node& root = scene.Root().AddChild("GameCanvas", false);
  root.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);

  Node& background = root.AddChild("Background");
  background.Stretch();
  background.Add<Image>().SetColor(Style::INK);

  Node& video = root.AddChild("Video");
  video.Place({0.5f, 1.f}, {Style::CANVAS_WIDTH, VIDEO_HEIGHT});
  auto& player = video.Add<VideoPlayer>();
  player.SetPlayOnAwake(false);
  auto& image = video.Add<VideoImage>();
  image.SetPlayer(&player);
  image.SetAspect(VideoAspect::FitWidth);
  Melt(root);

  Node& chat = root.AddChild("TextArea");
  chat.Place({0.5f, 0.f}, {Style::CONTENT_WIDTH, CHAT_HEIGHT});

  // ---- Gameplay managers.
  Node& managers = root.AddChild("Managers");
  managers.AddChild("TicketManager").Add<TicketManager>();
  managers.AddChild("EpisodePlayer").Add<ZB_EpisodePlayer>();
  LocalizationManager::currentChapterId = []() -> std::optional<float> {
    auto* found = DependencyResolver::Resolve<ZB_EpisodePlayer>();
    return found ? std::optional<float>(found->CurrentChapter()) : std::nullopt;
  };
  LocalizationManager::findLoadedChapter = [](const std::string& storyId, float chapterId) {
    return RemoteEpisodeRegistry::GetOrNull(storyId, chapterId);
  };

  // ---- Overlays of the scene.
  BuildFetchingPanel(root);
  BuildGenericPopUp(root);
  BuildFtueHint(root, "autoPlayFtue", AUTO_PLAY_HINT, DismissMode::AutoPlayButtonPress);
  BuildFtueHint(root, "voiceOverFtue", VOICE_OVER_HINT, DismissMode::AfterDelay);

  root.SetActive(true);
}

}  // namespace lorimend
