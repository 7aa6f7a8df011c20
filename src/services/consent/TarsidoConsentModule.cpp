/*
 * Keeps the tracking status and the data-protection status, and passes every change after
 * initialisation through Change, which stores the pair and then notifies. Both platform screens
 * share AskPlatform, where the bridge's callback sets the consent before the awaited status comes
 * back. RunConsentFlowAsync awaits these requests one after another, with the soft screen between
 * them. The request coroutines hold a shared pointer to the module, while the callback given to
 * the bridge holds a weak one.
 */
#include "services/consent/TarsidoConsentModule.h"

#include "services/consent/AttBridge.h"
#include "services/consent/ConsentBridgeRegistry.h"
#include "services/consent/IConsentPrePrompt.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Wait.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/SceneManager.h"

#include <exception>
#include <utility>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = TarsidoConsentModule::NAME;

// Takes the soft screen away however the wait for it ends: dismissed, failed, or the flow stopped.
class ScreenInstance {
 public:
  explicit ScreenInstance(Node& node) : _node(node) {}
  // A copy would destroy the same node a second time.
  ScreenInstance(const ScreenInstance&) = delete;
  ScreenInstance& operator=(const ScreenInstance&) = delete;
  ~ScreenInstance() { Destroy(); }

  // Not to be called after Destroy, which leaves the reference empty.
  Node& Get() const { return *_node; }
  // Can be called again: the first call resets the reference, so the destructor finds nothing left
  // to do after an explicit Destroy.
  void Destroy() {
    if (_node) _node->Destroy();
    _node.Reset();
  }

 private:
  Ref<Node> _node;
};

}  // namespace

TarsidoConsentModule::TarsidoConsentModule(std::optional<ConsentFlowConfig> config) : _config(std::move(config)) {}

Task<> TarsidoConsentModule::InitializeAsync() {
  // The flag is never set back, so a call after Shutdown leaves the module not ready.
  if (!std::exchange(_initialized, true)) {
    // Set directly, because Change would report the starting value as a change.
    _attStatus = AttBridge::GetStatus();
    _isReady = true;
    TarsidoLog::Info(TAG, "Initialized. ATT={}, GDPR={}", NameOf(_attStatus), NameOf(_gdprStatus));
  }
  co_return;
}

void TarsidoConsentModule::Shutdown() {
  // Both answers stay readable afterwards. A request still under way can change them and publish
  // on the bus, but ConsentChanged has no listeners left to tell.
  _consentChanged.Clear();
  _isReady = false;
}

Task<AttStatus> TarsidoConsentModule::RequestAttAsync(int timeoutSeconds) {
  // This reference keeps the module alive across the await. For an object that no shared pointer
  // owns, shared_from_this throws std::bad_weak_ptr.
  auto self = shared_from_this();
  if (Verbose()) TarsidoLog::Info(TAG, "RequestAttAsync called (timeoutSeconds={}).", timeoutSeconds);
  co_await NextFrame();
  services::AttStatus status = AttBridge::Request();
  // The consent is read after the frame wait, so one that changed in the meantime is kept rather
  // than overwritten. The service list is empty as this step asks about tracking alone.
  Change(status, _gdprStatus, {});
  co_return status;
}

Task<GdprStatus> TarsidoConsentModule::RequestGdprAsync() {
  auto self = shared_from_this();
  TarsidoLog::Info(TAG, "System consent dialog not present; treating GDPR as NotRequired.");
  // Comes before the frame wait, unlike in RequestAttAsync, so listeners hear of the status before
  // the caller gets it.
  Change(_attStatus, services::GdprStatus::NotRequired, {});
  co_await NextFrame();
  co_return services::GdprStatus::NotRequired;
}

Task<GdprStatus> TarsidoConsentModule::RequestConsentPlatformAsync() { return AskPlatform(PlatformScreen::Banner); }

