/*
 * Builds four developer scenes, each hosting a test harness with just the interface it needs. The
 * harness node is created inactive, its fields are wired, and it is activated last, so that it
 * wakes with everything in place. The icon and developer panel scenes finish this within the
 * builder. The video and dialogue scenes show their screen first and start a task on it that loads
 * the chapter's content and then activates the harness. Three of the scenes share the canvas and
 * title helpers, while the developer panel stands on a bare node.
 */
#include "scenes/HarnessScenes.h"

#include "devtools/harness/ChoiceIconContainmentTestHarness.h"
#include "devtools/harness/DevToolsPanelLayoutTestHarness.h"
#include "devtools/harness/LocalVideoTestHarness.h"
#include "devtools/harness/ZB_DialogueVisualTestHarness.h"
#include "devtools/panel/DevToolsPanel.h"
#include "devtools/preview/PreviewChapterSource.h"
#include "engine/core/Task.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoImage.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/render/TextureImage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/choices/ZB_ChoiceIconPanel.h"
#include "game/content/loader/ChapterPackage.h"
#include "game/content/loader/LocalChapterFolder.h"
#include "scenes/ChatTemplates.h"
#include "scenes/ChoiceTemplates.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr const char* VIDEO_EXTENSION = ".mp4";
constexpr const char* LOADING_LABEL = "Loading…";
constexpr float SCREEN_PADDING = 6 * Style::GRID;
constexpr float TITLE_HEIGHT = 14 * Style::GRID;
constexpr float VIDEO_AREA_HEIGHT = 100 * Style::GRID;
constexpr float LIST_GAP = 2 * Style::GRID;
// The offscreen layer draws over the bench where the device draws layers straight onto the screen.
constexpr int VIDEO_OUTPUT_SORT_ORDER = 1;

// The canvas is returned inactive; the caller adds its content and must activate it, or nothing of
// the screen shows.
Node& ScreenCanvas(Scene& scene, const char* name) {
  Node& root = scene.Root().AddChild(name, false);
  root.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  Node& background = root.AddChild("Background");
  background.Stretch();
  background.Add<Image>().SetColor(Style::INK);
  return root;
}

// A column from below the title to the bottom of the screen.
Node& Column(Node& root, std::string_view name, float top) {
  Node& node = root.AddChild(std::string(name));
  // The insets run left, right, bottom, top, so top is the distance from the screen's upper edge
  // and has to include the title and the padding around it.
  node.Stretch({SCREEN_PADDING, SCREEN_PADDING, SCREEN_PADDING, top});
  auto& column = node.Add<FlexLayout>(FlexDirection::Column);
  column.SetGap(LIST_GAP);
  return node;
}

void Title(Node& root, std::string_view text) {
  Node& node = root.AddChild("Title");
  // Anchored along the top edge with the pivot at its top, the title spans 6 to 20 grid units
  // below the edge: one padding, then its height of 14. The negative width delta takes one padding
  // off both sides.
  node.SetAnchors({0, 1}, {1, 1});
  node.SetPivot({0.5f, 1});
  node.SetSizeDelta({-2 * SCREEN_PADDING, TITLE_HEIGHT});
  node.SetAnchoredPosition({0, -SCREEN_PADDING});
  auto& layout = node.Add<FlexLayout>(FlexDirection::Column);
  layout.SetAlignItems(FlexAlign::Stretch);
  Heading(node, "heading", text);
}

// The clips of the authoring chapter, else of the sample's first chapter.
std::vector<std::filesystem::path> ChapterVideos() {
  std::vector<std::filesystem::path> files;
  std::optional<std::filesystem::path> chapter = PreviewChapterSource::ChapterFolder();
  // Without a chapter the list is empty, and the video scene then shows its one entry without a
  // clip.
  if (!chapter) return files;
  std::error_code error;
  // With the error code, a videos folder that is absent or cannot be opened gives an empty range
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(*chapter / ChapterPackage::VIDEOS_FOLDER, error)) {
    // The extension is compared exactly, dot and case included, so "intro.mp4" is taken and
    // "intro.MP4" is not.
    if (entry.is_regular_file() && entry.path().extension() == VIDEO_EXTENSION) files.push_back(entry.path());
  }
  // A directory is read in no promised order; sorting keeps the buttons in the same order on each
  // run. The order is that of text, so "10.mp4" comes before "2.mp4".
  std::ranges::sort(files);
  return files;
}

