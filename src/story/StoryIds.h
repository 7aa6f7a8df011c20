#pragma once
// Ids for what the authoring operations add to a chapter: the leading hexadecimal digits of a fresh random GUID,
// short enough to read in a chapter file and still unique within one story.

#include <cstddef>
#include <string>

namespace lorimend {

// Scenes, actors and variables.
inline constexpr size_t SHORT_ID_LENGTH = 10;
// Beats, which a chapter has many more of.
inline constexpr size_t BEAT_ID_LENGTH = 12;

// Lower-case hexadecimal digits, at most the 32 of a GUID.
std::string NewStoryId(size_t length);

}  // namespace lorimend
