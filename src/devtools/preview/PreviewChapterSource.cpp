/*
 * Finds a chapter folder, loads it in a coroutine, hands the result to the player and activates
 * the player's node last. That order matters because the player builds its screen on creation only
 * if its chapter is already set. When there is no folder or the load gives nothing, a text screen
 * is added and the player receives a null chapter.
 */
#include "devtools/preview/PreviewChapterSource.h"

#include "devtools/DeveloperSettings.h"
#include "devtools/preview/StoryRuntimePlayer.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/content/loader/LocalChapterFolder.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

constexpr const char* NOTHING_TO_PREVIEW = "No chapter to preview: name a chapter folder in developer.authoringChapter";
constexpr float NOTE_SIZE = 40;
constexpr float NOTE_MARGIN = 80;

// Errors come back as codes, not exceptions: a parent that is missing gives no folder, and an
// entry whose type cannot be read is skipped. Listing order is unspecified, so the smallest path
// is picked; the comparison is by text, which puts "chapter10" before "chapter2".
std::optional<fs::path> FirstFolder(const fs::path& parent) {
  std::error_code error;
  std::vector<fs::path> folders;
  fs::directory_iterator listing(parent, error);
  for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
    std::error_code typeError;
    if (listing->is_directory(typeError)) folders.push_back(listing->path());
  }
  if (folders.empty()) return std::nullopt;
  return *std::ranges::min_element(folders);
}

}  // namespace

std::optional<fs::path> PreviewChapterSource::FirstSampleChapter(const fs::path& contentTree) {
  // Only the first story is tried; if it holds no folder, the result is none even when later
  // stories have chapters.
  std::optional<fs::path> story = FirstFolder(contentTree / AUTHORING_FOLDER);
  return story ? FirstFolder(*story) : std::nullopt;
}

std::optional<fs::path> PreviewChapterSource::ChapterFolder() {
  DeveloperSettings settings = DeveloperSettings::Load();
  // A named folder is taken without a check, so a wrong path does not fall back to the sample.
  if (!settings.authoringChapter.empty()) return fs::path(settings.authoringChapter);
  return FirstSampleChapter(Folders::Program() / CONTENT_FOLDER);
}

void PreviewChapterSource::ShowNothingToPreview() {
  Node& screen = GetNode().AddChild("NothingToPreview");
  screen.Add<Canvas>();
  Node& note = screen.AddChild("note");
  note.Stretch({.left = NOTE_MARGIN, .right = NOTE_MARGIN});
  auto& label = note.Add<Label>();
  label.SetText(NOTHING_TO_PREVIEW);
  label.SetFontSize(NOTE_SIZE);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
}

void PreviewChapterSource::OnStart() { std::ignore = Run(LoadAndWake()); }

Task<> PreviewChapterSource::LoadAndWake() {
  std::optional<fs::path> folder = ChapterFolder();
  if (!folder) Log::Error("[PreviewChapterSource] no authoring chapter is set and no sample chapter is published");
  std::shared_ptr<StoryCreatorData> chapter;
  // The story id only keys the loader's records; the preview registers nothing.
  if (folder) chapter = co_await LocalChapterFolder::Load(*folder, folder->parent_path().filename().string());
  if (!chapter) ShowNothingToPreview();
  // Tested after the await, so what counts is whether there is a player once loading is over.
  if (!player) co_return;
  player->storyData = chapter;
  player->GetNode().SetActive(true);
}

}  // namespace lorimend
