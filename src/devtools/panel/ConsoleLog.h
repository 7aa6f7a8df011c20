#pragma once
// The process-wide capture behind the developer console: every engine log line, from any thread, kept as an entry
// with a sequence id, its type and the local time of capture, in a buffer of the newest CONSOLE_CAP entries with a
// count per class. It is hooked once at the earliest start-up stage, so lines logged before any panel exists and
// across scene loads are there when a panel opens. The console reads it under the same lock and learns of new
// lines through a dirty flag.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class ConsoleLog {
 public:
  static constexpr int CONSOLE_CAP = 500;

  // The kinds of message a platform reports; the engine's log gives Error, Warning and Log.
  enum class Type { Error, Assert, Warning, Log, Exception };
  enum class Class { Log, Warn, Error };

  struct CEntry {
    int id = 0;
    Type type = Type::Log;
    std::string msg;
    std::string stack;
    // Local wall-clock time of capture, "HH:mm:ss".
    std::string time;
  };

  struct Counts {
    int log = 0, warn = 0, err = 0;
  };

  // Subscribes OnLogMessage to the engine log exactly once, however often it runs.
  static void HookConsoleLog();
  // Any thread.
  static void OnLogMessage(std::string_view condition, std::string_view stackTrace, Type type);

  static Class ClassOf(Type type);
  // Error, assert and exception.
  static bool IsErr(Type type) { return ClassOf(type) == Class::Error; }

  static Counts Counters();
  // Copies the newest entries that pass, newest first, until most are copied; answers how many are buffered.
  static size_t CopyNewest(const std::function<bool(const CEntry&)>& passes, size_t most, std::vector<CEntry>& out);
  // Empties the buffer and the counters; ids go on from where they were.
  static void Clear();

  static bool Dirty() { return _consoleDirty.load(std::memory_order_seq_cst); }
  static void ClearDirty() { _consoleDirty.store(false, std::memory_order_seq_cst); }

 private:
  static void Bump(Type type, int delta);

  static inline std::mutex _logLock;
  static inline std::deque<CEntry> _logBuf;
  static inline int _logSeq = 0;
  static inline int _cntLog = 0, _cntWarn = 0, _cntErr = 0;
  static inline std::atomic<bool> _consoleDirty{false};
  static inline std::atomic<int> _sinkId{-1};
};

}  // namespace lorimend
