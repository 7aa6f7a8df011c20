/*
 * Stores and finds a chapter's translated texts. A text is reached in two steps: the clip id and
 * field, compared exactly, pick an entry, then the language code, compared ignoring case, picks an
 * item inside it. OptionField and VariableClipId build such keys from a prefix, so changing a
 * prefix would miss texts stored under the old one.
 */
#include "story/StoryLocalizationData.h"

#include "story/StoryLanguage.h"

#include <fmt/format.h>

#include <algorithm>

namespace lorimend {
namespace {

constexpr std::string_view OPTION_FIELD_PREFIX = "option_";
constexpr std::string_view VARIABLE_CLIP_PREFIX = "var_";

// Entries is deduced as const or not, so one search serves both GetTranslation and SetTranslation.
template <typename Entries>
auto* FindEntry(Entries& entries, std::string_view clipId, std::string_view field) {
  auto found = std::ranges::find_if(
      entries, [&](const TranslationEntry& entry) { return entry.clipId == clipId && entry.field == field; });
  return found == entries.end() ? nullptr : &*found;
}

template <typename Items>
auto* FindItem(Items& items, std::string_view langCode) {
  auto found =
      std::ranges::find_if(items, [&](const TranslationItem& item) { return SameLanguage(item.langCode, langCode); });
  return found == items.end() ? nullptr : &*found;
}

}  // namespace

std::string TranslationKeys::OptionField(size_t index) { return fmt::format("{}{}", OPTION_FIELD_PREFIX, index); }

std::string TranslationKeys::VariableClipId(std::string_view variableId) {
  return fmt::format("{}{}", VARIABLE_CLIP_PREFIX, variableId);
}

std::optional<std::string> StoryLocalizationData::GetTranslation(std::string_view clipId, std::string_view field,
                                                                 std::string_view langCode) const {
  const TranslationEntry* entry = FindEntry(entries, clipId, field);
  if (!entry) return std::nullopt;
  const TranslationItem* item = FindItem(entry->translations, langCode);
  if (!item) return std::nullopt;
  // A stored empty text comes back as an empty string; nullopt means that the entry or the
  // language was not found.
  return item->text;
}

void StoryLocalizationData::SetTranslation(std::string_view clipId, std::string_view field, std::string_view langCode,
                                           std::string_view text) {
  TranslationEntry* entry = FindEntry(entries, clipId, field);
  if (!entry) entry = &entries.emplace_back(TranslationEntry{std::string(clipId), std::string(field), {}});
  TranslationItem* item = FindItem(entry->translations, langCode);
  // An item found in another case keeps its code: setting "PT-BR" over "pt-br" changes the text
  // alone.
  if (!item) item = &entry->translations.emplace_back(TranslationItem{std::string(langCode), {}});
  item->text = text;
}

void StoryLocalizationData::RemoveLanguage(std::string_view langCode) {
  std::erase_if(languages, [&](const std::string& code) { return SameLanguage(code, langCode); });
  // An entry that loses its last translation stays in the list with none.
  for (TranslationEntry& entry : entries) {
    std::erase_if(entry.translations,
                  [&](const TranslationItem& item) { return SameLanguage(item.langCode, langCode); });
  }
}

}  // namespace lorimend
