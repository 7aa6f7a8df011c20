#include "engine/media/VideoPlayer.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Workers.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioStream.h"
#include "engine/media/MediaInput.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

constexpr double TIME_EPSILON = 1e-6;
// How far ahead of the clock sound is queued: enough to cover a slow frame.
constexpr double SOUND_LEAD_SECONDS = 0.2;
// Sound further than this from the picture is dropped and started again in step.
constexpr double SOUND_RESYNC_SECONDS = 0.1;
// Smaller differences are pulled in by playing the sound a little faster or slower, which nobody hears: by this
// fraction of speed for each second of difference, up to the most below.
constexpr double SOUND_CORRECTION_GAIN = 0.5;
constexpr double SOUND_MAX_CORRECTION = 0.02;
constexpr float MIN_SOUND_SPEED = 0.25f;
constexpr float MAX_SOUND_SPEED = 4.f;
constexpr int PLAYED_TRACK = 0;

// Never destroyed: players on scenes that outlive static destruction still take themselves off it.
std::vector<VideoPlayer*>& Players() {
  static auto* players = new std::vector<VideoPlayer*>();
  return *players;
}

const VideoFacts NO_FACTS{};

}  // namespace

VideoPlayer::VideoPlayer() {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    FrameLoop::Get().AddHook(FramePhase::Input, [] { StepAll(); });
  }
  // Opened here rather than inside a frame-loop hook, which must not add hooks while the loop runs them.
  AudioDevice::Get();
  Players().push_back(this);
}

VideoPlayer::~VideoPlayer() { std::erase(Players(), this); }

void VideoPlayer::StepAll() {
  // A notice handler may make players; those step from the next frame on.
  std::vector<VideoPlayer*> players = Players();
  for (VideoPlayer* player : players) {
    if (std::find(Players().begin(), Players().end(), player) != Players().end()) player->Step();
  }
}

