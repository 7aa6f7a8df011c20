#pragma once
// Opens web pages, mail drafts and store pages with the desktop's opener. The URL goes to the opener as one argument
// of its own, never through a shell, and only http, https, mailto and store (market://) addresses are accepted:
// anything else is refused and logged.

#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace lorimend {

class UrlOpener {
 public:
  static constexpr std::string_view DEFAULT_PROGRAM = "xdg-open";

  // Each URL handed to a started opener, on the thread that opened it; what a test reads to see what was opened.
  static inline Signal<const std::string&> Opened;

  // False, with a logged line, when the URL is refused or the opener cannot be started. The opener runs on its own.
  static bool Open(std::string_view url);
  static bool IsAllowed(std::string_view url);
  // The program handed each URL, found on PATH when it has no slash.
  static void SetProgram(std::string program);
};

}  // namespace lorimend
