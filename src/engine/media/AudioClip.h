#pragma once
// A sound the game plays: music, a voice line, an effect. A loaded clip stays compressed in memory. A short one is
// decoded once, when it first plays, and kept decoded for every source that plays it; a long one (music) is decoded
// as it plays, a second or so ahead, so its memory stays small however long it runs.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorimend {

class SoundReader;

class AudioClip {
 public:
  // Clips longer than this stream as they play.
  static constexpr double STREAM_ABOVE_SECONDS = 10;

  // Reads a WAV, Ogg Vorbis or MP3 file and checks that it decodes; null, with the reason logged, when it does not.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> bytes, double length, int frequency,
            int channels);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file name without its folder and extension.
  const std::string& Name() const { return _name; }
  double Length() const { return _length; }
  // Sample frames (one sample of each channel) in the whole clip.
  int64_t Samples() const { return std::llround(_length * _frequency); }
  int Frequency() const { return _frequency; }
  int Channels() const { return _channels; }
  bool IsStreamed() const { return _length > STREAM_ABOVE_SECONDS; }

  // The whole clip decoded into a sound buffer at the first call, for short clips; 0 when it cannot be decoded.
  unsigned Buffer();
  // A fresh reader over the compressed bytes, for streaming.
  std::unique_ptr<SoundReader> OpenReader() const;

 private:
  std::string _name;
  std::shared_ptr<const std::vector<uint8_t>> _bytes;
  double _length;
  int _frequency;
  int _channels;
  unsigned _buffer = 0;
  bool _decodeFailed = false;
};

}  // namespace lorimend
