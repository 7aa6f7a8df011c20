#pragma once
// One thumbnail picture by its address: loaded on first request through the image downloader, then kept until it
// is released. Copies of a handle share the picture.

#include "engine/core/Task.h"
#include "engine/io/CancelToken.h"
#include "game/content/http/Result.h"

#include <memory>
#include <string>

namespace lorimend {

class Bitmap;
class ImageDownloader;

class ThumbnailHandle {
 public:
  static constexpr const char* NO_URL_MESSAGE = "ThumbnailHandle has no URL.";

  ThumbnailHandle(std::string url, std::shared_ptr<const ImageDownloader> downloader);

  const std::string& Url() const { return _state->url; }
  bool IsReady() const { return _state->cached != nullptr; }
  const std::shared_ptr<Bitmap>& Cached() const { return _state->cached; }

  // The kept picture, else a download; an empty address fails with NotFound.
  Task<Result<std::shared_ptr<Bitmap>>> LoadAsync(CancelToken ct = CancelToken()) const;
  void Release() const;

 private:
  struct State {
    std::string url;
    std::shared_ptr<const ImageDownloader> downloader;
    std::shared_ptr<Bitmap> cached;
  };
  static Task<Result<std::shared_ptr<Bitmap>>> Load(std::shared_ptr<State> state, CancelToken ct);

  std::shared_ptr<State> _state;
};

}  // namespace lorimend
