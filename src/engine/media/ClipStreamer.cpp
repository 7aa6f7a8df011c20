/*
 * Feeds decoded sound chunks from a background thread to a caller that drains them with Take, and
 * reports when none will follow. The constructor fills the queue to the low-water mark before the
 * thread starts; from then on only the thread touches the reader, while the queue and flags are
 * shared under _mutex. Seek and SetLoop just change that state and wake the thread, which acts on
 * it in its next pass.
 */
#include "engine/media/ClipStreamer.h"

#include "engine/core/Scheduler.h"
#include "engine/media/SoundReader.h"

#include <utility>

namespace lorimend {
namespace {

constexpr double READY_AHEAD_SECONDS = 1.0;
// Less than this ready, and the source may run dry before the next frame refills it.
constexpr double LOW_WATER_SECONDS = 0.25;

}  // namespace

ClipStreamer::ClipStreamer(std::shared_ptr<AudioClip> clip, double startSeconds, bool loop)
    : _clip(std::move(clip)), _reader(_clip->OpenReader()), _loop(loop) {
  if (!_reader) {
    // Unreadable now, though it loaded: it simply ends.
    _ended = true;
    return;
  }
  // The first moments are decoded at once, so the sound starts in the frame it was asked for.
  if (startSeconds > 0) _reader->Seek(startSeconds);
  while (!_ended && ReadySeconds() < LOW_WATER_SECONDS) ReadBatch(_generation);
  _thread = std::thread([this] { Run(); });
}

ClipStreamer::~ClipStreamer() {
  {
    std::scoped_lock lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  // No thread was started if the reader failed to open.
  if (_thread.joinable()) _thread.join();
  std::scoped_lock lock(_mutex);
  if (_busy) Scheduler::Get().RemoveBusy();
}

void ClipStreamer::SetLoop(bool loop) {
  {
    std::scoped_lock lock(_mutex);
    _loop = loop;
  }
  _wake.notify_all();
}

// Raising the generation makes ReadBatch discard a batch that was being decoded from the old place
// while this ran, since decoding happens outside the lock.
void ClipStreamer::Seek(double seconds) {
  {
    std::scoped_lock lock(_mutex);
    _seekRequest = seconds;
    _ready.clear();
    _ended = false;
    ++_generation;
    UpdateBusy();
  }
  _wake.notify_all();
}

// Hands over whole chunks, so it can exceed the request: asked for 0.1 s with chunks of 0.04 s, it
// gives three, 0.12 s.
void ClipStreamer::Take(double seconds, std::vector<SoundChunk>& out) {
  {
    std::scoped_lock lock(_mutex);
    double taken = 0;
    while (!_ready.empty() && taken < seconds) {
      taken += static_cast<double>(_ready.front().Frames(_clip->Channels())) / _clip->Frequency();
      out.push_back(std::move(_ready.front()));
      _ready.pop_front();
    }
    UpdateBusy();
  }
  _wake.notify_all();
}

bool ClipStreamer::Finished() const {
  std::scoped_lock lock(_mutex);
  return _ended && _ready.empty() && !_seekRequest;
}

double ClipStreamer::ReadySeconds() const {
  size_t frames = 0;
  for (const SoundChunk& chunk : _ready) frames += chunk.Frames(_clip->Channels());
  return static_cast<double>(frames) / _clip->Frequency();
}

void ClipStreamer::UpdateBusy() {
  bool starving = !_ended && !_stop && ReadySeconds() < LOW_WATER_SECONDS;
  // Reporting only changes keeps the AddBusy and RemoveBusy calls paired; the destructor takes
  // back one still standing.
  if (starving == _busy) return;
  _busy = starving;
  if (starving)
    Scheduler::Get().AddBusy();
  else
    Scheduler::Get().RemoveBusy();
}

void ClipStreamer::Run() {
  for (;;) {
    uint64_t generation;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] {
        return _stop || _seekRequest || (!_ended && ReadySeconds() < READY_AHEAD_SECONDS) || (_ended && _loop);
      });
      if (_stop) return;
      if (_seekRequest) _reader->Seek(*std::exchange(_seekRequest, std::nullopt));
      // Looping was switched on after the end had been reached, so decoding resumes from the
      // start.
      if (_ended && _loop) {
        _reader->Seek(0);
        _ended = false;
      }
      generation = _generation;
    }
    ReadBatch(generation);
  }
}

void ClipStreamer::ReadBatch(uint64_t generation) {
  std::vector<SoundChunk> chunks;
  bool more = _reader->Next(chunks);
  std::scoped_lock lock(_mutex);
  if (generation != _generation) return;
  for (SoundChunk& chunk : chunks) _ready.push_back(std::move(chunk));
  if (!more) {
    if (_loop)
      _reader->Seek(0);
    else
      _ended = true;
  }
  UpdateBusy();
}

}  // namespace lorimend
