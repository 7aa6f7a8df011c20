// Any bytes at all are each kind of configuration the game reads: the common configuration document and the common
// text bundle, the remote configuration (an object of key to text, the common configuration among its values), the
// flat pairs of the fallback file with their typed values, and a settings patch over the shipped settings, whose
// sections are then read into their records (all but the large common text table, which would slow every run
// a hundredfold and reads through the same field lists). None of it may crash, hang or leak.

#include "engine/core/Json.h"
#include "engine/io/Settings.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/config/CommonConfigDocuments.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/content/sdk/SdkBootstrap.h"
#include "game/locale/LanguageDefinitions.h"
#include "services/bootstrap/IapCatalog.h"
#include "services/remoteconfig/RemoteConfigText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace lorimend;

// The shipped settings, read once; every patch starts from them.
std::optional<JsonValue> shippedSettings;

void ReadTypedValues(const std::string& text) {
  (void)services::RemoteConfigText::ParseBool(text);
  (void)services::RemoteConfigText::ParseInt(text);
  (void)services::RemoteConfigText::ParseLong(text);
  (void)services::RemoteConfigText::ParseFloat(text);
}

void ReadRemoteConfiguration(std::string_view text) {
  std::optional<JsonValue> document = JsonValue::Parse(text);
  if (!document || !document->IsObject()) return;
  for (const std::string& key : document->Keys()) {
    std::optional<std::string> value = document->Get(key)->AsString();
    if (!value) continue;
    ReadTypedValues(*value);
    if (key == CommonRemoteConfigRouter::RC_COMMON_CONFIG_KEY) (void)ParseConfigDocument(*value);
  }
}

void ReadSettingsPatch(std::string_view text) {
  Settings::Install(*shippedSettings);
  std::optional<JsonValue> patch = JsonValue::Parse(text);
  if (!patch || !Settings::ApplyPatch(*patch, nullptr)) return;
  R2CloudConfig cloud;
  Settings::Read("r2_cloud", cloud);
  services::IapCatalog catalog;
  Settings::Read("iap_catalog", catalog);
  StoryGameSdkSettings sdk;
  Settings::Read("story_sdk", sdk);
  LanguageDefinitions languages;
  Settings::Read(LanguageDefinitions::SETTINGS_SECTION, languages);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string error;
  if (!Settings::Load(std::string(LORIMEND_ASSETS) + "/settings", &error)) std::abort();
  shippedSettings = JsonValue::Object();
  for (const char* name : {"r2_cloud", "iap_catalog", "story_sdk", LanguageDefinitions::SETTINGS_SECTION}) {
    if (std::optional<JsonValue> section = Settings::Section(name)) shippedSettings->Set(name, std::move(*section));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)ParseConfigDocument(text);
  (void)ParseBundle(text);
  ReadRemoteConfiguration(text);
  for (const auto& [key, value] : services::RemoteConfigText::ParseFlatPairs(text)) ReadTypedValues(value);
  ReadSettingsPatch(text);
  return 0;
}
