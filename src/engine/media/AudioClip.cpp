/*
 * Keeps a sound file's compressed bytes in shared memory and turns them into sound on demand. Load
 * decodes the first chunks as a trial before a clip is made. Afterwards a clip serves its sound as
 * one OpenAL buffer holding everything, or as new readers over the same bytes.
 */
#include "engine/media/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/SoundReader.h"

#include <AL/al.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lorimend {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("[Audio] Cannot read {}", path);
    return nullptr;
  }
  auto bytes =
      std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  std::string error;
  auto reader = SoundReader::Open(bytes, error);
  std::vector<SoundChunk> first;
  // Opening alone does not prove there is sound, so a file that opens but yields nothing is
  // refused here rather than when it first plays.
  if (reader && !reader->Next(first)) error = "no sound could be decoded";
  if (!error.empty()) {
    Log::Error("[Audio] {} is not a playable sound: {}", path, error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(bytes), reader->Length(),
                                     reader->Rate(), reader->Channels());
}

AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> bytes, double length, int frequency,
                     int channels)
    : _name(std::move(name)), _bytes(std::move(bytes)), _length(length), _frequency(frequency), _channels(channels) {}

AudioClip::~AudioClip() {
  // OpenAL refuses to delete a buffer still attached to a source, so players must detach it before
  // they release the clip.
  if (_buffer) alDeleteBuffers(1, &_buffer);
}

std::unique_ptr<SoundReader> AudioClip::OpenReader() const {
  std::string error;
  auto reader = SoundReader::Open(_bytes, error);
  if (!reader) Log::Error("[Audio] {} cannot be read again: {}", _name, error);
  return reader;
}

unsigned AudioClip::Buffer() {
  // A failed decode is remembered, so later calls neither decode nor log again; a closed device
  // returns 0 without setting that mark.
  if (_buffer || _decodeFailed || !AudioDevice::Get().IsOpen()) return _buffer;
  std::vector<int16_t> samples;
  if (auto reader = OpenReader()) {
    std::vector<SoundChunk> chunks;
    while (reader->Next(chunks)) {
      for (const SoundChunk& chunk : chunks) samples.insert(samples.end(), chunk.samples.begin(), chunk.samples.end());
      chunks.clear();
    }
  }
  if (samples.empty()) {
    _decodeFailed = true;
    Log::Error("[Audio] {} could not be decoded", _name);
    return 0;
  }
  alGenBuffers(1, &_buffer);
  // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, 176400 bytes.
  alBufferData(_buffer, _channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), _frequency);
  return _buffer;
}

}  // namespace lorimend
