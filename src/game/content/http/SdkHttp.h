#pragma once
// The one-call entry points of the content path's HTTP client: each call makes a client with its own time-out and
// attempt count and the default pause between attempts. For a download the time-out is the stall limit, not a
// limit on the whole transfer.

#include "game/content/http/StoryHttpClient.h"

namespace lorimend {

class SdkHttp {
 public:
  static constexpr int DEFAULT_DOWNLOAD_STALL_SECONDS = 120;
  static constexpr int DEFAULT_DOWNLOAD_RETRIES = 3;

  static Task<Result<std::string>> GetStringAsync(std::string url,
                                                  int timeoutSec = StoryHttpClient::DEFAULT_TIMEOUT_SECONDS,
                                                  int maxRetries = 1, CancelToken ct = CancelToken());
  static Task<Result<std::vector<uint8_t>>> GetBytesAsync(std::string url,
                                                          int timeoutSec = StoryHttpClient::DEFAULT_TIMEOUT_SECONDS,
                                                          int maxRetries = 1, CancelToken ct = CancelToken());
  static Task<Result<std::shared_ptr<Bitmap>>> GetTextureAsync(
      std::string url, int timeoutSec = StoryHttpClient::DEFAULT_TIMEOUT_SECONDS, int maxRetries = 1,
      CancelToken ct = CancelToken());
  static Task<Result<bool>> DownloadFileAsync(std::string url, std::string destPath,
                                              int timeoutSec = DEFAULT_DOWNLOAD_STALL_SECONDS,
                                              int maxRetries = DEFAULT_DOWNLOAD_RETRIES,
                                              std::function<void(float)> progress = {}, CancelToken ct = CancelToken());
};

}  // namespace lorimend
