/*
 * Declares a scoped log sink: the object's lifetime sets which lines are captured, and its queries
 * can be called while logging goes on.
 */
#pragma once
// Collects the log lines written while it lives.

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace lorimend::testing {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  // The sink holds a pointer to this object, and a copy would remove the same sink again.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  std::vector<std::string> Errors() const;
  bool Contains(std::string_view text) const;

 private:
  int _sink;
  mutable std::mutex _mutex;
  std::vector<std::pair<LogLevel, std::string>> _lines;
};

}  // namespace lorimend::testing
