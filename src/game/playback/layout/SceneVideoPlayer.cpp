/*
 * Pushes the authored fields into the node's video player and starts it, at once when it is
 * prepared and otherwise from its prepared signal. Creation finds the player, so a call before
 * that does nothing.
 */
#include "game/playback/layout/SceneVideoPlayer.h"

#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Node.h"

namespace lorimend {

void SceneVideoPlayer::OnCreate() {
  _player = GetNode().Get<VideoPlayer>();
  Configure();
}

void SceneVideoPlayer::OnStart() {
  if (playOnStart) Play();
}

void SceneVideoPlayer::Configure() {
  if (!_player) return;
  // Starting is left to OnStart and Play, so playOnStart alone decides whether the clip runs by
  // itself.
  _player->SetPlayOnAwake(false);
  _player->SetSource(VideoSource::Clip);
  _player->SetClip(videoClip);
  _player->SetLooping(loop);
  _player->SetAudioOutputMode(mute ? VideoAudioOutput::None : VideoAudioOutput::Direct);
  if (targetImage) {
    targetImage->SetPlayer(_player.Get());
    targetImage->SetAspect(videoAspectRatio);
  }
}

void SceneVideoPlayer::Play() {
  // Configured again on each call, so fields changed since creation take effect before playback.
  Configure();
  if (!_player || !videoClip) return;
  if (_player->IsPrepared()) {
    _player->Play();
    return;
  }
  // One handler however often Play is asked for before the player is ready.
  _prepared = _player->PrepareCompleted.Connect([this](VideoPlayer& ready) {
    ready.Play();
    _prepared.Disconnect();
  });
  _player->Prepare();
}

void SceneVideoPlayer::Stop() {
  if (_player) _player->Stop();
}

void SceneVideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
  videoClip = std::move(clip);
  Configure();
}

}  // namespace lorimend
