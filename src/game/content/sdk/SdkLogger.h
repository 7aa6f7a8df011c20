#pragma once
// The story SDK's log lines, each opened by "[StoryGameSDK] ". Information lines are written only with verbose
// logging on; warnings and errors always.

#include <atomic>
#include <exception>
#include <string_view>

namespace lorimend::storysdk {

class SdkLogger {
 public:
  static constexpr std::string_view PREFIX = "[StoryGameSDK] ";

  static bool Verbose() { return _verbose.load(); }
  static void SetVerbose(bool verbose) { _verbose.store(verbose); }

  static void Info(std::string_view message);
  static void Warn(std::string_view message);
  static void Error(std::string_view message);
  // The error's text follows " :: ", nothing when there is no error.
  static void Error(std::string_view message, const std::exception_ptr& error);

 private:
  static inline std::atomic<bool> _verbose{false};
};

}  // namespace lorimend::storysdk
