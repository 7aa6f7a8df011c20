/*
 * Trims the id that a deep link brings and keeps it in place of any earlier one, so passing none
 * or only white space clears it.
 */
#include "game/content/library/FeaturedStoryResolver.h"

#include "engine/core/Log.h"

#include <string_view>

namespace lorimend {
namespace {

constexpr std::string_view WHITE_SPACE = " \t\n\r\f\v";

}  // namespace

void FeaturedStoryResolver::SetDeepLinkStoryId(const std::optional<std::string>& storyId) {
  std::string_view id = storyId ? std::string_view(*storyId) : std::string_view();
  size_t first = id.find_first_not_of(WHITE_SPACE);
  // For " ab " first is 1 and the last kept index is 2, giving a length of 2 - 1 + 1 = 2.
  id = first == std::string_view::npos ? std::string_view()
                                       : id.substr(first, id.find_last_not_of(WHITE_SPACE) - first + 1);
  _deepLinkStoryId = std::string(id);
  Log::Info("[FeaturedStoryResolver] deep-link story id set: '{}'", _deepLinkStoryId);
}

}  // namespace lorimend
