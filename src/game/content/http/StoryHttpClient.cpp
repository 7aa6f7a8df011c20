/*
 * Runs every read as a series of attempts. A public method packs its arguments into a lambda,
 * RetryAsync calls that lambda once per attempt, and the attempt sends its request through
 * SendAsync, which watches the transfer, the caller's token and, for downloads, the time without
 * progress. Failures come back as Result values whose kind decides whether another attempt
 * follows. The tasks work on copies of the settings and arguments and never touch the client
 * object, so it need not outlive the call.
 */
#include "game/content/http/StoryHttpClient.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Http.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <span>
#include <system_error>
#include <utility>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using Settings = StoryHttpClient::Settings;

// File downloads are watched for progress this often.
constexpr double POLL_SECONDS = 0.2;
// A smaller rise of the progress fraction is rounding, not bytes arriving.
constexpr float MIN_PROGRESS_STEP = 0.0001f;
constexpr int NOT_FOUND_STATUS = 404;
constexpr uintmax_t BYTES_PER_KILOBYTE = 1024;

// What the request's progress handler saw last; the poll loop reads it.
struct Seen {
  float fraction = 0;
  int64_t received = 0;
  // Chooses which of the two figures above Moved compares.
  bool totalKnown = false;
};

// One request's outcome with the body it brought.
struct Sent {
  Result<bool> result;
  // Read by the text, bytes and image attempts; a download attempt looks at its file instead.
  std::string body;
};

// Awaiting a task does not own it: this stops the inner task when the awaiting coroutine is stopped, so that a
// stopped caller stops its transfer.
class StopWithFrame {
 public:
  explicit StopWithFrame(TaskHandle task) : _task(std::move(task)) {}
  // Also runs on the normal way out, when the task has already ended.
  ~StopWithFrame() { _task.Stop(); }
  // A copy would stop the task at the end of its own scope, while the other one still awaits it.
  StopWithFrame(const StopWithFrame&) = delete;
  StopWithFrame& operator=(const StopWithFrame&) = delete;

 private:
  TaskHandle _task;
};

Result<bool> MapOutcome(const HttpResponse& response) {
  const std::string& message = response.message;
  switch (response.error) {
    case HttpError::None:
      return Result<bool>::Success(true);
    // A time-out or a body cut short counts as a connection problem, so these give Offline and
    // never the Timeout kind.
    case HttpError::Unreachable:
    case HttpError::Timeout:
    case HttpError::Truncated:
      return Result<bool>::Failure(SdkErrorKind::Offline, message);
    case HttpError::Status:
      // The difference matters to RetryAsync: a 404 ends the attempts, while a 500 is tried again.
      return Result<bool>::Failure(
          response.status == NOT_FOUND_STATUS ? SdkErrorKind::NotFound : SdkErrorKind::ServerError, message);
    case HttpError::Write:
      return Result<bool>::Failure(SdkErrorKind::ParseError, message);
    case HttpError::Cancelled:
      return Result<bool>::Failure(SdkErrorKind::Cancelled, message);
    case HttpError::BadUrl:
      break;
  }
  return Result<bool>::Failure(SdkErrorKind::Unknown, message);
}

// With a known length the fraction tells; without one it is an estimate that flattens out, so new bytes tell.
bool Moved(const Seen& last, const Seen& now) {
  // The last state is replaced only after a move, so slow progress adds up: at 0.00005 per check,
  // the third check is the first to exceed 0.0001.
  if (now.totalKnown) return now.fraction > last.fraction + MIN_PROGRESS_STEP;
  return now.received > last.received;
}

