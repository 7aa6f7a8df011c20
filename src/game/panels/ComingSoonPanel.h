#pragma once
// The panel shown when the story has no further chapter yet: it records the story as completed and asks the player
// to stay tuned. Its static entry point decides, at every chapter end, which of the two end panels opens.

#include "engine/core/Object.h"
#include "game/panels/UIPanel.h"

#include <string>
#include <string_view>

namespace lorimend {

class Button;

class ComingSoonPanel : public UIPanel {
 public:
  Ref<Button> stayTunedButton;

  // This panel when the story has no further chapter, else the chapter-end panel.
  static void ShowAppropriateEndPanel();
  // True when no whole chapter after the current one, up to the story's total, is published and no branch names
  // a published chapter.
  static bool IsStoryComplete(std::string_view storyId, float currentEpisode);

  const std::string& StoryId() const { return _storyId; }

 protected:
  void OnCreate() override;
  void OnShow() override;

 private:
  std::string _storyId;
};

}  // namespace lorimend