Task<GdprStatus> TarsidoConsentModule::ShowConsentSettingsAsync() { return AskPlatform(PlatformScreen::Settings); }

// The two screens differ in the bridge method called and in the name used for log lines. Missing
// settings or a missing bridge answer Unknown even when a consent is held, whereas an Unknown from
// the bridge is replaced by the held one at the end.
Task<GdprStatus> TarsidoConsentModule::AskPlatform(PlatformScreen screen) {
  auto self = shared_from_this();
  std::string_view caller =
      screen == PlatformScreen::Banner ? "RequestConsentPlatformAsync" : "ShowConsentSettingsAsync";
  if (!_config) {
    TarsidoLog::Warn(TAG, "{}: no ConsentFlowConfig assigned. No popup will show.", caller);
    co_return services::GdprStatus::Unknown;
  }
  // The platform can still ask with a settings id of its own, so an empty one goes on to the bridge.
  std::string settingsId = _config->consentSettingsId;
  if (settingsId.empty()) {
    TarsidoLog::Warn(TAG,
                     "{}: ConsentSettingsId is empty. No popup will show unless the consent platform's scene "
                     "object carries a settings id or ruleset id.",
                     caller);
  }
  // The local shared pointer keeps this bridge alive until the request ends, even if another one
  // is registered meanwhile.
  auto bridge = ConsentBridgeRegistry::PlatformBridge();
  if (!bridge) {
    TarsidoLog::Error(
        TAG,
        "{}: the consent platform bridge is not registered. Define TARSIDO_SDK_HAS_CONSENT_PLATFORM in the "
        "build to include it. No popup will show.",
        caller);
    co_return services::GdprStatus::Unknown;
  }
  if (Verbose()) TarsidoLog::Info(TAG, "{}: delegating to bridge (settingsId='{}').", caller, settingsId);

  // A weak reference, so that a callback the platform holds on to does not hold the module too.
  // Once the module is gone, the answer is dropped.
  IConsentPlatformBridge::UpdateCallback onUpdate =
      [module = weak_from_this()](services::GdprStatus status, const std::vector<GdprServiceConsent>& consents) {
        if (auto alive = module.lock()) alive->TakePlatformAnswer(status, consents);
      };
  Task<services::GdprStatus> request =
      screen == PlatformScreen::Banner
          ? bridge->RequestAsync(settingsId, std::move(onUpdate), Verbose(), _config->bannerLayout)
          : bridge->ShowSettingsAsync(settingsId, std::move(onUpdate), Verbose(), _config->bannerLayout);
  services::GdprStatus status = co_await request;
  // With Granted held and Unknown from the bridge, the caller gets Granted, the same value that
  // TakePlatformAnswer left in place.
  co_return status == services::GdprStatus::Unknown ? _gdprStatus : status;
}

void TarsidoConsentModule::TakePlatformAnswer(services::GdprStatus status,
                                              const std::vector<GdprServiceConsent>& consents) {
  // Unknown is the platform saying it has no answer; the player's earlier one still holds.
  if (status == services::GdprStatus::Unknown) return;
  // The tracking status is passed back as it stands, so only the consent can make this count as a
  // change.
  Change(_attStatus, status, consents);
}

void TarsidoConsentModule::Change(services::AttStatus att, services::GdprStatus gdpr,
                                  const std::vector<GdprServiceConsent>& consents) {
  // Compares the two statuses and not the services: going from Granted to Granted with another
  // list is no change, and that list is not passed on.
  bool changed = att != _attStatus || gdpr != _gdprStatus;
  // Stored before anyone is told, so a listener that reads the module sees the new pair.
  _attStatus = att;
  _gdprStatus = gdpr;
  if (!changed) return;
  // The bus event carries the statuses and the services. ConsentChanged, raised after it, carries
  // nothing, so its listeners read the module.
  TarsidoSDK::EventBus().Publish(ConsentChangedEvent{att, gdpr, consents});
  // Change runs inside the requests and the platform's handlers, so a listener's exception let
  // through here would fail the request that brought the answer.
  try {
    _consentChanged.Emit();
  } catch (...) {
    TarsidoLog::Error(TAG, "ConsentChanged subscriber threw: {}", DescribeError(std::current_exception()));
  }
}

