#pragma once
// How the chapter model compares language codes: the lower-case, hyphenated backend codes ("pt-br"), matched
// ignoring case because hand-written chapter files are not always consistent.

#include <string_view>

namespace lorimend {

bool SameLanguage(std::string_view a, std::string_view b);

// The authored texts and voice lines are English; an empty code asks for them too.
bool IsBaseLanguage(std::string_view code);

}  // namespace lorimend
