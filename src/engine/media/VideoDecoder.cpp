/*
 * Decodes a video file on its own thread into two bounded queues, pictures and sound chunks, which
 * the owner empties with TakeDue and TakeSound. The thread opens the file, then Decode repeats one
 * step at a time: seek, decode a waiting picture packet, drain at the end, or read another packet.
 * Queues, state and the busy flag are shared under _mutex, while the FFmpeg objects belong to the
 * thread until it is joined. Seek empties the queues and raises _generation; the thread copies it
 * when it takes the request, and results with an older number are dropped.
 */
#include "engine/media/VideoDecoder.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace lorimend {
namespace {

// Enough pictures to ride out a slow one, few enough that two 1080x1920 players stay small.
constexpr size_t MAX_PICTURES = 8;
constexpr double MAX_SOUND_AHEAD_SECONDS = 1.0;
// Compressed pictures read past while gathering sound; bounds memory for files with sound far ahead of picture.
constexpr size_t MAX_WAITING_PACKETS = 600;
// A file whose first pictures fail this often in a row is broken, not merely damaged.
constexpr int MAX_FAILED_PACKETS = 64;
constexpr int DECODER_THREADS = 2;
constexpr double TIME_EPSILON = 1e-6;

}  // namespace

// The length comes from the frame count, so the two agree: without a stored count, 10.01 s at 25
// frames per second rounds to 250 frames and a length of 10.0 s. Part of facts may be filled in
// when this returns false.
bool ReadVideoFacts(const AVFormatContext& format, int videoIndex, VideoFacts& facts, std::string& error) {
  const AVStream& stream = *format.streams[videoIndex];
  facts.width = stream.codecpar->width;
  facts.height = stream.codecpar->height;
  AVRational rate = av_guess_frame_rate(const_cast<AVFormatContext*>(&format), const_cast<AVStream*>(&stream), nullptr);
  facts.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  if (facts.width <= 0 || facts.height <= 0 || facts.frameRate <= 0) {
    error = "the video track has no picture size or frame rate";
    return false;
  }
  double duration = stream.duration != AV_NOPTS_VALUE ? static_cast<double>(stream.duration) * av_q2d(stream.time_base)
                    : format.duration != AV_NOPTS_VALUE ? static_cast<double>(format.duration) / AV_TIME_BASE
                                                        : 0;
  facts.frameCount = stream.nb_frames > 0 ? stream.nb_frames : std::llround(duration * facts.frameRate);
  facts.length = static_cast<double>(facts.frameCount) / facts.frameRate;
  return true;
}

VideoDecoder::VideoDecoder(std::string path, int64_t startFrame, double startSeconds, bool wantSound, bool skipLate)
    : _path(std::move(path)),
      _startFrame(startFrame),
      _startAt(startSeconds),
      _wantSound(wantSound),
      _skipLate(skipLate) {
  {
    std::scoped_lock lock(_mutex);
    UpdateBusy();
  }
  _thread = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    // Under the lock, or the thread could miss the wake between checking and waiting.
    std::scoped_lock lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  // A set _stop also interrupts a read in progress, so the join need not wait for slow input. The
  // scaler may be freed only afterwards, because the thread uses it.
  _thread.join();
  sws_freeContext(_scaler);
  std::scoped_lock lock(_mutex);
  if (_busy) Scheduler::Get().RemoveBusy();
}

VideoDecoder::State VideoDecoder::GetState() const {
  std::scoped_lock lock(_mutex);
  return _state;
}

std::string VideoDecoder::Error() const {
  std::scoped_lock lock(_mutex);
  return _error;
}

VideoFacts VideoDecoder::Facts() const {
  std::scoped_lock lock(_mutex);
  return _facts;
}

void VideoDecoder::Seek(int64_t frame) {
  {
    std::scoped_lock lock(_mutex);
    // Negative values mean that no request is pending, so the frame is kept at 0 or above.
    _seekRequest = std::max<int64_t>(frame, 0);
    ++_generation;
    _pictures.clear();
    _sound.clear();
    _decodedUntil = -1;
    _drainedInput = false;
    UpdateBusy();
  }
  _wake.notify_all();
}

// Returns the newest picture that is due and drops the older ones: with pictures at 0.04, 0.08 and
// 0.12 s and a time of 0.1, the one at 0.08 comes back and 0.12 stays. Null when none is due.
std::unique_ptr<VideoFrame> VideoDecoder::TakeDue(double time) {
  std::unique_ptr<VideoFrame> due;
  {
    std::scoped_lock lock(_mutex);
    while (!_pictures.empty() && _pictures.front()->Time() <= time + TIME_EPSILON) {
      due = std::move(_pictures.front());
      _pictures.pop_front();
    }
  }
  if (due) _wake.notify_all();
  return due;
}

