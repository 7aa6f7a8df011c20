#pragma once
// The block of facts about the player's game that a support mail starts with, so that a reply needs no questions
// about version, story, progress, languages or device.

#include <optional>
#include <string>
#include <string_view>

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

class LanguageDefinitions;

class SupportDiagnostics {
 public:
  SupportDiagnostics() = delete;

  static constexpr const char* FALLBACK_BODY = "Describe your issue below:\n";

  // What the running game says about itself.
  static SupportFacts Gather();
  // The name the language table gives the device's language tag ("de-DE" reads "Deutsch"). A language the game does
  // not offer keeps its tag, so that support still sees what the device runs in.
  static std::string DeviceLanguageName(std::string_view tag, const LanguageDefinitions& table);
  static std::string Body(const SupportFacts& facts);
  // "ch2sc1": the chapter rounded half to even and the scene counted from one, neither below one.
  static std::string ProgressText(const SupportFacts& facts);
};

}  // namespace lorimend
