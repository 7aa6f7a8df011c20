#pragma once
// An OpenAL source fed batch by batch, each batch stamped with its media time, so that its owner can ask which media
// time is being heard. Streamed clips and the sound of videos play through one. Main thread only.

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace lorimend {

class AudioStream {
 public:
  AudioStream();
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Interleaved 16-bit samples, mono or stereo.
  void Queue(double time, std::span<const int16_t> samples, int channels, int rate);
  // Gives back the buffers that have been heard.
  void Reclaim();
  // Sound queued and not heard yet.
  double QueuedSeconds() const;
  // The media time being heard; none while nothing is queued.
  std::optional<double> HeardTime() const;
  // True once everything queued has been heard.
  bool Exhausted() const;

  void Play();
  void Pause();
  // Stops and forgets everything queued.
  void Flush();
  // Playing, not paused or starved.
  bool IsRunning() const;
  void SetGain(float gain);
  void SetPitch(float pitch);

 private:
  struct Batch {
    unsigned buffer;
    double time;
    int frames;
    int rate;
  };
  unsigned TakeBuffer();
  void Unqueue(int count);

  unsigned _source = 0;
  std::deque<Batch> _batches;  // as OpenAL queues them, heard ones first
  std::vector<unsigned> _spare;
};

}  // namespace lorimend
