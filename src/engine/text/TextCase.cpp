#include "engine/text/TextCase.h"

#include <glib.h>

namespace lorimend {
namespace {

bool UsesTurkishI(std::string_view language) {
  auto base = language.substr(0, language.find_first_of("-_"));
  return base == "tr" || base == "az" || base == "TR" || base == "AZ";
}

std::string Valid(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

template <typename Map>
std::string Mapped(const std::string& text, Map map) {
  gchar* mapped = map(text.data(), static_cast<gssize>(text.size()));
  std::string result(mapped);
  g_free(mapped);
  return result;
}

}  // namespace

// GLib's mappings follow the C library's locale for the Turkish i alone; the program never sets one, so the Turkish
// forms are made here, before the general mapping sees them.
std::string ToUpper(std::string_view text, std::string_view language) {
  std::string valid = Valid(text);
  if (UsesTurkishI(language)) ReplaceAll(valid, "i", "\u0130");
  return Mapped(valid, g_utf8_strup);
}

std::string ToLower(std::string_view text, std::string_view language) {
  std::string valid = Valid(text);
  if (UsesTurkishI(language)) {
    ReplaceAll(valid, "\u0130", "i");
    ReplaceAll(valid, "I", "\u0131");
  }
  return Mapped(valid, g_utf8_strdown);
}

bool ShowsNothing(std::string_view text) {
  std::string valid = Valid(text);
  for (const gchar* at = valid.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
    if (!g_unichar_isspace(g_utf8_get_char(at))) return false;
  }
  return true;
}

}  // namespace lorimend
