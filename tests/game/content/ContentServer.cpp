/*
 * Runs an HTTP server on a loopback port in a thread of its own and answers from memory. A request
 * is first recorded by the pre-routing handler, then goes to the handler that Serve, Stall or
 * Trickle registered for its path. Server threads and the test's thread share the records, files,
 * release count and stop flag under _mutex, and _changed wakes the body senders that wait for a
 * release or for the stop.
 */
#include "game/content/ContentServer.h"

namespace lorimend::testing {

ContentServer::ContentServer() {
  // One request a connection, so that stopping the server never waits for an idle keep-alive.
  _server.set_keep_alive_max_count(1);
  _server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    std::string query;
    // The parameters arrive decoded, so the record shows plain characters where the URL had
    // percent escapes.
    for (const auto& [key, value] : req.params) query += (query.empty() ? "?" : "&") + key + "=" + value;
    std::scoped_lock lock(_mutex);
    _requests.push_back(req.path + query);
    // Counted by path alone: requests that differ only in their query add to the same count.
    ++_counts[req.path];
    // Unhandled lets routing go on, so recording a request never answers it.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Binding happens before the thread starts, so the port is known to BaseUrl() once the
  // constructor returns.
  _port = _server.bind_to_any_port("127.0.0.1");
  _thread = std::thread([this] { _server.listen_after_bind(); });
  // A stop that comes before the listening loop has begun is lost, and the loop would then never end.
  while (_port > 0 && !_server.is_running()) std::this_thread::yield();
}

ContentServer::~ContentServer() {
  {
    std::scoped_lock lock(_mutex);
    _stopping = true;
  }
  // Senders blocked in Stall or Trickle are woken before the join. A sender left waiting would
  // keep the listening thread from ending, and the join would hang.
  _changed.notify_all();
  _server.stop();
  _thread.join();
}

void ContentServer::Serve(const std::string& path, std::string body, int status) {
  bool known = false;
  {
    std::scoped_lock lock(_mutex);
    known = _files.contains(path);
    _files[path] = File{status, std::move(body)};
  }
  // The handler looks its file up at each request, so one registration per path is enough. Serving
  // a path again only swaps the entry, which lets a test turn a 500 into a 200 between two tries.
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
    res.set_content_provider(STALL_DECLARED_BYTES, "application/octet-stream",
                             [this](size_t offset, size_t, httplib::DataSink& sink) {
                               // The first call, at offset 0, sends 100 of the 100000 declared
                               // bytes. The next one comes with offset 100 and sleeps until the
                               // server stops; false then breaks off the transfer.
                               if (offset > 0) {
                                 std::unique_lock lock(_mutex);
                                 _changed.wait(lock, [this] { return _stopping; });
                                 return false;
                               }
                               return sink.write(std::string(STALL_SENT_BYTES, 's').data(), STALL_SENT_BYTES);
                             });
  });
}

void ContentServer::Trickle(const std::string& path, int chunks, bool declareLength) {
  _server.Get(path, [this, chunks, declareLength](const httplib::Request&, httplib::Response& res) {
    size_t total = static_cast<size_t>(chunks) * TRICKLE_CHUNK_BYTES;
    // Captures by value, because the library calls it after the handler that created it has
    // returned.
    auto send = [this, total](size_t offset, httplib::DataSink& sink) {
      // A chunked body has no length, so only done() ends it. With one chunk that happens at
      // offset 1000.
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
    // Releases are counted, so one given before a sender waits is not lost, and two calls let two
    // chunks through.
    ++_released;
  }
  _changed.notify_all();
}

bool ContentServer::WaitForRelease() {
  std::unique_lock lock(_mutex);
  _changed.wait(lock, [this] { return _stopping || _released > 0; });
  if (_stopping) return false;
  // Taken under the same lock as the check, so that one release never lets two senders through.
  --_released;
  return true;
}

std::vector<std::string> ContentServer::Requests() const {
  std::scoped_lock lock(_mutex);
  return _requests;
}

int ContentServer::Count(const std::string& path) const {
  std::scoped_lock lock(_mutex);
  auto found = _counts.find(path);
  return found == _counts.end() ? 0 : found->second;
}

}  // namespace lorimend::testing
