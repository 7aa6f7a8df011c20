/*
 * Runs as a per-frame state machine on one persistent component. OnCreate fixes the base size and
 * the start tier; in Auto, Update then passes each frame through a series of gates and collects
 * the accepted times. CompleteWindow reduces a full window to a median and a P90 and hands them to
 * Decide, or to the matching validator while a trial is running. Tier changes go through
 * ApplyPercent, which also restarts the measurement, so frames from two resolutions never share a
 * window.
 */
#include "game/display/RuntimeDisplayQualityController.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/panels/FtuePanel.h"
#include "game/playback/video/ZB_VideoController.h"
#include "services/core/ServicePreferences.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lorimend {

namespace {

constexpr int FULL_PERCENT = 100;
constexpr int TIER_85 = 85;
constexpr int TIER_80 = 80;
constexpr int LOWEST_PERCENT = 75;
// Where a percent between the tiers falls.
constexpr int FULL_FROM = 93;
constexpr int TIER_85_FROM = 83;
constexpr int TIER_85_TO = 92;
constexpr int TIER_80_FROM = 78;
// MODES and MODE_LABELS are matched by index, so an entry added, removed or moved in one needs the
// same change in the other.
constexpr std::array<OverrideMode, 5> MODES = {OverrideMode::Auto, OverrideMode::Force100, OverrideMode::Force85,
                                               OverrideMode::Force80, OverrideMode::Force75};
constexpr std::array<std::string_view, 5> MODE_LABELS = {"Auto", "Force 100%", "Force 85%", "Force 80%", "Force 75%"};
// Reserved once to avoid growing the buffer during play: a five-second window holds about 300
// frames at 60 FPS, and 700 lasts up to an average of 140 FPS.
constexpr int FRAME_TIME_CAPACITY = 700;
constexpr float MILLISECONDS = 1000;
constexpr float MAX_COUNTED_FRAME_SECONDS = 1;
constexpr float MEDIAN = 0.5f;
constexpr float P90 = 0.9f;
constexpr int PERCENT = 100;

// The device score's thresholds: weaker devices score higher.
constexpr int SMALL_MEMORY_MB = 3500;
constexpr int MODEST_MEMORY_MB = 5500;
constexpr int SMALL_GRAPHICS_MB = 1024;
constexpr int MODEST_GRAPHICS_MB = 2048;
constexpr int FEW_CORES = 4;
constexpr int64_t MANY_PIXELS = 2'500'000;

// Stored and cast integers pass through here because an enum can hold a value that names no mode:
// 85 gives Force85, 90 gives nothing and the callers fall back to Auto.
std::optional<OverrideMode> ModeOf(int value) {
  for (OverrideMode mode : MODES) {
    if (static_cast<int>(mode) == value) return mode;
  }
  return std::nullopt;
}

int ScaledSide(int percent, int side) {
  // 85% of 1080 gives 918. The floor of 1 below keeps a zero side from producing an empty frame
  // size.
  auto scaled = static_cast<int>(RoundHalfEven(static_cast<double>(percent * side) / PERCENT));
  return std::max(1, scaled);
}

// (before − after) ÷ before, never negative.
float Improvement(float before, float after) {
  // Without an earlier measurement there is nothing to compare with, and the division below would
  // have a zero divisor.
  if (before <= 0) return 0;
  return std::max(0.f, (before - after) / before);
}

}  // namespace

// ---- Start-up

void RuntimeDisplayQualityController::ResetStatics() {
  _instance = nullptr;
  _statusChanged.Clear();
}

void RuntimeDisplayQualityController::Install() {
  if (_instance) return;
  Node& node = SceneManager::Get().Persistent().Root().AddChild(std::string(ObjectName));
  node.Add<RuntimeDisplayQualityController>();
}

Preferences& RuntimeDisplayQualityController::Store() { return services::ServicePreferences::Get(); }

