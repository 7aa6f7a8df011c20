/*
 * Binds a port on the caller's thread, then lets a second thread serve until Stop. Start returns
 * true only once the server is running, so BaseUrl can be used at once.
 */
#include "app/LoopbackServer.h"

#include "engine/core/Log.h"

#include <httplib.h>

namespace lorimend {

LoopbackServer::LoopbackServer() = default;

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start(const std::filesystem::path& root) {
  // A repeated Start replaces the running server.
  Stop();
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) {
    Log::Error("[LoopbackServer] Nothing to serve: '{}' is not a folder", root.string());
    return false;
  }
  _server = std::make_unique<httplib::Server>();
  if (!_server->set_mount_point("/", root.string())) {
    Log::Error("[LoopbackServer] Could not serve '{}'", root.string());
    return false;
  }
  // Binding before the thread starts makes the system's chosen port known for the address.
  int port = _server->bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    Log::Error("[LoopbackServer] No port on 127.0.0.1 could be had");
    _server.reset();
    return false;
  }
  _baseUrl = "http://127.0.0.1:" + std::to_string(port);
  _thread = std::thread([server = _server.get()] { server->listen_after_bind(); });
  // A stop that comes before the server listens would be missed, and the thread would never end.
  while (!_server->is_running()) std::this_thread::yield();
  Log::Info("[LoopbackServer] Serving '{}' at {}", root.string(), _baseUrl);
  return true;
}

void LoopbackServer::Stop() {
  if (!_server) return;
  _server->stop();
  // The thread uses the server through a raw pointer, so it must end before the reset.
  if (_thread.joinable()) _thread.join();
  _server.reset();
  _baseUrl.clear();
}

}  // namespace lorimend
