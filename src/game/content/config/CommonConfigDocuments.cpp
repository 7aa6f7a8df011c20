/*
 * Turns JSON text into the common configuration or the text bundle, logging parse errors and
 * returning none so that callers need not handle exceptions for malformed text.
 */
#include "game/content/config/CommonConfigDocuments.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <string>

namespace lorimend {

std::optional<CommonRemoteConfig> ParseConfigDocument(std::string_view text) {
  // Empty text means there is no value, so it passes without an error line.
  if (text.empty()) return std::nullopt;
  std::string error;
  auto document = ParseJson<CommonConfigDto>(text, &error);
  if (!document) {
    Log::Error("[RC] config parse error: {}", error);
    return std::nullopt;
  }
  return std::move(document->config);
}

std::optional<CommonBundleDto> ParseBundle(std::string_view text) {
  std::string error;
  auto bundle = ParseJson<CommonBundleDto>(text, &error);
  if (!bundle) Log::Error("[COMMON] bundle parse error: {}", error);
  return bundle;
}

}  // namespace lorimend