Task<> TarsidoConsentModule::RunConsentFlowAsync() {
  auto self = shared_from_this();
  if (!_config) {
    TarsidoLog::Warn(TAG, "RunConsentFlowAsync: no ConsentFlowConfig assigned — skipping consent flow.");
    co_return;
  }
  // A reference into the settings stays valid across the awaits, because self holds the module and
  // the settings are not replaced after construction.
  const std::optional<ConsentPrePromptTemplate>& prePrompt = _config->attSoftPrePromptTemplate;
  if (Verbose()) {
    TarsidoLog::Info(TAG, "RunConsentFlowAsync: starting. Soft pre-prompt: {}.",
                     prePrompt ? prePrompt->name : std::string("none"));
    TarsidoLog::Info(TAG, "RunConsentFlowAsync: step 1/3 — requesting CMP (consent platform).");
  }
  // The platform's update has set the consent by the time this ends.
  co_await RequestConsentPlatformAsync();
  if (Verbose()) TarsidoLog::Info(TAG, "RunConsentFlowAsync: step 1/3 done — GdprStatus={}.", NameOf(_gdprStatus));

  if (prePrompt) {
    co_await ShowSoftPrePrompt(*prePrompt);
  } else {
    TarsidoLog::Warn(TAG,
                     "RunConsentFlowAsync: step 2/3 — no AttSoftPrePromptTemplate assigned; ATT will be requested "
                     "without a soft pre-prompt screen.");
  }

  if (Verbose()) TarsidoLog::Info(TAG, "RunConsentFlowAsync: step 3/3 — requesting ATT.");
  // The result is not needed here, as Change has already stored it for the log line below.
  co_await RequestAttAsync(_config->attTimeoutSeconds);
  if (Verbose()) {
    TarsidoLog::Info(TAG, "RunConsentFlowAsync: complete. AttStatus={}, GdprStatus={}.", NameOf(_attStatus),
                     NameOf(_gdprStatus));
  }
}

// Takes no hold on the module; RunConsentFlowAsync holds it for the whole wait. The template comes
// by value, so the coroutine has its own copy.
Task<> TarsidoConsentModule::ShowSoftPrePrompt(ConsentPrePromptTemplate prePrompt) {
  if (Verbose()) TarsidoLog::Info(TAG, "RunConsentFlowAsync: step 2/3 — showing soft pre-prompt '{}'.", prePrompt.name);
  // In the persistent scene, a scene change while the player reads it does not take it away from the flow.
  ScreenInstance instance(prePrompt.build(SceneManager::Get().Persistent().Root()));
  // Looked for before the screen is made active, so one that could never end the wait is not
  // shown. On that early return the destructor of the instance removes it.
  auto* screen = instance.Get().FindInChildren<IConsentPrePrompt>(true);
  if (!screen) {
    TarsidoLog::Warn(TAG,
                     "RunConsentFlowAsync: step 2/3 — soft pre-prompt '{}' has no IConsentPrePrompt component; "
                     "destroying it without waiting.",
                     prePrompt.name);
    co_return;
  }
  instance.Get().SetActive(true);
  co_await screen->DismissAsync();
  // Removes the screen before the step is logged as done. When DismissAsync throws, the destructor
  // does it instead.
  instance.Destroy();
  if (Verbose()) TarsidoLog::Info(TAG, "RunConsentFlowAsync: step 2/3 done — soft pre-prompt dismissed.");
}

void TarsidoConsentModule::ShowPrivacyPolicy(std::string_view url) {
  if (!url.empty()) UrlOpener::Open(url);
}

}  // namespace lorimend::services
