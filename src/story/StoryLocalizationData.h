#pragma once
// The translations of one chapter's story texts. The chapter's own texts are the English base; a translation is
// found by the id of the record it belongs to, the name of the text within that record, and a language code. A
// chapter without translations simply shows its own texts.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

struct StoryCreatorData;

struct TranslationItem {
  // Compared ignoring case.
  std::string langCode;
  std::string text;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("langCode", langCode);
    v("text", text);
  }
};

struct TranslationEntry {
  std::string clipId;
  std::string field;
  std::vector<TranslationItem> translations;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("clipId", clipId);
    v("field", field);
    v("translations", translations);
  }
};

// The keys under which the game looks translations up.
struct TranslationKeys {
  // Fields of a beat, under the beat's id.
  static constexpr std::string_view TEXT = "text";
  static constexpr std::string_view TITLE = "title";
  static constexpr std::string_view MISSION_NAME = "missionName";
  // The field of a story variable's display name, under VariableClipId.
  static constexpr std::string_view NAME = "name";
  // The chapter's labels and end-card texts sit under this id.
  static constexpr std::string_view CHAPTER = "chapter";
  static constexpr std::string_view CHAPTER_NUMBER = "number";
  static constexpr std::string_view CHAPTER_TITLE = "title";
  static constexpr std::string_view CURRENT_DESCRIPTION = "currentDesc";
  static constexpr std::string_view NEXT_NUMBER = "nextNumber";
  static constexpr std::string_view NEXT_TITLE = "nextTitle";
  static constexpr std::string_view NEXT_DESCRIPTION = "nextDesc";

  // The label of a choice's option, by its position from 0.
  static std::string OptionField(size_t index);
  static std::string VariableClipId(std::string_view variableId);
};

struct StoryLocalizationData {
  // The asset's own name, which the logs and the developer tools show.
  std::string name;
  // Weak, since the chapter holds its translations: a shared back-reference would keep every chapter ever loaded
  // alive.
  std::weak_ptr<StoryCreatorData> chapter;
  std::string chapterAssetGuid;
  std::vector<std::string> languages;
  std::vector<TranslationEntry> entries;

  // Only the first entry with this id and field is consulted, and the id and field match exactly. The text may be
  // empty, which readers treat as no translation.
  std::optional<std::string> GetTranslation(std::string_view clipId, std::string_view field,
                                            std::string_view langCode) const;
  void SetTranslation(std::string_view clipId, std::string_view field, std::string_view langCode,
                      std::string_view text);
  // Drops the language from the list and every text in it.
  void RemoveLanguage(std::string_view langCode);

  // The back-reference is not listed: the chapter's own document is the other half.
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("name", name);
    v("chapterAssetGuid", chapterAssetGuid);
    v("languages", languages);
    v("entries", entries);
  }
};

}  // namespace lorimend