// The clips' headers are read on a worker; the bench wakes once every entry has its clip.
Task<> LoadClipsThenWake(Ref<LocalVideoTestHarness> harness, std::vector<std::filesystem::path> files) {
  // The clips are gathered here, not written to the harness as they arrive, because the harness
  // may be gone after any of the waits. They load one after another, which keeps index i of clips
  // matched to index i of files.
  std::vector<std::shared_ptr<VideoClip>> clips;
  clips.reserve(files.size());
  for (const auto& file : files) clips.push_back(co_await VideoClip::LoadAsync(file.string()));
  // The scene may have been torn down while the clips loaded; the reference is then empty and must
  // not be followed.
  if (!harness) co_return;
  // The harness holds one entry more than there are files, so the last entry keeps its null clip.
  // With three files, entries 0 to 2 are filled and entry 3 is not.
  for (size_t index = 0; index < clips.size() && index < harness->videos.size(); ++index) {
    harness->videos[index].clip = clips[index];
  }
  harness->GetNode().SetActive(true);
}

// The chapter's pictures load on workers; the bench wakes once its actors are known (a chapter that cannot be read
// leaves it without one, and it spawns nothing).
Task<> LoadChapterThenWake(Ref<ZB_DialogueVisualTestHarness> harness, std::optional<std::filesystem::path> folder) {
  std::shared_ptr<StoryCreatorData> chapter;
  // The second argument is the name of the folder that holds the chapter's folder: for
  // "stories/harbour/chapter1" it is "harbour".
  if (folder) chapter = co_await LocalChapterFolder::Load(*folder, folder->parent_path().filename().string());
  if (!harness) co_return;
  // A null chapter is stored as well, and the harness is woken either way.
  harness->storyData = chapter;
  harness->GetNode().SetActive(true);
}

}  // namespace

void BuildVideoTestScene(Scene& scene) {
  Node& root = ScreenCanvas(scene, "VideoTestCanvas");
  Title(root, "Video test");

  // The bench: the area the picture is fitted into, the player, and the picture that shows the runtime texture.
  Node& area = root.AddChild("VideoArea");
  area.SetAnchors({0, 1}, {1, 1});
  area.SetPivot({0.5f, 1});
  area.SetSizeDelta({-2 * SCREEN_PADDING, VIDEO_AREA_HEIGHT});
  // The area lies 26 to 126 grid units below the top edge: two paddings of 6 and the title's 14,
  // then its height of 100. The list of entries starts one padding lower, at 132, so a change to
  // these sizes must be made in both sums.
  area.SetAnchoredPosition({0, -(2 * SCREEN_PADDING + TITLE_HEIGHT)});
  Rounded(area, Style::CARD_RADIUS, Style::SURFACE);
  // The bench has its own inactive flag, so activating the root further down shows the screen
  // without waking the harness before its clips are loaded.
  Node& bench = area.AddChild("LocalVideoTestHarness", false);
  bench.Stretch();
  bench.Add<VideoPlayer>();
  Node& picture = bench.AddChild("videoImage");
  picture.Add<TextureImage>().SetRaycastTarget(false);
  auto& harness = bench.Add<LocalVideoTestHarness>();
  harness.bounds = &area;

  // The output is a second canvas beside the screen's, not a child of it, and therefore needs its
  // own activation below.
  Node& output = scene.Root().AddChild("VideoOutput", false);
  auto& outputCanvas = output.Add<Canvas>();
  outputCanvas.SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  outputCanvas.SetSortOrder(VIDEO_OUTPUT_SORT_ORDER);
  output.Add<OffscreenLayer>();
  Node& outputPicture = output.AddChild("picture");
  outputPicture.Stretch();
  auto& outputImage = outputPicture.Add<VideoImage>();
  outputImage.SetRaycastTarget(false);
  harness.videoOutput = &outputImage;

  // One play button an entry, and one entry without a clip, which says so on its button.
  Node& list = Column(root, "Entries", 3 * SCREEN_PADDING + TITLE_HEIGHT + VIDEO_AREA_HEIGHT);
  std::vector<std::filesystem::path> files = ChapterVideos();
  // The loop runs one step past the last file on purpose, which adds the entry without a clip;
  // with no files at all there is still one button.
  for (size_t index = 0; index <= files.size(); ++index) {
    Button& button = SecondaryButton(list, "playNowButton" + std::to_string(index), LOADING_LABEL);
    harness.videos.push_back({.label = {}, .clip = nullptr, .playNowButton = &button});
  }

  output.SetActive(true);
  root.SetActive(true);
  // The entries must exist before the task starts, since it fills them by index. The file list is
  // moved into the task, which keeps it alive after this function returns.
  std::ignore = root.Run(LoadClipsThenWake(&harness, std::move(files)));
}

