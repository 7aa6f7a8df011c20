#pragma once
// The content path's HTTP client, on the engine's. Each call makes up to maxRetries attempts (the total, not the
// repeats) with a fixed pause between them; a 404 and a cancellation are final at once. Text, bytes and images are
// limited as whole requests by the time-out; a file download may take as long as it keeps moving, and fails only
// after the time-out passes without progress. The client holds only its settings, so one instance serves any number
// of calls at once, and a call goes on safely after the client that started it is gone.

#include "game/content/http/IHttpClient.h"

#include <optional>

namespace lorimend {

class StoryHttpClient final : public IHttpClient {
 public:
  static constexpr int DEFAULT_TIMEOUT_SECONDS = 15;
  static constexpr double DEFAULT_RETRY_DELAY_SECONDS = 0.5;

  struct Settings {
    int timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    int maxRetries = 1;
    double retryDelaySeconds = DEFAULT_RETRY_DELAY_SECONDS;
  };

  // Time-outs and attempt counts below 1 count as 1.
  explicit StoryHttpClient(int timeoutSeconds = DEFAULT_TIMEOUT_SECONDS, int maxRetries = 1,
                           std::optional<double> retryDelaySeconds = std::nullopt);

  Task<Result<std::vector<uint8_t>>> GetBytesAsync(std::string url, CancelToken ct = CancelToken()) override;
  Task<Result<std::shared_ptr<Bitmap>>> GetTextureAsync(std::string url, CancelToken ct = CancelToken()) override;
  Task<Result<std::string>> GetStringAsync(std::string url, CancelToken ct = CancelToken()) override;
  Task<Result<bool>> DownloadFileAsync(std::string url, std::string destPath, CancelToken ct = CancelToken(),
                                       std::function<void(float)> progress = {}) override;

 private:
  Settings _settings;
};

}  // namespace lorimend
