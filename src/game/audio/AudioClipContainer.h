#pragma once
// The interface sounds, as the authors list them in the settings section "audio_clips": file names under the assets'
// sounds folder. Loaded once into clips; a sound that cannot be read is logged and left out, so its slot stays silent.

#include "engine/core/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace lorimend {

class AudioClip;
class Object;

class AudioClipContainer {
 public:
  static constexpr const char* SECTION = "audio_clips";

  // The section as written: file names relative to the assets' sounds folder.
  struct Names {
    std::vector<std::string> buttonClick;
    std::string nextButtonClick;
    std::vector<std::string> progressionSound;
    std::string premiumChoiceSound;

    template <typename Visitor>
    void Fields(Visitor& v) {
      v("buttonClick", buttonClick);
      v("nextButtonClick", nextButtonClick);
      v("progressionSound", progressionSound);
      v("premiumChoiceSound", premiumChoiceSound);
    }
  };

  // One is picked at random for every button click.
  std::vector<std::shared_ptr<AudioClip>> buttonClick;
  std::shared_ptr<AudioClip> nextButtonClick;
  // One is picked at random for progress feedback.
  std::vector<std::shared_ptr<AudioClip>> progressionSound;
  std::shared_ptr<AudioClip> premiumChoiceSound;

  // Reads the shipped section and loads its sounds; an absent section gives an empty container.
  static Task<std::shared_ptr<AudioClipContainer>> LoadAsync();
  static Task<std::shared_ptr<AudioClipContainer>> LoadAsync(Names names);
  // A container at hand at once, filled from the shipped section when its sounds have loaded; the load runs under
  // owner, so it ends with it.
  static std::shared_ptr<AudioClipContainer> LoadShipped(Object& owner);
};

}  // namespace lorimend
