#include "engine/media/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/io/Workers.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/SoundReader.h"

#include <AL/al.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lorimend {
namespace {

// What a worker learns of a sound file: its bytes and the facts of its stream, or why it does not play.
struct SoundFile {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  double length = 0;
  int rate = 0;
  int channels = 0;
  std::string error;
};

SoundFile ReadSoundFile(const std::string& path) {
  SoundFile file;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    file.error = "the file cannot be read";
    return file;
  }
  file.bytes =
      std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  auto reader = SoundReader::Open(file.bytes, file.error);
  std::vector<SoundChunk> first;
  if (reader && !reader->Next(first)) file.error = "no sound could be decoded";
  if (!file.error.empty()) return file;
  file.length = reader->Length();
  file.rate = reader->Rate();
  file.channels = reader->Channels();
  return file;
}

}  // namespace

Task<std::shared_ptr<AudioClip>> AudioClip::LoadAsync(std::string path) {
  SoundFile file = co_await Workers::Run([path] { return ReadSoundFile(path); });
  if (!file.error.empty()) {
    Log::Error("[Audio] {} is not a playable sound: {}", path, file.error);
    co_return nullptr;
  }
  co_return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(file.bytes), file.length,
                                        file.rate, file.channels);
}

AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> bytes, double length, int frequency,
                     int channels)
    : _name(std::move(name)), _bytes(std::move(bytes)), _length(length), _frequency(frequency), _channels(channels) {}

AudioClip::~AudioClip() {
  if (!_decoding.Succeeded()) return;
  unsigned buffer = _decoding.Result();
  if (buffer) alDeleteBuffers(1, &buffer);
}

std::unique_ptr<SoundReader> AudioClip::OpenReader() const {
  std::string error;
  auto reader = SoundReader::Open(_bytes, error);
  if (!reader) Log::Error("[Audio] {} cannot be read again: {}", _name, error);
  return reader;
}

Task<unsigned> AudioClip::Buffer() {
  if (!_decoding) _decoding = DecodeOnce(shared_from_this());
  return AwaitBuffer(_decoding);
}

// Each caller waits through a task of its own, so that stopping one wait leaves the shared decode alone.
Task<unsigned> AudioClip::AwaitBuffer(Task<unsigned> decoding) { co_return co_await decoding; }

Task<unsigned> AudioClip::DecodeOnce(std::shared_ptr<AudioClip> clip) {
  if (!AudioDevice::Get().IsOpen()) co_return 0;
  std::vector<int16_t> samples = co_await Workers::Run([clip] { return clip->DecodeAll(); });
  if (samples.empty()) {
    Log::Error("[Audio] {} could not be decoded", clip->_name);
    co_return 0;
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, clip->_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->_frequency);
  co_return buffer;
}

std::vector<int16_t> AudioClip::DecodeAll() const {
  std::vector<int16_t> samples;
  auto reader = OpenReader();
  if (!reader) return samples;
  std::vector<SoundChunk> chunks;
  while (reader->Next(chunks)) {
    for (const SoundChunk& chunk : chunks) samples.insert(samples.end(), chunk.samples.begin(), chunk.samples.end());
    chunks.clear();
  }
  return samples;
}

}  // namespace lorimend
