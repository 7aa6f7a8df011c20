#pragma once
// Loads one picture from the content server through the story SDK's HTTP client, decoded into pixels that the
// holder uploads when it shows them.

#include "engine/core/Task.h"
#include "engine/io/CancelToken.h"
#include "game/content/http/IHttpClient.h"
#include "game/content/http/Result.h"

#include <memory>
#include <string>

namespace lorimend {

class Bitmap;

class ImageDownloader {
 public:
  explicit ImageDownloader(std::shared_ptr<IHttpClient> http) : _http(std::move(http)) {}

  Task<Result<std::shared_ptr<Bitmap>>> DownloadAsync(std::string url, CancelToken ct = CancelToken()) const;

 private:
  std::shared_ptr<IHttpClient> _http;
};

}  // namespace lorimend
