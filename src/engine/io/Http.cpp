/*
 * Runs HTTP requests as coroutines on the main thread while one background thread drives curl for
 * them all. Send checks a request, hands a shared Transfer to the TransferThread and looks at it
 * once a frame. On that thread Begin sets up the curl handle, OnBody takes in the bytes and End
 * settles the result. The two sides meet in atomics for progress and abort, a locked queue for new
 * transfers, and a scheduler post that sets finished. The result may be read only after that post.
 */
#include "engine/io/Http.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Wait.h"
#include "engine/platform/Reachability.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace lorimend {
namespace fs = std::filesystem;
namespace {

constexpr long CONNECT_TIMEOUT_SECONDS = 15;
constexpr long MAX_REDIRECTS = 10;
// The longest single sleep of the transfer thread. Start, Abort and the destructor wake it
// earlier.
constexpr int POLL_MILLISECONDS = 1000;
constexpr int FIRST_ERROR_STATUS = 400;
constexpr int MISSING_FILE_STATUS = 404;
// Without a known length the fraction is received / (received + this): halfway at one mebibyte, never 1.
constexpr double UNKNOWN_LENGTH_HALFWAY_BYTES = 1024.0 * 1024.0;
// The largest double below 1: a fraction computed in double keeps rising with each byte up to tens of gibibytes.
constexpr double MAX_UNFINISHED_FRACTION = 1.0 - std::numeric_limits<double>::epsilon() / 2;
constexpr const char* USER_AGENT = "Lorimend/1.0";
constexpr const char* WEB_PROTOCOLS = "http,https";
constexpr const char* WEB_AND_FILE_PROTOCOLS = "http,https,file";

enum class Method { Get, Head };

// One request, shared by the main thread (which made it and awaits it) and the transfer thread.
struct Transfer {
  // Fixed before the transfer thread sees it.
  std::string url;
  Method method = Method::Get;
  std::vector<std::string> headers;
  bool allowFile = false;
  std::optional<fs::path> destination;

  std::atomic<int64_t> received{0};
  // -1 stands for an unknown length, both before the first body bytes and when curl has no length
  // to give.
  std::atomic<int64_t> total{-1};
  // Raised by the main thread and acted on by the transfer thread in DropAborted.
  std::atomic<bool> abort{false};

  // Written by the transfer thread before it posts the end; read by the main thread after.
  HttpResponse result;
  // Main thread only.
  bool finished = false;

  // Transfer thread only.
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::FILE* file = nullptr;
  fs::path partial;
  // The system's reason for a failed open or write; Classify prefers it to curl's more general
  // text.
  std::string writeError;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

HttpResponse Failure(HttpError error, std::string message) {
  HttpResponse response;
  response.error = error;
  response.message = std::move(message);
  return response;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return lower;
}

// Why the URL may not be requested, if it may not.
std::optional<std::string> RefuseUrl(const std::string& url, bool allowFile) {
  CURLU* parsed = curl_url();
  // Without flags curl neither guesses nor fills in a scheme, so "example.com/a" fails here
  // instead of being taken for http.
  CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
  char* scheme = nullptr;
  if (code == CURLUE_OK) code = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
  std::string schemeText = scheme ? Lower(scheme) : std::string();
  curl_free(scheme);
  curl_url_cleanup(parsed);
  if (code != CURLUE_OK) return fmt::format("not a URL: {}", curl_url_strerror(code));
  if (schemeText == "http" || schemeText == "https") return std::nullopt;
  if (schemeText == "file" && allowFile) return std::nullopt;
  return fmt::format("the scheme \"{}\" is not allowed", schemeText);
}

// A line break in a name or value would begin another header line in the request, and a colon in a
// name would move the point where the value starts.
std::optional<std::string> RefuseHeaders(const std::vector<std::pair<std::string, std::string>>& headers) {
  for (const auto& [name, value] : headers) {
    if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
      return fmt::format("the header \"{}\" is malformed", name);
  }
  return std::nullopt;
}

// Runs every transfer on one thread with curl's multi interface.
class TransferThread {
 public:
  TransferThread() {
    // The end of each transfer is posted to the scheduler, so it must be made first and so outlive this thread.
    Scheduler::Get();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    // Started last, because Loop uses the multi handle from its first pass.
    _thread = std::thread([this] { Loop(); });
  }