void RuntimeDisplayQualityController::OnCreate() {
  if (_instance && _instance.Get() != this) {
    // The flag is set before the node is destroyed, and the early return keeps a second controller
    // from touching the resolution or the stored settings.
    _duplicate = true;
    GetNode().Destroy();
    return;
  }
  _instance = *this;
  _frameTimesMs.reserve(FRAME_TIME_CAPACITY);
  // Install already places the node under the persistent root; this covers a controller that was
  // placed in an ordinary scene.
  if (GetNode().Parent() != &SceneManager::Get().Persistent().Root()) SceneManager::Get().KeepAcrossScenes(GetNode());
  PixelSize base = CaptureBaseSize();
  _baseWidth = base.width;
  _baseHeight = base.height;
  OrientBaseSize();
  auto memory = static_cast<int>(DeviceInfo::SystemMemoryMegabytes());
  // The platform does not tell the graphics memory; it counts as unknown.
  constexpr int graphicsMemory = 0;
  int cores = DeviceInfo::ProcessorCount();
  // The score is for display only; the start tier below comes from the stored mode and percent,
  // not from it.
  _hardwareScore = ScoreHardware(memory, graphicsMemory, cores, {_baseWidth, _baseHeight});
  _hardwareSummary = fmt::format("hardware {} · RAM {}MB · GPU {}MB · {} cores · {}x{}", _hardwareScore, memory,
                                 graphicsMemory, cores, _baseWidth, _baseHeight);
  std::optional<OverrideMode> stored = ModeOf(Store().GetInt(OverrideKey, 0));
  _overrideMode = stored.value_or(OverrideMode::Auto);
  // Comes last because it scales the base size and reads the mode, both set above.
  ChooseStartTier();
}

void RuntimeDisplayQualityController::OnDestroy() {
  // A duplicate must not clear the reference to the controller that is still running.
  if (!_duplicate && _instance.Get() == this) _instance = nullptr;
}

void RuntimeDisplayQualityController::OnFocus(bool focused) { _focused = focused; }

PixelSize RuntimeDisplayQualityController::CaptureBaseSize() {
  PixelSize screen = DisplaySurface::ScreenSize();
  if (!DisplaySurface::HasMainDisplay()) return screen;
  PixelSize native = DisplaySurface::NativeSize();
  // Each side falls back to the window's on its own when the renderer reports zero for it.
  return {native.width > 0 ? native.width : screen.width, native.height > 0 ? native.height : screen.height};
}

void RuntimeDisplayQualityController::OrientBaseSize() {
  PixelSize screen = DisplaySurface::ScreenSize();
  // The base is captured once but the screen may turn later, so its sides are swapped to match: a
  // base of 1080x2400 becomes 2400x1080 on a landscape screen. A square counts as portrait.
  bool screenLandscape = screen.height < screen.width;
  bool baseLandscape = _baseHeight < _baseWidth;
  if (screenLandscape != baseLandscape) std::swap(_baseWidth, _baseHeight);
}

int RuntimeDisplayQualityController::ScoreHardware(int systemMemoryMb, int graphicsMemoryMb, int cores,
                                                   PixelSize base) {
  // Zero or negative figures mean unknown and add nothing. For example, 3000 MB of memory, unknown
  // graphics memory, 4 cores and 1080x2400 (2,592,000 pixels) score 2 + 0 + 1 + 1 = 4.
  int score = 0;
  if (systemMemoryMb >= 1 && systemMemoryMb <= SMALL_MEMORY_MB) {
    score += 2;
  } else if (systemMemoryMb > SMALL_MEMORY_MB && systemMemoryMb <= MODEST_MEMORY_MB) {
    score += 1;
  }
  if (graphicsMemoryMb >= 1 && graphicsMemoryMb <= SMALL_GRAPHICS_MB) {
    score += 2;
  } else if (graphicsMemoryMb > SMALL_GRAPHICS_MB && graphicsMemoryMb <= MODEST_GRAPHICS_MB) {
    score += 1;
  }
  if (cores >= 1 && cores <= FEW_CORES) score += 1;
  // Widened before multiplying, so that large sides can't overflow int.
  if (static_cast<int64_t>(base.width) * base.height >= MANY_PIXELS) score += 1;
  return score;
}

// ---- Status

OverrideMode RuntimeDisplayQualityController::SelectedMode() {
  return _instance ? _instance->_overrideMode : OverrideMode::Auto;
}

int RuntimeDisplayQualityController::RunningPercent() { return _instance ? _instance->_appliedPercent : FULL_PERCENT; }

int RuntimeDisplayQualityController::RunningWidth() {
  if (!_instance) return DisplaySurface::ScreenSize().width;
  // The size last sent to the display wins over a fresh calculation, so the reported size stays
  // what was commanded even if the base sides have been swapped since.
  if (_instance->_commanded) return _instance->_commanded->width;
  return ScaledSide(_instance->_appliedPercent, _instance->_baseWidth);
}

int RuntimeDisplayQualityController::RunningHeight() {
  if (!_instance) return DisplaySurface::ScreenSize().height;
  if (_instance->_commanded) return _instance->_commanded->height;
  return ScaledSide(_instance->_appliedPercent, _instance->_baseHeight);
}

