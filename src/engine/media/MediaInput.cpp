/*
 * Opens a local file or a block of memory as an FFmpeg input, and opens decoders for its streams.
 * OpenFile and OpenBytes each prepare a format context, one with a stop check, the other with Read
 * and Seek callbacks over the bytes, then hand it to Finish, which applies the format limits and
 * probes the streams. A failure to open or probe returns null, and the destructor releases what
 * had been set up.
 */
#include "engine/media/MediaInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace lorimend {
namespace {

// Containers the game ships its media in; everything else is refused before any parser sees it.
constexpr const char* VIDEO_FORMATS = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
constexpr const char* SOUND_FORMATS = "wav,ogg,mp3";
constexpr int MEMORY_IO_BUFFER = 32 * 1024;
constexpr std::string_view FILE_SCHEME = "file://";

// FFmpeg polls this during blocking work and gives up on a nonzero result; with a null flag it
// never interrupts.
int CheckStop(void* opaque) {
  auto* stop = static_cast<const std::atomic<bool>*>(opaque);
  return stop && stop->load() ? 1 : 0;
}

// The decoders report what matters in our own log lines; the library's own chatter about damaged files is noise.
void QuietLibraryLog() {
  static bool quiet = [] {
    av_log_set_level(AV_LOG_FATAL);
    return true;
  }();
  (void)quiet;
}

}  // namespace

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

std::optional<std::string> LocalPathFromUrl(std::string_view url) {
  if (url.starts_with(FILE_SCHEME)) {
    url.remove_prefix(FILE_SCHEME.size());
    // "file://localhost/path" names the same file as "file:///path".
    if (url.starts_with("localhost/")) url.remove_prefix(std::string_view("localhost").size());
    if (!url.starts_with('/')) return std::nullopt;
    return std::string(url);
  }
  if (url.find("://") != std::string_view::npos || url.empty()) return std::nullopt;
  return std::string(url);
}

CodecContext OpenDecoder(const AVStream& stream, std::string& error, int threads) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) {
    error = fmt::format("no decoder for {}", avcodec_get_name(stream.codecpar->codec_id));
    return nullptr;
  }
  CodecContext context(avcodec_alloc_context3(codec));
  int result = avcodec_parameters_to_context(context.get(), stream.codecpar);
  if (result >= 0) {
    // Lets the decoder interpret packet timestamps; set before the codec opens.
    context->pkt_timebase = stream.time_base;
    context->thread_count = threads;
    result = avcodec_open2(context.get(), codec, nullptr);
  }
  if (result < 0) {
    error = fmt::format("could not open the {} decoder: {}", codec->name, AvErrorText(result));
    return nullptr;
  }
  return context;
}

std::unique_ptr<MediaInput> MediaInput::OpenFile(const std::string& path, MediaKind kind, const std::atomic<bool>* stop,
                                                 std::string& error) {
  QuietLibraryLog();
  std::unique_ptr<MediaInput> input(new MediaInput());
  input->_stop = stop;
  input->_format = avformat_alloc_context();
  // Set before the open, so that a stop can also cut the open itself short.
  input->_format->interrupt_callback = {CheckStop, const_cast<std::atomic<bool>*>(stop)};
  return Finish(std::move(input), path.c_str(), kind, error);
}

std::unique_ptr<MediaInput> MediaInput::OpenBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, MediaKind kind,
                                                  std::string& error) {
  QuietLibraryLog();
  std::unique_ptr<MediaInput> input(new MediaInput());
  input->_bytes = std::move(bytes);
  auto* buffer = static_cast<uint8_t*>(av_malloc(MEMORY_IO_BUFFER));
  // The callbacks get the raw address of the object, which stays put on the heap while the
  // unique_ptr moves through Finish.
  input->_memoryIo = avio_alloc_context(buffer, MEMORY_IO_BUFFER, 0, input.get(), Read, nullptr, Seek);
  input->_format = avformat_alloc_context();
  input->_format->pb = input->_memoryIo;
  // Tells FFmpeg that pb is ours, so closing the format leaves it for the destructor.
  input->_format->flags |= AVFMT_FLAG_CUSTOM_IO;
  return Finish(std::move(input), nullptr, kind, error);
}

std::unique_ptr<MediaInput> MediaInput::Finish(std::unique_ptr<MediaInput> input, const char* url, MediaKind kind,
                                               std::string& error) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", kind == MediaKind::Video ? VIDEO_FORMATS : SOUND_FORMATS, 0);
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  int result = avformat_open_input(&input->_format, url, nullptr, &options);
  // The open leaves the entries it did not use in the dictionary, so it is freed on both outcomes.
  av_dict_free(&options);
  if (result < 0) {
    // A failed open frees the context.
    input->_format = nullptr;
    // A format off the list is refused as an invalid argument.
    bool unsupported = result == AVERROR_INVALIDDATA || result == AVERROR(EINVAL);
    error = unsupported ? fmt::format("not a supported {} file", kind == MediaKind::Video ? "video" : "sound")
            : result == AVERROR_EOF ? "the file ends inside its header"
                                    : AvErrorText(result);
    return nullptr;
  }
  result = avformat_find_stream_info(input->_format, nullptr);
  if (result < 0) {
    error = fmt::format("could not read the streams: {}", AvErrorText(result));
    return nullptr;
  }
  return input;
}

// The format goes first because it still refers to the memory reader. The buffer is freed through
// the reader, as FFmpeg may have replaced the one it was given.
MediaInput::~MediaInput() {
  if (_format) avformat_close_input(&_format);
  if (_memoryIo) {
    av_freep(static_cast<void*>(&_memoryIo->buffer));
    avio_context_free(&_memoryIo);
  }
}

// With 100 bytes held and the position at 90, a request for 32768 copies 10, and the next one
// returns end of file.
int MediaInput::Read(void* opaque, uint8_t* buffer, int size) {
  auto& input = *static_cast<MediaInput*>(opaque);
  auto available = static_cast<int64_t>(input._bytes->size()) - input._position;
  if (available <= 0) return AVERROR_EOF;
  int count = static_cast<int>(std::min<int64_t>(available, size));
  std::memcpy(buffer, input._bytes->data() + input._position, static_cast<size_t>(count));
  input._position += count;
  return count;
}

int64_t MediaInput::Seek(void* opaque, int64_t offset, int whence) {
  auto& input = *static_cast<MediaInput*>(opaque);
  auto size = static_cast<int64_t>(input._bytes->size());
  // AVSEEK_FORCE is only a hint mixed into whence. AVSEEK_SIZE asks for the length and moves
  // nothing.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return size;
    case SEEK_SET:
      break;
    case SEEK_CUR:
      offset += input._position;
      break;
    case SEEK_END:
      offset += size;
      break;
    default:
      return -1;
  }
  // Seeking to exactly the end is allowed; the next Read then reports the end of file.
  if (offset < 0 || offset > size) return -1;
  input._position = offset;
  return offset;
}

}  // namespace lorimend
