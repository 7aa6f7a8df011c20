/*
 * Each call builds a StoryHttpClient from its time-out and attempt count, starts one request on it
 * and returns the task. The calls share no state. The client raises a time-out or count below 1 to
 * 1, and the count includes the first attempt: 1 means a single request with no repeat.
 */
#include "game/content/http/SdkHttp.h"

#include <utility>

namespace lorimend {

// A call goes on after its client is gone, so a client for one call may be a temporary.

Task<Result<std::string>> SdkHttp::GetStringAsync(std::string url, int timeoutSec, int maxRetries, CancelToken ct) {
  return StoryHttpClient(timeoutSec, maxRetries).GetStringAsync(std::move(url), std::move(ct));
}

Task<Result<std::vector<uint8_t>>> SdkHttp::GetBytesAsync(std::string url, int timeoutSec, int maxRetries,
                                                          CancelToken ct) {
  return StoryHttpClient(timeoutSec, maxRetries).GetBytesAsync(std::move(url), std::move(ct));
}

Task<Result<std::shared_ptr<Bitmap>>> SdkHttp::GetTextureAsync(std::string url, int timeoutSec, int maxRetries,
                                                               CancelToken ct) {
  return StoryHttpClient(timeoutSec, maxRetries).GetTextureAsync(std::move(url), std::move(ct));
}

// Progress comes before the token here, but the client takes the token first, so the last two
// arguments change places.
Task<Result<bool>> SdkHttp::DownloadFileAsync(std::string url, std::string destPath, int timeoutSec, int maxRetries,
                                              std::function<void(float)> progress, CancelToken ct) {
  return StoryHttpClient(timeoutSec, maxRetries)
      .DownloadFileAsync(std::move(url), std::move(destPath), std::move(ct), std::move(progress));
}

}  // namespace lorimend
