/*
 * Gives three analytics clients the same shape: each call is packed into a JSON object and handed
 * to the client's own journal under the name of the call. The journal decides whether an entry is
 * held, written or dropped, so the logging methods check neither start nor consent. What differs
 * is the way each client starts its journal and what moves its collection switch. A start that
 * fails by its setting leaves the journal unstarted, and events go on being held up to its limit.
 */
#include "vendors/sandbox/SandboxAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"

#include <tuple>

namespace lorimend {

namespace {

// An initializer_list gives only const access to its elements, so each value is copied into the
// object, not moved.
JsonValue Details(std::initializer_list<std::pair<std::string_view, JsonValue>> members) {
  JsonValue object = JsonValue::Object();
  for (const auto& [key, value] : members) object.Set(key, value);
  return object;
}

// A missing value still yields a member, so the entries of one call keep the same keys.
JsonValue Optional(std::optional<float> value) { return value ? JsonValue(static_cast<double>(*value)) : JsonValue(); }

JsonValue ToJson(const std::vector<AnalyticsParameter>& parameters) {
  JsonValue object = JsonValue::Object();
  for (const auto& parameter : parameters) {
    object.Set(parameter.name, std::visit(
                                   [](const auto& value) -> JsonValue {
                                     // The string goes in as a view; the integer and the double
                                     // match the other branch. The choice is made at compile time
                                     // for each type the variant can hold.
                                     if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                                       return JsonValue(std::string_view(value));
                                     else
                                       return JsonValue(value);
                                   },
                                   parameter.value));
  }
  return object;
}

std::string_view ProgressionName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "Start";
}

}  // namespace

// ---- App events

SandboxAppEvents::SandboxAppEvents(AppEventsSandboxSettings settings)
    : _settings(std::move(settings)), _journal(EventJournal::InSandbox(FILE_NAME, _settings.journal)) {}

// The guard covers both a finished start and one still waiting for its frame. A call stopped by
// it, or by the failure setting, drops its callback without calling it.
void SandboxAppEvents::Initialize(std::function<void()> onInitialized) {
  if (_journal.Started() || _initializing) return;
  if (_settings.failInitialization) {
    Log::Warning("[Sandbox] App events: initialisation fails (sandbox setting); events stay held");
    return;
  }
  _initializing = true;
  std::ignore = Run(InitializeNextFrame(std::move(onInitialized)));
}

Task<> SandboxAppEvents::InitializeNextFrame(std::function<void()> onInitialized) {
  // The wait means the callback runs after Initialize has returned.
  co_await NextFrame();
  _initializing = false;
  // The journal starts before the callback, so events logged from the callback land in the file
  // behind the held ones and the order of arrival is kept.
  _journal.Start();
  if (onInitialized) onInitialized();
}

void SandboxAppEvents::ActivateApp() { _journal.Record("ActivateApp", JsonValue::Object()); }

void SandboxAppEvents::LogAppEvent(std::string_view name, std::optional<float> valueToSum, EventParameters parameters) {
  _journal.Record("LogAppEvent", Details({{"name", name},
                                          {"valueToSum", Optional(valueToSum)},
                                          {"parameters", EventJournal::ToJson(parameters)}}));
}

void SandboxAppEvents::LogPurchase(float amount, std::string_view currency, EventParameters parameters) {
  // The float is widened, not rounded: 4.99f becomes about 4.98999977 as a double.
  _journal.Record("LogPurchase", Details({{"amount", static_cast<double>(amount)},
                                          {"currency", currency},
                                          {"parameters", EventJournal::ToJson(parameters)}}));
}

void SandboxAppEvents::SetAutoLogAppEventsEnabled(bool enabled) {
  Log::Info("[Sandbox] App events: automatic logging {}", enabled ? "on" : "off");
  // This affects later entries and those still held at the start; lines already in the file stay
  // there.
  _journal.SetCollecting(enabled);
}

// ---- Product analytics

SandboxProductAnalytics::SandboxProductAnalytics(ProductAnalyticsSandboxSettings settings)
    : _settings(std::move(settings)),
      _journal(EventJournal::InSandbox(FILE_NAME, _settings.journal)),
      _storageGranted(_journal.Collecting()) {}

// The check is also what starts the journal, so events stay held until someone asks for it.
// Repeating it is harmless, as a started journal ignores a second Start.
Task<DependencyStatus> SandboxProductAnalytics::CheckAndFixDependencies() {
  if (_settings.failInitialization) co_return DependencyStatus::UnavailableMissing;
  _journal.Start();
  co_return DependencyStatus::Available;
}

