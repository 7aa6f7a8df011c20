/*
 * Writes each log entry to standard error and hands it to the registered sinks. One mutex guards
 * the sink list, the ids and the console level, and Write holds it across both outputs, so entries
 * from different threads do not mix. A sink that calls back into Log would therefore block on its
 * own lock.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

struct LogState {
  std::mutex mutex;
  struct Entry {
    int id;
    Log::Sink sink;
    Log::SinkText text;
  };
  std::vector<Entry> sinks;
  int nextId = 1;
  LogLevel consoleLevel = LogLevel::Info;
};

// Built on first use, so logging also works from other static initialisers.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view line) {
  // Kept for AsWritten sinks, since line may be redirected to the escaped copy.
  const std::string_view written = line;
  // One entry, one line: line breaks inside a message are written as \n.
  std::string escaped;
  if (line.find_first_of("\r\n") != std::string_view::npos) {
    escaped.reserve(line.size() + 8);
    for (char character : line) {
      // Carriage returns are dropped, so a Windows line break also becomes a single \n.
      if (character == '\n')
        escaped += "\\n";
      else if (character != '\r')
        escaped += character;
    }
    line = escaped;
  }
  auto& state = State();
  std::scoped_lock lock(state.mutex);
  // Relies on LogLevel being declared from least to most severe.
  if (level >= state.consoleLevel) {
    const char* prefix = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "I ";
    std::fwrite(prefix, 1, 2, stderr);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  for (auto& entry : state.sinks) entry.sink(level, entry.text == SinkText::AsWritten ? written : line);
}

int Log::AddSink(Sink sink, SinkText text) {
  auto& state = State();
  std::scoped_lock lock(state.mutex);
  state.sinks.push_back({state.nextId, std::move(sink), text});
  return state.nextId++;
}

void Log::RemoveSink(int id) {
  auto& state = State();
  std::scoped_lock lock(state.mutex);
  // An unknown id removes nothing.
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.id == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
  auto& state = State();
  std::scoped_lock lock(state.mutex);
  state.consoleLevel = level;
}

}  // namespace lorimend
