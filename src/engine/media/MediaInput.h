#pragma once
// Opens media for the decoders under the engine's rules: local files (or bytes already in memory) only, read through
// a short list of container formats, with an interrupt that lets the owner abandon a read at once. Also the small
// FFmpeg ownership types the decoders share.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

enum class MediaKind { Video, Sound };

struct CodecCloser {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

std::string AvErrorText(int code);
// A plain path, or a "file://" URL turned into one; none for any other scheme.
std::optional<std::string> LocalPathFromUrl(std::string_view url);
// A decoder for the stream, opened; null with the reason in error.
CodecContext OpenDecoder(const AVStream& stream, std::string& error, int threads = 1);

class MediaInput {
 public:
  // Null with the reason in error. A set stop flag makes any read in progress give up.
  static std::unique_ptr<MediaInput> OpenFile(const std::string& path, MediaKind kind, const std::atomic<bool>* stop,
                                              std::string& error);
  static std::unique_ptr<MediaInput> OpenBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, MediaKind kind,
                                               std::string& error);
  ~MediaInput();
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;

  AVFormatContext& Format() const { return *_format; }

 private:
  MediaInput() = default;
  static std::unique_ptr<MediaInput> Finish(std::unique_ptr<MediaInput> input, const char* url, MediaKind kind,
                                            std::string& error);
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  AVFormatContext* _format = nullptr;
  AVIOContext* _memoryIo = nullptr;
  std::shared_ptr<const std::vector<uint8_t>> _bytes;
  int64_t _position = 0;
  const std::atomic<bool>* _stop = nullptr;
};

}  // namespace lorimend