  ~TransferThread() {
    {
      std::scoped_lock lock(_mutex);
      _stopping = true;
    }
    curl_multi_wakeup(_multi);
    // Until the join returns, _active and the curl handles belong to the transfer thread. After
    // it, each easy handle has to leave the multi handle before either is cleaned up, and the
    // global cleanup comes last.
    _thread.join();
    for (auto& [easy, transfer] : _active) {
      curl_multi_remove_handle(_multi, easy);
      Release(*transfer);
    }
    curl_multi_cleanup(_multi);
    curl_global_cleanup();
  }

  TransferThread(const TransferThread&) = delete;
  TransferThread& operator=(const TransferThread&) = delete;

  void Start(std::shared_ptr<Transfer> transfer) {
    // Counted before the hand-over, so that the matching RemoveBusy posted by End cannot run
    // first, even when the transfer fails at once.
    Scheduler::Get().AddBusy();
    {
      std::scoped_lock lock(_mutex);
      _incoming.push_back(std::move(transfer));
    }
    curl_multi_wakeup(_multi);
  }

  // Only raises the flag and wakes the thread, since the curl handles may be touched only there. A
  // transfer still waiting in the queue is begun and then dropped in the same pass, before
  // curl_multi_perform runs for it.
  void Abort(Transfer& transfer) {
    transfer.abort.store(true);
    curl_multi_wakeup(_multi);
  }

 private:
  void Loop() {
    std::vector<std::shared_ptr<Transfer>> incoming;
    for (;;) {
      {
        std::scoped_lock lock(_mutex);
        if (_stopping) return;
        // Takes the whole queue in one swap, so the lock is not held while Begin opens files and
        // sets up handles.
        incoming.swap(_incoming);
      }
      for (auto& transfer : incoming) Begin(std::move(transfer));
      incoming.clear();
      DropAborted();
      int running = 0;
      curl_multi_perform(_multi, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = _active.find(message->easy_handle);
        if (found == _active.end()) continue;
        auto transfer = std::move(found->second);
        _active.erase(found);
        curl_multi_remove_handle(_multi, transfer->easy);
        End(transfer, message->data.result);
      }
      // Sleeps until a socket is ready, a wake-up arrives or the time is over. A wake-up sent
      // while the loop was busy is remembered by curl and ends the next poll at once, so a new
      // transfer does not wait out the time-out.
      curl_multi_poll(_multi, nullptr, 0, POLL_MILLISECONDS, nullptr);
    }
  }

  void DropAborted() {
    for (auto entry = _active.begin(); entry != _active.end();) {
      if (!entry->second->abort.load()) {
        ++entry;
        continue;
      }
      // Moved out before the erase, so the Transfer lives on through End even if the awaiting
      // coroutine has let go of it.
      auto transfer = std::move(entry->second);
      entry = _active.erase(entry);
      curl_multi_remove_handle(_multi, transfer->easy);
      // Stands in for an abort, and Classify turns it into Cancelled. Send then replaces that with
      // its own reason, such as Timeout.
      End(transfer, CURLE_ABORTED_BY_CALLBACK);
    }
  }

