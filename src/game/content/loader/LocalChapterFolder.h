#pragma once
// Reads an unpacked chapter package from a folder on this machine, as the authoring editor leaves it: the chapter
// and localization JSON read and built exactly as the chapter loader builds an extracted package, then each
// segment's video, each beat's sound and voice line and the chapter's music attached from Videos/ and Audio/ as
// clips, so that the model plays without the content server or the media cache.

#include "engine/core/Task.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lorimend {

struct StoryCreatorData;

class LocalChapterFolder {
 public:
  // The model, named after the folder; none, with one logged error, for a folder that is missing or holds no
  // readable chapter JSON. A media file that is missing, or whose name would leave the folder, is left out with a
  // warning and the model plays without it.
  static Task<std::shared_ptr<StoryCreatorData>> Load(std::filesystem::path folder, std::string storyId);
};

}  // namespace lorimend
