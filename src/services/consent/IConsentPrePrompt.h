#pragma once
// The soft prompt that the consent flow may show before the consent platform's own screen, found on the prompt's
// template. The flow waits until the player dismisses it.

#include "engine/core/Task.h"

namespace lorimend::services {

class IConsentPrePrompt {
 public:
  virtual ~IConsentPrePrompt() = default;
  // Ends when the player dismisses the prompt.
  virtual Task<> DismissAsync() = 0;
};

}  // namespace lorimend::services
