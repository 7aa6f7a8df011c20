#pragma once
// The authors' switches for the service modules' log lines: which levels are written at all, what each line begins
// with, and per module which levels it may write and in what colour its tag is shown.

#include "engine/core/Color.h"

#include <string>
#include <vector>

namespace lorimend::services {

// A colour as it is authored in settings: four floats from 0 to 1.
struct SettingsColor : Color {
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};

inline constexpr SettingsColor DEFAULT_INFO_COLOR{{0.7f, 0.9f, 1.f, 1.f}};
inline constexpr SettingsColor DEFAULT_WARNING_COLOR{{1.f, 0.85f, 0.4f, 1.f}};
inline constexpr SettingsColor DEFAULT_ERROR_COLOR{{1.f, 0.35f, 0.35f, 1.f}};

// One module's own switches; an empty module name overrides nothing.
struct ModuleLogSettings {
  std::string module;
  // Off silences every level of the module, whatever the level flags say.
  bool enabled = true;
  bool enableInfo = true;
  bool enableWarning = true;
  bool enableError = true;
  // The module's tags take this colour at every level, where colours are shown at all.
  bool useColor = false;
  SettingsColor color{{1.f, 1.f, 1.f, 1.f}};

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("module", module);
    v("enabled", enabled);
    v("enableInfo", enableInfo);
    v("enableWarning", enableWarning);
    v("enableError", enableError);
    v("useColor", useColor);
    v("color", color);
  }
};

struct TarsidoLogConfig {
  bool enableInfo = true;
  bool enableWarning = true;
  bool enableError = true;
  bool showTimestamp = false;
  bool showFrameCount = false;
  // Colour markup is only ever written in the development environment, never on a player's device.
  bool useColors = true;
  SettingsColor infoColor = DEFAULT_INFO_COLOR;
  SettingsColor warningColor = DEFAULT_WARNING_COLOR;
  SettingsColor errorColor = DEFAULT_ERROR_COLOR;
  // A later entry for the same module replaces an earlier one.
  std::vector<ModuleLogSettings> moduleOverrides{};

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("enableInfo", enableInfo);
    v("enableWarning", enableWarning);
    v("enableError", enableError);
    v("showTimestamp", showTimestamp);
    v("showFrameCount", showFrameCount);
    v("useColors", useColors);
    v("infoColor", infoColor);
    v("warningColor", warningColor);
    v("errorColor", errorColor);
    v("moduleOverrides", moduleOverrides);
  }
};

}  // namespace lorimend::services
