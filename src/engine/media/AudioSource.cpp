/*
 * Plays a clip along one of two paths that Play chooses: a short clip's shared buffer on _source,
 * or a long clip decoded by a ClipStreamer into an AudioStream. Service, run once a frame by the
 * audio device, tops up the stream and retires whatever has finished. _playing and _paused hold
 * what the caller asked for, while OpenAL's source state tells what really happened. StopClip
 * resets both paths, and one-shots live apart from them on sources of their own.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioStream.h"
#include "engine/media/ClipStreamer.h"

#include <AL/al.h>

#include <algorithm>

namespace lorimend {
namespace {

// A stall longer than the sound queued ahead runs the stream dry.
constexpr double STREAM_AHEAD_SECONDS = 1.0;

// Returns 0 when there is no device or no source to be had; callers then stay silent.
unsigned MakeSource() {
  if (!AudioDevice::Get().IsOpen()) return 0;
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  return source;
}

// No source reads as stopped, so Service ends a short clip that never got one.
ALint StateOf(unsigned source) {
  ALint state = AL_STOPPED;
  if (source) alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace

AudioSource::AudioSource() : _service(AudioDevice::Get().AddService([this] { Service(); })) {}

AudioSource::~AudioSource() {
  // The service captures this, so it is removed before anything it uses goes.
  AudioDevice::Get().RemoveService(_service);
  Stop();
  if (_source) alDeleteSources(1, &_source);
}

void AudioSource::OnEnable() {
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == _clip) return;
  StopClip();
  _clip = std::move(clip);
}

void AudioSource::Play() {
  if (!_clip) return;
  // StopClip zeroes _startTime, so the wanted start is saved first.
  double start = _startTime;
  StopClip();
  _playing = true;
  // Reported until the first sound is heard.
  _startTime = start;
  if (_clip->IsStreamed()) {
    if (!_stream) _stream = std::make_unique<AudioStream>();
    _stream->SetGain(Gain());
    // Nothing is queued yet: the next Service decodes the first sound and starts the stream.
    _streamer = std::make_unique<ClipStreamer>(_clip, start, _loop);
    return;
  }
  unsigned buffer = _clip->Buffer();
  if (!_source) _source = MakeSource();
  if (!buffer || !_source) return;
  alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
  alSourcef(_source, AL_GAIN, Gain());
  // An offset set before playing takes effect when the source starts.
  alSourcef(_source, AL_SEC_OFFSET, static_cast<float>(start));
  alSourcePlay(_source);
}

void AudioSource::StopClip() {
  _playing = _paused = false;
  _startTime = 0;
  _streamer.reset();
  if (_stream) _stream->Flush();
  if (_source) {
    // OpenAL rejects a buffer change on a playing or paused source, so the stop comes first.
    // Detaching also lets the clip delete its buffer later.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
  }
}

void AudioSource::Stop() {
  StopClip();
  // Sources go before their clips are released, since the last release deletes a buffer that must
  // not be attached.
  for (const OneShot& shot : _oneShots) alDeleteSources(1, &shot.source);
  _oneShots.clear();
}

void AudioSource::Pause() {
  if (!_playing || _paused) return;
  // Set even if the stream has not started yet, as Refill checks it before starting one. One-shots
  // play on.
  _paused = true;
  if (_stream) _stream->Pause();
  if (_source && StateOf(_source) == AL_PLAYING) alSourcePause(_source);
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  if (_stream) _stream->Play();
  // The state is checked because playing a source that is already running would restart it.
  if (_source && StateOf(_source) == AL_PAUSED) alSourcePlay(_source);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (_streamer) _streamer->SetLoop(loop);
  if (_source) alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

double AudioSource::Time() const {
  if (!_playing) return _startTime;
  // A stream with nothing queued has no heard time, so just after a seek to 42 this reports 42.
  if (_streamer) return _stream->HeardTime().value_or(_startTime);
  float seconds = 0;
  if (_source) alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioSource::SetTime(double seconds) {
  seconds = std::clamp(seconds, 0.0, _clip ? _clip->Length() : 0.0);
  if (!_playing) {
    _startTime = seconds;
    return;
  }
  if (_streamer) {
    // Without the flush, up to about a second from the old position would be heard before the new
    // one.
    _stream->Flush();
    _streamer->Seek(seconds);
    _startTime = seconds;
    return;
  }
  if (_source) alSourcef(_source, AL_SEC_OFFSET, static_cast<float>(seconds));
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.f, 1.f);
  ApplyGain();
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  ApplyGain();
}

void AudioSource::ApplyGain() {
  if (_source) alSourcef(_source, AL_GAIN, Gain());
  if (_stream) _stream->SetGain(Gain());
  // Each shot keeps its own scale: volume 0.5 with scale 0.8 gives 0.4.
  for (const OneShot& shot : _oneShots) alSourcef(shot.source, AL_GAIN, Gain(shot.scale));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) return;
  if (clip->IsStreamed()) {
    Log::Warning("[Audio] {} is too long for a one-shot; give it a source of its own", clip->Name());
    return;
  }
  unsigned buffer = clip->Buffer();
  unsigned source = buffer ? MakeSource() : 0;
  if (!source) return;
  volumeScale = std::max(volumeScale, 0.f);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, Gain(volumeScale));
  alSourcePlay(source);
  _oneShots.push_back({source, std::move(clip), volumeScale});
}

void AudioSource::Refill() {
  _stream->Reclaim();
  std::vector<SoundChunk> chunks;
  // If 12.0 is being heard and the queue reaches 12.7, 0.3 seconds more are taken.
  double wanted = STREAM_AHEAD_SECONDS - _stream->QueuedSeconds();
  if (wanted > 0) _streamer->Take(wanted, chunks);
  for (const SoundChunk& chunk : chunks)
    _stream->Queue(chunk.time, chunk.samples, _clip->Channels(), _clip->Frequency());
  // Starts the stream the first time, and again after it ran dry and Queue began it anew.
  if (!_paused && !_stream->IsRunning()) _stream->Play();
}

void AudioSource::Service() {
  std::erase_if(_oneShots, [](const OneShot& shot) {
    if (StateOf(shot.source) != AL_STOPPED) return false;
    alDeleteSources(1, &shot.source);
    return true;
  });
  if (!_playing) return;
  if (_streamer) {
    Refill();
    // Both tests are needed: the streamer finishes while its last sound is still queued, and a
    // stream can run dry before the clip ends.
    if (_streamer->Finished() && _stream->Exhausted()) StopClip();
  } else if (!_paused && StateOf(_source) == AL_STOPPED) {
    StopClip();
  }
}

}  // namespace lorimend
