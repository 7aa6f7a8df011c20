#pragma once
// The developer tools' settings (assets/settings/developer.json). A store build leaves the developer panel, its hold
// area, its open button and the performance overlay out of the game scene. A named authoring chapter (an unpacked
// chapter folder) means the game runs inside the authoring editor: the local chapter tester plays it through the
// episode player, and the preview player shows it in place of the sample story's chapter.

#include <string>

namespace lorimend {

struct DeveloperSettings {
  static constexpr const char* SECTION = "developer";

  bool storeBuild = true;
  // A folder holding chapter.json with Videos/, Audio/ and ActorIcons/ beside it; empty outside the editor.
  std::string authoringChapter;

  template <typename V>
  void Fields(V& v) {
    v("storeBuild", storeBuild);
    v("authoringChapter", authoringChapter);
  }

  // The shipped values with any --settings patch over them.
  static DeveloperSettings Load();
};

}  // namespace lorimend
