#pragma once
// Upper and lower case for text in any script, by Unicode's full case mappings (ß becomes SS, a final sigma is ς),
// the same on every device whatever the process's locale. Turkish and Azerbaijani, given as the language, map the
// dotted and dotless i their own way. Also the test for text that shows nothing but white space in any script.

#include <string>
#include <string_view>

namespace lorimend {

// Invalid UTF-8 comes back with U+FFFD in place of the bad bytes. language is a code such as "tr" or "pt-br".
std::string ToUpper(std::string_view text, std::string_view language = {});
std::string ToLower(std::string_view text, std::string_view language = {});
// True for empty text and text of Unicode white space only (a no-break or an ideographic space among them).
bool ShowsNothing(std::string_view text);

}  // namespace lorimend
