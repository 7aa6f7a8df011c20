#pragma once
// A content server on loopback for the content path's tests: files served from memory, answers that fail on
// purpose (any status, a body that stalls, a body that trickles in when the test says so, or faults drawn at random
// until the test says to behave), and a record of every request as it arrived, query included.

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <random>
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

  // From now on every request for a path holding pathPart goes wrong, in a way drawn from a random source seeded
  // with seed: an error status, a body cut short of its declared length, a body with bytes flipped, a body shorter
  // than the file under a length that matches it, a redirect to itself or round a loop of two, or a stall that holds
  // the connection until Behave. Behave serves those paths as they are again, and ends the stalls.
  void Misbehave(std::string pathPart, uint32_t seed);
  void Behave();
  // How many answers went wrong so far, by fault.
  std::map<std::string, int> Faults() const;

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
  // True when the request was answered with a fault.
  bool AnswerWithFault(const httplib::Request& req, httplib::Response& res);

  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  mutable std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<std::string> _requests;
  std::map<std::string, int> _counts;
  std::map<std::string, File> _files;
  int _released = 0;
  std::optional<std::string> _faultyPath;
  std::mt19937 _faultSource;
  std::map<std::string, int> _faults;
  bool _stopping = false;
};

}  // namespace lorimend::testing
