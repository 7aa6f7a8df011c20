#pragma once
// Where a sandbox analytics or attribution service writes down what it receives: one JSON object a line, in a file
// of its own that never grows past its limit (the oldest lines go first). What arrives before the service has
// started is held, up to a limit, and written when it starts; what arrives while collection is off is dropped. The
// collection switch is kept across launches in a file beside the journal, so that what is held at the next launch is
// dropped too while the switch stays off, before the service has been told again.

#include "engine/core/Json.h"
#include "vendors/EventParameters.h"
#include "vendors/sandbox/SandboxSettings.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace lorimend {

class EventJournal {
 public:
  // Reads the switch kept by the last launch; an unreadable one is logged and set aside.
  EventJournal(std::filesystem::path file, size_t maxBytes, size_t maxHeld);
  // The journal of that name in the sandbox's folder, with the limits of its settings.
  static EventJournal InSandbox(const char* fileName, const JournalSandboxSettings& settings);

  // The call's name and its details, stamped with the UTC time it arrived.
  void Record(std::string_view call, JsonValue details);
  void Start();
  bool Started() const { return _started; }
  // Held events are written, or dropped, by the switch as it is when the service starts.
  void SetCollecting(bool collecting);
  bool Collecting() const { return _collecting; }
  size_t HeldCount() const { return _held.size(); }
  const std::filesystem::path& File() const { return _file; }

  static JsonValue ToJson(const EventParameters& parameters);
  static JsonValue ToJson(const ParameterValue& value);

 private:
  void Append(const std::string& line);

  std::filesystem::path _file;
  std::filesystem::path _switchFile;
  size_t _maxBytes;
  size_t _maxHeld;
  std::deque<std::string> _held;
  bool _started = false;
  bool _collecting = true;
  bool _warnedFull = false;
};

}  // namespace lorimend