bool VideoDecoder::Drained() const {
  std::scoped_lock lock(_mutex);
  return _drainedInput && _pictures.empty() && _seekRequest < 0;
}

double VideoDecoder::DecodedUntil() const {
  std::scoped_lock lock(_mutex);
  return _decodedUntil;
}

// No wake is needed, since the thread's wait depends on neither value; they only steer late
// skipping and the busy flag.
void VideoDecoder::SetClock(double now, double needed) {
  std::scoped_lock lock(_mutex);
  _clock = now;
  _needed = needed;
  UpdateBusy();
}

// Chunks go whole, chosen by start time, so the last may run past until. The wake lets the thread
// refill the space.
void VideoDecoder::TakeSound(double until, std::vector<SoundChunk>& out) {
  {
    std::scoped_lock lock(_mutex);
    while (!_sound.empty() && _sound.front().time < until) {
      out.push_back(std::move(_sound.front()));
      _sound.pop_front();
    }
  }
  _wake.notify_all();
}

void VideoDecoder::SetWantSound(bool want) {
  {
    std::scoped_lock lock(_mutex);
    _wantSound = want;
    if (!want) _sound.clear();
  }
  _wake.notify_all();
}

void VideoDecoder::SetSkipLate(bool skip) {
  std::scoped_lock lock(_mutex);
  _skipLate = skip;
}

// Behind means the decoded pictures do not yet reach past the needed time: with _needed at 0.5,
// _decodedUntil at 0.48 is behind and 0.52 is not. Once the input is drained nothing more can
// come, so it stops counting. Call under _mutex; only changes reach the Scheduler, so adds and
// removes stay paired.
void VideoDecoder::UpdateBusy() {
  bool behind =
      _state == State::Opening || (_state == State::Ready && !_drainedInput && _decodedUntil <= _needed + TIME_EPSILON);
  if (behind == _busy) return;
  _busy = behind;
  if (behind)
    Scheduler::Get().AddBusy();
  else
    Scheduler::Get().RemoveBusy();
}

size_t VideoDecoder::QueuedSoundFrames() const {
  size_t samples = 0;
  for (const SoundChunk& chunk : _sound) samples += chunk.samples.size();
  return _facts.soundChannels > 0 ? samples / static_cast<size_t>(_facts.soundChannels) : 0;
}

void VideoDecoder::Fail(std::string error) {
  std::scoped_lock lock(_mutex);
  _state = State::Failed;
  _error = std::move(error);
  UpdateBusy();
}

void VideoDecoder::Run() {
  ExpectOffMainThread("video decoding");
  std::string error;
  _input = MediaInput::OpenFile(_path, MediaKind::Video, &_stop, error);
  if (!_input || !OpenStreams(error)) {
    // When stopping, the failure may be just the interrupted open, so it is not reported.
    if (!_stop) Fail(error);
    return;
  }
  {
    std::scoped_lock lock(_mutex);
    // A negative _startFrame selects the start time instead. The epsilon guards the floor: 0.29 s
    // at 100 frames per second multiplies to just under 29 and would otherwise give frame 28.
    int64_t start =
        _startFrame >= 0 ? _startFrame : static_cast<int64_t>(std::floor(_startAt * _facts.frameRate + TIME_EPSILON));
    _seekRequest = std::clamp<int64_t>(start, 0, std::max<int64_t>(_facts.frameCount - 1, 0));
  }
  Decode();
}

bool VideoDecoder::OpenStreams(std::string& error) {
  AVFormatContext& format = _input->Format();
  _videoIndex = av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (_videoIndex < 0) {
    error = "the file has no video track";
    return false;
  }
  VideoFacts facts;
  if (!ReadVideoFacts(format, _videoIndex, facts, error)) return false;
  AVStream& stream = *format.streams[_videoIndex];
  if (stream.start_time != AV_NOPTS_VALUE)
    _startSeconds = static_cast<double>(stream.start_time) * av_q2d(stream.time_base);
  _video = OpenDecoder(stream, error, DECODER_THREADS);
  if (!_video) return false;

  _soundIndex = av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, _videoIndex, nullptr, 0);
  if (_soundIndex >= 0) {
    std::string soundError;
    _soundDecoder = SoundDecoder::Open(*format.streams[_soundIndex], soundError);
    if (_soundDecoder) {
      facts.hasSound = true;
      facts.soundRate = _soundDecoder->Rate();
      facts.soundChannels = _soundDecoder->Channels();
    } else {
      Log::Warning("[Video] {} plays without sound: {}", _path, soundError);
      // Broken sound does not fail the video; with the index at -1 its stream is discarded below
      // like other unused ones.
      _soundIndex = -1;
    }
  }
  for (unsigned index = 0; index < format.nb_streams; ++index) {
    if (static_cast<int>(index) != _videoIndex && static_cast<int>(index) != _soundIndex)
      format.streams[index]->discard = AVDISCARD_ALL;
  }
  // Nothing changes _facts after this, which is why the thread later reads it without the lock.
  std::scoped_lock lock(_mutex);
  _facts = facts;
  return true;
}

