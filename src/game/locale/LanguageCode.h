#pragma once
// The interface's languages. The save keeps a language by its name ("PT_BR"), the common text bundle by its number,
// and the content server by its backend code ("pt-br"). The device's language maps onto one of them, English
// (United States) for any language the game does not offer.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

enum class LanguageCode : int32_t {
  EN_US,
  AR,
  BG,
  ZH,
  ZH_HANT,
  CS,
  DA,
  NL,
  EN_GB,
  ET,
  FI,
  FR,
  DE,
  EL,
  HE,
  HI,
  HU,
  ID,
  IT,
  JA,
  KO,
  LV,
  LT,
  NB,
  PL,
  PT_BR,
  PT_PT,
  RO,
  RU,
  SK,
  SL,
  ES,
  SV,
  TH,
  TR,
  UK,
  VI,
};

inline constexpr int LANGUAGE_COUNT = 37;

// Every language, in the order of their numbers.
const std::array<LanguageCode, LANGUAGE_COUNT>& AllLanguages();
// "PT_BR"; the number in decimal for a value outside the list.
std::string LanguageName(LanguageCode code);
// Only the exact name of a language, letter case included.
std::optional<LanguageCode> ParseLanguageName(std::string_view name);
// The name in lower case with "-" for "_": "pt-br".
std::string LanguageBackendCode(LanguageCode code);
// Story texts of the English languages are the authored ones.
bool IsEnglish(LanguageCode code);
// A device language tag ("pt-BR", "zh-Hant-TW", "sh") as the game's language.
LanguageCode LanguageFromDeviceTag(std::string_view tag);

}  // namespace lorimend