void VideoPlayer::OnEnable() {
  if (_playOnAwake && HasSource()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

// ---- Source

void VideoPlayer::SetSource(VideoSource source) {
  if (source == _source) return;
  Unprepare();
  _source = source;
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
  if (clip == _clip) return;
  if (_source == VideoSource::Clip) Unprepare();
  _clip = std::move(clip);
}

void VideoPlayer::SetUrl(std::string url) {
  if (url == _url) return;
  if (_source == VideoSource::Url) Unprepare();
  _url = std::move(url);
}

bool VideoPlayer::HasSource() const { return _source == VideoSource::Clip ? _clip != nullptr : !_url.empty(); }

std::optional<std::string> VideoPlayer::SourcePath(std::string& error) const {
  if (_source == VideoSource::Clip) {
    if (!_clip) error = "no clip is set";
    return _clip ? std::optional(_clip->Path()) : std::nullopt;
  }
  if (_url.empty()) {
    error = "no URL is set";
    return std::nullopt;
  }
  auto path = LocalPathFromUrl(_url);
  if (!path) error = fmt::format("{} is not a local file; only local files play", _url);
  return path;
}

const VideoFacts& VideoPlayer::Facts() const {
  if (_prepared) return _facts;
  if (_source == VideoSource::Clip && _clip) return _clip->Facts();
  return NO_FACTS;
}

// ---- Playback

void VideoPlayer::Prepare() {
  if (_decoder) return;
  StartDecoder();
}

void VideoPlayer::StartDecoder() {
  std::string error;
  auto path = SourcePath(error);
  if (!path) {
    Log::Error("[Video] {} cannot prepare: {}", GetNode().Name(), error);
    _notices.push_back({NoticeKind::Error, error});
    _playWhenPrepared = false;
    return;
  }
  bool wantSound = _audioOutput == VideoAudioOutput::Direct;
  _decoder = std::make_unique<VideoDecoder>(*path, _startFrame, _time, wantSound, _skipOnDrop);
}

// Ending a decoder waits for the picture it is decoding and frees its codec: milliseconds that a frame cannot spare.
void VideoPlayer::Unprepare() {
  if (_decoder) Workers::Discard(std::move(_decoder));
  _sound.reset();
  _prepared = _playing = _playWhenPrepared = _atEnd = _seeking = false;
  _seekFrame = _startFrame = -1;
  _time = 0;
}

void VideoPlayer::Play() {
  if (!_prepared) {
    _playWhenPrepared = true;
    Prepare();
    return;
  }
  if (_atEnd && !_looping) return;
  _playing = true;
}

void VideoPlayer::Pause() {
  _playWhenPrepared = false;
  _playing = false;
}

void VideoPlayer::Stop() {
  bool hadPicture = _picture != nullptr;
  Unprepare();
  if (hadPicture) {
    // The last picture may hold the last of the decoder's buffers.
    Workers::Discard(std::move(_picture));
    SceneManager::Get().MarkChanged();
  }
}

void VideoPlayer::SetTime(double seconds) {
  seconds = std::max(seconds, 0.0);
  double rate = FrameRate();
  if (_prepared) {
    SeekTo(static_cast<int64_t>(std::floor(seconds * rate + TIME_EPSILON)));
    _time = std::min(seconds, Length());
    return;
  }
  _startFrame = -1;
  _time = seconds;
  // While the file opens, the decoder starts over from the new place.
  if (_decoder) {
    Workers::Discard(std::move(_decoder));
    StartDecoder();
  }
}

int64_t VideoPlayer::Frame() const {
  if (_seeking) return _seekFrame;
  return _picture && _prepared ? _picture->Index() : -1;
}

void VideoPlayer::SetFrame(int64_t frame) {
  frame = std::max<int64_t>(frame, 0);
  if (_prepared) {
    SeekTo(frame);
    return;
  }
  _startFrame = frame;
  _time = FrameRate() > 0 ? static_cast<double>(frame) / FrameRate() : 0;
  if (_decoder) {
    Workers::Discard(std::move(_decoder));
    StartDecoder();
  }
}

void VideoPlayer::SeekTo(int64_t frame) {
  frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(_facts.frameCount - 1, 0));
  _seekFrame = frame;
  _seeking = true;
  _atEnd = false;
  _time = static_cast<double>(frame) / _facts.frameRate;
  _decoder->Seek(frame);
  if (_sound) _sound->Flush();
}

void VideoPlayer::SetPlaybackSpeed(float speed) { _speed = std::max(speed, 0.f); }

void VideoPlayer::SetSkipOnDrop(bool skip) {
  _skipOnDrop = skip;
  if (_decoder) _decoder->SetSkipLate(skip);
}

void VideoPlayer::SetAudioOutputMode(VideoAudioOutput mode) {
  _audioOutput = mode;
  if (_decoder) _decoder->SetWantSound(mode == VideoAudioOutput::Direct);
  if (mode == VideoAudioOutput::None) _sound.reset();
}

void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
  if (mute)
    _mutedTracks.insert(track);
  else
    _mutedTracks.erase(track);
}

std::optional<double> VideoPlayer::AudioTime() const {
  if (!_sound || !_sound->IsRunning()) return std::nullopt;
  return _sound->HeardTime();
}

void VideoPlayer::ReleaseTexture() { _texture.reset(); }

// ---- The frame step

void VideoPlayer::Step() {
  if (_decoder && !_prepared) CheckPrepared();
  if (_prepared) {
    double step = static_cast<double>(FrameTime::UnscaledDelta()) * _speed;
    Advance(step);
    FeedSound(step);
  }
  SendNotices();
}

void VideoPlayer::CheckPrepared() {
  switch (_decoder->GetState()) {
    case VideoDecoder::State::Opening:
      return;
    case VideoDecoder::State::Failed: {
      std::string error = _decoder->Error();
      Log::Error("[Video] {} cannot play {}: {}", GetNode().Name(), _source == VideoSource::Clip ? _clip->Path() : _url,
                 error);
      Unprepare();
      _notices.push_back({NoticeKind::Error, error});
      return;
    }
    case VideoDecoder::State::Ready:
      break;
  }
  _facts = _decoder->Facts();
  _prepared = true;
  if (_startFrame >= 0) _time = static_cast<double>(_startFrame) / _facts.frameRate;
  _time = std::min(_time, _facts.length);
  _startFrame = -1;
  _notices.push_back({NoticeKind::Prepared, {}});
  ShowPicture(_decoder->TakeDue(_time));
  if (std::exchange(_playWhenPrepared, false)) _playing = true;
}