// Aims for a keyframe at or before the frame; _target then makes HandlePicture skip the pictures
// in between, and _soundFrom does the same for sound. Both codecs are flushed, as they still hold
// data from the old position.
void VideoDecoder::SeekTo(int64_t frame) {
  AVFormatContext& format = _input->Format();
  AVStream& stream = *format.streams[_videoIndex];
  double seconds = static_cast<double>(frame) * FrameSeconds() + _startSeconds;
  auto timestamp = static_cast<int64_t>(std::floor(seconds / av_q2d(stream.time_base)));
  int result = av_seek_frame(&format, _videoIndex, timestamp, AVSEEK_FLAG_BACKWARD);
  // Some files have no keyframe index before the target; decoding from the start still lands exactly.
  if (result < 0) result = av_seek_frame(&format, _videoIndex, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
  if (result < 0) Log::Warning("[Video] {}: seek to frame {} failed: {}", _path, frame, AvErrorText(result));
  avcodec_flush_buffers(_video.get());
  if (_soundDecoder) _soundDecoder->Flush();
  _target = frame;
  _lastSkipped.reset();
  _soundFrom = static_cast<double>(frame) * FrameSeconds();
}

void VideoDecoder::Decode() {
  PacketPtr packet(av_packet_alloc());
  // Picture packets read while looking for sound wait here in file order, so none is lost when the
  // picture queue is full.
  std::deque<PacketPtr> waiting;
  bool inputDone = false, picturesDone = false;
  for (;;) {
    bool wantPicture = false;
    int64_t seekTo = -1;
    {
      std::unique_lock lock(_mutex);
      auto needsPicture = [&] { return _pictures.size() < MAX_PICTURES && !picturesDone; };
      auto needsSound = [&] {
        return _wantSound && _soundDecoder && !inputDone && waiting.size() < MAX_WAITING_PACKETS &&
               static_cast<double>(QueuedSoundFrames()) < MAX_SOUND_AHEAD_SECONDS * _facts.soundRate;
      };
      // Sleeps once both queues are full enough or the input is used up; a Seek or stop still
      // wakes it.
      _wake.wait(lock, [&] { return _stop || _seekRequest >= 0 || needsPicture() || needsSound(); });
      if (_stop) return;
      if (_seekRequest >= 0) {
        seekTo = std::exchange(_seekRequest, -1);
        _threadGeneration = _generation;
      } else {
        wantPicture = needsPicture();
      }
    }
    if (seekTo >= 0) {
      SeekTo(seekTo);
      waiting.clear();
      inputDone = picturesDone = false;
      continue;
    }
    // Packets must reach the codec in file order, so stored ones go before anything new is read.
    if (wantPicture && !waiting.empty()) {
      if (!DecodePicture(waiting.front().get())) return;
      waiting.pop_front();
      continue;
    }
    if (wantPicture && inputDone) {
      if (!DecodePicture(nullptr)) return;
      picturesDone = true;
      if (_lastSkipped) Publish(_lastSkipped.release(), _lastSkippedIndex);
      std::scoped_lock lock(_mutex);
      if (_state == State::Opening) {
        _state = State::Failed;
        _error = "the file holds no picture that could be decoded";
      }
      if (_threadGeneration == _generation) _drainedInput = true;
      UpdateBusy();
      continue;
    }
    int result = av_read_frame(&_input->Format(), packet.get());
    if (result < 0) {
      // A damaged or cut-off file ends where it can no longer be read.
      if (result != AVERROR_EOF && !_stop)
        Log::Warning("[Video] {}: reading stopped early: {}", _path, AvErrorText(result));
      inputDone = true;
      if (_soundDecoder) HandleSound(nullptr);
      continue;
    }
    if (packet->stream_index == _videoIndex) {
      // A second reference to the data, since packet is reused for the next read.
      waiting.emplace_back(av_packet_clone(packet.get()));
    } else if (packet->stream_index == _soundIndex) {
      bool wanted;
      {
        std::scoped_lock lock(_mutex);
        wanted = _wantSound;
      }
      if (wanted) HandleSound(packet.get());
    }
    av_packet_unref(packet.get());
  }
}

// A bad packet costs only itself once a picture has been published. Before that, 64 failures with
// no decoded picture between them end the decoding, and false tells Decode to leave the thread.
bool VideoDecoder::DecodePicture(const AVPacket* packet) {
  int result = avcodec_send_packet(_video.get(), packet);
  if (result < 0 && result != AVERROR_EOF) {
    bool ready;
    {
      std::scoped_lock lock(_mutex);
      ready = _state == State::Ready;
    }
    if (!ready && ++_failedPackets >= MAX_FAILED_PACKETS) {
      Fail(fmt::format("the pictures could not be decoded: {}", AvErrorText(result)));
      return false;
    }
    return true;
  }
  FramePtr frame(av_frame_alloc());
  while (avcodec_receive_frame(_video.get(), frame.get()) >= 0) {
    _failedPackets = 0;
    HandlePicture(*frame);
    av_frame_unref(frame.get());
  }
  return true;
}

void VideoDecoder::HandlePicture(AVFrame& frame) {
  AVStream& stream = *_input->Format().streams[_videoIndex];
  int64_t timestamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
  double seconds =
      timestamp != AV_NOPTS_VALUE ? static_cast<double>(timestamp) * av_q2d(stream.time_base) - _startSeconds : 0;
  // Rounding ties a slightly uneven timestamp to its frame: 0.067 s at 30 frames per second is
  // 2.01, so frame 2.
  int64_t index = std::max<int64_t>(std::llround(seconds * _facts.frameRate), 0);
  if (index < _target) {
    _lastSkipped.reset(av_frame_clone(&frame));
    _lastSkippedIndex = index;
    return;
  }
  bool first = _target >= 0;
  _target = -1;
  _lastSkipped.reset();
  bool late;
  {
    std::scoped_lock lock(_mutex);
    // Late means the whole time of the picture has passed: with FrameSeconds of 0.04, picture 9 is
    // late from a clock of 0.4. The first one after a seek is never skipped, so a seek yields a
    // picture even when the clock is ahead. A skipped picture still advances _decodedUntil, or the
    // decoder would count as behind.
    late = _skipLate && !first && _state == State::Ready &&
           static_cast<double>(index + 1) * FrameSeconds() <= _clock + TIME_EPSILON;
    if (late && _threadGeneration == _generation) {
      _decodedUntil = static_cast<double>(index + 1) * FrameSeconds();
      UpdateBusy();
    }
  }
  if (late) return;
  AVFrame* picture = ToYuv420(frame);
  if (picture) Publish(picture, index);
}

// Returns a frame the caller owns, or null if it cannot convert. A picture already in the format
// is only referenced, not copied, and the scaler is kept for the next picture of the same size and
// format.
AVFrame* VideoDecoder::ToYuv420(AVFrame& frame) {
  if (frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P) return av_frame_clone(&frame);
  _scaler =
      sws_getCachedContext(_scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                           frame.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  FramePtr converted(av_frame_alloc());
  converted->format = AV_PIX_FMT_YUV420P;
  converted->width = frame.width;
  converted->height = frame.height;
  if (!_scaler || av_frame_get_buffer(converted.get(), 0) < 0) {
    Log::Warning("[Video] {}: cannot convert pictures from {}", _path,
                 av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame.format)));
    return nullptr;
  }
  sws_scale(_scaler, frame.data, frame.linesize, 0, frame.height, converted->data, converted->linesize);
  return converted.release();
}