  // Opens the partial file before anything else, so an unwritable destination fails without a
  // connection being made. The easy handle is still null then, which End and Release allow for,
  // and the transfer never enters _active.
  void Begin(std::shared_ptr<Transfer> transfer) {
    Transfer& t = *transfer;
    if (t.destination) {
      t.partial = t.destination->string() + std::string(Http::PARTIAL_SUFFIX);
      // "w" empties a partial file left from an earlier run, and "e" keeps the open file from
      // being inherited by programs this process starts.
      t.file = std::fopen(t.partial.c_str(), "wbe");
      if (!t.file) {
        t.writeError = fmt::format("cannot write {}: {}", t.partial.string(), std::strerror(errno));
        End(transfer, CURLE_WRITE_ERROR);
        return;
      }
    }
    t.easy = curl_easy_init();
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, t.allowFile ? WEB_AND_FILE_PROTOCOLS : WEB_PROTOCOLS);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, WEB_PROTOCOLS);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_SECONDS);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    // Keeps curl from using signals for its time-outs, which do not mix well with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Ends the transfer on a status of 400 or more, so the server's error page is not taken for
    // the wanted body.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, USER_AGENT);
    // curl keeps this pointer and the one given as WRITEDATA, so the Transfer must stay alive and
    // in place until the handle is cleaned up. The shared pointer in _active holds it meanwhile.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TransferThread::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    if (t.method == Method::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    for (const auto& header : t.headers) t.headerList = curl_slist_append(t.headerList, header.c_str());
    if (t.headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);
    curl_multi_add_handle(_multi, easy);
    _active.emplace(easy, std::move(transfer));
  }

  // Called by curl on the transfer thread for each piece of the body. Returning fewer bytes than
  // were offered makes curl stop with CURLE_WRITE_ERROR, which is how a failed write ends the
  // transfer.
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // The length is known only once the headers are in, so it is read along with the first piece
    // of the body instead of in Begin.
    if (t.received.load() == 0) {
      curl_off_t length = -1;
      curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      t.total.store(length);
    }
    if (t.file) {
      if (std::fwrite(data, 1, bytes, t.file) != bytes) {
        t.writeError = fmt::format("cannot write {}: {}", t.partial.string(), std::strerror(errno));
        return 0;
      }
    } else {
      t.result.body.append(data, bytes);
    }
    t.received.fetch_add(static_cast<int64_t>(bytes));
    return bytes;
  }

  // Settles the result in a fixed order. Classify judges curl's code, then CloseFile may still
  // turn success into a write error, and only a result that is Ok after both is renamed into
  // place. The removal comes last, so that it also covers a failed rename.
  void End(const std::shared_ptr<Transfer>& transfer, CURLcode code) {
    Transfer& t = *transfer;
    long status = 0;
    if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.result.status = static_cast<int>(status);
    t.result.received = t.received.load();
    Classify(t, code);
    if (t.file) CloseFile(t);
    if (t.destination && t.result.Ok()) {
      std::error_code error;
      fs::rename(t.partial, *t.destination, error);
      if (error) {
        t.result.error = HttpError::Write;
        t.result.message = fmt::format("cannot move {} into place: {}", t.partial.string(), error.message());
      }
    }
    if (t.destination && !t.result.Ok()) {
      std::error_code ignored;
      fs::remove(t.partial, ignored);
    }
    if (!t.result.Ok()) t.result.body.clear();
    Release(t);
    // Busy ends on the main thread with the delivery, so that nobody sees the result while it still counts as busy.
    Scheduler::Get().Post([transfer] {
      // The captured pointer keeps the Transfer alive until this runs, even when the awaiting Task
      // was stopped long before.
      transfer->finished = true;
      Scheduler::Get().RemoveBusy();
    });
  }

  static void CloseFile(Transfer& t) {
    bool flushed = std::fflush(t.file) == 0;
    // Saved at once, because fclose may overwrite errno.
    int flushError = errno;
    bool closed = std::fclose(t.file) == 0;
    t.file = nullptr;
    // A full disk may show itself only when the last buffer goes out.
    if (t.result.Ok() && (!flushed || !closed)) {
      t.result.error = HttpError::Write;
      t.result.message =
          fmt::format("cannot write {}: {}", t.partial.string(), std::strerror(flushed ? errno : flushError));
    }
  }

  // Translates curl's code into an HttpError. End must have stored the status first, because
  // several cases read it.
  static void Classify(Transfer& t, CURLcode code) {
    HttpResponse& result = t.result;
    // The error buffer describes this very failure; curl's fixed text for the code fills in when
    // the buffer is empty.
    std::string detail = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    auto fail = [&](HttpError error, std::string message) {
      result.error = error;
      result.message = std::move(message);
    };
    int64_t total = t.total.load();
    switch (code) {
      case CURLE_OK:
        // With a length of 1000 and 700 bytes received, this reports Truncated although curl saw
        // no error. HEAD is left out, as its answer has no body to count.
        if (t.method == Method::Get && total >= 0 && t.received.load() < total)
          fail(HttpError::Truncated, fmt::format("the body ended after {} of {} bytes", t.received.load(), total));
        break;
      case CURLE_ABORTED_BY_CALLBACK:
        fail(HttpError::Cancelled, "cancelled");
        break;
      case CURLE_HTTP_RETURNED_ERROR:
        fail(HttpError::Status, fmt::format("HTTP {}", result.status));
        break;
      case CURLE_TOO_MANY_REDIRECTS:
        fail(HttpError::Status, detail);
        break;
      case CURLE_FILE_COULDNT_READ_FILE:
        // A local file has no HTTP status, so a missing one is given 404 and callers can test for
        // it as they would with a server.
        result.status = MISSING_FILE_STATUS;
        fail(HttpError::Status, detail);
        break;
      case CURLE_PARTIAL_FILE:
        fail(HttpError::Truncated, detail);
        break;
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
        // Once an answer had begun, a broken connection cut it short.
        fail(result.status > 0 ? HttpError::Truncated : HttpError::Unreachable, detail);
        break;
      case CURLE_WRITE_ERROR:
        fail(HttpError::Write, t.writeError.empty() ? detail : t.writeError);
        break;
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT:
        fail(HttpError::BadUrl, detail);
        break;
      // This is the connection time-out, the only one set on the handle. The limit on the whole
      // request is kept by Send.
      case CURLE_OPERATION_TIMEDOUT:
        fail(HttpError::Timeout, detail);
        break;
      default:
        fail(HttpError::Unreachable, detail);
        break;
    }
    // curl does not promise to catch every error status through FAILONERROR, notably where
    // authentication is involved, so the status is tested once more.
    if (result.Ok() && result.status >= FIRST_ERROR_STATUS)
      fail(HttpError::Status, fmt::format("HTTP {}", result.status));
  }

  // Frees whatever the transfer still holds and clears each pointer, so a second call does
  // nothing.
  static void Release(Transfer& t) {
    if (t.file) {
      std::fclose(t.file);
      t.file = nullptr;
    }
    if (t.easy) curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    // Freed after the handle, because curl keeps a pointer to the list and not a copy.
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
  }

  CURLM* _multi = nullptr;
  std::mutex _mutex;
  // Guarded by _mutex, as is _stopping.
  std::vector<std::shared_ptr<Transfer>> _incoming;
  bool _stopping = false;
  // Touched only by the transfer thread until it is joined, hence without a lock. Keyed by the
  // handle, since that is how curl's messages name a transfer.
  std::unordered_map<CURL*, std::shared_ptr<Transfer>> _active;
  std::thread _thread;
};

