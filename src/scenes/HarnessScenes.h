#pragma once
// The developer scenes of the test harnesses, each one piece of the interface on a screen of its own: the video
// bench over a chapter's clips, two icon choice panels, the chat bubbles of the sample chapter's actors, and
// the developer panel opened at once.

namespace lorimend {

class Scene;

inline constexpr const char* VIDEO_TEST_SCENE = "video-test";
inline constexpr const char* CHOICE_ICONS_SCENE = "choice-icons";
inline constexpr const char* DIALOGUE_VISUAL_SCENE = "dialogue-visual";
inline constexpr const char* DEVTOOLS_LAYOUT_SCENE = "devtools-layout";

// The clips of the authoring chapter when the developer settings name one, else of the sample's first chapter.
void BuildVideoTestScene(Scene& scene);
void BuildChoiceIconsScene(Scene& scene);
// The authoring chapter's actors when the developer settings name one, else the sample's first chapter's.
void BuildDialogueVisualScene(Scene& scene);
void BuildDevToolsLayoutScene(Scene& scene);

}  // namespace lorimend
