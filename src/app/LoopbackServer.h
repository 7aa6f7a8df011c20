#pragma once
// Serves a folder of static files over HTTP on 127.0.0.1, on a port the system picks, from a thread of its own.
// The game uses it to serve the sample story when no content server is named; in production the content is static
// files on any object store or CDN.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace lorimend {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Starts serving root; false (and a log line) when the folder is missing or no port could be had.
  bool Start(const std::filesystem::path& root);
  void Stop();
  // "http://127.0.0.1:PORT", once started.
  const std::string& BaseUrl() const { return _baseUrl; }

 private:
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  std::string _baseUrl;
};

}  // namespace lorimend