float RuntimeDisplayQualityController::LastMedianFrameMs() { return _instance ? _instance->_lastMedianMs : 0; }

float RuntimeDisplayQualityController::LastP90FrameMs() { return _instance ? _instance->_lastP90Ms : 0; }

std::string RuntimeDisplayQualityController::AutoStatus() {
  return _instance ? _instance->_autoStatus : "Not initialized";
}

int RuntimeDisplayQualityController::HardwareScore() { return _instance ? _instance->_hardwareScore : 0; }

std::string RuntimeDisplayQualityController::HardwareSummary() {
  return _instance ? _instance->_hardwareSummary : "Not initialized";
}

void RuntimeDisplayQualityController::SetOverride(OverrideMode mode) {
  Install();
  if (_instance) _instance->ApplyMode(static_cast<int>(mode));
}

// ---- Modes and tiers

std::string_view RuntimeDisplayQualityController::ModeLabel(OverrideMode mode) {
  for (size_t index = 0; index < MODES.size(); ++index) {
    if (MODES[index] == mode) return MODE_LABELS[index];
  }
  return MODE_LABELS[0];
}

bool RuntimeDisplayQualityController::TryParseModeLabel(std::string_view label, OverrideMode& mode) {
  // The label must match exactly, case included. On failure the output is still written, as Auto.
  for (size_t index = 0; index < MODES.size(); ++index) {
    if (MODE_LABELS[index] == label) {
      mode = MODES[index];
      return true;
    }
  }
  mode = OverrideMode::Auto;
  return false;
}

int RuntimeDisplayQualityController::NormalizePercent(int percent) {
  // Snaps any number to a tier: 93 and above give 100, 83 to 92 give 85, 78 to 82 give 80, and the
  // rest 75.
  if (percent >= FULL_FROM) return FULL_PERCENT;
  if (percent >= TIER_85_FROM && percent <= TIER_85_TO) return TIER_85;
  if (percent < TIER_80_FROM) return LOWEST_PERCENT;
  return TIER_80;
}

int RuntimeDisplayQualityController::ForcedPercent(OverrideMode mode) {
  int value = static_cast<int>(mode);
  // Auto needs its own test: its value is 0, which the bands below would turn into the lowest
  // tier.
  if (mode == OverrideMode::Auto || value > TIER_85_TO) return FULL_PERCENT;
  if (value >= TIER_85_FROM) return TIER_85;
  if (value < TIER_80_FROM) return LOWEST_PERCENT;
  return TIER_80;
}

bool RuntimeDisplayQualityController::IsSupportedPercent(int percent) {
  return percent == LOWEST_PERCENT || percent == TIER_80 || percent == TIER_85 || percent == FULL_PERCENT;
}

int RuntimeDisplayQualityController::NextLowerPercent(int percent) {
  // Steps 100, 85, 80, 75. At 75 it returns 75 again, which StartLowerTrial takes as nowhere left
  // to go.
  if (percent > TIER_85) return TIER_85;
  if (percent <= TIER_80) return LOWEST_PERCENT;
  return TIER_80;
}

int RuntimeDisplayQualityController::NextHigherPercent(int percent) {
  // Steps 75, 80, 85, 100, and stays at 100.
  if (percent < TIER_80) return TIER_80;
  if (percent < TIER_85) return TIER_85;
  return FULL_PERCENT;
}

float RuntimeDisplayQualityController::Percentile(const std::vector<float>& sorted, float fraction) {
  if (sorted.empty()) return 0;
  auto count = static_cast<int>(sorted.size());
  // Takes the nearest rank without interpolating: for 10 samples, 0.9 gives ceil(9) - 1 = 8, the
  // ninth smallest. With an even count the median is therefore the lower of the two middle values.
  int index = static_cast<int>(std::ceil(static_cast<double>(count) * fraction)) - 1;
  return sorted[static_cast<size_t>(std::clamp(index, 0, count - 1))];
}

std::string RuntimeDisplayQualityController::AutoPercentKey() {
  // With the version in the key, an updated app finds no stored tier and Auto starts again at
  // 100%.
  return std::string(AutoPercentKeyPrefix) + DeviceInfo::AppVersion();
}

// ---- Applying

