/*
 * Answers each question by asking the system at the time of the call, through sysconf, uname, the
 * allocator, the LANG variable and files under /proc and /sys. Where a source gives nothing, a
 * method turns to a rougher one or to a fixed value, so callers get a plain result and no error.
 * The app's version is the only state kept here: SetAppVersion writes it, and the getters read
 * 1.0.0 and 1 until then.
 */
#include "engine/platform/DeviceInfo.h"

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace lorimend {
namespace {

constexpr int64_t BYTES_PER_MEGABYTE = 1024 * 1024;
constexpr size_t MIN_LANGUAGE_LETTERS = 2;
constexpr size_t MAX_LANGUAGE_LETTERS = 3;
constexpr size_t REGION_LETTERS = 2;
constexpr size_t REGION_DIGITS = 3;
constexpr std::string_view BUNDLE_ID = "com.lorimend.game";
constexpr const char* DMI_PRODUCT_NAME = "/sys/devices/virtual/dmi/id/product_name";

struct AppIdentity {
  std::string version = "1.0.0";
  int versionCode = 1;
};

AppIdentity& Identity() {
  static AppIdentity identity;
  return identity;
}

// Empty text fails explicitly, since all_of alone would accept it.
bool AllOf(std::string_view text, bool (*test)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}
// Compares plain ASCII ranges, so the answer does not change with the C locale as isalpha's can.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Cased(std::string_view text, bool upper) {
  std::string result(text);
  for (char& c : result) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

}  // namespace

int64_t DeviceInfo::SystemMemoryMegabytes() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, as the byte count can exceed a 32-bit long. 4194304 pages of 4096
  // bytes give 16384.
  return static_cast<int64_t>(pages) * pageSize / BYTES_PER_MEGABYTE;
}

int64_t DeviceInfo::AllocatedBytes() {
  // What the allocator has handed out and not taken back; an allocator of its own (the address sanitizer's)
  // leaves that at 0, and the resident pages are the nearest measure then.
  struct mallinfo2 info = ::mallinfo2();
  // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, hence
  // the sum.
  if (info.uordblks + info.hblkhd > 0) return static_cast<int64_t>(info.uordblks + info.hblkhd);
  std::ifstream statm("/proc/self/statm");
  int64_t sizePages = 0, residentPages = 0;
  long pageSize = ::sysconf(_SC_PAGESIZE);
  // The first two fields of statm are total and resident size in pages, so the first must be read
  // to reach the second.
  if (!(statm >> sizePages >> residentPages) || pageSize <= 0) return 0;
  return residentPages * pageSize;
}

int DeviceInfo::ProcessorCount() {
  long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  if (online > 0) return static_cast<int>(online);
  // hardware_concurrency may return 0 when it cannot tell; callers still get at least 1.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::string DeviceInfo::Language() {
  const char* lang = std::getenv("LANG");
  return LanguageFromLocale(lang ? lang : "");
}

// Cuts at the first '.' or '@'; a missing mark is npos, the largest value, so it never wins the
// min. "pt_br.UTF-8" becomes "pt_br" and then "pt-BR", and "es_419" gives "es-419". "C" is too
// short and "POSIX" too long for a language, so both give the default. A bad region is dropped and
// the language kept: "de_X" gives "de".
std::string DeviceInfo::LanguageFromLocale(std::string_view locale) {
  // language[_REGION][.codeset][@modifier]
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  size_t underscore = locale.find('_');
  std::string_view language = locale.substr(0, underscore);
  if (language.size() < MIN_LANGUAGE_LETTERS || language.size() > MAX_LANGUAGE_LETTERS || !AllOf(language, IsLetter))
    return std::string(DEFAULT_LANGUAGE);
  if (underscore == std::string_view::npos) return Cased(language, false);
  std::string_view region = locale.substr(underscore + 1);
  bool valid = (region.size() == REGION_LETTERS && AllOf(region, IsLetter)) ||
               (region.size() == REGION_DIGITS && AllOf(region, IsDigit));
  if (!valid) return Cased(language, false);
  return Cased(language, false) + "-" + Cased(region, true);
}

std::string DeviceInfo::OperatingSystem() {
  utsname name{};
  if (::uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

std::string DeviceInfo::Platform() {
#if defined(__ANDROID__)
  return "Android";
#else
  utsname name{};
  if (::uname(&name) != 0) return "Linux";
  return name.sysname;
#endif
}

std::string DeviceInfo::Model() {
  // The firmware's one line of device facts; a machine without it (a container, a phone) has none.
  std::ifstream dmi(DMI_PRODUCT_NAME);
  std::string product;
  // Trailing spaces and control characters are trimmed, and a line left empty counts as no answer.
  // The unsigned cast keeps bytes above 127 from comparing as negative and being trimmed too.
  if (dmi && std::getline(dmi, product)) {
    while (!product.empty() && static_cast<unsigned char>(product.back()) <= ' ') product.pop_back();
    if (!product.empty()) return product;
  }
  utsname name{};
  if (::uname(&name) != 0) return "unknown";
  return name.machine;
}

void DeviceInfo::SetAppVersion(std::string version, int versionCode) {
  Identity().version = std::move(version);
  Identity().versionCode = versionCode;
}

// Returns a reference to the shared string, so a later SetAppVersion changes what a holder of it
// sees.
const std::string& DeviceInfo::AppVersion() { return Identity().version; }

int DeviceInfo::AppVersionCode() { return Identity().versionCode; }

std::string_view DeviceInfo::BundleId() { return BUNDLE_ID; }

// Fixed when this file is compiled, by whether LORIMEND_DEVELOPMENT_BUILD is defined.
bool DeviceInfo::IsDevelopmentBuild() {
#ifdef LORIMEND_DEVELOPMENT_BUILD
  return true;
#else
  return false;
#endif
}

}  // namespace lorimend