// Sends one request (a download when there is a destination) and watches it to its end. Without an idle limit it
// is checked every frame; with one, every POLL_SECONDS, and it is aborted after that many seconds without progress.
Task<Sent> SendAsync(HttpRequest request, std::optional<fs::path> destination, CancelToken ct,
                     std::function<void(float)> progress, int idleTimeoutSeconds) {
  // Shared with the progress handler, which may hold it longer than this frame lives.
  auto seen = std::make_shared<Seen>();
  // A token of its own, so that a stall can abort this request without cancelling the caller's
  // token, which would also end the remaining attempts.
  CancelToken abort;
  request.Cancel(abort).OnProgress([seen](const HttpProgress& p) {
    seen->fraction = static_cast<float>(p.fraction);
    seen->received = p.received;
    seen->totalKnown = p.total.has_value();
  });
  // Ends with this frame: a stopped caller stops its request too.
  HttpCall call = destination ? Http::Download(std::move(request), *destination) : Http::Get(std::move(request));
  const Task<HttpResponse>& send = call.GetTask();
  // Wakes on the caller's cancel as well; the second test waits for the request alone and serves
  // after an abort, when the caller's token may already be cancelled.
  auto settled = [&send, &ct] { return send.IsDone() || ct.IsCancelled(); };
  auto done = [&send] { return send.IsDone(); };

  // Runs from the sending, so the time taken to connect counts towards the idle limit.
  Stopwatch idle;
  Seen last;
  while (!send.IsDone()) {
    if (ct.IsCancelled()) {
      abort.Cancel();
      // The request must have ended before this returns; otherwise the caller could remove or
      // rewrite the destination while the transfer still uses it.
      co_await Until(done);
      co_return Sent{Result<bool>::Failure(SdkErrorKind::Cancelled, "cancelled"), {}};
    }
    // Called on every round, even when the fraction has not changed.
    if (progress) progress(seen->fraction);
    if (idleTimeoutSeconds < 1) {
      co_await Until(settled);
      // Back to the loop's tests: a finished request leaves the loop with its own outcome, even if
      // the token was cancelled too.
      continue;
    }
    if (Moved(last, *seen)) {
      last = *seen;
      idle.Restart();
    } else if (idle.ElapsedSeconds() > idleTimeoutSeconds) {
      // The engine removes the partial file before the aborted request ends.
      abort.Cancel();
      co_await Until(done);
      co_return Sent{
          Result<bool>::Failure(SdkErrorKind::Offline, fmt::format("stalled: no progress for {}s", idleTimeoutSeconds)),
          {}};
    }
    co_await Until(settled, POLL_SECONDS);
  }
  // A stopped task brought no response, so this is settled before the result is read.
  if (send.IsStopped()) co_return Sent{Result<bool>::Failure(SdkErrorKind::Unknown, "the request was stopped"), {}};
  HttpResponse response;
  std::exception_ptr error;
  try {
    response = send.Result();
  } catch (...) {
    // An exception from the task becomes an Unknown failure, which keeps the rule that callers get
    // a Result.
    error = std::current_exception();
  }
  if (error) co_return Sent{Result<bool>::Failure(SdkErrorKind::Unknown, DescribeError(error)), {}};
  co_return Sent{MapOutcome(response), std::move(response.body)};
}

// Carries kind and message over to another value type; meant for failures only.
template <typename T>
Result<T> FailureOf(const Result<bool>& failed) {
  return Result<T>::Failure(failed.Kind(), failed.Message());
}

Task<Result<std::string>> TextAttempt(std::string url, int timeoutSeconds, CancelToken ct) {
  // The time-out covers the request itself; the idle limit of 0 turns the stall watch off.
  Task<Sent> sending = SendAsync(HttpRequest(std::move(url)).Timeout(timeoutSeconds), std::nullopt, ct, {}, 0);
  StopWithFrame stopWithFrame(sending);
  Sent sent = co_await sending;
  if (!sent.result.Ok()) co_return FailureOf<std::string>(sent.result);
  co_return Result<std::string>::Success(std::move(sent.body));
}

Task<Result<std::vector<uint8_t>>> BytesAttempt(std::string url, int timeoutSeconds, CancelToken ct) {
  Task<Sent> sending = SendAsync(HttpRequest(std::move(url)).Timeout(timeoutSeconds), std::nullopt, ct, {}, 0);
  StopWithFrame stopWithFrame(sending);
  Sent sent = co_await sending;
  if (!sent.result.Ok()) co_return FailureOf<std::vector<uint8_t>>(sent.result);
  co_return Result<std::vector<uint8_t>>::Success(std::vector<uint8_t>(sent.body.begin(), sent.body.end()));
}

Task<Result<std::shared_ptr<Bitmap>>> ImageAttempt(std::string url, int timeoutSeconds, CancelToken ct) {
  using ImageResultRecord = Result<std::shared_ptr<Bitmap>>;
  Task<Sent> sending = SendAsync(HttpRequest(std::move(url)).Timeout(timeoutSeconds), std::nullopt, ct, {}, 0);
  StopWithFrame stopWithFrame(sending);
  Sent sent = co_await sending;
  if (!sent.result.Ok()) co_return FailureOf<std::shared_ptr<Bitmap>>(sent.result);
  ImageResult decoded = ImageLoader::Decode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(sent.body.data()), sent.body.size()));
  if (!decoded) {
    // A body that arrived but does not decode is a ParseError, which RetryAsync answers with a new
    // download.
    co_return ImageResultRecord::Failure(
        SdkErrorKind::ParseError,
        decoded.error.empty() ? std::string("Image decode produced null texture") : decoded.error);
  }
  co_return ImageResultRecord::Success(std::make_shared<Bitmap>(std::move(*decoded.bitmap)));
}