void BuildChoiceIconsScene(Scene& scene) {
  Node& root = ScreenCanvas(scene, "ChoiceIconsCanvas");
  Title(root, "Choice icons");
  Node& column = Column(root, "Panels", 2 * SCREEN_PADDING + TITLE_HEIGHT);

  struct Choice {
    const char* question;
    ChoiceOption first, second;
  };
  // Makes an option whose icon is drawn at the size the choice panels use; a gem count of 0 leaves
  // it without a price.
  auto option = [](const char* label, const char* icon, int gems) {
    ChoiceOption made;
    made.label = label;
    made.icon = ArtSprite(icon, {Style::CHOICE_ICON_ART, Style::CHOICE_ICON_ART});
    made.gems = gems;
    return made;
  };
  // The second question pairs a long label with a priced option, so the two panels cover both
  // short and crowded contents.
  const Choice choices[] = {
      {"Which way out of the harbour?", option("Take the tunnel", "emoji-crescent-moon.svg", 0),
       option("Walk the pier", "emoji-sun.svg", 0)},
      {"What do you tell her about the letter?", option("Tell her everything at once, and hope", "emoji-love.svg", 0),
       option("Keep it to yourself", "emoji-ghost.svg", 25)},
  };

  Node& benchNode = root.AddChild("ChoiceIconContainmentTestHarness", false);
  auto& harness = benchNode.Add<ChoiceIconContainmentTestHarness>();
  root.SetActive(true);
  for (const Choice& choice : choices) {
    // Each panel gets a clip of its own through a shared pointer, so the clip can outlive this
    // pass of the loop.
    auto clip = std::make_shared<StoryClip>();
    clip->contentType = ContentType::Choice;
    clip->title = choice.question;
    clip->options = {choice.first, choice.second};
    ZB_ChoiceIconPanel& panel = BuildChoiceIconPanel(column);
    panel.GetNode().SetActive(true);
    // The callback is empty: picking an option here leads nowhere.
    panel.Setup(clip, [](Node&, const ChoiceOption&) {});
    harness.panels.push_back(&panel);
  }
  // Woken last, when both panels are set up and listed, so the harness does not start with a
  // partial list.
  benchNode.SetActive(true);
}

void BuildDevToolsLayoutScene(Scene& scene) {
  // The node stays inactive while both components are added, so that the panel and its harness are
  // both there when the node wakes.
  Node& node = scene.Root().AddChild("DevTools", false);
  node.Add<DevToolsPanel>();
  node.Add<DevToolsPanelLayoutTestHarness>();
  node.SetActive(true);
}

void BuildDialogueVisualScene(Scene& scene) {
  Node& root = ScreenCanvas(scene, "DialogueVisualCanvas");
  Title(root, "Dialogue visual");
  Node& chatRegion = root.AddChild("Chat");
  // The chat runs the full width and begins 26 grid units below the top edge, just under the title
  // and its padding.
  chatRegion.Stretch({0, 0, SCREEN_PADDING, 2 * SCREEN_PADDING + TITLE_HEIGHT});
  ChatView chat = BuildChatView(chatRegion);

  Node& benchNode = root.AddChild("ZB_DialogueVisualTestHarness", false);
  auto& harness = benchNode.Add<ZB_DialogueVisualTestHarness>();
  // The harness gets the function that builds a message, not a finished one, and can make as many
  // bubbles as it needs under contentRoot.
  harness.messageTemplate = BuildMessage;
  harness.contentRoot = &chat.contentRect;
  root.SetActive(true);
  // The empty chat is already on screen when the load starts; the harness, still inactive, wakes
  // at the end of the task.
  std::ignore = root.Run(LoadChapterThenWake(&harness, PreviewChapterSource::ChapterFolder()));
}

}  // namespace lorimend
