#pragma once
// The driver program as a process of its own on a data folder, spoken to through its standard input and output as a
// tool would, and killed outright when a soak run says so, also in the middle of a command. Its log goes to a file.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lorimend::testing {

class PlaytestProcess {
 public:
  // Starts the program with these arguments, its log written to `log`; `path` goes before the inherited PATH.
  PlaytestProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& log, const std::filesystem::path& path);
  ~PlaytestProcess();
  PlaytestProcess(const PlaytestProcess&) = delete;
  PlaytestProcess& operator=(const PlaytestProcess&) = delete;

  // Sends a line and waits for its answer; none once the program has gone.
  std::optional<std::string> Send(const std::string& line);
  // Sends a line and kills the program once it has run it for `wall` of real time, or at once when it answers
  // first. True when the kill landed while the line was still being run.
  bool SendAndKillAfter(const std::string& line, std::chrono::milliseconds wall);
  void Kill();
  // A clean quit: the end of its input. Its exit status, or -1 when a signal ended it.
  int Quit();
  bool Running() const { return _pid > 0; }

 private:
  enum class Arrived { Answer, LogLine, Gone, TimedOut };
  // Waits for what the program writes; by `deadline` at the latest when one is given.
  Arrived Wait(std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
  void Reap();

  pid_t _pid = -1;
  int _input = -1, _output = -1, _errors = -1;
  std::string _answers, _logged;
  int _logFile = -1;
};

}  // namespace lorimend::testing
