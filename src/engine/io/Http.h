#pragma once
// The HTTP(S) client. Requests are awaited from Tasks on the main thread; the transfers run on one background
// thread. Certificates are verified, redirects are followed, and only http and https are spoken (file:// only when a
// request allows it). A request never throws for a network problem: the response says what went wrong.
//
// The whole-request time-out runs on the installed clock's real time, checked from the main thread once a frame, so
// a test on a stepped clock steps past it. Stopping the awaiting Task, dropping the call, or cancelling the request's
// token aborts the transfer. While the platform reports no network, requests fail at once and transfers in flight are
// cut.

#include "engine/core/Task.h"
#include "engine/io/CancelToken.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorimend {

enum class HttpError {
  None,
  BadUrl,       // not a URL, or a scheme (also of a redirect) that is not allowed
  Unreachable,  // no connection could be made or kept: network off, unknown host, refused, TLS failure
  Timeout,      // the whole-request time-out, or the connection could not be made in time
  Cancelled,
  Status,     // the server answered with an error status (or redirected too often)
  Truncated,  // the body ended before its length, or the connection broke during it
  Write,      // the downloaded file could not be written: missing folder, full disk
};

std::string_view HttpErrorName(HttpError error);
// How far a transfer has come, below 1 until it has succeeded; it rises with every byte, with or without a total.
double ProgressFraction(int64_t received, std::optional<int64_t> total);

struct HttpProgress {
  int64_t received = 0;
  std::optional<int64_t> total;
  // Rises with every byte even without a known total, and reaches 1 only when the transfer has succeeded.
  double fraction = 0;
};

// Built as HttpRequest(url).Timeout(4).Header("Accept", "application/json").
struct HttpRequest {
  static constexpr double DEFAULT_TIMEOUT_SECONDS = 30;

  explicit HttpRequest(std::string requestUrl) : url(std::move(requestUrl)) {}

  HttpRequest& Header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  HttpRequest& Timeout(double seconds) {
    timeoutSeconds = seconds;
    return *this;
  }
  HttpRequest& Cancel(CancelToken token) {
    cancel = std::move(token);
    return *this;
  }
  HttpRequest& OnProgress(std::function<void(const HttpProgress&)> handler) {
    onProgress = std::move(handler);
    return *this;
  }
  HttpRequest& AllowFileUrl() {
    allowFileUrl = true;
    return *this;
  }

  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  // Limits the whole request, redirects included; 0 for no limit. Connecting has its own limit besides.
  double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
  CancelToken cancel;
  // On the main thread, at most once a frame, whenever more has arrived.
  std::function<void(const HttpProgress&)> onProgress;
  bool allowFileUrl = false;
};

struct HttpResponse {
  HttpError error = HttpError::None;
  int status = 0;
  std::string message;
  // Empty for downloads, HEAD requests and failures.
  std::string body;
  int64_t received = 0;

  bool Ok() const { return error == HttpError::None; }
};

// A request in flight, owned by whoever holds it. Awaiting it gives the response; dropping it aborts the transfer,
// and so does stopping a Task that awaits it, since the call ends with that Task's frame.
class [[nodiscard]] HttpCall {
 public:
  explicit HttpCall(Task<HttpResponse> task) : _task(std::move(task)) {}
  HttpCall(HttpCall&& other) noexcept = default;
  HttpCall& operator=(HttpCall&& other) noexcept {
    if (this != &other) {
      _task.Stop();
      _task = std::move(other._task);
    }
    return *this;
  }
  HttpCall(const HttpCall&) = delete;
  HttpCall& operator=(const HttpCall&) = delete;
  ~HttpCall() { _task.Stop(); }

  bool IsDone() const { return _task.IsDone(); }
  // For waits on several tasks at once; the call must outlive them.
  const Task<HttpResponse>& GetTask() const { return _task; }
  auto operator co_await() const { return _task.operator co_await(); }

 private:
  Task<HttpResponse> _task;
};

class Http {
 public:
  static HttpCall Get(HttpRequest request);
  static HttpCall Head(HttpRequest request);
  // Streams the body to destination + PARTIAL_SUFFIX and renames it into place once it is whole. The folder must
  // exist. On failure neither file is left. The whole-request time-out applies here too: a large download usually
  // wants Timeout(0) and watches the received bytes for a stall.
  static HttpCall Download(HttpRequest request, std::filesystem::path destination);

  static constexpr std::string_view PARTIAL_SUFFIX = ".part";
};

}  // namespace lorimend
