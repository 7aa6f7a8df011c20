#pragma once
// The story SDK's door to thumbnails: a handle for each picture address, all loading through one image downloader.

#include "game/content/covers/ThumbnailHandle.h"

#include <memory>
#include <string>

namespace lorimend {

class ImageDownloader;

class AssetsModule {
 public:
  explicit AssetsModule(std::shared_ptr<const ImageDownloader> downloader) : _downloader(std::move(downloader)) {}

  // A new handle, sharing nothing with earlier handles of the same address.
  ThumbnailHandle HandleFor(std::string url) const { return ThumbnailHandle(std::move(url), _downloader); }

 private:
  std::shared_ptr<const ImageDownloader> _downloader;
};

}  // namespace lorimend