void RuntimeDisplayQualityController::ApplyMode(int value) {
  _overrideMode = ModeOf(value).value_or(OverrideMode::Auto);
  Store().SetInt(OverrideKey, static_cast<int>(_overrideMode));
  Store().Flush();
  // Everything a running trial or an earlier rejection left behind is cleared, so the newly chosen
  // tier isn't judged against old figures and choosing Auto again lifts any cooldown.
  ResetMeasurement();
  _settleSeconds = 0;
  _upshiftCooldownSeconds = 0;
  _downshiftCooldownSeconds = 0;
  _validatingDownshift = false;
  _validatingUpshift = false;
  _badWindows = 0;
  _goodWindows = 0;
  ChooseStartTier();
  _statusChanged.Emit();
}

void RuntimeDisplayQualityController::ChooseStartTier() {
  if (_overrideMode != OverrideMode::Auto) {
    SetStatus("Forced override · automatic measurement paused");
    ApplyPercent(ForcedPercent(_overrideMode), false);
    return;
  }
  int stored = Store().GetInt(AutoPercentKey(), 0);
  // A missing entry reads as 0, which is no tier, so it leads to full quality just as a damaged
  // value does.
  int start = IsSupportedPercent(stored) ? stored : FULL_PERCENT;
  if (IsSupportedPercent(stored) && stored != FULL_PERCENT) {
    SetStatus(fmt::format("Auto · last proven {}% · will probe higher", stored));
  } else {
    SetStatus("Auto · starting at full quality");
  }
  ApplyPercent(start, false);
}

void RuntimeDisplayQualityController::ApplyPercent(int percent, bool settle) {
  _appliedPercent = NormalizePercent(percent);
  // The screen may have turned since the last change, so the sides are matched again before they
  // are scaled.
  OrientBaseSize();
  PixelSize size{ScaledSide(_appliedPercent, _baseWidth), ScaledSide(_appliedPercent, _baseHeight)};
  _commanded = size;
  // Without a main display there is no resolution of its own to set; the window keeps its size.
  DisplaySurface::SetRenderingResolution(size, {_baseWidth, _baseHeight});
  // Only trials and their reversals settle. A start tier or a mode change skips that wait, but the
  // reset below still makes the warm-up run again.
  _settleSeconds = settle ? ResolutionSettleSeconds : 0;
  ResetMeasurement();
  Log::Info("[DisplayQuality] {} -> {}% ({}x{})", ModeLabel(_overrideMode), _appliedPercent, size.width, size.height);
  _statusChanged.Emit();
}

void RuntimeDisplayQualityController::SetStatus(std::string status) {
  // Update sets a status nearly every frame; without this check subscribers would be called just
  // as often.
  if (status == _autoStatus) return;
  _autoStatus = std::move(status);
  _statusChanged.Emit();
}

void RuntimeDisplayQualityController::ResetMeasurement() {
  // Settling time, cooldowns, window counts and trial flags are left alone, so a trial interrupted
  // by a pause is still judged later, on a fresh warm-up and window.
  _eligibleSeconds = 0;
  _windowSeconds = 0;
  _frameTimesMs.clear();
}

void RuntimeDisplayQualityController::StoreAutoPercent(int percent) {
  Store().SetInt(AutoPercentKey(), NormalizePercent(percent));
  Store().Flush();
}

// ---- Measuring

void RuntimeDisplayQualityController::Update() {
  if (_overrideMode != OverrideMode::Auto) return;
  float dt = FrameTime::UnscaledDelta();
  // Cooldowns run down even while gameplay can't be measured, but not in a forced mode. A frame
  // longer than a second isn't counted, so a long stall doesn't use up the wait.
  if (dt > 0 && dt <= MAX_COUNTED_FRAME_SECONDS) {
    _upshiftCooldownSeconds = std::max(0.f, _upshiftCooldownSeconds - dt);
    _downshiftCooldownSeconds = std::max(0.f, _downshiftCooldownSeconds - dt);
  }
  if (!GameplayCanBeMeasured()) {
    ResetMeasurement();
    SetStatus("Auto · waiting for stable video gameplay");
    return;
  }
  // One long frame throws away the whole window and the warm-up: a 0.4-second hitch still shortens
  // the cooldowns above but restarts the measurement here.
  if (dt <= 0 || dt > MaxAcceptedFrameSeconds) {
    ResetMeasurement();
    SetStatus("Auto · discarded loading/frame interruption");
    return;
  }
  // Settling runs before the warm-up, and only on frames that passed the checks above. A trial
  // thus needs about 2 + 3 + 5 = 10 seconds of steady play before it is judged.
  if (_settleSeconds > 0) {
    _settleSeconds = std::max(0.f, _settleSeconds - dt);
    SetStatus("Auto · waiting for the new resolution to settle");
    return;
  }
  if (_eligibleSeconds < WarmupSeconds) {
    _eligibleSeconds += dt;
    SetStatus("Auto · warming up stable video gameplay");
    return;
  }
  _frameTimesMs.push_back(dt * MILLISECONDS);
  _windowSeconds += dt;
  SetStatus("Auto · sampling a five-second frame-time window");
  if (_windowSeconds >= SampleWindowSeconds) CompleteWindow();
}

