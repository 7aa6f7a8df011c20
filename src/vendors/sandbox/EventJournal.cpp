/*
 * Turns each recorded call into one line of JSON and either holds it in memory or appends it to
 * the journal file. Record builds the line, Start empties the queue through Append, and Append
 * makes room before it writes. The started flag decides between holding and writing, and the
 * collecting flag decides whether a line is written at all.
 */
#include "vendors/sandbox/EventJournal.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "vendors/sandbox/SandboxFiles.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace lorimend {

namespace {

// A full file keeps this share of its newest lines, so that trimming is rare.
constexpr size_t KEPT_SHARE_DIVISOR = 2;
constexpr const char* SWITCH_EXTENSION = ".switch.json";

struct StoredSwitch {
  bool collecting = true;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("collecting", collecting);
  }
};

}  // namespace

// _switchFile is built from _file, not from the moved parameter, so _file must stay declared
// before it. The extension is replaced: "events.log" gives "events.switch.json", and two journals
// in one folder need names that differ before the extension.
EventJournal::EventJournal(std::filesystem::path file, size_t maxBytes, size_t maxHeld)
    : _file(std::move(file)),
      _switchFile(std::filesystem::path(_file).replace_extension(SWITCH_EXTENSION)),
      _maxBytes(maxBytes),
      _maxHeld(maxHeld) {
  auto text = Files::Read(_switchFile);
  if (!text) return;
  StoredSwitch stored;
  std::string error;
  if (!ReadJson(*text, stored, &error)) {
    Files::SetAside(_switchFile, error);
    return;
  }
  _collecting = stored.collecting;
}

void EventJournal::SetCollecting(bool collecting) {
  // The switch file is touched only on a change. The flag is set in memory first, so a failed
  // write affects the next launch and not this one.
  if (collecting == _collecting) return;
  _collecting = collecting;
  if (!Folders::EnsureDirectory(_switchFile.parent_path())) return;
  StoredSwitch stored{collecting};
  if (!Files::WriteAtomically(_switchFile, WriteJson(stored, true))) {
    Log::Error("[Sandbox] Could not keep the collection switch in {}", _switchFile.string());
  }
}

EventJournal EventJournal::InSandbox(const char* fileName, const JournalSandboxSettings& settings) {
  // Negative settings become 0 before the cast; otherwise -1 would turn into an enormous size_t
  // and lift the limit.
  return EventJournal(SandboxFiles::Folder() / fileName, static_cast<size_t>(std::max(settings.maxFileBytes, 0)),
                      static_cast<size_t>(std::max(settings.maxHeldEvents, 0)));
}

void EventJournal::Record(std::string_view call, JsonValue details) {
  JsonValue entry = JsonValue::Object();
  entry.Set("utc", Clock::Get().UtcSeconds());
  entry.Set("call", call);
  entry.Set("details", std::move(details));
  std::string line = entry.Write();
  if (!_started) {
    // With a limit of 3, a fourth event drops the first and the queue stays at 3. With a limit of
    // 0 the queue is empty and the new event itself is dropped. The warning appears once per
    // journal.
    if (_held.size() >= _maxHeld) {
      if (!_warnedFull)
        Log::Warning("[Sandbox] {}: {} events held before start; dropping the oldest", _file.filename().string(),
                     _maxHeld);
      _warnedFull = true;
      if (!_held.empty()) _held.pop_front();
    }
    if (_maxHeld > 0) _held.push_back(std::move(line));
    return;
  }
  if (_collecting) Append(line);
}

void EventJournal::Start() {
  if (_started) return;
  _started = true;
  // The queue is emptied whether or not its lines are written, so HeldCount is 0 after the start.
  auto held = std::exchange(_held, {});
  if (!_collecting) return;
  for (const std::string& line : held) Append(line);
}

void EventJournal::Append(const std::string& line) {
  // The added 1 is the newline written after the line.
  if (line.size() + 1 > _maxBytes) {
    Log::Warning("[Sandbox] {}: an entry of {} bytes is larger than the file may grow; not written",
                 _file.filename().string(), line.size());
    return;
  }
  if (!Folders::EnsureDirectory(_file.parent_path())) return;
  std::error_code error;
  auto size = std::filesystem::exists(_file, error) ? std::filesystem::file_size(_file, error) : 0;
  if (!error && size + line.size() + 1 > _maxBytes) {
    // Keep the newest whole lines that fit in the kept share, then add this one.
    std::string text = Files::Read(_file).value_or("");
    // With a limit of 1000, a file of 900 bytes and a line of 120, keep is 500 and from is 400.
    size_t keep = _maxBytes / KEPT_SHARE_DIVISOR;
    size_t from = text.size() > keep ? text.size() - keep : 0;
    if (from > 0) {
      // The search starts one byte early: if byte 399 is a newline, the line starting at 400 is
      // whole and stays. Without any newline nothing is kept.
      size_t newline = text.find('\n', from - 1);
      from = newline == std::string::npos ? text.size() : newline + 1;
    }
    if (!Files::WriteAtomically(_file, std::string_view(text).substr(from))) return;
  }
  // Binary mode keeps the newline at one byte on every platform, as the size check counts it.
  std::ofstream out(_file, std::ios::binary | std::ios::app);
  out << line << '\n';
  if (!out) Log::Error("[Sandbox] Could not write {}", _file.string());
}

JsonValue EventJournal::ToJson(const ParameterValue& value) {
  return std::visit(
      [](const auto& held) -> JsonValue {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>)
          return JsonValue();
        else if constexpr (std::is_same_v<Held, std::string>)
          return JsonValue(std::string_view(held));
        else
          return JsonValue(held);
      },
      value);
}

JsonValue EventJournal::ToJson(const EventParameters& parameters) {
  JsonValue object = JsonValue::Object();
  for (const auto& [key, value] : parameters) object.Set(key, ToJson(value));
  return object;
}

}  // namespace lorimend
