#pragma once
// Why the chat is asked to scroll to its newest message: a message appeared by itself, or the reader moved the story
// on (which always follows, even when the reader had scrolled up).

#include <cstdint>

namespace lorimend {

enum class DialogueScrollReason : int32_t {
  AutoMessage = 0,
  UserAdvance = 1,
};

}  // namespace lorimend
