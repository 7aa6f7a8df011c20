#pragma once
// A developer scene's video bench: a list of local clips, each with a play button. The chosen clip plays into a
// texture made at the clip's own size, and the picture showing that texture is fitted inside its area at the video's
// aspect, so that the look of one clip can be judged alone. The player is drawn into the texture through an
// offscreen layer whose picture the harness points at its player.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

class Button;
class Node;
class RenderTexture;
class TextureImage;
class VideoClip;
class VideoImage;
class VideoPlayer;

class LocalVideoTestHarness final : public Component {
 public:
  static constexpr int MIN_TEXTURE_SIDE = 16;
  static constexpr int PREPARE_RESUME_FRAMES = 6;
  static constexpr int ASPECT_TRACK_FRAMES = 120;
  // The size of a clip that reports none.
  static constexpr int UNKNOWN_WIDTH = 9;
  static constexpr int UNKNOWN_HEIGHT = 16;

  struct VideoEntry {
    std::string label;
    std::shared_ptr<VideoClip> clip;
    Ref<Button> playNowButton;
  };

  // Filled from the harness's own node when empty.
  Ref<VideoPlayer> videoPlayer;
  // Filled with the first texture picture under the harness, inactive ones included.
  Ref<TextureImage> videoImage;
  bool playFirstOnStart = true;
  int playOnStartIndex = 0;
  bool loop = true;
  bool mute = true;
  // The area the picture is fitted into; the harness's own node when empty.
  Ref<Node> bounds;
  // The node that is sized; the picture's node when empty.
  Ref<Node> videoRect;
  Vec2 fallbackAspect{9, 16};
  std::vector<VideoEntry> videos;
  // The picture on an offscreen layer's canvas that draws the player into the runtime texture.
  Ref<VideoImage> videoOutput;

  // An index outside the list is ignored.
  void PlayAtIndex(int index);
  void Play(const std::shared_ptr<VideoClip>& clip);
  // The first entry with a clip, from playOnStartIndex on, wrapping around.
  void PlayFirstAvailable();

  const std::shared_ptr<RenderTexture>& RuntimeTexture() const { return _runtimeTexture; }
  // The entry PlayFirstAvailable plays, if any.
  std::optional<int> FirstAvailableIndex() const;
  // The fitted size for a video of this size inside an area, at the fallback aspect when the size is unknown.
  static Vec2 FittedSize(Vec2 area, float width, float height, Vec2 fallbackAspect);
  static std::string ButtonLabel(const VideoEntry& entry);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ResolveReferences();
  void ConfigurePlayer();
  void BindButtons();
  void ApplyButtonLabel(const VideoEntry& entry);
  void CreateRuntimeTexture(const VideoClip& clip);
  void ReleaseRuntimeTexture();
  void ApplyAspect(float width, float height);
  void OnPrepared(VideoPlayer& source);
  void OnErrorReceived(VideoPlayer& source, const std::string& message);
  Task<> ResumeAfterPrepare(Ref<VideoPlayer> source);
  Task<> TrackPreparedAspect(Ref<VideoPlayer> source);
  // Where the device draws layers straight onto the screen, the player's picture is drawn where the video shows.
  void PlaceOutput();

  std::shared_ptr<RenderTexture> _runtimeTexture;
  ScopedConnection _prepared;
  ScopedConnection _error;
};

}  // namespace lorimend
