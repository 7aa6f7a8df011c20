/*
 * Turns a module name, a level and a message into one prefixed line and hands it to the engine
 * log. A line passes the global level flag first, then its module's own switches, and only then
 * gets its prefix. Settings, flags and cached tags live in one state object; its mutex guards
 * everything but the three atomic flags, and the private helpers that read the rest rely on their
 * caller holding it.
 */
#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Clock.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <map>
#include <mutex>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG_OPENING = "[Tarsido.";
constexpr std::string_view TAG_CLOSING = "] ";
constexpr int MILLISECONDS_PER_SECOND = 1000;

// The local wall-clock time of the installed clock, as HH:mm:ss.fff.
std::string LocalTimeText() {
  double utc = Clock::Get().UtcSeconds();
  double whole = std::floor(utc);
  auto seconds = static_cast<std::time_t>(whole);
  // Since whole is rounded down, the fraction is never negative and the result is cut, not
  // rounded: 12.75 gives second 12 and 750 milliseconds.
  auto milliseconds = static_cast<int>((utc - whole) * MILLISECONDS_PER_SECOND);
  std::tm local{};
  localtime_r(&seconds, &local);
  return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
}

}  // namespace

struct TarsidoLog::LogState {
  // Reads environment, which works because that member is declared, and so initialised, before
  // infoEnabled. Keep that order.
  LogState() : infoEnabled(environment.debugBuild || environment.development) {}

  Environment environment;
  std::mutex mutex;
  // The transparent comparator allows lookup by string_view without building a string.
  std::map<std::string, ModuleCache, std::less<>> overrides;
  std::map<std::string, ModuleCache, std::less<>> defaults;
  // Atomic so that a line switched off globally is refused without the lock.
  std::atomic<bool> infoEnabled;
  std::atomic<bool> warnEnabled = true;
  std::atomic<bool> errorEnabled = true;
  bool showTimestamp = false;
  bool showFrameCount = false;
  bool useColors = false;
  Color defaultInfoColor = DEFAULT_INFO_COLOR;
  Color defaultWarnColor = DEFAULT_WARNING_COLOR;
  Color defaultErrorColor = DEFAULT_ERROR_COLOR;
};

TarsidoLog::LogState& TarsidoLog::State() {
  static LogState state;
  return state;
}

// The lock is released before Configure, which takes the same non-recursive mutex; calling it
// inside the block would deadlock.
void TarsidoLog::SetEnvironment(Environment environment) {
  {
    std::scoped_lock lock(State().mutex);
    State().environment = environment;
  }
  Configure(std::nullopt);
}

// Called with the lock held.
void TarsidoLog::RestoreDefaults() {
  auto& state = State();
  state.useColors = false;
  state.defaultInfoColor = DEFAULT_INFO_COLOR;
  state.defaultWarnColor = DEFAULT_WARNING_COLOR;
  state.defaultErrorColor = DEFAULT_ERROR_COLOR;
  state.infoEnabled = state.environment.debugBuild || state.environment.development;
  state.warnEnabled = true;
  state.errorEnabled = true;
  state.showTimestamp = false;
  state.showFrameCount = false;
}

void TarsidoLog::Configure(const std::optional<TarsidoLogConfig>& config) {
  auto& state = State();
  std::scoped_lock lock(state.mutex);
  // Cached tags have the colours baked in, so both maps must be emptied whenever the settings
  // change.
  state.overrides.clear();
  state.defaults.clear();
  if (!config) return RestoreDefaults();

  state.infoEnabled = config->enableInfo;
  state.warnEnabled = config->enableWarning;
  state.errorEnabled = config->enableError;
  state.showTimestamp = config->showTimestamp;
  state.showFrameCount = config->showFrameCount;
  // Must be set before the loop below, as MakeTag reads it from the state; the default colours are
  // needed there too.
  state.useColors = config->useColors && state.environment.development;
  state.defaultInfoColor = config->infoColor;
  state.defaultWarnColor = config->warningColor;
  state.defaultErrorColor = config->errorColor;
  for (const ModuleLogSettings& settings : config->moduleOverrides) {
    if (settings.module.empty()) continue;
    // Without a colour of its own, a module's three tags fall back to the default colour of each
    // level.
    bool ownColor = state.useColors && settings.useColor;
    const Color& own = settings.color;
    state.overrides.insert_or_assign(
        settings.module,
        ModuleCache{MakeTag(settings.module, ownColor ? own : state.defaultInfoColor),
                    MakeTag(settings.module, ownColor ? own : state.defaultWarnColor),
                    MakeTag(settings.module, ownColor ? own : state.defaultErrorColor), settings.enabled,
                    settings.enableInfo, settings.enableWarning, settings.enableError});
  }
}

