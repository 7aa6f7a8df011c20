#pragma once
// Reads the chapter the preview scene plays and then wakes the preview player with it: the authoring chapter when
// the developer settings name one, else the first chapter of the first story in the published sample tree beside
// the program. A chapter that cannot be read still wakes the player, which logs that it has none, and the screen
// says so.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <filesystem>
#include <optional>

namespace lorimend {

class StoryRuntimePlayer;

class PreviewChapterSource : public Component {
 public:
  // Where the sample tree keeps each story's chapters unpacked, below the published content.
  static constexpr const char* CONTENT_FOLDER = "content";
  static constexpr const char* AUTHORING_FOLDER = "authoring";

  // On a node that is not active yet.
  Ref<StoryRuntimePlayer> player;

  // The authoring chapter, else the sample's first; none when neither exists.
  static std::optional<std::filesystem::path> ChapterFolder();
  // The first story's first chapter, in name order, under the content tree's authoring folder.
  static std::optional<std::filesystem::path> FirstSampleChapter(const std::filesystem::path& contentTree);

 protected:
  void OnStart() override;

 private:
  Task<> LoadAndWake();
  void ShowNothingToPreview();
};

}  // namespace lorimend
