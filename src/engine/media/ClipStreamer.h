#pragma once
// Decodes a long clip on a thread of its own, keeping about a second of sound ready ahead of the source that plays
// it, and goes back to the start at the end while it loops. The first moments are decoded at once, on the caller's
// thread; afterwards, whenever it has less than a little sound ready, it counts as busy background work, so a stepped
// frame waits for it.

#include "engine/media/AudioClip.h"
#include "engine/media/SoundDecoder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lorimend {

class SoundReader;

class ClipStreamer {
 public:
  ClipStreamer(std::shared_ptr<AudioClip> clip, double startSeconds, bool loop);
  ~ClipStreamer();
  ClipStreamer(const ClipStreamer&) = delete;
  ClipStreamer& operator=(const ClipStreamer&) = delete;

  void SetLoop(bool loop);
  // Drops what is ready; the next batch starts here.
  void Seek(double seconds);
  // Takes up to this much sound; each batch's time is its place in the clip.
  void Take(double seconds, std::vector<SoundChunk>& out);
  // The clip has ended (it does not loop) and all of it has been taken.
  bool Finished() const;

 private:
  void Run();
  void ReadBatch(uint64_t generation);
  double ReadySeconds() const;  // under _mutex
  void UpdateBusy();            // under _mutex

  std::shared_ptr<AudioClip> _clip;
  std::unique_ptr<SoundReader> _reader;  // the decoding thread's, once it runs
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<SoundChunk> _ready;
  std::optional<double> _seekRequest;  // taken by the decoding thread
  bool _loop;
  bool _ended = false;
  bool _stop = false;
  bool _busy = false;
  uint64_t _generation = 0;
  std::thread _thread;
};

}  // namespace lorimend
