/*
 * Feeds timed batches of samples to one OpenAL source and works out from its counters which moment
 * of the clip is heard. _batches mirrors the source's queue, oldest first, so whatever changes one
 * must change the other. Buffers that leave the queue wait in _spare for reuse. A flushed source
 * is in the initial state, while a stopped one has run dry, and several methods depend on that
 * difference. Without a source, calls do nothing and the stream counts as exhausted.
 */
#include "engine/media/AudioStream.h"

#include "engine/media/AudioDevice.h"

#include <AL/al.h>

#include <algorithm>

namespace lorimend {

AudioStream::AudioStream() {
  if (!AudioDevice::Get().IsOpen()) return;
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return;
  _source = source;
  alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
}

AudioStream::~AudioStream() {
  if (!_source) return;
  // Moves the queued buffers to _spare, so the one delete below covers them too.
  Flush();
  alDeleteSources(1, &_source);
  if (!_spare.empty()) alDeleteBuffers(static_cast<ALsizei>(_spare.size()), _spare.data());
}

unsigned AudioStream::TakeBuffer() {
  if (!_spare.empty()) {
    unsigned buffer = _spare.back();
    _spare.pop_back();
    return buffer;
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  return buffer;
}

void AudioStream::Queue(double time, std::span<const int16_t> samples, int channels, int rate) {
  // A frame is one sample per channel: 4410 stereo samples make 2205 frames.
  int frames = static_cast<int>(samples.size()) / channels;
  if (!_source || frames == 0) return;
  ALint state = 0;
  alGetSourcei(_source, AL_SOURCE_STATE, &state);
  // A source that ran dry counts all it holds as heard, new batches too; it starts over from the new batch.
  if (state == AL_STOPPED) Flush();
  unsigned buffer = TakeBuffer();
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size_bytes()), rate);
  alSourceQueueBuffers(_source, 1, &buffer);
  _batches.push_back({buffer, time, frames, rate});
}

void AudioStream::Reclaim() {
  if (!_source) return;
  ALint state = 0, processed = 0;
  alGetSourcei(_source, AL_SOURCE_STATE, &state);
  // A source that has not started counts everything it holds as processed.
  if (state != AL_PLAYING && state != AL_PAUSED) return;
  // With three batches queued and one heard, one is taken off; with all three heard, two are. An
  // empty queue gives -1, which Unqueue treats as none.
  alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
  // The last heard batch stays queued while the source has nothing else, so the heard time stays known.
  Unqueue(processed == static_cast<ALint>(_batches.size()) ? processed - 1 : processed);
}

// The count must not exceed the processed batches, as OpenAL refuses to release others and
// _batches would no longer match the queue.
void AudioStream::Unqueue(int count) {
  for (int index = 0; index < count; ++index) {
    ALuint buffer = _batches.front().buffer;
    alSourceUnqueueBuffers(_source, 1, &buffer);
    _spare.push_back(buffer);
    _batches.pop_front();
  }
}

double AudioStream::QueuedSeconds() const {
  std::optional<double> heard = HeardTime();
  if (!heard || _batches.empty()) return 0;
  const Batch& last = _batches.back();
  // A last batch starting at 12.5 with 22050 frames at 44100 Hz ends at 13.0; with 12.2 heard, 0.8
  // seconds remain.
  return std::max(0.0, last.time + static_cast<double>(last.frames) / last.rate - *heard);
}

std::optional<double> AudioStream::HeardTime() const {
  if (!_source || _batches.empty()) return std::nullopt;
  ALint state = 0, offset = 0, processed = 0;
  alGetSourcei(_source, AL_SOURCE_STATE, &state);
  alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
  alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
  // A stopped source reports offset 0, which would read as the first batch's start, so the end of
  // the last batch is returned instead.
  if (state == AL_STOPPED && processed == static_cast<ALint>(_batches.size())) {
    const Batch& last = _batches.back();
    return last.time + static_cast<double>(last.frames) / last.rate;
  }
  // The offset counts from the front of the queue, heard batches included. With 2205-frame batches
  // at 44100 Hz starting at 10.00 and 10.05, offset 3000 leaves 795 in the second, about 10.068.
  // Using each batch's own time keeps this right across jumps in the clip.
  for (const Batch& batch : _batches) {
    if (offset < batch.frames) return batch.time + static_cast<double>(offset) / batch.rate;
    offset -= batch.frames;
  }
  const Batch& last = _batches.back();
  return last.time + static_cast<double>(last.frames) / last.rate;
}

bool AudioStream::Exhausted() const {
  if (!_source || _batches.empty()) return true;
  ALint state = 0, processed = 0;
  alGetSourcei(_source, AL_SOURCE_STATE, &state);
  alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
  return state == AL_STOPPED && processed == static_cast<ALint>(_batches.size());
}

// A running source is left alone, since playing it again would start its queue over.
void AudioStream::Play() {
  if (!_source) return;
  ALint state = 0;
  alGetSourcei(_source, AL_SOURCE_STATE, &state);
  // A stopped source has heard all it holds (Queue starts it over when more comes).
  if (state == AL_INITIAL || state == AL_PAUSED) alSourcePlay(_source);
}

void AudioStream::Pause() {
  if (_source && IsRunning()) alSourcePause(_source);
}

void AudioStream::Flush() {
  if (!_source) return;
  // Rewound rather than stopped: a source that has not started counts nothing as heard.
  alSourceRewind(_source);
  // Releases the whole queue at once, heard or not, so that its buffers can be refilled.
  alSourcei(_source, AL_BUFFER, 0);
  for (const Batch& batch : _batches) _spare.push_back(batch.buffer);
  _batches.clear();
}

// False both when paused and when dry, so callers must track a pause themselves.
bool AudioStream::IsRunning() const {
  if (!_source) return false;
  ALint state = 0;
  alGetSourcei(_source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioStream::SetGain(float gain) {
  if (_source) alSourcef(_source, AL_GAIN, gain);
}

// Times stay in clip seconds whatever the pitch: at pitch 2, one queued second lasts half a
// second.
void AudioStream::SetPitch(float pitch) {
  if (_source) alSourcef(_source, AL_PITCH, pitch);
}

}  // namespace lorimend
