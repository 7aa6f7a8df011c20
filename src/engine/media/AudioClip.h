#pragma once
// A sound the game plays: music, a voice line, an effect. A loaded clip stays compressed in memory. A short one is
// decoded once, on a worker, when it first plays, and kept decoded for every source that plays it; a long one
// (music) is decoded as it plays, a second or so ahead, so its memory stays small however long it runs. Nothing of a
// clip is read or decoded on the main thread.

#include "engine/core/Task.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorimend {

class SoundReader;

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  // Clips longer than this stream as they play.
  static constexpr double STREAM_ABOVE_SECONDS = 10;

  // Reads a WAV, Ogg Vorbis or MP3 file on a worker and checks that it decodes; null, with the reason logged, when
  // it does not.
  static Task<std::shared_ptr<AudioClip>> LoadAsync(std::string path);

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

  // For short clips: the whole clip decoded into one sound buffer. The first call starts the decode on a worker;
  // every call waits for that one decode, and once it is done answers at once. 0 when the clip cannot be decoded or
  // no sound device is open.
  Task<unsigned> Buffer();
  // A fresh reader over the compressed bytes, for streaming. Not on the main thread: opening one probes the file.
  std::unique_ptr<SoundReader> OpenReader() const;

 private:
  static Task<unsigned> DecodeOnce(std::shared_ptr<AudioClip> clip);
  static Task<unsigned> AwaitBuffer(Task<unsigned> decoding);
  // On a worker.
  std::vector<int16_t> DecodeAll() const;

  std::string _name;
  std::shared_ptr<const std::vector<uint8_t>> _bytes;
  double _length;
  int _frequency;
  int _channels;
  Task<unsigned> _decoding;  // the one decode, from the first Buffer on
};

}  // namespace lorimend
