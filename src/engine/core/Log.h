#pragma once
// The program's one log: a line an entry on standard error, and any number of sinks that also see each line.
// Safe to call from any thread; sinks run on the calling thread, under the log's lock.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace lorimend {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;
  // What a sink is given: the entry as standard error shows it, on one line, or the message as it was written.
  enum class SinkText { OneLine, AsWritten };

  static void Write(LogLevel level, std::string_view line);

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  // Returns an id for RemoveSink. Sinks must not write to the log themselves.
  static int AddSink(Sink sink, SinkText text = SinkText::OneLine);
  static void RemoveSink(int id);

  // Lines below this level are dropped before they reach standard error (sinks still see them).
  static void SetConsoleLevel(LogLevel level);
};

}  // namespace lorimend
