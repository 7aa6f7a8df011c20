/*
 * Runs an HTTP server on its own thread and answers from a table of files in memory or from routes
 * that misbehave on purpose. A request first passes the pre-routing handler, which records it and
 * may answer it with a random fault; otherwise the route registered for its path answers. The
 * test's thread and the server's threads share the tables, counters and flags under one mutex, and
 * a single condition variable wakes answers held open when a chunk is released, the faults end or
 * the server stops.
 */
#include "testing/ContentServer.h"

#include <algorithm>
#include <array>

namespace lorimend::testing {
namespace {

// COUNT must stay last: it sizes the name table and bounds the random draw.
enum class Fault { Status, Cut, Flipped, Short, RedirectToItself, RedirectLoop, Stall, COUNT };

// Indexed by Fault, so the names must keep the enum's order; they are also the keys of the map
// that Faults() returns.
constexpr std::array<const char*, static_cast<size_t>(Fault::COUNT)> FAULT_NAMES{
    "status", "cut", "flipped", "short", "redirect-to-itself", "redirect-loop", "stall"};
constexpr std::array<int, 6> FAULT_STATUSES{500, 502, 503, 404, 403, 429};
constexpr int FLIPPED_BYTES = 8;
// The query that marks the far side of a redirect loop; its answer always leads back.
constexpr const char* LOOP_PARAM = "loop";

}  // namespace

ContentServer::ContentServer() {
  // One request a connection, so that stopping the server never waits for an idle keep-alive.
  _server.set_keep_alive_max_count(1);
  // This runs ahead of the routes, so a request is recorded even when a fault answers it and its
  // route never runs.
  _server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    std::string query;
    for (const auto& [key, value] : req.params) query += (query.empty() ? "?" : "&") + key + "=" + value;
    {
      // The lock ends with this block because AnswerWithFault takes the same mutex, which a thread
      // must not lock twice.
      std::scoped_lock lock(_mutex);
      _requests.push_back(req.path + query);
      ++_counts[req.path];
    }
    return AnswerWithFault(req, res) ? httplib::Server::HandlerResponse::Handled
                                     : httplib::Server::HandlerResponse::Unhandled;
  });
  // Binding here, before the thread starts, means the port is known once the constructor returns.
  // A failed bind gives no positive port, and the wait below is then skipped.
  _port = _server.bind_to_any_port("127.0.0.1");
  _thread = std::thread([this] { _server.listen_after_bind(); });
  // A stop that comes before the listening loop has begun is lost, and the loop would then never end.
  while (_port > 0 && !_server.is_running()) std::this_thread::yield();
}

ContentServer::~ContentServer() {
  {
    // The flag changes under the lock so that a waiting answer cannot check it, miss the
    // notification and then sleep on.
    std::scoped_lock lock(_mutex);
    _stopping = true;
  }
  _changed.notify_all();
  // Held answers must be woken before this point: the listening loop finishes its connections
  // before it returns, and the join waits for that loop.
  _server.stop();
  _thread.join();
}

void ContentServer::Serve(const std::string& path, std::string body, int status) {
  bool known = false;
  {
    std::scoped_lock lock(_mutex);
    known = _files.contains(path);
    // The route looks the file up at each request, so replacing the entry is enough to change the
    // answer, and a path needs its route registered only once.
    _files[path] = File{status, std::move(body)};
  }
  if (known) return;
  _server.Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
    std::scoped_lock lock(_mutex);
    const File& file = _files.at(path);
    res.status = file.status;
    if (!file.body.empty()) res.set_content(file.body, "application/octet-stream");
  });
}

