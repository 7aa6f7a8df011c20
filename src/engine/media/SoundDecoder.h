#pragma once
// Turns a sound stream's packets into 16-bit interleaved samples, mono or stereo, at the stream's own rate, each
// batch stamped with its media time. Shared by sound clips and by the sound track of videos.

#include "engine/media/MediaInput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SwrContext;

namespace lorimend {

struct SoundChunk {
  double time = 0;               // media seconds of the first sample
  std::vector<int16_t> samples;  // interleaved

  // Sample frames: one sample of each channel.
  size_t Frames(int channels) const { return samples.size() / static_cast<size_t>(channels); }
};

class SoundDecoder {
 public:
  // Null with the reason in error.
  static std::unique_ptr<SoundDecoder> Open(const AVStream& stream, std::string& error);
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  int Rate() const { return _rate; }
  int Channels() const { return _channels; }

  // Sends one packet (null at the end of the stream) and appends what comes out. False on a decoding error, which
  // loses only that packet.
  bool Decode(const AVPacket* packet, std::vector<SoundChunk>& out);
  // After a seek: forgets buffered input and where the last batch ended.
  void Flush();

 private:
  SoundDecoder() = default;
  void Convert(const AVFrame& frame, std::vector<SoundChunk>& out);

  CodecContext _codec;
  SwrContext* _resampler = nullptr;
  FramePtr _frame;
  AVRational _timeBase{1, 1};
  double _startSeconds = 0;
  double _nextTime = 0;
  int _rate = 0;
  int _channels = 0;
};

}  // namespace lorimend
