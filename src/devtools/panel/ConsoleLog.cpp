/*
 * Turns engine log lines into entries of a bounded buffer and keeps the class counts in step with
 * it. A line goes from the sink to OnLogMessage, which appends, counts and evicts under _logLock
 * and then raises the dirty flag; readers copy out under the same lock.
 */
#include "devtools/panel/ConsoleLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

namespace lorimend {
namespace {

ConsoleLog::Type TypeOf(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return ConsoleLog::Type::Warning;
    case LogLevel::Error:
      return ConsoleLog::Type::Error;
    default:
      return ConsoleLog::Type::Log;
  }
}

std::string LocalTime() {
  auto seconds = static_cast<std::time_t>(std::floor(Clock::Get().UtcSeconds()));
  std::tm local{};
  // localtime_r fills the caller's own struct, so threads logging at once do not share a result
  // buffer.
  if (!::localtime_r(&seconds, &local)) return "--:--:--";
  return fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

void ConsoleLog::HookConsoleLog() {
  // The exchange takes the previous sink id out in one step. A repeated call removes that sink
  // before adding another, so a line is not captured twice.
  int previous = _sinkId.exchange(-1);
  if (previous >= 0) Log::RemoveSink(previous);
  // The engine's log gives no stack with a line. The console shows a message as it was written, line breaks and all.
  _sinkId = Log::AddSink([](LogLevel level, std::string_view line) { OnLogMessage(line, {}, TypeOf(level)); },
                         Log::SinkText::AsWritten);
}

ConsoleLog::Class ConsoleLog::ClassOf(Type type) {
  switch (type) {
    case Type::Warning:
      return Class::Warn;
    case Type::Log:
      return Class::Log;
    default:
      return Class::Error;
  }
}

// Must be called with _logLock held, as the counters are plain integers.
void ConsoleLog::Bump(Type type, int delta) {
  switch (ClassOf(type)) {
    case Class::Warn:
      _cntWarn += delta;
      break;
    case Class::Log:
      _cntLog += delta;
      break;
    case Class::Error:
      _cntErr += delta;
      break;
  }
}

void ConsoleLog::OnLogMessage(std::string_view condition, std::string_view stackTrace, Type type) {
  {
    std::scoped_lock lock(_logLock);
    // The id is drawn under the lock, so ids rise in buffer order whichever thread logs.
    CEntry entry{++_logSeq, type, std::string(condition), std::string(stackTrace), LocalTime()};
    _logBuf.push_back(std::move(entry));
    Bump(type, 1);
    // The 501st entry pushes out the oldest and takes it off its class count, so the counts
    // describe what is buffered, not everything logged.
    while (_logBuf.size() > static_cast<size_t>(CONSOLE_CAP)) {
      Bump(_logBuf.front().type, -1);
      _logBuf.pop_front();
    }
  }
  // Raised after the entry is in, so a reader woken by the flag can already find it.
  _consoleDirty.store(true, std::memory_order_seq_cst);
}

ConsoleLog::Counts ConsoleLog::Counters() {
  std::scoped_lock lock(_logLock);
  return {_cntLog, _cntWarn, _cntErr};
}

size_t ConsoleLog::CopyNewest(const std::function<bool(const CEntry&)>& passes, size_t most, std::vector<CEntry>& out) {
  std::scoped_lock lock(_logLock);
  // The limit applies to the size of out, including anything it held before the call. The filter
  // runs under a lock that is not recursive, so it must not call back into this class's locking
  // methods.
  for (auto it = _logBuf.rbegin(); it != _logBuf.rend() && out.size() < most; ++it) {
    if (passes(*it)) out.push_back(*it);
  }
  return _logBuf.size();
}

void ConsoleLog::Clear() {
  std::scoped_lock lock(_logLock);
  _logBuf.clear();
  _cntLog = _cntWarn = _cntErr = 0;
}

}  // namespace lorimend
