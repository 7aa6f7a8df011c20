/*
 * Pulls packets from an in-memory file, decodes the ones of its sound stream and returns the
 * resulting chunks. Seek aims at or before the requested time and records the exact target in
 * _from; the following Next calls discard what precedes it, so the two together give a start exact
 * to the sample.
 */
#include "engine/media/SoundReader.h"

#include <algorithm>
#include <cmath>

namespace lorimend {

std::unique_ptr<SoundReader> SoundReader::Open(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string& error) {
  std::unique_ptr<SoundReader> reader(new SoundReader());
  reader->_input = MediaInput::OpenBytes(std::move(bytes), MediaKind::Sound, error);
  if (!reader->_input) return nullptr;
  AVFormatContext& format = reader->_input->Format();
  reader->_stream = av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (reader->_stream < 0) {
    error = "the file has no sound";
    return nullptr;
  }
  const AVStream& stream = *format.streams[reader->_stream];
  reader->_decoder = SoundDecoder::Open(stream, error);
  if (!reader->_decoder) return nullptr;
  // The stream's own duration is preferred, then the container's, and 0 stands for unknown.
  reader->_length = stream.duration != AV_NOPTS_VALUE ? static_cast<double>(stream.duration) * av_q2d(stream.time_base)
                    : format.duration != AV_NOPTS_VALUE ? static_cast<double>(format.duration) / AV_TIME_BASE
                                                        : 0;
  reader->_packet.reset(av_packet_alloc());
  return reader;
}

bool SoundReader::Next(std::vector<SoundChunk>& out) {
  if (_done) return false;
  // Chunks the caller already had in out are left alone and do not count as a result.
  size_t first = out.size();
  while (out.size() == first && !_done) {
    int result = av_read_frame(&_input->Format(), _packet.get());
    if (result < 0) {
      // A damaged or cut-off file ends where it can no longer be read.
      _decoder->Decode(nullptr, out);
      _done = true;
    } else {
      if (_packet->stream_index == _stream) _decoder->Decode(_packet.get(), out);
      av_packet_unref(_packet.get());
    }
    // Batches wholly before a seek's target go; the one across it is cut there.
    auto channels = static_cast<size_t>(Channels());
    for (size_t index = first; index < out.size();) {
      SoundChunk& chunk = out[index];
      double end = chunk.time + static_cast<double>(chunk.Frames(Channels())) / Rate();
      if (end <= _from) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(index));
        continue;
      }
      if (chunk.time < _from) {
        // With _from at 2.0 s, a 48000 Hz stereo chunk at 1.99 s loses 480 frames, which is 960
        // samples.
        size_t cut =
            std::min(static_cast<size_t>(std::llround((_from - chunk.time) * Rate())) * channels, chunk.samples.size());
        chunk.samples.erase(chunk.samples.begin(), chunk.samples.begin() + static_cast<std::ptrdiff_t>(cut));
        chunk.time = _from;
      }
      ++index;
    }
  }
  // The target is reached, so later chunks need no cutting.
  if (out.size() > first) _from = 0;
  return out.size() > first;
}

void SoundReader::Seek(double seconds) {
  AVFormatContext& format = _input->Format();
  const AVStream& stream = *format.streams[_stream];
  seconds = std::max(seconds, 0.0);
  auto timestamp = static_cast<int64_t>(std::floor(seconds / av_q2d(stream.time_base)));
  // The decoder subtracts the stream's start time from its stamps, so it is added back here.
  if (stream.start_time != AV_NOPTS_VALUE) timestamp += stream.start_time;
  if (av_seek_frame(&format, _stream, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
    av_seek_frame(&format, _stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
  // Also lets the decoder take packets again after the end was reached.
  _decoder->Flush();
  _from = seconds;
  _done = false;
}

}  // namespace lorimend
