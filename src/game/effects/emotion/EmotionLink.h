#pragma once
// An authored link from one dialogue entry (conversation key and entry id) to the emotion it carries.

#include "game/effects/emotion/Emotion.h"

#include <string>

namespace lorimend {

struct EmotionLink {
  bool disabled = false;
  // Blank: the episode's key stands in.
  std::string conversationKey = "PROLOGUE";
  int dialogueEntryId = 0;
  Emotion emotion = Emotion::Tension;
  // For authors only.
  std::string title;
  std::string context;

  template <class V>
  void Fields(V& v) {
    v("disabled", disabled);
    v("conversationKey", conversationKey);
    v("dialogueEntryId", dialogueEntryId);
    v("emotion", emotion);
    v("title", title);
    v("context", context);
  }
};

}  // namespace lorimend
