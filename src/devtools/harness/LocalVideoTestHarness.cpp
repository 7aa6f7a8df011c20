/*
 * Plays the clips of a list at the press of their buttons and shows them through a render texture.
 * Play sets the clip, makes the texture and shapes the rectangle from the size the clip reports.
 * Once the player knows its own size, OnPrepared and TrackPreparedAspect correct that shape, and
 * coroutines start the player again if it is not playing. LateUpdate hands the texture to the
 * image and places the picture each frame. The texture lives until a clip of another size or
 * OnDestroy replaces or releases it.
 */
#include "devtools/harness/LocalVideoTestHarness.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoImage.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Canvas.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureImage.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"

#include <algorithm>
#include <cctype>

namespace lorimend {
namespace {

constexpr const char* PLAY_NOW_SUFFIX = " - Play Now";
constexpr const char* MISSING_CLIP = "Missing Clip";
// Guards the division by a canvas that has not been fitted yet.
constexpr float SMALLEST_CANVAS_SCALE = 1e-6f;

bool Blank(const std::string& text) {
  // An empty text counts as blank too, since all_of holds for no elements. The unsigned char
  // matters: isspace is undefined for negative values.
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

// A clip's pixel size, 9 by 16 for one that reports none.
Vec2 ClipSize(const VideoClip& clip) {
  // Each side falls back on its own, so a clip that reports only one of them keeps that one.
  const int width = clip.Width() > 0 ? clip.Width() : LocalVideoTestHarness::UNKNOWN_WIDTH;
  const int height = clip.Height() > 0 ? clip.Height() : LocalVideoTestHarness::UNKNOWN_HEIGHT;
  return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

void LocalVideoTestHarness::OnCreate() {
  // Nothing to ask of the program to keep playing in the background: the desktop loop never stops there.
  ResolveReferences();
  // Comes after ResolveReferences, which may only now have found the player on this node.
  ConfigurePlayer();
  BindButtons();
}

void LocalVideoTestHarness::ResolveReferences() {
  // Only references left unset are filled, so this can run again on every Play. The image must be
  // looked up before the rectangle, which is taken from it.
  if (!videoPlayer) videoPlayer = GetNode().Get<VideoPlayer>();
  if (!videoImage) videoImage = GetNode().FindInChildren<TextureImage>(true);
  if (!videoRect && videoImage) videoRect = &videoImage->GetNode();
  if (!bounds) bounds = &GetNode();
}

void LocalVideoTestHarness::ConfigurePlayer() {
  VideoPlayer* player = videoPlayer.Get();
  if (!player) return;
  player->SetPlayOnAwake(false);
  player->SetSource(VideoSource::Clip);
  player->SetLooping(loop);
  // Skipping late pictures also keeps the clock from waiting for the first one; the player has no setting apart.
  player->SetSkipOnDrop(true);
  player->SetAudioOutputMode(mute ? VideoAudioOutput::None : VideoAudioOutput::Direct);
  // The texture is made at the clip's reported size; where that is not the decoded picture's (a clip reporting none,
  // the smallest texture side) the picture keeps its own aspect inside it.
  if (VideoImage* output = videoOutput.Get()) {
    output->SetPlayer(player);
    output->SetAspect(VideoAspect::FitInside);
  }
}

std::string LocalVideoTestHarness::ButtonLabel(const VideoEntry& entry) {
  // The entry's label comes first, then the clip's name, then the text for a missing clip: a blank
  // label on a clip named "Intro" gives "Intro - Play Now".
  std::string text = !Blank(entry.label) ? entry.label : entry.clip ? entry.clip->Name() : MISSING_CLIP;
  return text + PLAY_NOW_SUFFIX;
}

void LocalVideoTestHarness::BindButtons() {
  for (size_t index = 0; index < videos.size(); ++index) {
    const VideoEntry& entry = videos[index];
    Button* button = entry.playNowButton.Get();
    if (!button) continue;
    // A button wired by the scene keeps its own action.
    if (button->Clicked.Empty()) {
      // Captures the index, not the entry, so a click plays whatever the list holds at that place
      // by then; PlayAtIndex checks the range.
      button->Clicked.Connect(*this, [this, index] { PlayAtIndex(static_cast<int>(index)); });
    }
    ApplyButtonLabel(entry);
  }
}

void LocalVideoTestHarness::ApplyButtonLabel(const VideoEntry& entry) {
  // BindButtons has already checked that the entry has a button, which this line relies on.
  if (Label* label = entry.playNowButton->GetNode().FindInChildren<Label>(true)) label->SetText(ButtonLabel(entry));
}

void LocalVideoTestHarness::OnEnable() {
  if (VideoPlayer* player = videoPlayer.Get()) {
    // Both connections are kept so that OnDisable can drop them; otherwise each new enabling would
    // add another pair of handlers.
    _prepared = player->PrepareCompleted.Connect([this](VideoPlayer& source) { OnPrepared(source); });
    _error = player->ErrorReceived.Connect(
        [this](VideoPlayer& source, const std::string& message) { OnErrorReceived(source, message); });
  }
}

void LocalVideoTestHarness::OnDisable() {
  _prepared.Disconnect();
  _error.Disconnect();
}

void LocalVideoTestHarness::OnStart() {
  if (playFirstOnStart) {
    PlayFirstAvailable();
  } else {
    ApplyAspect(fallbackAspect.x, fallbackAspect.y);
  }
}

void LocalVideoTestHarness::PlayAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(videos.size())) return;
  Play(videos[static_cast<size_t>(index)].clip);
}

std::optional<int> LocalVideoTestHarness::FirstAvailableIndex() const {
  const int count = static_cast<int>(videos.size());
  if (count == 0) return std::nullopt;
  // An empty list has to return before this, for the clamp's range and the modulo below. With
  // three entries, a start index of 7 becomes 2 and the search tries 2, 0 and 1.
  const int first = std::clamp(playOnStartIndex, 0, count - 1);
  for (int tried = 0; tried < count; ++tried) {
    const int index = (first + tried) % count;
    if (videos[static_cast<size_t>(index)].clip) return index;
  }
  return std::nullopt;
}

void LocalVideoTestHarness::PlayFirstAvailable() {
  if (auto index = FirstAvailableIndex()) {
    PlayAtIndex(*index);
  } else {
    ApplyAspect(fallbackAspect.x, fallbackAspect.y);
  }
}

void LocalVideoTestHarness::Play(const std::shared_ptr<VideoClip>& clip) {
  ResolveReferences();
  // Applied again for each clip, so a change to loop or mute takes effect at the next Play.
  ConfigurePlayer();
  VideoPlayer* player = videoPlayer.Get();
  if (!player || !clip) return;
  player->Stop();
  player->SetClip(clip);
  CreateRuntimeTexture(*clip);
  const Vec2 size = ClipSize(*clip);
  // Uses the clip's reported size at once, so the picture has a shape before the player knows its
  // own.
  ApplyAspect(size.x, size.y);
  player->Play();
  std::ignore = Run(TrackPreparedAspect(player));
}

void LocalVideoTestHarness::CreateRuntimeTexture(const VideoClip& clip) {
  const Vec2 size = glm::max(ClipSize(clip), Vec2(MIN_TEXTURE_SIDE));
  const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  // A texture that already has the right size is used again; another size releases the old one
  // first.
  if (!_runtimeTexture || _runtimeTexture->Width() != width || _runtimeTexture->Height() != height) {
    ReleaseRuntimeTexture();
    _runtimeTexture = std::make_shared<RenderTexture>(width, height);
  }
  if (VideoImage* output = videoOutput.Get()) {
    if (auto* layer = output->GetNode().GetInParent<OffscreenLayer>()) layer->SetTarget(_runtimeTexture);
  }
}

void LocalVideoTestHarness::ReleaseRuntimeTexture() {
  if (!_runtimeTexture) return;
  // Layer and image are cleared only where they still hold this texture, so one set by others
  // stays. This comes before Release, so that neither keeps pointing at a released texture.
  if (VideoImage* output = videoOutput.Get()) {
    auto* layer = output->GetNode().GetInParent<OffscreenLayer>();
    if (layer && layer->Target() == _runtimeTexture) layer->SetTarget(nullptr);
  }
  if (TextureImage* image = videoImage.Get(); image && image->GetTexture() == _runtimeTexture->GetTexture()) {
    image->SetTexture(nullptr);
  }
  _runtimeTexture->Release();
  _runtimeTexture.reset();
}

// Gives the largest size of the wanted aspect that fits the area. For 1080 by 1920 the aspect is
// 0.5625: an area of 540 by 1200 is limited by its width and gives 540 by 960, and one of 900 by
// 960 is limited by its height and also gives 540 by 960.
Vec2 LocalVideoTestHarness::FittedSize(Vec2 area, float width, float height, Vec2 fallbackAspect) {
  // A width or height of zero means the size is unknown, and the fallback aspect takes its place;
  // its divisor is kept at 1 or more.
  const float aspect = width > 0 && height > 0 ? width / height : fallbackAspect.x / std::max(fallbackAspect.y, 1.f);
  const Vec2 room = glm::max(area, Vec2(1, 1));
  if (room.x / aspect > room.y) return {aspect * room.y, room.y};
  return {room.x, room.x / aspect};
}

void LocalVideoTestHarness::ApplyAspect(float width, float height) {
  Node* rect = videoRect.Get();
  if (!rect) return;
  // Without bounds the parent is the area to fill, and a rectangle without a parent is fitted into
  // its own size.
  Node* area = bounds ? bounds.Get() : rect->Parent() ? rect->Parent() : rect;
  // With both anchors and the pivot at the centre and no offset, the picture stays centred
  // whatever size it gets.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta(FittedSize(area->Size(), width, height, fallbackAspect));
}

void LocalVideoTestHarness::OnPrepared(VideoPlayer& source) {
  ApplyAspect(static_cast<float>(source.Width()), static_cast<float>(source.Height()));
  source.Play();
  std::ignore = Run(ResumeAfterPrepare(&source));
}

Task<> LocalVideoTestHarness::ResumeAfterPrepare(Ref<VideoPlayer> source) {
  for (int frame = 0; frame < PREPARE_RESUME_FRAMES; ++frame) {
    co_await NextFrame();
    // The player may be destroyed between frames, so the Ref is checked after each wait. The loop
    // also ends once the player is no longer prepared.
    if (!source || !source->IsPrepared()) co_return;
    if (!source->IsPlaying()) source->Play();
  }
}

Task<> LocalVideoTestHarness::TrackPreparedAspect(Ref<VideoPlayer> source) {
  for (int frame = 0; frame < ASPECT_TRACK_FRAMES; ++frame) {
    co_await NextFrame();
    if (!source) co_return;
    // Until both sides are known, the shape set from the clip stays.
    if (source->Width() != 0 && source->Height() != 0) {
      ApplyAspect(static_cast<float>(source->Width()), static_cast<float>(source->Height()));
    }
    // Only a player whose frame number is zero or more is started again here; a negative one is
    // left alone.
    if (!source->IsPlaying() && source->Frame() >= 0) source->Play();
  }
}

void LocalVideoTestHarness::OnErrorReceived(VideoPlayer&, const std::string& message) {
  Log::Error("[LocalVideoTestHarness] Video failed: {}", message);
}

void LocalVideoTestHarness::LateUpdate() {
  // The texture exists once the renderer has drawn the layer into it for the first time.
  if (TextureImage* image = videoImage.Get()) {
    auto texture = _runtimeTexture ? _runtimeTexture->GetTexture() : nullptr;
    // Set only on a change, since this runs every frame. Without a texture the image is cleared.
    if (image->GetTexture() != texture) image->SetTexture(texture);
  }
  PlaceOutput();
}

void LocalVideoTestHarness::PlaceOutput() {
  VideoImage* output = videoOutput.Get();
  Node* rect = videoRect.Get();
  if (!output) return;
  Node& picture = output->GetNode();
  Canvas* canvas = picture.GetInParent<Canvas>();
  // Only a layer drawn inline needs the picture laid over the rectangle; otherwise, or with no
  // rectangle or canvas to measure by, it is simply stretched.
  if (!OffscreenLayer::DrawnInline() || !rect || !canvas) {
    picture.Stretch();
    return;
  }
  const Rect world = rect->WorldRect();
  const Rect frame = canvas->GetNode().WorldRect();
  const float scale = std::max(canvas->ScaleFactor(), SMALLEST_CANVAS_SCALE);
  // The insets are the gaps between canvas and rectangle, turned from world units into canvas
  // units. With a canvas 1080 wide, a scale of 2 and a rectangle from 270 to 810, left and right
  // are both 135.
  picture.Stretch({(world.x - frame.x) / scale, (frame.Max().x - world.Max().x) / scale, (world.y - frame.y) / scale,
                   (frame.Max().y - world.Max().y) / scale});
}

void LocalVideoTestHarness::OnDestroy() { ReleaseRuntimeTexture(); }

}  // namespace lorimend
