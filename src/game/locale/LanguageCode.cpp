/*
 * Converts language codes to and from their names, backend codes and device tags. The enum's
 * numeric value ties the conversions together: it is the index into NAMES, and a position found
 * there is cast back to a code. Device tags take another path, split into lower-case subtags and
 * matched against a table of their own.
 */
#include "game/locale/LanguageCode.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

// The order must match the enum exactly, since names are looked up by number. PT_BR has the value
// 25 and so reads NAMES[25]; a language inserted in one list alone would shift the names of those
// after it.
constexpr std::array<std::string_view, LANGUAGE_COUNT> NAMES = {
    "EN_US", "AR", "BG", "ZH", "ZH_HANT", "CS", "DA", "NL", "EN_GB", "ET", "FI", "FR", "DE",
    "EL",    "HE", "HI", "HU", "ID",      "IT", "JA", "KO", "LV",    "LT", "NB", "PL", "PT_BR",
    "PT_PT", "RO", "RU", "SK", "SL",      "ES", "SV", "TH", "TR",    "UK", "VI",
};

// The device's language by its two- or three-letter code. Serbo-Croatian is read in Slovak, as it always was;
// English, and every language not offered, falls to EN_US.
constexpr std::array<std::pair<std::string_view, LanguageCode>, 38> DEVICE_LANGUAGES = {{
    {"ar", LanguageCode::AR}, {"bg", LanguageCode::BG}, {"zh", LanguageCode::ZH},    {"cs", LanguageCode::CS},
    {"da", LanguageCode::DA}, {"nl", LanguageCode::NL}, {"et", LanguageCode::ET},    {"fi", LanguageCode::FI},
    {"fr", LanguageCode::FR}, {"de", LanguageCode::DE}, {"el", LanguageCode::EL},    {"he", LanguageCode::HE},
    {"iw", LanguageCode::HE}, {"hi", LanguageCode::HI}, {"hu", LanguageCode::HU},    {"id", LanguageCode::ID},
    {"in", LanguageCode::ID}, {"it", LanguageCode::IT}, {"ja", LanguageCode::JA},    {"ko", LanguageCode::KO},
    {"lv", LanguageCode::LV}, {"lt", LanguageCode::LT}, {"nb", LanguageCode::NB},    {"no", LanguageCode::NB},
    {"nn", LanguageCode::NB}, {"pl", LanguageCode::PL}, {"pt", LanguageCode::PT_BR}, {"ro", LanguageCode::RO},
    {"ru", LanguageCode::RU}, {"sh", LanguageCode::SK}, {"sk", LanguageCode::SK},    {"sl", LanguageCode::SL},
    {"es", LanguageCode::ES}, {"sv", LanguageCode::SV}, {"th", LanguageCode::TH},    {"tr", LanguageCode::TR},
    {"uk", LanguageCode::UK}, {"vi", LanguageCode::VI},
}};

// Subtags that mark Chinese in traditional characters: the script itself, or the regions that write it.
constexpr std::array<std::string_view, 4> TRADITIONAL_CHINESE = {"hant", "tw", "hk", "mo"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char above 127 could produce.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Splits at "-" and "_", and drops whatever follows the first "." or "@". "pt_BR.UTF-8" yields
// "pt" at 0 to 2 and "br" at 3 to 5, then stops at the dot. An empty tag yields one empty part,
// not an empty list.
std::vector<std::string> Subtags(std::string_view tag) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= tag.size()) {
    size_t end = tag.find_first_of("-_.@", start);
    if (end == std::string_view::npos) end = tag.size();
    parts.push_back(Lower(tag.substr(start, end - start)));
    if (end < tag.size() && (tag[end] == '.' || tag[end] == '@')) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

const std::array<LanguageCode, LANGUAGE_COUNT>& AllLanguages() {
  static const std::array<LanguageCode, LANGUAGE_COUNT> all = [] {
    std::array<LanguageCode, LANGUAGE_COUNT> codes{};
    // The cast relies on the enum running from 0 without gaps up to LANGUAGE_COUNT - 1.
    for (int index = 0; index < LANGUAGE_COUNT; ++index) codes[index] = static_cast<LanguageCode>(index);
    return codes;
  }();
  return all;
}

std::string LanguageName(LanguageCode code) {
  auto index = static_cast<int32_t>(code);
  // The range check guards the array access, as a code cast from a stored number may lie outside
  // the list. ParseLanguageName doesn't read such a decimal back: "99" gives nullopt.
  if (index < 0 || index >= LANGUAGE_COUNT) return std::to_string(index);
  return std::string(NAMES[index]);
}

std::optional<LanguageCode> ParseLanguageName(std::string_view name) {
  auto found = std::ranges::find(NAMES, name);
  if (found == NAMES.end()) return std::nullopt;
  return static_cast<LanguageCode>(found - NAMES.begin());
}

std::string LanguageBackendCode(LanguageCode code) {
  std::string backend = Lower(LanguageName(code));
  std::ranges::replace(backend, '_', '-');
  return backend;
}

bool IsEnglish(LanguageCode code) { return code == LanguageCode::EN_US || code == LanguageCode::EN_GB; }

LanguageCode LanguageFromDeviceTag(std::string_view tag) {
  std::vector<std::string> parts = Subtags(tag);
  if (parts.empty()) return LanguageCode::EN_US;
  auto found = std::ranges::find(DEVICE_LANGUAGES, parts.front(), &std::pair<std::string_view, LanguageCode>::first);
  if (found == DEVICE_LANGUAGES.end()) return LanguageCode::EN_US;
  // Only Chinese looks beyond the first subtag. "zh-Hant-TW" matches "hant" and gives ZH_HANT,
  // "zh-CN" matches nothing and stays ZH, while "en-GB" has already returned EN_US above.
  if (found->second == LanguageCode::ZH) {
    for (size_t index = 1; index < parts.size(); ++index) {
      if (std::ranges::find(TRADITIONAL_CHINESE, parts[index]) != TRADITIONAL_CHINESE.end()) {
        return LanguageCode::ZH_HANT;
      }
    }
  }
  return found->second;
}

}  // namespace lorimend
