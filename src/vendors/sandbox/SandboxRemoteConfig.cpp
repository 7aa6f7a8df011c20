/*
 * Fetches key-to-text values over HTTP and serves them in two stages. A fetch fills _fetched and
 * saves it to disk; activation copies it to _active, which GetValue reads. The constructor loads
 * the saved fetch without activating it, so until an activation GetValue finds nothing. Fetch and
 * FetchAndActivate share FetchIfOlderThan, which decides between the values on hand and a request.
 */
#include "vendors/sandbox/SandboxRemoteConfig.h"

#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "vendors/sandbox/SandboxFiles.h"

namespace lorimend {

namespace {

// Appended to the content URL as it is, so that URL should not end in a slash.
constexpr const char* REMOTE_FILE = "/remote_config.json";
constexpr int NOT_FOUND = 404;
constexpr double MILLISECONDS = 1000;

// The local file wraps the values with their fetch time, so its layout differs from the server's
// file of the same name.
struct FetchedFile {
  double fetchedUtc = 0;
  std::map<std::string, std::string> values;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("fetchedUtc", fetchedUtc);
    v("values", values);
  }
};

}  // namespace

SandboxRemoteConfig::SandboxRemoteConfig(RemoteConfigSandboxSettings settings)
    : _settings(std::move(settings)), _file(SandboxFiles::Folder() / FILE_NAME) {
  LoadFetched();
}

void SandboxRemoteConfig::LoadFetched() {
  auto text = Files::Read(_file);
  if (!text) return;
  FetchedFile file;
  std::string error;
  if (!ReadJson(*text, file, &error)) {
    Files::SetAside(_file, error);
    return;
  }
  _fetched = Values(file.values.begin(), file.values.end());
  _fetchedUtc = file.fetchedUtc;
}

// Needs _fetched to be set, as it is dereferenced unchecked.
void SandboxRemoteConfig::SaveFetched() const {
  FetchedFile file{_fetchedUtc.value_or(0), {_fetched->begin(), _fetched->end()}};
  Files::WriteAtomically(_file, WriteJson(file, true));
}

Task<DependencyStatus> SandboxRemoteConfig::CheckAndFixDependencies() {
  co_return _settings.failInitialization ? DependencyStatus::UnavailableMissing : DependencyStatus::Available;
}

Task<> SandboxRemoteConfig::SetConfigSettings(RemoteConfigSettings settings) {
  _configSettings = settings;
  co_return;
}

// A failed fetch activates nothing, even if older fetched values are on hand; Activate can still
// apply those. False also comes back when the values equal the active ones.
Task<bool> SandboxRemoteConfig::FetchAndActivate() {
  bool fresh =
      co_await FetchIfOlderThan(static_cast<double>(_configSettings.minimumFetchIntervalMilliseconds) / MILLISECONDS);
  co_return fresh&& ActivateFetched();
}

Task<> SandboxRemoteConfig::Fetch(int64_t cacheExpirationSeconds) {
  co_await FetchIfOlderThan(static_cast<double>(cacheExpirationSeconds));
}

Task<bool> SandboxRemoteConfig::Activate() { co_return ActivateFetched(); }

bool SandboxRemoteConfig::ActivateFetched() {
  // An empty first fetch equals the empty _active, so it counts as no change.
  if (!_fetched || *_fetched == _active) return false;
  _active = *_fetched;
  return true;
}

Task<bool> SandboxRemoteConfig::FetchIfOlderThan(double maxAgeSeconds) {
  // Taken before the request, so the age of the values counts from when it was sent.
  double now = Clock::Get().UtcSeconds();
  // With a limit of 3600 and values 1000 seconds old, no request is made. A limit of zero or less
  // skips the cache.
  if (_fetched && _fetchedUtc && maxAgeSeconds > 0 && now - *_fetchedUtc < maxAgeSeconds) {
    _lastStatus = LastFetchStatus::Success;
    co_return true;
  }
  if (_settings.contentUrl.empty()) {
    Log::Error("[Sandbox] Remote config: no content server URL is set; nothing can be fetched");
    _lastStatus = LastFetchStatus::Failure;
    co_return false;
  }
  // A timeout of 5000 milliseconds becomes 5 seconds; zero or less falls back to the sandbox
  // default.
  double timeout = _configSettings.fetchTimeoutMilliseconds > 0
                       ? static_cast<double>(_configSettings.fetchTimeoutMilliseconds) / MILLISECONDS
                       : _settings.defaultFetchTimeoutSeconds;
  std::string url = _settings.contentUrl + REMOTE_FILE;
  HttpResponse response = co_await Http::Get(HttpRequest(url).Timeout(timeout));
  // Unset means failure, while an empty map is a valid configuration. A failure leaves earlier
  // fetched values in place.
  std::optional<Values> values;
  if (response.Ok()) {
    values = ParseValues(response.body);
  } else if (response.error == HttpError::Status && response.status == NOT_FOUND) {
    // A missing file replaces what was fetched before with nothing, so the next activation clears
    // the active values.
    values.emplace();
  } else {
    Log::Warning("[Sandbox] Remote config: fetching {} failed: {} {}", url, HttpErrorName(response.error),
                 response.message);
  }
  if (!values) {
    _lastStatus = LastFetchStatus::Failure;
    co_return false;
  }
  _fetched = std::move(values);
  _fetchedUtc = now;
  SaveFetched();
  _lastStatus = LastFetchStatus::Success;
  co_return true;
}

// A body that is not an object fails as a whole, while a value that is not text costs just its own
// key.
std::optional<SandboxRemoteConfig::Values> SandboxRemoteConfig::ParseValues(const std::string& body) const {
  std::string error;
  auto document = JsonValue::Parse(body, &error);
  if (!document || !document->IsObject()) {
    Log::Error("[Sandbox] Remote config: remote_config.json is not a JSON object{}{}", error.empty() ? "" : ": ",
               error);
    return std::nullopt;
  }
  Values values;
  for (const std::string& key : document->Keys()) {
    auto text = document->Get(key)->AsString();
    if (!text) {
      Log::Error("[Sandbox] Remote config: the value of '{}' is not text; skipped", key);
      continue;
    }
    values[key] = std::move(*text);
  }
  return values;
}

// The source tells a missing key from one set to empty text: the first is Static, the second
// Remote.
RemoteConfigValue SandboxRemoteConfig::GetValue(std::string_view key) const {
  auto found = _active.find(key);
  if (found == _active.end()) return RemoteConfigValue{{}, ValueSource::Static};
  return RemoteConfigValue{found->second, ValueSource::Remote};
}

}  // namespace lorimend