void ContentServer::Stall(const std::string& path) {
  _server.Get(path, [this](const httplib::Request&, httplib::Response& res) {
    // The provider is called again with the offset reached so far: the first call sends 100 bytes
    // of the declared 100000, the next arrives with offset 100 and blocks until the server stops.
    // Behave does not end this stall.
    res.set_content_provider(STALL_DECLARED_BYTES, "application/octet-stream",
                             [this](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset > 0) {
                                 std::unique_lock lock(_mutex);
                                 _changed.wait(lock, [this] { return _stopping; });
                                 return false;
                               }
                               return sink.write(std::string(STALL_SENT_BYTES, 's').data(), STALL_SENT_BYTES);
                             });
  });
}

void ContentServer::Cut(const std::string& path, std::string body, size_t sentBytes) {
  // Taken before the resize, since the answer must declare the whole length. With a body of 1000
  // bytes and sentBytes 300, the client is promised 1000 and gets 300. A sentBytes beyond the body
  // is capped to its size.
  size_t declared = body.size();
  body.resize(std::min(sentBytes, declared));
  _server.Get(path, [this, path, declared, sent = std::move(body)](const httplib::Request&, httplib::Response& res) {
    {
      // Serving the path later replaces the cut answer.
      std::scoped_lock lock(_mutex);
      // This route was registered first and keeps matching after a later Serve, so it has to look
      // for the served file itself.
      if (auto file = _files.find(path); file != _files.end()) {
        res.status = file->second.status;
        res.set_content(file->second.body, "application/octet-stream");
        return;
      }
    }
    res.set_content_provider(declared, "application/octet-stream",
                             [sent](size_t offset, size_t, httplib::DataSink& sink) {
                               // Returning false ends the connection with the body short of its length.
                               return offset == 0 && sink.write(sent.data(), sent.size());
                             });
  });
}

void ContentServer::Trickle(const std::string& path, int chunks, bool declareLength) {
  _server.Get(path, [this, chunks, declareLength](const httplib::Request&, httplib::Response& res) {
    size_t total = static_cast<size_t>(chunks) * TRICKLE_CHUNK_BYTES;
    // Each call sends one chunk and uses up one release. With 3 chunks, the calls at offsets 0,
    // 1000 and 2000 each wait, and offset 3000 ends the body.
    auto send = [this, total](size_t offset, httplib::DataSink& sink) {
      if (offset >= total) {
        sink.done();
        return true;
      }
      if (!WaitForRelease()) return false;
      return sink.write(std::string(TRICKLE_CHUNK_BYTES, 't').data(), TRICKLE_CHUNK_BYTES);
    };
    if (declareLength) {
      res.set_content_provider(total, "application/octet-stream",
                               [send](size_t offset, size_t, httplib::DataSink& sink) { return send(offset, sink); });
    } else {
      res.set_chunked_content_provider("application/octet-stream", send);
    }
  });
}

void ContentServer::Release() {
  {
    std::scoped_lock lock(_mutex);
    // Releases are counted, so one given before the server reaches its wait is kept for the next
    // chunk.
    ++_released;
  }
  _changed.notify_all();
}

bool ContentServer::WaitForRelease() {
  std::unique_lock lock(_mutex);
  _changed.wait(lock, [this] { return _stopping || _released > 0; });
  // Stopping wins over releases still unused, so a trickle ends early when the server is
  // destroyed.
  if (_stopping) return false;
  --_released;
  return true;
}

void ContentServer::Misbehave(std::string pathPart, uint32_t seed) {
  std::scoped_lock lock(_mutex);
  _faultyPath = std::move(pathPart);
  // Seeding again restarts the sequence of draws, so the same requests in the same order meet the
  // same faults.
  _faultSource.seed(seed);
}

void ContentServer::Behave() {
  {
    std::scoped_lock lock(_mutex);
    _faultyPath.reset();
  }
  // Stalled answers wait for the faulty path to be cleared, so they have to be woken to see it.
  _changed.notify_all();
}

std::map<std::string, int> ContentServer::Faults() const {
  std::scoped_lock lock(_mutex);
  return _faults;
}