void VideoDecoder::Publish(AVFrame* frame, int64_t index) {
  // Computed from the index and not the timestamp, so picture times fall on an even grid.
  double time = static_cast<double>(index) * FrameSeconds();
  auto picture = std::make_unique<VideoFrame>(frame, index, time);
  std::scoped_lock lock(_mutex);
  if (_threadGeneration != _generation) return;
  _decodedUntil = time + FrameSeconds();
  _pictures.push_back(std::move(picture));
  if (_state == State::Opening) _state = State::Ready;
  UpdateBusy();
}

void VideoDecoder::HandleSound(const AVPacket* packet) {
  std::vector<SoundChunk> chunks;
  _soundDecoder->Decode(packet, chunks);
  int channels = _soundDecoder->Channels();
  double rate = _soundDecoder->Rate();
  std::scoped_lock lock(_mutex);
  if (_threadGeneration != _generation || !_wantSound) return;
  for (SoundChunk& chunk : chunks) {
    auto frames = static_cast<double>(chunk.Frames(channels));
    if (chunk.time + frames / rate <= _soundFrom) continue;
    if (chunk.time < _soundFrom) {
      // A 44100 Hz stereo chunk at 1.98 s with _soundFrom at 2.0 loses 882 frames, or 1764
      // samples.
      auto cut = static_cast<size_t>(std::llround((_soundFrom - chunk.time) * rate)) * static_cast<size_t>(channels);
      chunk.samples.erase(chunk.samples.begin(),
                          chunk.samples.begin() + static_cast<std::ptrdiff_t>(std::min(cut, chunk.samples.size())));
      chunk.time = _soundFrom;
    }
    // The first kept chunk ends the trimming until the next seek.
    _soundFrom = -std::numeric_limits<double>::infinity();
    if (!chunk.samples.empty()) _sound.push_back(std::move(chunk));
  }
}

}  // namespace lorimend
