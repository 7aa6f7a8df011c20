/*
 * Supplies the consent tests with a platform and a soft prompt that finish on command, and with a
 * fixture that turns log lines and consent events into short text. Opening a screen on the fake
 * platform parks the callback and a completion until Answer() serves both. The fixture's
 * constructor hooks into the global log, event bus and bridge registry, so it has to exist before
 * a module under test runs.
 */
#include "services/consent/ConsentTesting.h"

#include "services/consent/ConsentBridgeRegistry.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/core/logging/TarsidoLog.h"

#include "engine/scene/SceneManager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace lorimend::services::testing {
namespace {

constexpr std::string_view CONSENT_TAG = "[Tarsido.Consent] ";
constexpr std::string_view PROMPT_NAME = "AttPrompt";

// Takes the completion by value, so the waiting coroutine has its own handle and doesn't depend on
// the fake's member.
Task<GdprStatus> Await(Completion<GdprStatus> answer) { co_return co_await answer; }

Task<> AwaitDismissal(Completion<> dismissed, bool broken) {
  co_await dismissed;
  // Thrown only after the dismissal, so a broken prompt is on screen first and fails the flow
  // while it is being awaited.
  if (broken) throw std::runtime_error("prompt broke");
}

}  // namespace

Task<GdprStatus> FakeConsentPlatform::RequestAsync(std::string settingsId, UpdateCallback onUpdate, bool verboseLogging,
                                                   ConsentBannerLayout layout) {
  return Open("banner", settingsId, std::move(onUpdate), verboseLogging, layout);
}

Task<GdprStatus> FakeConsentPlatform::ShowSettingsAsync(std::string settingsId, UpdateCallback onUpdate,
                                                        bool verboseLogging, ConsentBannerLayout layout) {
  return Open("settings", settingsId, std::move(onUpdate), verboseLogging, layout);
}

Task<GdprStatus> FakeConsentPlatform::Open(std::string_view screen, const std::string& settingsId,
                                           UpdateCallback onUpdate, bool verboseLogging, ConsentBannerLayout layout) {
  calls.push_back(fmt::format("{} '{}' verbose={} {}", screen, settingsId, verboseLogging, NameOf(layout)));
  _onUpdate = std::move(onUpdate);
  // A new completion for each request, as the last one may be finished already. The copy given to
  // the task shares its state, so completing the member ends the wait.
  _answer = Completion<GdprStatus>();
  return Await(_answer);
}

void FakeConsentPlatform::Answer(GdprStatus status, std::vector<GdprServiceConsent> consents) {
  // Needs an open request, as otherwise there is no callback to call. It is taken out first, so
  // each request is answered once. The update goes out before the completion, because completing
  // resumes the waiting flow at once, and by then the module must know the answer.
  auto onUpdate = std::exchange(_onUpdate, nullptr);
  onUpdate(status, consents);
  _answer.Complete(status);
}

Task<> SoftPrompt::DismissAsync() { return AwaitDismissal(dismissed, broken); }

ConsentPrePromptTemplate PromptTemplate(bool withComponent, bool broken) {
  return {std::string(PROMPT_NAME), [withComponent, broken](Node& parent) -> Node& {
            Node& node = parent.AddChild(std::string(PROMPT_NAME), false);
            // Without the component the node is a prompt that nobody can wait for.
            if (withComponent) node.Add<SoftPrompt>().broken = broken;
            return node;
          }};
}

// Also finds a node that is marked for destruction, until the next frame removes it.
Node* PromptNode() { return SceneManager::Get().Persistent().Root().FindChildPath(PROMPT_NAME); }

ConsentTest::ConsentTest()
    : _sink(Log::AddSink([this](LogLevel level, std::string_view line) {
        // Keeps only lines with the consent tag and cuts the tag off: "[Tarsido.Consent] text"
        // logged as a warning is stored as "W: text".
        if (!line.starts_with(CONSENT_TAG)) return;
        std::string_view marker = level == LogLevel::Info ? "I" : level == LogLevel::Warning ? "W" : "E";
        std::scoped_lock lock(_mutex);
        _lines.push_back(fmt::format("{}: {}", marker, line.substr(CONSENT_TAG.size())));
      })),
      _subscription(TarsidoSDK::EventBus().Subscribe<ConsentChangedEvent>([this](const ConsentChangedEvent& event) {
        std::string consents;
        for (const auto& consent : event.serviceConsents) {
          // A granted maps service gives "maps+", so a whole event reads "NotApplicable/Granted
          // [maps+]".
          consents +=
              fmt::format("{}{}{}", consents.empty() ? "" : " ", consent.templateId, consent.granted ? '+' : '-');
        }
        _events.push_back(fmt::format("{}/{} [{}]", NameOf(event.att), NameOf(event.gdpr), consents));
      })) {
  TarsidoLog::SetEnvironment({.debugBuild = true, .development = false});
  ConsentBridgeRegistry::RegisterPlatformBridge(platform);
}

// The sink captures this fixture, so it has to go before the members it writes to are destroyed.
ConsentTest::~ConsentTest() { Log::RemoveSink(_sink); }

ConsentFlowConfig ConsentTest::Settings() {
  ConsentFlowConfig config;
  config.consentSettingsId = "settings-7";
  return config;
}

std::shared_ptr<TarsidoConsentModule> ConsentTest::Module(std::optional<ConsentFlowConfig> config) {
  return std::make_shared<TarsidoConsentModule>(std::move(config));
}

Lines ConsentTest::TakeLines() {
  std::scoped_lock lock(_mutex);
  // Reading empties the list, under the same lock that the sink takes when it adds a line.
  return std::exchange(_lines, {});
}

Lines ConsentTest::TakeEvents() { return std::exchange(_events, {}); }

}  // namespace lorimend::services::testing
