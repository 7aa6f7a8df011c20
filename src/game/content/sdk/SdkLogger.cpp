/*
 * Hands the story SDK's messages to the engine log, prefixing each; the verbose flag is read on
 * each Info call, so a change applies from the next message.
 */
#include "game/content/sdk/SdkLogger.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace lorimend::storysdk {

void SdkLogger::Info(std::string_view message) {
  if (Verbose()) Log::Info("{}{}", PREFIX, message);
}

void SdkLogger::Warn(std::string_view message) { Log::Warning("{}{}", PREFIX, message); }

void SdkLogger::Error(std::string_view message) { Log::Error("{}{}", PREFIX, message); }

void SdkLogger::Error(std::string_view message, const std::exception_ptr& error) {
  Log::Error("{}{} :: {}", PREFIX, message, error ? DescribeError(error) : std::string());
}

}  // namespace lorimend::storysdk
