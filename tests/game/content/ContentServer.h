#pragma once
// A content server on loopback for the content path's tests: files served from memory, answers that fail on
// purpose (any status, a body that stalls, a body that trickles in when the test says so), and a record of every
// request as it arrived, query included.

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lorimend::testing {

class ContentServer {
 public:
  static constexpr size_t STALL_DECLARED_BYTES = 100000;
  static constexpr size_t STALL_SENT_BYTES = 100;
  static constexpr size_t TRICKLE_CHUNK_BYTES = 1000;

  ContentServer();
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Answers GET path with this status and body from now on; serving a path again replaces its answer.
  void Serve(const std::string& path, std::string body, int status = 200);
  // Sends a little of a longer declared body, then nothing until the server stops.
  void Stall(const std::string& path);
  // Sends the first bytes of body under the whole body's declared length, then drops the connection; until the
  // path is served whole.
  void Cut(const std::string& path, std::string body, size_t sentBytes);
  // Sends chunks chunks of TRICKLE_CHUNK_BYTES, each when the test calls Release(); with a declared length or
  // chunked without one.
  void Trickle(const std::string& path, int chunks, bool declareLength);
  void Release();

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
  std::string Url(const std::string& path) const { return BaseUrl() + path; }
  // Every request so far, as path and query ("/a/b.json?t=123").
  std::vector<std::string> Requests() const;
  int Count(const std::string& path) const;

 private:
  struct File {
    int status;
    std::string body;
  };
  bool WaitForRelease();

  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  mutable std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<std::string> _requests;
  std::map<std::string, int> _counts;
  std::map<std::string, File> _files;
  int _released = 0;
  bool _stopping = false;
};

}  // namespace lorimend::testing