bool ContentServer::AnswerWithFault(const httplib::Request& req, httplib::Response& res) {
  std::unique_lock lock(_mutex);
  if (!_faultyPath || req.path.find(*_faultyPath) == std::string::npos) return false;
  auto file = _files.find(req.path);
  // Faults replace only files served with status 200; a path that is unknown, stalled, trickled or
  // served as an error keeps its own answer.
  if (file == _files.end() || file->second.status != 200) return false;
  std::string body = file->second.body;
  // The draw is made even when the loop parameter overrides it below, so each request that gets a
  // fault uses one here.
  auto fault =
      static_cast<Fault>(std::uniform_int_distribution<int>(0, static_cast<int>(Fault::COUNT) - 1)(_faultSource));
  // The far side of a loop only ever leads on round it.
  if (req.has_param(LOOP_PARAM)) fault = Fault::RedirectLoop;
  ++_faults[FAULT_NAMES.at(static_cast<size_t>(fault))];
  // Gives an index from 0 to size - 1. The size must not be 0, as the subtraction would wrap
  // round, hence the checks for an empty body below.
  auto anywhere = [this](size_t size) { return std::uniform_int_distribution<size_t>(0, size - 1)(_faultSource); };
  switch (fault) {
    case Fault::Status:
      res.status = FAULT_STATUSES.at(anywhere(FAULT_STATUSES.size()));
      res.set_content("unavailable", "text/plain");
      break;
    case Fault::Cut: {
      // The length drawn is always less than the body's, so the connection ends before the
      // declared length is reached. A draw of 0 sends no body bytes at all.
      std::string sent = body.substr(0, body.empty() ? 0 : anywhere(body.size()));
      res.set_content_provider(body.size(), "application/octet-stream",
                               [sent = std::move(sent)](size_t offset, size_t, httplib::DataSink& sink) {
                                 return offset == 0 && !sent.empty() && sink.write(sent.data(), sent.size());
                               });
      break;
    }
    case Fault::Flipped:
      // The length stays right, so only a check of the content can notice the damage.
      for (int flip = 0; flip < FLIPPED_BYTES && !body.empty(); ++flip) body[anywhere(body.size())] ^= '\x5a';
      res.set_content(body, "application/octet-stream");
      break;
    case Fault::Short:
      // The answer declares the shortened length, so the transfer itself looks complete.
      body.resize(body.empty() ? 0 : anywhere(body.size()));
      res.set_content(body, "application/octet-stream");
      break;
    case Fault::RedirectToItself:
      res.set_redirect(req.target);
      break;
    case Fault::RedirectLoop:
      // A plain request is sent to loop=1, loop=1 to loop=2, and loop=2 back to loop=1.
      res.set_redirect(req.path + "?" + LOOP_PARAM + "=" + (req.get_param_value(LOOP_PARAM) == "1" ? "2" : "1"));
      break;
    case Fault::Stall:
      res.set_content_provider(body.size(), "application/octet-stream",
                               [this, head = body.substr(0, std::min(STALL_SENT_BYTES, body.size() / 2))](
                                   size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0 || head.empty()) {
                                   // The provider runs while the response is being written, after
                                   // AnswerWithFault has returned and let go of the mutex, so it
                                   // can lock it here.
                                   std::unique_lock wait(_mutex);
                                   _changed.wait(wait, [this] { return _stopping || !_faultyPath; });
                                   return false;
                                 }
                                 return sink.write(head.data(), head.size());
                               });
      break;
    case Fault::COUNT:
      return false;
  }
  return true;
}

std::vector<std::string> ContentServer::Requests() const {
  std::scoped_lock lock(_mutex);
  return _requests;
}

// Counts by path without the query, faulty answers included; a path never requested gives 0.
int ContentServer::Count(const std::string& path) const {
  std::scoped_lock lock(_mutex);
  auto found = _counts.find(path);
  return found == _counts.end() ? 0 : found->second;
}

}  // namespace lorimend::testing
