#pragma once
// The system clipboard for plain text while SDL's video is up; before that (tools, tests) a clipboard inside the
// process stands in, so that copying never silently fails. Main thread only.

#include <string>
#include <string_view>

namespace lorimend {

class Clipboard {
 public:
  static void SetText(std::string_view text);
  static std::string GetText();
};

}  // namespace lorimend
