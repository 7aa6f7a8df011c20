#pragma once
// Facts about the device and the running app, for display settings, support mails and analytics.

#include <cstdint>
#include <string>
#include <string_view>

namespace lorimend {

class DeviceInfo {
 public:
  static constexpr std::string_view DEFAULT_LANGUAGE = "en-US";

  static int64_t SystemMemoryMegabytes();
  // The bytes the process has allocated now; 0 when the platform does not tell.
  static int64_t AllocatedBytes();
  static int ProcessorCount();
  // The device language from LANG as a language tag: "de_DE.UTF-8" gives "de-DE".
  static std::string Language();
  // DEFAULT_LANGUAGE for "C", "POSIX", an empty or a malformed locale.
  static std::string LanguageFromLocale(std::string_view locale);
  // The kernel's name and release, as "Linux 6.1.0-18-amd64".
  static std::string OperatingSystem();
  // "Android", or the kernel's name elsewhere.
  static std::string Platform();
  // The machine's product name where the firmware tells it, else its architecture.
  static std::string Model();

  // The app tells the engine who it is at start-up.
  static void SetAppVersion(std::string version, int versionCode);
  static const std::string& AppVersion();
  static int AppVersionCode();
  // The app's identifier in the stores.
  static std::string_view BundleId();
  // True in every build but a release one.
  static bool IsDevelopmentBuild();
};

}  // namespace lorimend
