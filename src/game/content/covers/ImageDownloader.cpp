/*
 * Hands each request to the HTTP client given at construction and returns its task unchanged.
 */
#include "game/content/covers/ImageDownloader.h"

#include <utility>

namespace lorimend {

Task<Result<std::shared_ptr<Bitmap>>> ImageDownloader::DownloadAsync(std::string url, CancelToken ct) const {
  return _http->GetTextureAsync(std::move(url), std::move(ct));
}

}  // namespace lorimend