bool RuntimeDisplayQualityController::GameplayCanBeMeasured() const {
  if (!_focused || FrameTime::TimeScale() <= 0) return false;
  // The hook may be unset, and calling an empty std::function throws.
  if (developerPanelOpen && developerPanelOpen()) return false;
  if (FtuePanel::AnyVisible()) return false;
  ZB_VideoController* video = ZB_VideoController::Instance();
  if (!video || video->IsExplicitlyPaused()) return false;
  VideoPlayer* active = video->Active();
  if (!active || !active->IsPrepared() || !active->IsPlaying()) return false;
  VideoPlayer* standby = video->Standby();
  if (!standby) return true;
  // A standby that is playing, or has a source but isn't prepared yet, adds load that would
  // distort the frame times. An idle one with nothing assigned does no harm.
  if (standby->IsPlaying()) return false;
  bool assigned = standby->Source() == VideoSource::Clip ? standby->Clip() != nullptr : !standby->Url().empty();
  return !assigned || standby->IsPrepared();
}

void RuntimeDisplayQualityController::CompleteWindow() {
  if (_frameTimesMs.empty()) {
    ResetMeasurement();
    return;
  }
  // Percentile expects ascending order. The order of arrival is lost, which is fine because the
  // samples are dropped right after.
  std::ranges::sort(_frameTimesMs);
  _lastMedianMs = Percentile(_frameTimesMs, MEDIAN);
  _lastP90Ms = Percentile(_frameTimesMs, P90);
  _frameTimesMs.clear();
  // The warm-up time is kept, so when the tier doesn't change the next window begins with the next
  // frame.
  _windowSeconds = 0;
  // A trial's window goes to its validator only; Decide never sees it, so a second trial can't
  // start before the first is settled.
  if (_validatingDownshift) {
    ValidateLowerTrial();
  } else if (_validatingUpshift) {
    ValidateHigherTrial();
  } else {
    Decide();
  }
  _statusChanged.Emit();
}

std::string RuntimeDisplayQualityController::Metrics() const {
  return fmt::format("median {}ms · P90 {}ms", FixedText(_lastMedianMs, 1), FixedText(_lastP90Ms, 1));
}

void RuntimeDisplayQualityController::Decide() {
  std::string metrics = Metrics();
  // Either figure is enough to be slow or an emergency, while fast needs both. A median of 28 ms
  // with a P90 of 36 ms is neither, so the tier is held.
  bool emergency = _lastMedianMs >= EmergencyMedianMs || _lastP90Ms >= EmergencyP90Ms;
  bool slow = _lastMedianMs >= DownshiftMedianMs || _lastP90Ms >= DownshiftP90Ms;
  bool fast = _lastMedianMs <= UpshiftProbeMedianMs && _lastP90Ms <= UpshiftProbeP90Ms;
  // At the lowest tier slow frames have no remedy, so they fall through to the hold at the end.
  if (_appliedPercent > LOWEST_PERCENT) {
    // An emergency skips the count of two slow windows, but not the cooldown: after a rejected
    // trial it is held like any slow window.
    if (emergency && _downshiftCooldownSeconds <= 0) {
      _badWindows = BadWindowsBeforeDownshift;
      _goodWindows = 0;
      SetStatus(fmt::format("Auto · {} · emergency quality test", metrics));
      StartLowerTrial();
      return;
    }
    if (slow) {
      _goodWindows = 0;
      if (_downshiftCooldownSeconds > 0) {
        // Slow windows during the cooldown don't add up, so two new ones are needed after it ends.
        _badWindows = 0;
        SetStatus(fmt::format("Auto · {} · holding after rejected lower-quality probe", metrics));
        return;
      }
      ++_badWindows;
      SetStatus(fmt::format("Auto · {} · below floor {}/{}", metrics, _badWindows, BadWindowsBeforeDownshift));
      if (_badWindows >= BadWindowsBeforeDownshift) StartLowerTrial();
      return;
    }
  }
  if (fast && _appliedPercent < FULL_PERCENT) {
    _badWindows = 0;
    if (_upshiftCooldownSeconds > 0) {
      _goodWindows = 0;
      SetStatus(fmt::format("Auto · {} · higher-quality probe cooling down", metrics));
      return;
    }
    ++_goodWindows;
    SetStatus(fmt::format("Auto · {} · higher-quality proof {}/{}", metrics, _goodWindows, GoodWindowsBeforeUpshift));
    // One fast window outside the cooldown is enough, as a wrong guess is undone by the trial
    // itself.
    StartHigherTrial();
    return;
  }
  _badWindows = 0;
  _goodWindows = 0;
  SetStatus(fmt::format("Auto · {} · holding {}%", metrics, _appliedPercent));
}

