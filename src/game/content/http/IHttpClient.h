#pragma once
// How the content path reads the content server: text, raw bytes, an image, or a file streamed to disk. Every call
// completes on the main thread with a result record, never with an exception for a network problem. A token that
// is never cancelled is the default.

#include "engine/core/Task.h"
#include "engine/io/CancelToken.h"
#include "game/content/http/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lorimend {

class Bitmap;

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;

  virtual Task<Result<std::vector<uint8_t>>> GetBytesAsync(std::string url, CancelToken ct = CancelToken()) = 0;
  // The body decoded into pixels that stay readable; the holder uploads them when it shows them.
  virtual Task<Result<std::shared_ptr<Bitmap>>> GetTextureAsync(std::string url, CancelToken ct = CancelToken()) = 0;
  virtual Task<Result<std::string>> GetStringAsync(std::string url, CancelToken ct = CancelToken()) = 0;
  // Streams the body into destPath; progress, when given, sees fractions 0..1 on the main thread.
  virtual Task<Result<bool>> DownloadFileAsync(std::string url, std::string destPath, CancelToken ct = CancelToken(),
                                               std::function<void(float)> progress = {}) = 0;
};

}  // namespace lorimend