void VideoPlayer::Advance(double step) {
  bool moving = _playing && !_seeking;
  if (moving) {
    double next = _time + step;
    // A player that waits for every picture holds its clock before the first one not decoded yet.
    if (!_skipOnDrop && !_decoder->Drained())
      next = std::max(_time, std::min(next, _decoder->DecodedUntil() - TIME_EPSILON));
    _time = next;
  }
  if (auto picture = _decoder->TakeDue(_time)) ShowPicture(std::move(picture));
  if (_seeking && _decoder->Drained()) _seeking = false;
  if (moving && _decoder->Drained() && _time >= _decoder->DecodedUntil() - TIME_EPSILON) ReachEnd();
  _decoder->SetClock(_time, _playing && !_seeking ? _time + step : _time);
}

void VideoPlayer::ShowPicture(std::unique_ptr<VideoFrame> picture) {
  if (!picture) return;
  _picture = std::move(picture);
  _seeking = false;
  // A renderer that went and came back took its textures with it.
  if (_texture && !_texture->IsLive()) _texture.reset();
  if (Texture::Device()) {
    if (!_texture || _texture->Width() != _picture->Width() || _texture->Height() != _picture->Height())
      _texture = Texture::Create(TextureFormat::Yuv420, _picture->Width(), _picture->Height());
    if (_texture)
      _texture->UpdateYuv(_picture->Plane(0), _picture->Pitch(0), _picture->Plane(1), _picture->Pitch(1),
                          _picture->Plane(2), _picture->Pitch(2));
  }
  SceneManager::Get().MarkChanged();
  if (_sendFrameReady) _notices.push_back({NoticeKind::FrameReady, {}, _picture->Index()});
}

void VideoPlayer::ReachEnd() {
  _notices.push_back({NoticeKind::End, {}});
  if (_looping) {
    SeekTo(0);
    return;
  }
  _time = std::min(_time, _decoder->DecodedUntil());
  _playing = false;
  _atEnd = true;
}

void VideoPlayer::FeedSound(double step) {
  bool audible = _audioOutput == VideoAudioOutput::Direct && _facts.hasSound;
  if (!audible) return;
  if (!_sound) _sound = std::make_unique<AudioStream>();
  _sound->Reclaim();
  _sound->SetGain(DirectAudioMute(PLAYED_TRACK) ? 0.f : 1.f);
  bool inRange = _speed >= MIN_SOUND_SPEED && _speed <= MAX_SOUND_SPEED;
  std::vector<SoundChunk> chunks;
  if (!inRange) {
    // Sound that will never be heard must not hold the decoder back, nor be heard late when the speed returns.
    _sound->Flush();
    _decoder->TakeSound(_time, chunks);
    return;
  }
  if (!_playing || _seeking) {
    _sound->Pause();
    return;
  }
  _decoder->TakeSound(_time + SOUND_LEAD_SECONDS * std::max(1.f, _speed), chunks);
  for (const SoundChunk& chunk : chunks)
    _sound->Queue(chunk.time, chunk.samples, _facts.soundChannels, _facts.soundRate);

  // A loopback device has mixed up to the previous frame; a real one is mixing now.
  double heardNow = AudioDevice::Get().IsLoopback() ? _time - step : _time;
  std::optional<double> heard = _sound->HeardTime();
  double pitch = _speed;
  if (_sound->IsRunning() && heard) {
    double drift = *heard - heardNow;
    if (std::abs(drift) > SOUND_RESYNC_SECONDS) {
      _sound->Flush();
      return;
    }
    pitch *= 1 - std::clamp(drift * SOUND_CORRECTION_GAIN, -SOUND_MAX_CORRECTION, SOUND_MAX_CORRECTION);
  } else if (heard && *heard <= heardNow + TIME_EPSILON) {
    // Queued sound starts once the clock has come to it; until then the picture goes on alone.
    _sound->Play();
  }
  _sound->SetPitch(static_cast<float>(pitch));
}

void VideoPlayer::SendNotices() {
  std::vector<Notice> notices = std::exchange(_notices, {});
  for (const Notice& notice : notices) {
    switch (notice.kind) {
      case NoticeKind::Prepared:
        PrepareCompleted.Emit(*this);
        break;
      case NoticeKind::Error:
        ErrorReceived.Emit(*this, notice.message);
        break;
      case NoticeKind::FrameReady:
        FrameReady.Emit(*this, notice.frame);
        break;
      case NoticeKind::End:
        LoopPointReached.Emit(*this);
        break;
    }
  }
}

}  // namespace lorimend
