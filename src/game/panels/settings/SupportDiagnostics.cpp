/*
 * Collects facts about the application, the save and the device, and formats them as the body of a
 * support mail. Gather reads the live managers and tolerates the absence of each, while
 * ProgressText and Body work purely from the facts they are given. Device language tags are turned
 * into display names through the language table, with the raw tag as the fallback.
 */
#include "game/panels/settings/SupportDiagnostics.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/io/Settings.h"
#include "engine/platform/DeviceInfo.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/locale/LanguageCode.h"
#include "game/locale/LanguageDefinitions.h"
#include "game/locale/LocalizationManager.h"
#include "game/state/save/UserDataManager.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace lorimend {
namespace {

constexpr int DASHES = 44;
constexpr int FIRST = 1;
// Any other language reads as the game's default, English, so English is told apart by its own subtag.
constexpr std::string_view ENGLISH_SUBTAG = "en";

bool IsEnglishTag(std::string_view tag) {
  // Only the part before the first "-" or "_" counts, or the whole tag when it has neither.
  // "EN-gb" matches, while "eng" fails on its length.
  std::string_view primary = tag.substr(0, tag.find_first_of("-_"));
  return primary.size() == ENGLISH_SUBTAG.size() && std::ranges::equal(primary, ENGLISH_SUBTAG, [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

SupportFacts SupportDiagnostics::Gather() {
  SupportFacts facts;
  facts.appVersion = DeviceInfo::AppVersion();
  auto* holder = DependencyResolver::Resolve<Containers>();
  // A missing manager or view skips its lines and leaves those facts at their defaults, so the
  // mail can still be written.
  if (const ConfigContainer* config = holder ? holder->GetConfigContainer() : nullptr)
    facts.storyId = config->StoryId();
  auto* saves = DependencyResolver::Resolve<UserDataManager>();
  if (saves && saves->IsDataReady()) {
    facts.lastEpisode = saves->Data().progress.lastEpisode;
    facts.lastSceneIndex = saves->Data().progress.lastSceneIndex;
  }
  auto* loc = DependencyResolver::Resolve<LocalizationManager>();
  if (loc && loc->languageDefinitions) {
    facts.deviceLanguage = DeviceLanguageName(DeviceInfo::Language(), *loc->languageDefinitions);
  } else {
    // Without a live language table the same names come from the table in the settings, so the
    // lookup below works alike in both cases.
    LanguageDefinitions shipped;
    Settings::Read(LanguageDefinitions::SETTINGS_SECTION, shipped);
    facts.deviceLanguage = DeviceLanguageName(DeviceInfo::Language(), shipped);
  }
  if (loc) facts.gameLanguage = loc->CurrentLanguageBackendCode();
  facts.platform = DeviceInfo::Platform();
  facts.deviceModel = DeviceInfo::Model();
  facts.operatingSystem = DeviceInfo::OperatingSystem();
  return facts;
}

std::string SupportDiagnostics::DeviceLanguageName(std::string_view tag, const LanguageDefinitions& table) {
  LanguageCode code = LanguageFromDeviceTag(tag);
  // The mapped code says English but the tag does not, so the tag itself is returned; naming it
  // English would mislead whoever reads the mail.
  if (IsEnglish(code) && !IsEnglishTag(tag)) return std::string(tag);
  const LanguageEntry* entry = table.Get(code);
  // A language without an entry, or with an empty display name, also falls back to the tag.
  return entry && !entry->displayName.empty() ? entry->displayName : std::string(tag);
}

// Episode 3 with scene index 4 reads "ch3sc5", as the stored index counts from zero. With no
// stored episode the index is ignored and the text is "ch1sc1".
std::string SupportDiagnostics::ProgressText(const SupportFacts& facts) {
  int chapter = FIRST;
  int64_t scene = FIRST;
  if (facts.lastEpisode) {
    // Halves go to the even neighbour, so 2.5 reads as chapter 2 and 3.5 as chapter 4. Anything
    // below 1 is raised to 1.
    chapter = std::max(FIRST, SaturatingInt(RoundHalfEven(*facts.lastEpisode)));
    // Counted in 64 bits, so that the largest stored index still reads as itself plus one.
    scene = std::max<int64_t>(FIRST, int64_t{facts.lastSceneIndex} + 1);
  }
  return "ch" + std::to_string(chapter) + "sc" + std::to_string(scene);
}

std::string SupportDiagnostics::Body(const SupportFacts& facts) {
  const std::string dashes(DASHES, '-');
  std::string body = "Please do not change the information below:\n" + dashes;
  body += "\nVersion: v" + facts.appVersion;
  body += "\nStory: " + facts.storyId;
  body += "\nProgress: " + ProgressText(facts);
  body += "\nDevice Language: " + facts.deviceLanguage;
  body += "\nGame Language: " + facts.gameLanguage;
  body += "\nPlatform: " + facts.platform;
  body += "\nDevice: " + facts.deviceModel;
  body += "\nOS: " + facts.operatingSystem;
  // The second dashed line closes the block, and the prompt comes last so that the player writes
  // beneath it.
  body += "\n" + dashes + "\n\nDescribe your issue below:\n";
  return body;
}

}  // namespace lorimend
