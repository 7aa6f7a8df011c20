#pragma once
// Whether the chapter being played has a voice line in the current language: the voice-over button shows only then.

namespace lorimend {

struct StoryCreatorData;

class VoiceOverAvailability {
 public:
  static bool HasForCurrentLanguage();
  // The language code as chapter translations write it; empty and "en…" codes mean the base voice lines.
  static bool HasForLanguage(const StoryCreatorData& chapter, const char* languageCode);
};

}  // namespace lorimend