bool TarsidoLog::IsOn(LogLevel level) {
  auto& state = State();
  switch (level) {
    case LogLevel::Info:
      // Relaxed order is enough, because the flag guards no other data; a thread may briefly act
      // on the old value during a Configure.
      return state.infoEnabled.load(std::memory_order_relaxed);
    case LogLevel::Warning:
      return state.warnEnabled.load(std::memory_order_relaxed);
    case LogLevel::Error:
      return state.errorEnabled.load(std::memory_order_relaxed);
  }
  return false;
}

void TarsidoLog::Write(LogLevel level, std::string_view module, std::string_view message) {
  // Repeats the formatted overloads' test because the plain ones come here unchecked.
  if (!IsOn(level)) return;
  std::string line;
  {
    std::scoped_lock lock(State().mutex);
    // The reference points into a map that Configure clears, so it may be used only while the lock
    // is held.
    const ModuleCache& entry = Resolve(module);
    bool allowed = level == LogLevel::Info      ? entry.enableInfo
                   : level == LogLevel::Warning ? entry.enableWarning
                                                : entry.enableError;
    // A module's switches can only narrow the global ones: with information lines off globally, a
    // module that enables them still writes none.
    if (!entry.enabled || !allowed) return;
    const std::string& tag = level == LogLevel::Info      ? entry.infoTag
                             : level == LogLevel::Warning ? entry.warnTag
                                                          : entry.errorTag;
    line = Prefix(tag);
  }
  line += message;
  // Runs after the lock is released, so the engine log is never called with this mutex held.
  Log::Write(level, line);
}

const TarsidoLog::ModuleCache& TarsidoLog::Resolve(std::string_view module) {
  auto& state = State();
  if (auto found = state.overrides.find(module); found != state.overrides.end()) return found->second;
  if (auto found = state.defaults.find(module); found != state.defaults.end()) return found->second;
  // Only the tags are given, so the switches keep their default of true and a module without
  // settings is limited by the global flags alone.
  ModuleCache built{MakeTag(module, state.defaultInfoColor), MakeTag(module, state.defaultWarnColor),
                    MakeTag(module, state.defaultErrorColor)};
  return state.defaults.emplace(std::string(module), std::move(built)).first->second;
}

// With both options on, a line begins like "[09:05:07.042][f120][Tarsido.Ads] ".
std::string TarsidoLog::Prefix(std::string_view tag) {
  auto& state = State();
  std::string prefix;
  if (state.showTimestamp) prefix += fmt::format("[{}]", LocalTimeText());
  if (state.showFrameCount) prefix += fmt::format("[f{}]", FrameTime::FrameCount());
  prefix += tag;
  return prefix;
}

std::string TarsidoLog::MakeTag(std::string_view module, const Color& color) {
  std::string tag = fmt::format("{}{}{}", TAG_OPENING, module, TAG_CLOSING);
  if (!State().useColors) return tag;
  // The shift drops the lowest byte, as the markup takes six digits: 0xFF5959FF becomes FF5959.
  // The message is appended later, outside the colour markup.
  return fmt::format("<color=#{:06X}>{}</color>", color.ToRgba8() >> 8, tag);
}

}  // namespace lorimend::services