// Both switches must be on. The storage state begins as the journal's kept switch, so after a
// launch that ended with collection off, enabling collection alone gives true && false and stays
// off until SetConsent grants storage.
void SandboxProductAnalytics::UpdateCollecting() { _journal.SetCollecting(_collectionEnabled && _storageGranted); }

void SandboxProductAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  _collectionEnabled = enabled;
  UpdateCollecting();
}

void SandboxProductAnalytics::SetConsent(std::map<ConsentType, ConsentStatus> consent) {
  // A map without the storage entry leaves the earlier answer standing, and the advertising
  // consent types have no effect on the journal.
  if (auto storage = consent.find(ConsentType::AnalyticsStorage); storage != consent.end()) {
    _storageGranted = storage->second == ConsentStatus::Granted;
    UpdateCollecting();
  }
}

void SandboxProductAnalytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
  _journal.Record("LogEvent", Details({{"name", name}, {"parameters", ToJson(parameters)}}));
}

void SandboxProductAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  _journal.Record("SetUserProperty", Details({{"name", name}, {"value", value}}));
}

void SandboxProductAnalytics::SetUserId(std::string_view id) { _journal.Record("SetUserId", Details({{"id", id}})); }

// ---- Game metrics

SandboxGameMetrics::SandboxGameMetrics(GameMetricsSandboxSettings settings)
    : _settings(std::move(settings)), _journal(EventJournal::InSandbox(FILE_NAME, _settings.journal)) {}

// The journal starts inside this call, without the one-frame wait of the app events, so entries
// recorded right after it are already past the held stage. Both keys are tested first; with either
// one empty the held events remain in memory.
void SandboxGameMetrics::Initialize() {
  if (_settings.gameKey.empty() || _settings.secretKey.empty()) {
    Log::Error("[Sandbox] Game metrics: a game key and a secret key are needed; events stay held");
    return;
  }
  if (_settings.failInitialization) {
    Log::Warning("[Sandbox] Game metrics: initialisation fails (sandbox setting); events stay held");
    return;
  }
  _journal.Start();
}

void SandboxGameMetrics::SetCustomDimension01(std::string_view value) {
  _journal.Record("SetCustomDimension01", Details({{"value", value}}));
}

void SandboxGameMetrics::AddDesignEvent(std::string_view eventId, std::optional<float> value) {
  // An absent value is kept apart from 0, which is written as a number.
  _journal.Record("AddDesignEvent", Details({{"eventId", eventId}, {"value", Optional(value)}}));
}

void SandboxGameMetrics::AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                             std::string_view progression02, std::optional<int> score) {
  // The test is on the optional and not on the number, so a score of 0 is recorded as 0.
  _journal.Record("AddProgressionEvent", Details({{"status", ProgressionName(status)},
                                                  {"progression01", progression01},
                                                  {"progression02", progression02},
                                                  {"score", score ? JsonValue(*score) : JsonValue()}}));
}

void SandboxGameMetrics::AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                          std::string_view itemType, std::string_view itemId) {
  // Any flow other than Source is written as "Sink", so a new flow would need its own case here.
  _journal.Record("AddResourceEvent", Details({{"flow", flow == ResourceFlow::Source ? "Source" : "Sink"},
                                               {"currency", currency},
                                               {"amount", static_cast<double>(amount)},
                                               {"itemType", itemType},
                                               {"itemId", itemId}}));
}

void SandboxGameMetrics::AddBusinessEvent(std::string_view currency, int amountCents, std::string_view itemType,
                                          std::string_view itemId, std::string_view cartType) {
  _journal.Record("AddBusinessEvent", Details({{"currency", currency},
                                               {"amountCents", amountCents},
                                               {"itemType", itemType},
                                               {"itemId", itemId},
                                               {"cartType", cartType}}));
}

void SandboxGameMetrics::AddErrorEvent(MetricsErrorSeverity severity, std::string_view message) {
  // The severity is written as its enum number, unlike the progression status, which goes in by
  // name. Reordering that enum would change the meaning of lines already in a journal.
  _journal.Record("AddErrorEvent", Details({{"severity", static_cast<int>(severity)}, {"message", message}}));
}

std::string SandboxGameMetrics::GetRemoteConfigsValueAsString(std::string_view key, std::string_view fallback) const {
  // Until the configuration counts as ready, the caller gets the fallback even for a key the
  // settings contain.
  if (!IsRemoteConfigsReady()) return std::string(fallback);
  auto found = _settings.remoteConfigs.find(std::string(key));
  // Only a missing key gives the fallback; a key stored with empty text returns that empty text.
  // The result is an owned string, so it does not depend on the lifetime of the fallback view.
  return found == _settings.remoteConfigs.end() ? std::string(fallback) : found->second;
}

}  // namespace lorimend
