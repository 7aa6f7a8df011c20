#pragma once
// Adapts the resolution frames are drawn at to the device, for the whole run. It draws at one of four tiers of the
// native size (100, 85, 80 or 75 %). In its automatic mode it measures frame times only while the story video plays
// steadily, in five-second windows, and tries one tier lower when frames are too slow or one higher when they are
// comfortably fast; every move is a trial that is measured again and kept only when it proves itself, and a
// rejected trial blocks that direction for a minute. The last proven tier is kept per app version. A forced mode
// pins one tier and measures nothing. Developer tools read its status and choose the mode; nothing else calls it.

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "game/display/DisplaySurface.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Preferences;

enum class OverrideMode : int {
  Auto = 0,
  Force100 = 100,
  Force85 = 85,
  Force80 = 80,
  Force75 = 75,
};

class RuntimeDisplayQualityController final : public Component {
 public:
  static constexpr std::string_view OverrideKey = "Hollowmer.DisplayQuality.Override.v1";
  static constexpr std::string_view AutoPercentKeyPrefix = "Hollowmer.DisplayQuality.AutoPercent.v1.";
  static constexpr std::string_view ObjectName = "[Runtime] Display Quality";
  static constexpr int TargetFrameRate = 60;
  static constexpr float WarmupSeconds = 3.0f;
  static constexpr float SampleWindowSeconds = 5.0f;
  static constexpr float ResolutionSettleSeconds = 2.0f;
  static constexpr float MaxAcceptedFrameSeconds = 0.25f;
  static constexpr float RequiredImprovement = 0.08f;
  static constexpr float FailedProbeCooldownSeconds = 60.0f;
  static constexpr int BadWindowsBeforeDownshift = 2;
  static constexpr int GoodWindowsBeforeUpshift = 1;
  static constexpr float DownshiftMedianMs = 30;
  static constexpr float DownshiftP90Ms = 40;
  static constexpr float EmergencyMedianMs = 40;
  static constexpr float EmergencyP90Ms = 50;
  static constexpr float UpshiftProbeMedianMs = 24;
  static constexpr float UpshiftProbeP90Ms = 32;
  static constexpr float HigherQualityKeepMedianMs = 30;
  static constexpr float HigherQualityKeepP90Ms = 40;

  // Filled by the developer panel: whether it is open. No frame time is measured meanwhile.
  static inline std::function<bool()> developerPanelOpen;

  // ---- Start-up
  // Forgets the instance and the status subscribers, at the earliest start-up stage.
  static void ResetStatics();
  // Before the first scene: makes the persistent controller object when there is none.
  static void Install();

  // ---- Status, for developer tools
  static RuntimeDisplayQualityController* Instance() { return _instance.Get(); }
  static OverrideMode SelectedMode();
  static int RunningPercent();
  static int RunningWidth();
  static int RunningHeight();
  static float LastMedianFrameMs();
  static float LastP90FrameMs();
  static std::string AutoStatus();
  static int HardwareScore();
  static std::string HardwareSummary();
  // Raised when the status or the tier changes.
  static Signal<>& StatusChanged() { return _statusChanged; }
  // Makes the controller when there is none, then applies the mode; a value that is not a mode is Auto.
  static void SetOverride(OverrideMode mode);

  // ---- Modes and tiers
  static std::string_view ModeLabel(OverrideMode mode);
  static bool TryParseModeLabel(std::string_view label, OverrideMode& mode);
  static int NormalizePercent(int percent);
  static int ForcedPercent(OverrideMode mode);
  static bool IsSupportedPercent(int percent);
  static int NextLowerPercent(int percent);
  static int NextHigherPercent(int percent);
  // Frame times sorted ascending; 0 for none.
  static float Percentile(const std::vector<float>& sorted, float fraction);
  // Higher is a weaker device: memory, graphics memory and cores under thresholds, and many pixels.
  static int ScoreHardware(int systemMemoryMb, int graphicsMemoryMb, int cores, PixelSize base);
  // The automatic key for this app version.
  static std::string AutoPercentKey();

 protected:
  void OnCreate() override;
  void Update() override;
  void OnFocus(bool focused) override;
  void OnDestroy() override;

 private:
  static Preferences& Store();
  static PixelSize CaptureBaseSize();
  void OrientBaseSize();
  void ApplyMode(int value);
  // The tier and status of the selected mode, from the stored automatic tier in Auto.
  void ChooseStartTier();
  void ApplyPercent(int percent, bool settle);
  void SetStatus(std::string status);
  void ResetMeasurement();
  bool GameplayCanBeMeasured() const;
  void CompleteWindow();
  void Decide();
  void StartLowerTrial();
  void StartHigherTrial();
  void ValidateLowerTrial();
  void ValidateHigherTrial();
  void StoreAutoPercent(int percent);
  std::string Metrics() const;

  static inline Ref<RuntimeDisplayQualityController> _instance;
  static inline Signal<> _statusChanged;

  std::vector<float> _frameTimesMs;
  OverrideMode _overrideMode = OverrideMode::Auto;
  int _appliedPercent = 100;
  int _baseWidth = 0;
  int _baseHeight = 0;
  std::optional<PixelSize> _commanded;
  int _hardwareScore = 0;
  std::string _hardwareSummary;
  std::string _autoStatus;
  float _eligibleSeconds = 0;
  float _windowSeconds = 0;
  float _settleSeconds = 0;
  float _upshiftCooldownSeconds = 0;
  float _downshiftCooldownSeconds = 0;
  float _lastMedianMs = 0;
  float _lastP90Ms = 0;
  int _badWindows = 0;
  int _goodWindows = 0;
  bool _validatingDownshift = false;
  int _preDownshiftPercent = 100;
  float _preDownshiftMedianMs = 0;
  float _preDownshiftP90Ms = 0;
  bool _validatingUpshift = false;
  int _preUpshiftPercent = 100;
  bool _focused = true;
  bool _duplicate = false;
};

}  // namespace lorimend
