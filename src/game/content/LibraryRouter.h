#pragma once
// Holds the story that runs. Start-up sets it from the common configuration; the content path
// reads it wherever a call names no story. Main thread only.

#include "engine/core/Signal.h"

#include <optional>
#include <string>

namespace lorimend {

class LibraryRouter {
 public:
  // None until first set; an empty id means no active story as well.
  static const std::optional<std::string>& ActiveStoryId() { return _activeStoryId; }
  // The id for a call that names its story; empty while none is set.
  static std::string ActiveStoryIdOrEmpty() { return _activeStoryId.value_or(""); }
  // None is stored as the empty string. A change (ids compare exactly, letter case included) is announced with the
  // previous id, none when there was none; a failing handler is logged and keeps those after it from running.
  static void SetActiveStoryId(const std::optional<std::string>& storyId);
  // Back to no story and no handlers, at the start of the process.
  static void Reset();

  static inline Signal<const std::optional<std::string>&, const std::string&> OnActiveStoryChanged;

 private:
  static inline std::optional<std::string> _activeStoryId;
};

}  // namespace lorimend