void RuntimeDisplayQualityController::StartLowerTrial() {
  int next = NextLowerPercent(_appliedPercent);
  if (next >= _appliedPercent) return;
  // Saved before ApplyPercent overwrites the tier and the next window overwrites the figures; the
  // validator needs both to compare and to go back.
  _preDownshiftPercent = _appliedPercent;
  _preDownshiftMedianMs = _lastMedianMs;
  _preDownshiftP90Ms = _lastP90Ms;
  _validatingDownshift = true;
  _badWindows = 0;
  _goodWindows = 0;
  ApplyPercent(next, true);
  SetStatus(fmt::format("Auto · testing {}% for at least {}% improvement", next,
                        static_cast<int>(std::lround(RequiredImprovement * PERCENT))));
}

void RuntimeDisplayQualityController::StartHigherTrial() {
  int next = NextHigherPercent(_appliedPercent);
  if (_appliedPercent >= next) return;
  _preUpshiftPercent = _appliedPercent;
  _validatingUpshift = true;
  _badWindows = 0;
  _goodWindows = 0;
  ApplyPercent(next, true);
  SetStatus(fmt::format("Auto · proving higher quality at {}%", next));
}

void RuntimeDisplayQualityController::ValidateLowerTrial() {
  _validatingDownshift = false;
  // The better of the two gains decides. A median falling from 40 to 36 ms is a 10% gain and
  // passes the 8% bar; from 40 to 38 ms is 5%, and the old tier returns unless the P90 gained
  // enough.
  float improvement =
      std::max(Improvement(_preDownshiftMedianMs, _lastMedianMs), Improvement(_preDownshiftP90Ms, _lastP90Ms));
  // Read before a reversal below changes the applied tier.
  int tried = _appliedPercent;
  if (improvement >= RequiredImprovement) {
    StoreAutoPercent(tried);
    _downshiftCooldownSeconds = 0;
    SetStatus(fmt::format("Auto · kept {}% · improved {}%", tried,
                          static_cast<int>(RoundHalfEven(static_cast<double>(improvement) * PERCENT))));
    return;
  }
  // Nothing is stored on this path, so the tier proven earlier remains the one the next run starts
  // from.
  ApplyPercent(_preDownshiftPercent, true);
  _downshiftCooldownSeconds = FailedProbeCooldownSeconds;
  SetStatus(fmt::format("Auto · restored {}% · {}% improved less than {}%", _preDownshiftPercent, tried,
                        static_cast<int>(std::lround(RequiredImprovement * PERCENT))));
}

void RuntimeDisplayQualityController::ValidateHigherTrial() {
  _validatingUpshift = false;
  int tried = _appliedPercent;
  // Judged by fixed limits rather than by change, since more pixels are expected to cost time.
  // Both must hold: a median of 28 ms with a P90 of 42 ms is rejected.
  if (_lastMedianMs <= HigherQualityKeepMedianMs && _lastP90Ms <= HigherQualityKeepP90Ms) {
    StoreAutoPercent(tried);
    // With no cooldown, the next fast window can try the tier above, so 75% can climb to 100% in
    // three trials.
    _upshiftCooldownSeconds = 0;
    SetStatus(fmt::format("Auto · kept higher quality at {}% · {}", tried, Metrics()));
    return;
  }
  ApplyPercent(_preUpshiftPercent, true);
  // Unlike a rejected lower trial, this one records the restored tier, so the next run in Auto
  // starts there.
  StoreAutoPercent(_preUpshiftPercent);
  _upshiftCooldownSeconds = FailedProbeCooldownSeconds;
  SetStatus(fmt::format("Auto · restored {}% · {}% threatened the 30 FPS floor", _preUpshiftPercent, tried));
}

}  // namespace lorimend
