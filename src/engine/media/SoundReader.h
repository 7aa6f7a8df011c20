#pragma once
// Reads a sound file held in memory (WAV, Ogg Vorbis or MP3) batch by batch, as 16-bit samples at the file's own
// rate. Clips use one to decode themselves once, or to stream.

#include "engine/media/MediaInput.h"
#include "engine/media/SoundDecoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorimend {

class SoundReader {
 public:
  // Null with the reason in error.
  static std::unique_ptr<SoundReader> Open(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string& error);

  int Rate() const { return _decoder->Rate(); }
  int Channels() const { return _decoder->Channels(); }
  double Length() const { return _length; }

  // Appends the next batches; false once the file is done.
  bool Next(std::vector<SoundChunk>& out);
  // The next batch starts exactly here.
  void Seek(double seconds);

 private:
  SoundReader() = default;

  std::unique_ptr<MediaInput> _input;
  std::unique_ptr<SoundDecoder> _decoder;
  PacketPtr _packet;
  int _stream = -1;
  double _length = 0;
  double _from = 0;  // samples before this media time are dropped, after a seek
  bool _done = false;
};

}  // namespace lorimend