TransferThread& Transfers() {
  static TransferThread thread;
  return thread;
}

// Lives in the awaiting coroutine's frame: when the Task is stopped, the transfer is aborted.
class AbortOnStop {
 public:
  explicit AbortOnStop(std::shared_ptr<Transfer> transfer) : _transfer(std::move(transfer)) {}
  ~AbortOnStop() {
    // After a normal end there is nothing left to abort, and the thread is not woken for it.
    if (!_transfer->finished) Transfers().Abort(*_transfer);
  }
  AbortOnStop(const AbortOnStop&) = delete;
  AbortOnStop& operator=(const AbortOnStop&) = delete;

 private:
  std::shared_ptr<Transfer> _transfer;
};

// Takes its arguments by value, because the coroutine runs on after the caller's statement has
// ended. A request refused by the checks at the top never reaches the transfer thread.
Task<HttpResponse> Send(HttpRequest request, Method method, std::optional<fs::path> destination) {
  if (!Reachability::IsReachable()) co_return Failure(HttpError::Unreachable, "the network is not reachable");
  if (auto refusal = RefuseUrl(request.url, request.allowFileUrl)) co_return Failure(HttpError::BadUrl, *refusal);
  if (auto refusal = RefuseHeaders(request.headers)) co_return Failure(HttpError::BadUrl, *refusal);
  if (request.cancel.IsCancelled()) co_return Failure(HttpError::Cancelled, "cancelled");

  auto transfer = std::make_shared<Transfer>();
  transfer->url = request.url;
  transfer->method = method;
  transfer->allowFile = request.allowFileUrl;
  transfer->destination = std::move(destination);
  for (const auto& [name, value] : request.headers) transfer->headers.push_back(fmt::format("{}: {}", name, value));
  // Must exist before the first co_await, as the Task can be stopped at any suspension from there
  // on.
  AbortOnStop abortOnStop(transfer);
  Transfers().Start(transfer);

  // A limit of zero or less becomes infinity, which the clock never reaches.
  double deadline = request.timeoutSeconds > 0 ? Clock::Get().RealSeconds() + request.timeoutSeconds
                                               : std::numeric_limits<double>::infinity();
  std::optional<HttpResponse> aborted;
  int64_t reported = 0;
  while (!transfer->finished) {
    co_await NextFrame();
    // The first reason found is kept. Within one frame a cancelled token counts before a lost
    // network, and that before the time-out. The loop then goes on until finished is set.
    if (!aborted) {
      if (request.cancel.IsCancelled())
        aborted = Failure(HttpError::Cancelled, "cancelled");
      else if (!Reachability::IsReachable())
        aborted = Failure(HttpError::Unreachable, "the network went away");
      else if (Clock::Get().RealSeconds() >= deadline)
        aborted = Failure(HttpError::Timeout, fmt::format("no answer within {} s", request.timeoutSeconds));
      // The transfer thread confirms the abort, and removes a partial file, before this request ends.
      if (aborted) Transfers().Abort(*transfer);
    }
    int64_t received = transfer->received.load();
    // Compares with the count last reported, so frames in which nothing arrived do not call the
    // handler.
    if (!aborted && request.onProgress && received > reported) {
      reported = received;
      int64_t total = transfer->total.load();
      std::optional<int64_t> known = total >= 0 ? std::optional<int64_t>(total) : std::nullopt;
      request.onProgress(HttpProgress{received, known, ProgressFraction(received, known)});
    }
  }
  // For an abort, End records only Cancelled, so the reason kept here is returned instead, along
  // with the status and byte count the transfer had reached.
  if (aborted) {
    aborted->status = transfer->result.status;
    aborted->received = transfer->result.received;
    co_return *aborted;
  }
  HttpResponse response = std::move(transfer->result);
  // Fractions reported in the loop stay below 1, so this call is the one that reports 1.0, even
  // when the body was empty.
  if (response.Ok() && request.onProgress) {
    int64_t total = transfer->total.load();
    request.onProgress(HttpProgress{response.received, total >= 0 ? std::optional<int64_t>(total) : std::nullopt, 1.0});
  }
  co_return response;
}

}  // namespace

