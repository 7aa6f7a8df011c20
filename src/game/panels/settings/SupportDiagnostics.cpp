#include "game/panels/settings/SupportDiagnostics.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/platform/DeviceInfo.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/locale/LocalizationManager.h"
#include "game/state/save/UserDataManager.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace lorimend {
namespace {

constexpr int DASHES = 44;
constexpr int FIRST = 1;

}  // namespace

SupportFacts SupportDiagnostics::Gather() {
  SupportFacts facts;
  facts.appVersion = DeviceInfo::AppVersion();
  auto* holder = DependencyResolver::Resolve<Containers>();
  if (const ConfigContainer* config = holder ? holder->GetConfigContainer() : nullptr)
    facts.storyId = config->StoryId();
  auto* saves = DependencyResolver::Resolve<UserDataManager>();
  if (saves && saves->IsDataReady()) {
    facts.lastEpisode = saves->Data().progress.lastEpisode;
    facts.lastSceneIndex = saves->Data().progress.lastSceneIndex;
  }
  facts.deviceLanguage = DeviceInfo::Language();
  if (auto* loc = DependencyResolver::Resolve<LocalizationManager>())
    facts.gameLanguage = loc->CurrentLanguageBackendCode();
  facts.platform = DeviceInfo::Platform();
  facts.deviceModel = DeviceInfo::Model();
  facts.operatingSystem = DeviceInfo::OperatingSystem();
  return facts;
}

std::string SupportDiagnostics::ProgressText(const SupportFacts& facts) {
  int chapter = FIRST;
  int64_t scene = FIRST;
  if (facts.lastEpisode) {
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
  body += "\n" + dashes + "\n\nDescribe your issue below:\n";
  return body;
}

}  // namespace lorimend
