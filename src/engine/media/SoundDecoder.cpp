/*
 * Decodes the packets of one sound stream and converts each decoded frame to 16-bit samples with a
 * media time counted from the stream's start. Open builds codec and resampler, Decode pushes a
 * packet through both by way of Convert, and Flush must follow a seek or a null packet before
 * further decoding.
 */
#include "engine/media/SoundDecoder.h"

#include "engine/core/Scheduler.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include <fmt/format.h>

namespace lorimend {

std::unique_ptr<SoundDecoder> SoundDecoder::Open(const AVStream& stream, std::string& error) {
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder());
  decoder->_codec = OpenDecoder(stream, error);
  if (!decoder->_codec) return nullptr;
  const AVCodecContext& codec = *decoder->_codec;
  if (codec.sample_rate <= 0 || codec.ch_layout.nb_channels <= 0) {
    error = "the sound track has no sample rate or channels";
    return nullptr;
  }
  decoder->_rate = codec.sample_rate;
  // More than two channels are mixed down: everything the game plays is heard in stereo at most.
  decoder->_channels = codec.ch_layout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, decoder->_channels);
  // Input and output rates are equal, so only sample format and channel layout change.
  int result = swr_alloc_set_opts2(&decoder->_resampler, &outLayout, AV_SAMPLE_FMT_S16, codec.sample_rate,
                                   const_cast<AVChannelLayout*>(&codec.ch_layout), codec.sample_fmt, codec.sample_rate,
                                   0, nullptr);
  if (result >= 0) result = swr_init(decoder->_resampler);
  if (result < 0) {
    error = fmt::format("could not convert the sound: {}", AvErrorText(result));
    return nullptr;
  }
  decoder->_frame.reset(av_frame_alloc());
  decoder->_timeBase = stream.time_base;
  if (stream.start_time != AV_NOPTS_VALUE)
    decoder->_startSeconds = static_cast<double>(stream.start_time) * av_q2d(stream.time_base);
  return decoder;
}

SoundDecoder::~SoundDecoder() { swr_free(&_resampler); }

bool SoundDecoder::Decode(const AVPacket* packet, std::vector<SoundChunk>& out) {
  ExpectOffMainThread("sound decoding");
  int result = avcodec_send_packet(_codec.get(), packet);
  // End of file here means that draining has already begun, which is not counted as an error.
  bool ok = result >= 0 || result == AVERROR_EOF;
  // One packet can yield several frames or none. Taking them all leaves the codec ready for the
  // next packet.
  while (avcodec_receive_frame(_codec.get(), _frame.get()) >= 0) {
    Convert(*_frame, out);
    av_frame_unref(_frame.get());
  }
  return ok;
}

// A frame without a timestamp continues where the last chunk ended: after a chunk at 2.0 s with
// 4800 frames at 48000 Hz, _nextTime is 2.1.
void SoundDecoder::Convert(const AVFrame& frame, std::vector<SoundChunk>& out) {
  SoundChunk chunk;
  chunk.time = frame.best_effort_timestamp != AV_NOPTS_VALUE
                   ? static_cast<double>(frame.best_effort_timestamp) * av_q2d(_timeBase) - _startSeconds
                   : _nextTime;
  // An upper bound; the vector shrinks to the real count after the conversion.
  int capacity = swr_get_out_samples(_resampler, frame.nb_samples);
  chunk.samples.resize(static_cast<size_t>(capacity) * static_cast<size_t>(_channels));
  auto* output = reinterpret_cast<uint8_t*>(chunk.samples.data());
  int frames =
      swr_convert(_resampler, &output, capacity, const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
  if (frames <= 0) return;
  chunk.samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(_channels));
  _nextTime = chunk.time + static_cast<double>(frames) / _rate;
  out.push_back(std::move(chunk));
}

void SoundDecoder::Flush() {
  avcodec_flush_buffers(_codec.get());
  // Same rates in and out, so nothing is held back but a partial frame: drop it.
  swr_init(_resampler);
  _nextTime = 0;
}

}  // namespace lorimend