Task<Result<bool>> DownloadAttempt(std::string url, std::string destPath, int stallSeconds, CancelToken ct,
                                   std::function<void(float)> progress) {
  if (destPath.empty()) co_return Result<bool>::Failure(SdkErrorKind::Unknown, "empty destPath");
  fs::path destination(destPath);
  fs::path folder = destination.parent_path();
  // Both calls report into this code. The directory test may set it for a missing folder, and a
  // successful create_directories clears it again, so an error left here is a real one. A bare
  // file name has no folder and skips both.
  std::error_code folderError;
  if (!folder.empty() && !fs::is_directory(folder, folderError)) fs::create_directories(folder, folderError);
  if (folderError) co_return Result<bool>::Failure(SdkErrorKind::Unknown, "mkdir failed: " + folderError.message());

  Log::Info("[STUCK][DL] Downloading: {}", url);
  Stopwatch stopwatch;
  // Each attempt reports 0 again, so the fraction can fall back after a failed one.
  if (progress) progress(0);
  // No time-out for the transfer as a whole, since a large file may take long; only the stall
  // limit ends it.
  Task<Sent> sending = SendAsync(HttpRequest(url).Timeout(0), destination, ct, progress, stallSeconds);
  StopWithFrame stopWithFrame(sending);
  Sent sent = co_await sending;
  if (!sent.result.Ok()) {
    const std::string& message = sent.result.Message();
    Log::Warning("[STUCK][DL] Download FAILED ({} — {}) after {:.1f}s: {}", SdkErrorKindName(sent.result.Kind()),
                 message.empty() ? std::string("no detail") : message, stopwatch.ElapsedSeconds(), url);
    // Clears the destination for the next attempt, including a file that stood there before. There
    // may be nothing to remove, so the error is ignored.
    std::error_code ignored;
    fs::remove(destination, ignored);
    co_return sent.result;
  }
  std::error_code sizeError;
  uintmax_t size = fs::file_size(destination, sizeError);
  // The size is only for the log; failing to read it does not fail the download.
  if (sizeError) size = 0;
  Log::Info("[STUCK][DL] Download finished: {} ({} KB in {:.1f}s)", destination.filename().string(),
            size / BYTES_PER_KILOBYTE, stopwatch.ElapsedSeconds());
  // The watch loop can end before it has reported the last fraction, so the end is reported here.
  if (progress) progress(1);
  co_return Result<bool>::Success(true);
}

// Runs attempts until one succeeds, one ends in NotFound or Cancelled, or none are left; the last one's result
// stands. The pause between attempts ends early when the caller cancels.
template <typename T>
Task<Result<T>> RetryAsync(Settings settings, std::function<Task<Result<T>>()> attempt, CancelToken ct) {
  // Filled by the first pass. That relies on the constructor keeping maxRetries at 1 or more; with
  // 0 the last line would read an empty optional.
  std::optional<Result<T>> latest;
  for (int number = 1; number <= settings.maxRetries; ++number) {
    // A cancel during the pause is caught here and replaces the earlier failure with Cancelled.
    if (ct.IsCancelled()) co_return Result<T>::Failure(SdkErrorKind::Cancelled, "cancelled");
    Task<Result<T>> attempting = attempt();
    StopWithFrame stopWithFrame(attempting);
    latest.emplace(co_await attempting);
    SdkErrorKind kind = latest->Kind();
    if (latest->Ok() || kind == SdkErrorKind::Cancelled || kind == SdkErrorKind::NotFound) break;
    // No pause after the last attempt: with three attempts there are at most two pauses.
    if (number < settings.maxRetries) co_await Until([ct] { return ct.IsCancelled(); }, settings.retryDelaySeconds);
  }
  co_return std::move(*latest);
}

}  // namespace

// Raises values that are too low: 0 seconds becomes 1, 0 attempts become 1, a negative pause
// becomes 0. The time-out's lower bound also keeps the stall watch on, as SendAsync takes an idle
// limit below 1 as none.
StoryHttpClient::StoryHttpClient(int timeoutSeconds, int maxRetries, std::optional<double> retryDelaySeconds)
    : _settings{std::max(1, timeoutSeconds), std::max(1, maxRetries),
                std::max(0.0, retryDelaySeconds.value_or(DEFAULT_RETRY_DELAY_SECONDS))} {}

Task<Result<std::vector<uint8_t>>> StoryHttpClient::GetBytesAsync(std::string url, CancelToken ct) {
  int timeout = _settings.timeoutSeconds;
  // The lambda keeps the address and hands each attempt a copy, so later attempts still have it.
  return RetryAsync<std::vector<uint8_t>>(
      _settings, [url = std::move(url), timeout, ct] { return BytesAttempt(url, timeout, ct); }, ct);
}

Task<Result<std::shared_ptr<Bitmap>>> StoryHttpClient::GetTextureAsync(std::string url, CancelToken ct) {
  int timeout = _settings.timeoutSeconds;
  return RetryAsync<std::shared_ptr<Bitmap>>(
      _settings, [url = std::move(url), timeout, ct] { return ImageAttempt(url, timeout, ct); }, ct);
}

Task<Result<std::string>> StoryHttpClient::GetStringAsync(std::string url, CancelToken ct) {
  int timeout = _settings.timeoutSeconds;
  return RetryAsync<std::string>(
      _settings, [url = std::move(url), timeout, ct] { return TextAttempt(url, timeout, ct); }, ct);
}

Task<Result<bool>> StoryHttpClient::DownloadFileAsync(std::string url, std::string destPath, CancelToken ct,
                                                      std::function<void(float)> progress) {
  // The same setting that limits a whole request elsewhere is used here as the longest time
  // without progress.
  int stall = _settings.timeoutSeconds;
  return RetryAsync<bool>(
      _settings,
      [url = std::move(url), destPath = std::move(destPath), stall, ct, progress = std::move(progress)] {
        return DownloadAttempt(url, destPath, stall, ct, progress);
      },
      ct);
}

}  // namespace lorimend
