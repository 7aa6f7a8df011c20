#pragma once
// One language's text of a translated story text. Chapters carry these in their translations, and the save keeps a
// running mission's name in them, so the name can be shown in any language after the chapter is gone.

#include <string>

namespace lorimend {

struct TranslationItem {
  // A backend language code ("fr", "pt-br"), compared ignoring case.
  std::string langCode;
  std::string text;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("langCode", langCode);
    v("text", text);
  }
  friend bool operator==(const TranslationItem&, const TranslationItem&) = default;
};

}  // namespace lorimend
