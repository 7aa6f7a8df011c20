#pragma once
// The one logger of the service modules. Every line starts with its module's tag, "[Tarsido.Ads] " for the ads
// module, so that each module's lines can be told apart and filtered, and each module can be switched on or off level
// by level from the settings, without touching code. Until the settings are applied, built-in defaults hold:
// warnings and errors everywhere, information lines only in a debug build or the development environment.
//
// Tags are built once per module and reused until the next Configure; a line whose level is switched off costs one
// flag test and formats nothing. Safe to call from any thread, as bus handlers may run on any.

#include "services/core/logging/TarsidoLogConfig.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lorimend::services {

class TarsidoLog {
 public:
  // Where the program runs; the built-in defaults and colour markup depend on it.
  struct Environment {
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
    // A developer's desktop rather than a player's device.
    bool development = false;
  };

  TarsidoLog() = delete;

  // States where the program runs and starts over from the built-in defaults for it; called before Configure.
  static void SetEnvironment(Environment environment);
  // Applies the authors' settings, or restores the built-in defaults when there are none.
  static void Configure(const std::optional<TarsidoLogConfig>& config);

  static void Info(std::string_view module, std::string_view message) { Write(LogLevel::Info, module, message); }
  static void Warn(std::string_view module, std::string_view message) { Write(LogLevel::Warning, module, message); }
  static void Error(std::string_view module, std::string_view message) { Write(LogLevel::Error, module, message); }

  // The same, formatted only when the level is on.
  template <typename First, typename... Rest>
  static void Info(std::string_view module, fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
    if (IsOn(LogLevel::Info))
      Write(LogLevel::Info, module, fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
  }
  template <typename First, typename... Rest>
  static void Warn(std::string_view module, fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
    if (IsOn(LogLevel::Warning))
      Write(LogLevel::Warning, module, fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
  }
  template <typename First, typename... Rest>
  static void Error(std::string_view module, fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
    if (IsOn(LogLevel::Error))
      Write(LogLevel::Error, module, fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
  }

 private:
  // The finished tags of one module and what it may write.
  struct ModuleCache {
    std::string infoTag;
    std::string warnTag;
    std::string errorTag;
    bool enabled = true;
    bool enableInfo = true;
    bool enableWarning = true;
    bool enableError = true;
  };

  struct LogState;
  static LogState& State();
  static bool IsOn(LogLevel level);
  static void Write(LogLevel level, std::string_view module, std::string_view message);
  static const ModuleCache& Resolve(std::string_view module);
  static std::string Prefix(std::string_view tag);
  static std::string MakeTag(std::string_view module, const Color& color);
  static void RestoreDefaults();
};

}  // namespace lorimend::services
