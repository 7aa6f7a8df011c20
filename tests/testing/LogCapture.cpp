/*
 * Registers a log sink on construction and keeps a copy of each line it receives, with its level,
 * until destruction removes the sink. The queries hold the same mutex as the sink and return
 * copies, so a result does not change as more lines arrive.
 */
#include "testing/LogCapture.h"

namespace lorimend::testing {

LogCapture::LogCapture()
    : _sink(Log::AddSink([this](LogLevel level, std::string_view line) {
        std::scoped_lock lock(_mutex);
        _lines.emplace_back(level, std::string(line));
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

std::vector<std::string> LogCapture::Lines() const {
  std::scoped_lock lock(_mutex);
  std::vector<std::string> lines;
  for (const auto& [level, line] : _lines) lines.push_back(line);
  return lines;
}

std::vector<std::string> LogCapture::Errors() const {
  std::scoped_lock lock(_mutex);
  std::vector<std::string> lines;
  for (const auto& [level, line] : _lines) {
    if (level == LogLevel::Error) lines.push_back(line);
  }
  return lines;
}

bool LogCapture::Contains(std::string_view text) const {
  std::scoped_lock lock(_mutex);
  // Searches lines of every level, one at a time, so text spanning two lines is not found.
  for (const auto& [level, line] : _lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace lorimend::testing