std::string_view HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None:
      return "None";
    case HttpError::BadUrl:
      return "BadUrl";
    case HttpError::Unreachable:
      return "Unreachable";
    case HttpError::Timeout:
      return "Timeout";
    case HttpError::Cancelled:
      return "Cancelled";
    case HttpError::Status:
      return "Status";
    case HttpError::Truncated:
      return "Truncated";
    case HttpError::Write:
      return "Write";
  }
  return "Unknown";
}

// With 1000 of 4000 bytes the fraction is 0.25. Without a total, one mebibyte gives 0.5 and three
// give 0.75. A total of zero is treated as unknown, which avoids dividing by it, and the cap holds
// when more bytes arrive than were announced.
double ProgressFraction(int64_t received, std::optional<int64_t> total) {
  double bytes = static_cast<double>(received);
  if (total && *total > 0) return std::min(MAX_UNFINISHED_FRACTION, bytes / static_cast<double>(*total));
  return std::min(MAX_UNFINISHED_FRACTION, bytes / (bytes + UNKNOWN_LENGTH_HALFWAY_BYTES));
}

HttpCall Http::Get(HttpRequest request) { return HttpCall(Send(std::move(request), Method::Get, std::nullopt)); }

HttpCall Http::Head(HttpRequest request) { return HttpCall(Send(std::move(request), Method::Head, std::nullopt)); }

HttpCall Http::Download(HttpRequest request, fs::path destination) {
  // The destination is the only difference from Get: its presence makes Begin open a partial file
  // and OnBody write there instead of into the response body.
  return HttpCall(Send(std::move(request), Method::Get, std::move(destination)));
}

}  // namespace lorimend
