/*
 * Runs a child program with pipes as its standard streams and talks to it in lines. Send and
 * SendAndKillAfter write one line, then loop over Wait, which alone reads the pipes: standard
 * output collects in _answers, standard error goes to the log file and to _logged. A positive _pid
 * marks a child still to be waited for. Quit drains the pipes before it waits for the exit, Reap
 * afterwards, and both then set _pid to -1.
 */
#include "soak/PlaytestProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace lorimend::testing {
namespace {

constexpr size_t READ_CHUNK = 4096;
// The equals sign keeps a longer name, such as PATH_EXTRA, from matching.
constexpr std::string_view PATH_VARIABLE = "PATH=";

// Takes the first line out of a buffer, when it holds a whole one.
std::optional<std::string> TakeLine(std::string& buffer) {
  const size_t end = buffer.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = buffer.substr(0, end);
  // The newline goes too: "a\nb" gives "a" and leaves "b" to be completed by a later read.
  buffer.erase(0, end + 1);
  return line;
}

}  // namespace

PlaytestProcess::PlaytestProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                 const std::filesystem::path& log, const std::filesystem::path& path) {
  // Everything the child needs is made before the fork: after it, only calls that are safe in a forked child.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // These pointers lead into the strings of `words`, which must not change from here to the fork.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  bool pathGiven = false;
  for (char** each = environ; *each; ++each) {
    std::string variable = *each;
    if (variable.starts_with(PATH_VARIABLE)) {
      // With /data/bin given, PATH=/usr/bin becomes PATH=/data/bin:/usr/bin, so a program in the
      // given folder hides its namesake.
      variable = std::string(PATH_VARIABLE) + path.string() + ":" + variable.substr(PATH_VARIABLE.size());
      pathGiven = true;
    }
    variables.push_back(std::move(variable));
  }
  if (!pathGiven) variables.push_back(std::string(PATH_VARIABLE) + path.string());
  std::vector<char*> envp;
  envp.reserve(variables.size() + 1);
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  std::array<int, 2> input{}, output{}, errors{};
  // The copies dup2 makes lose O_CLOEXEC, so the child keeps just those. If it also kept the write
  // end of its own input, closing _input in Quit would never give it an end of input.
  if (::pipe2(input.data(), O_CLOEXEC) != 0 || ::pipe2(output.data(), O_CLOEXEC) != 0 ||
      ::pipe2(errors.data(), O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipes: " << std::strerror(errno);
    return;
  }
  _logFile = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  _pid = ::fork();
  if (_pid == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(output[1]);
  ::close(errors[1]);
  // The child's ends are closed by now: a write end left open here would keep the reads from ever
  // reaching their end, and Wait from returning Gone.
  _input = input[1];
  _output = output[0];
  _errors = errors[0];
  if (_pid < 0) ADD_FAILURE() << "could not start " << program << ": " << std::strerror(errno);
}

PlaytestProcess::~PlaytestProcess() {
  if (Running()) Kill();
  for (int descriptor : {_input, _output, _errors, _logFile})
    if (descriptor >= 0) ::close(descriptor);
}

PlaytestProcess::Arrived PlaytestProcess::Wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
  for (;;) {
    // Both buffers are looked at before polling, as one read can bring several lines. A log line
    // is dropped here, being in the log file already; an answer stays until the caller takes it,
    // and Wait reports it again until then.
    if (TakeLine(_logged)) return Arrived::LogLine;
    if (_answers.find('\n') != std::string::npos) return Arrived::Answer;
    std::vector<pollfd> watched;
    for (int descriptor : {_output, _errors})
      if (descriptor >= 0) watched.push_back({descriptor, POLLIN, 0});
    // Gone means that both pipes have ended, not that the process has been waited for.
    if (watched.empty()) return Arrived::Gone;
    int timeout = -1;
    if (deadline) {
      // Rounded up, so that 0.4 ms left polls for 1 ms instead of counting as timed out early.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return Arrived::TimedOut;
      timeout = static_cast<int>(left.count());
    }
    const int ready = ::poll(watched.data(), watched.size(), timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Arrived::Gone;
    }
    for (const pollfd& each : watched) {
      // A hang-up is read as well: bytes still in the pipe come first, then the 0 that retires the
      // descriptor.
      if ((each.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const bool isLog = each.fd == _errors;
      std::array<char, READ_CHUNK> chunk{};
      const ssize_t read = ::read(each.fd, chunk.data(), chunk.size());
      if (read <= 0) {
        ::close(each.fd);
        (isLog ? _errors : _output) = -1;
        continue;
      }
      const std::string_view text(chunk.data(), static_cast<size_t>(read));
      if (!isLog) {
        _answers += text;
        continue;
      }
      if (_logFile >= 0 && ::write(_logFile, text.data(), text.size()) != read)
        ADD_FAILURE() << "the log file refused a write";
      _logged += text;
    }
  }
}

std::optional<std::string> PlaytestProcess::Send(const std::string& line) {
  if (!Running()) return std::nullopt;
  const std::string written = line + "\n";
  if (::write(_input, written.data(), written.size()) != static_cast<ssize_t>(written.size())) return std::nullopt;
  for (;;) {
    switch (Wait()) {
      case Arrived::LogLine:
        continue;
      case Arrived::Answer:
        return TakeLine(_answers);
      case Arrived::Gone:
      case Arrived::TimedOut:
        return std::nullopt;
    }
  }
}

bool PlaytestProcess::SendAndKillAfter(const std::string& line, std::chrono::milliseconds wall) {
  const std::string written = line + "\n";
  if (!Running() || ::write(_input, written.data(), written.size()) != static_cast<ssize_t>(written.size()))
    return false;
  // One deadline spans the whole loop, so log lines in between don't prolong the wait.
  const auto deadline = std::chrono::steady_clock::now() + wall;
  for (;;) {
    switch (Wait(deadline)) {
      case Arrived::LogLine:
        continue;
      case Arrived::TimedOut:
        Kill();
        return true;
      case Arrived::Answer:
        Kill();
        return false;
      case Arrived::Gone:
        Reap();
        return false;
    }
  }
}

void PlaytestProcess::Kill() {
  if (!Running()) return;
  ::kill(_pid, SIGKILL);
  Reap();
}

int PlaytestProcess::Quit() {
  if (!Running()) return -1;
  ::close(_input);
  // Keeps the destructor from closing the same number again.
  _input = -1;
  // Read to the end, so that the program never waits on a full pipe while it closes.
  while (Wait() != Arrived::Gone) TakeLine(_answers);
  int status = 0;
  ::waitpid(_pid, &status, 0);
  _pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PlaytestProcess::Reap() {
  // waitpid would take 0 or -1 to mean other children too.
  if (_pid <= 0) return;
  ::waitpid(_pid, nullptr, 0);
  _pid = -1;
  // What it logged before it died, for the log file.
  while (Wait() != Arrived::Gone) TakeLine(_answers);
}

}  // namespace lorimend::testing
