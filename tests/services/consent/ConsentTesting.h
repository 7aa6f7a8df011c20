#pragma once
// A consent platform whose screens stay open until the test answers them, a soft pre-prompt screen the test
// dismisses, and a fixture that collects the consent module's log lines and every consent change on the bus.

#include "services/consent/ConsentFlowConfig.h"
#include "services/consent/IConsentPlatformBridge.h"
#include "services/consent/IConsentPrePrompt.h"
#include "services/consent/TarsidoConsentModule.h"
#include "services/core/events/EventBus.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/scene/Component.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lorimend::services::testing {

using Lines = std::vector<std::string>;

class FakeConsentPlatform final : public IConsentPlatformBridge {
 public:
  Task<GdprStatus> RequestAsync(std::string settingsId, UpdateCallback onUpdate, bool verboseLogging,
                                ConsentBannerLayout layout) override;
  Task<GdprStatus> ShowSettingsAsync(std::string settingsId, UpdateCallback onUpdate, bool verboseLogging,
                                     ConsentBannerLayout layout) override;

  // Closes the open screen as the platform does: the update first, then the answer.
  void Answer(GdprStatus status, std::vector<GdprServiceConsent> consents = {});
  bool IsOpen() const { return _onUpdate != nullptr; }

  // One entry per screen opened: "banner 'id' verbose=true PopupBottom".
  Lines calls;

 private:
  Task<GdprStatus> Open(std::string_view screen, const std::string& settingsId, UpdateCallback onUpdate,
                        bool verboseLogging, ConsentBannerLayout layout);

  UpdateCallback _onUpdate;
  Completion<GdprStatus> _answer;
};

// Dismissed by the test; a broken one fails when dismissed.
class SoftPrompt final : public Component, public IConsentPrePrompt {
 public:
  Task<> DismissAsync() override;
  Completion<> dismissed;
  bool broken = false;
};

// A template that builds, inactive, a node named "AttPrompt" with or without the prompt component.
ConsentPrePromptTemplate PromptTemplate(bool withComponent, bool broken = false);
// The prompt node in the persistent scene, or null.
Node* PromptNode();

class ConsentTest : public ::testing::Test {
 protected:
  ConsentTest();
  ~ConsentTest() override;

  // A settings id, verbose logging, no soft pre-prompt.
  static ConsentFlowConfig Settings();
  std::shared_ptr<TarsidoConsentModule> Module(std::optional<ConsentFlowConfig> config = Settings());
  // The consent module's lines since the last call, as "I: text", "W: text" or "E: text".
  Lines TakeLines();
  // The changes published since the last call, as "NotApplicable/Granted [a+ b-]".
  Lines TakeEvents();

  lorimend::testing::SteppedFrames frames;
  std::shared_ptr<FakeConsentPlatform> platform = std::make_shared<FakeConsentPlatform>();

 private:
  int _sink;
  std::mutex _mutex;
  Lines _lines;
  Lines _events;
  IEventBus::Subscription _subscription;
};

}  // namespace lorimend::services::testing
