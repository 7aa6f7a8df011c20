#pragma once
// The block of facts about the player's game that a support mail starts with, so that a reply needs no questions
// about version, story, progress, languages or device.

#include <optional>
#include <string>

namespace lorimend {

struct SupportFacts {
  std::string appVersion;
  std::string storyId;
  // The save's resume point; absent without save data.
  std::optional<float> lastEpisode;
  int lastSceneIndex = 0;
  std::string deviceLanguage;
  std::string gameLanguage;
  std::string platform;
  std::string deviceModel;
  std::string operatingSystem;
};

class SupportDiagnostics {
 public:
  SupportDiagnostics() = delete;

  static constexpr const char* FALLBACK_BODY = "Describe your issue below:\n";

  // What the running game says about itself.
  static SupportFacts Gather();
  static std::string Body(const SupportFacts& facts);
  // "ch2sc1": the chapter rounded half to even and the scene counted from one, neither below one.
  static std::string ProgressText(const SupportFacts& facts);
};

}  // namespace lorimend
