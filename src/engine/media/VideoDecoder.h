#pragma once
// Decodes one video file on a thread of its own, for one VideoPlayer: a short queue of pictures in YUV 4:2:0 and a
// little sound ahead of them. It opens and probes the file and decodes the first picture before it calls itself
// ready; a seek goes to the keyframe before and decodes forward to the exact frame. Whenever the player will need a
// picture that is not decoded yet, the decoder counts as busy background work, so a stepped frame waits for it as a
// device's frame would.

#include "engine/media/MediaInput.h"
#include "engine/media/SoundDecoder.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoFrame.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SwsContext;

namespace lorimend {

// Size, rate and length of a file's video track; false with the reason in error.
bool ReadVideoFacts(const AVFormatContext& format, int videoIndex, VideoFacts& facts, std::string& error);

class VideoDecoder {
 public:
  enum class State { Opening, Ready, Failed };

  // Starts at once. The first picture is startFrame when that is 0 or more, else the one showing at startSeconds.
  VideoDecoder(std::string path, int64_t startFrame, double startSeconds, bool wantSound, bool skipLate);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  State GetState() const;
  std::string Error() const;
  // Known once ready.
  VideoFacts Facts() const;

  // Drops what is queued; the next picture is exactly this frame (the last one, for a frame past the end).
  void Seek(int64_t frame);
  // The newest picture due at this media time, dropping older ones; null while none is due.
  std::unique_ptr<VideoFrame> TakeDue(double time);
  // Every picture has been decoded and handed out.
  bool Drained() const;
  // The media time at which the newest picture decoded since the last seek stops showing.
  double DecodedUntil() const;
  // Where the player's clock is, and where it will be by the next frame; the decoder is busy until it has decoded
  // past the second, and (when it skips late pictures) does not convert those that ended before the first.
  void SetClock(double now, double needed);
  // Sound that starts before this media time.
  void TakeSound(double until, std::vector<SoundChunk>& out);
  void SetWantSound(bool want);
  void SetSkipLate(bool skip);

 private:
  void Run();
  void Decode();
  void Fail(std::string error);
  bool OpenStreams(std::string& error);
  void SeekTo(int64_t frame);
  bool DecodePicture(const AVPacket* packet);
  void HandlePicture(AVFrame& frame);
  AVFrame* ToYuv420(AVFrame& frame);
  void Publish(AVFrame* frame, int64_t index);
  void HandleSound(const AVPacket* packet);
  double FrameSeconds() const { return 1.0 / _facts.frameRate; }
  void UpdateBusy();  // under _mutex
  size_t QueuedSoundFrames() const;

  const std::string _path;
  std::atomic<bool> _stop{false};

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  State _state = State::Opening;
  std::string _error;
  VideoFacts _facts;
  std::deque<std::unique_ptr<VideoFrame>> _pictures;
  std::deque<SoundChunk> _sound;
  int64_t _seekRequest = -1;
  int64_t _startFrame;
  double _startAt;
  uint64_t _generation = 0;
  double _decodedUntil = -1;
  bool _drainedInput = false;
  double _clock = 0;
  double _needed = 0;
  bool _busy = false;
  bool _wantSound;
  bool _skipLate;

  // Owned by the decoding thread.
  std::unique_ptr<MediaInput> _input;
  CodecContext _video;
  std::unique_ptr<SoundDecoder> _soundDecoder;
  int _videoIndex = -1;
  int _soundIndex = -1;
  double _startSeconds = 0;
  uint64_t _threadGeneration = 0;
  int64_t _target = 0;    // pictures before this frame are decoded but not shown, after a seek
  FramePtr _lastSkipped;  // shown instead when a seek goes past the last picture
  int64_t _lastSkippedIndex = 0;
  double _soundFrom = 0;  // sound before this media time is dropped, after a seek
  int _failedPackets = 0;
  SwsContext* _scaler = nullptr;
  std::thread _thread;
};

}  // namespace lorimend
