#include "game/content/loader/LocalChapterFolder.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/media/AudioClip.h"
#include "engine/media/VideoClip.h"
#include "engine/render/Sprite.h"
#include "game/content/loader/ActorPortraitCatalog.h"
#include "game/content/loader/ChapterModelBuilder.h"
#include "game/content/loader/ChapterPackage.h"
#include "game/content/loader/RemoteAssetMap.h"
#include "story/StoryCreatorData.h"

#include <map>
#include <optional>
#include <utility>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

// The media of one folder, each file loaded once however many segments, beats or actors name it.
class FolderMedia {
 public:
  explicit FolderMedia(fs::path folder) : _folder(std::move(folder)) {}

  // The model's lists follow the JSON's one for one (the parse refuses null elements), so the two walk together.
  Task<> Attach(std::shared_ptr<StoryCreatorData> chapter, std::shared_ptr<const ChapterDTO> dto) {
    for (size_t a = 0; a < chapter->actors.size(); ++a) chapter->actors[a].portrait = Picture(dto->actors[a]->portrait);
    for (size_t v = 0; v < chapter->variables.size(); ++v) {
      chapter->variables[v].icon = Picture(dto->variables[v]->icon);
    }
    for (size_t s = 0; s < chapter->scenes.size(); ++s) {
      for (size_t g = 0; g < chapter->scenes[s].segments.size(); ++g) {
        VideoSegment& segment = chapter->scenes[s].segments[g];
        const SegmentDTO& segmentDto = *dto->scenes[s]->segments[g];
        segment.videoClip = co_await Video(segmentDto.videoFile);
        for (size_t c = 0; c < segment.clips.size(); ++c) {
          StoryClip& clip = segment.clips[c];
          const ClipDTO& clipDto = *segmentDto.clips[c];
          clip.audioClip = co_await Sound(clipDto.audioFile);
          clip.voiceClip = co_await Sound(clipDto.voiceFile);
          AttachPictures(clip, clipDto);
        }
      }
    }
    chapter->backgroundMusic = co_await Sound(chapter->backgroundMusicFile);
    for (SceneBgmEntry& music : chapter->sceneBgms) music.clip = co_await Sound(music.fileName);
  }

  int VideosAttached() const { return static_cast<int>(_videos.size()); }

 private:
  void AttachPictures(StoryClip& clip, const ClipDTO& dto) {
    clip.missionIcon = Picture(dto.missionIconFile);
    for (size_t o = 0; o < clip.options.size(); ++o) clip.options[o].icon = Picture(dto.options[o]->iconFile);
  }

  Task<std::shared_ptr<VideoClip>> Video(std::string name) {
    std::optional<fs::path> path = Find(ChapterPackage::VIDEOS_FOLDER, name);
    if (!path) co_return nullptr;
    auto& clip = _videos[name];
    if (!clip) clip = co_await VideoClip::LoadAsync(path->string());
    co_return clip;
  }

  Task<std::shared_ptr<AudioClip>> Sound(std::string name) {
    std::optional<fs::path> path = Find(ChapterPackage::AUDIO_FOLDER, name);
    if (!path) co_return nullptr;
    auto found = _sounds.find(name);
    if (found != _sounds.end()) co_return found->second;
    std::shared_ptr<AudioClip> clip = co_await AudioClip::LoadAsync(path->string());
    _sounds[name] = clip;
    co_return clip;
  }

  std::shared_ptr<Sprite> Picture(const std::string& name) {
    std::optional<fs::path> path = Find(ChapterPackage::IMAGES_FOLDER, name);
    if (!path) return nullptr;
    auto& picture = _pictures[name];
    if (!picture) {
      Sprite::Options options;
      options.pixelsPerUnit = ActorPortraitCatalog::PIXELS_PER_UNIT;
      options.name = name;
      picture = Sprite::Load(path->string(), options);
    }
    return picture;
  }

  // Names come from the chapter JSON: one that would leave its media folder is refused like a missing file.
  std::optional<fs::path> Find(std::string_view subfolder, const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::optional<fs::path> path = Folders::SafeJoin(_folder / subfolder, name);
    std::error_code error;
    if (!path) {
      Log::Warning("[LocalChapterFolder] refused media name '{}': it leaves the chapter folder", name);
    } else if (!fs::is_regular_file(*path, error)) {
      Log::Warning("[LocalChapterFolder] missing {}/{} in {}", subfolder, name, _folder.string());
      path.reset();
    }
    return path;
  }

  fs::path _folder;
  std::map<std::string, std::shared_ptr<VideoClip>> _videos;
  std::map<std::string, std::shared_ptr<AudioClip>> _sounds;
  std::map<std::string, std::shared_ptr<Sprite>> _pictures;
};

std::optional<std::string> ReadChapterText(const fs::path& folder, const std::string& name, bool required) {
  std::optional<fs::path> path = Folders::SafeJoin(folder, name);
  std::error_code error;
  if (!path || !fs::is_regular_file(*path, error)) {
    if (required) Log::Error("[LocalChapterFolder] no {} in {}", name, folder.string());
    return std::nullopt;
  }
  std::optional<std::string> text = Files::Read(*path);
  if (!text) Log::Error("[LocalChapterFolder] {} cannot be read", path->string());
  return text;
}

}  // namespace

Task<std::shared_ptr<StoryCreatorData>> LocalChapterFolder::Load(fs::path folder, std::string storyId) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    Log::Error("[LocalChapterFolder] no chapter folder at {}", folder.string());
    co_return nullptr;
  }
  // An unpacked folder has no chapter id to name its files by: only the plain names count.
  std::optional<std::string> chapterText = ReadChapterText(folder, ChapterPackage::ChapterJsonNames(0).front(), true);
  if (!chapterText) co_return nullptr;
  std::string problem;
  std::optional<ChapterDTO> dto = ChapterPackage::ParseChapter(*chapterText, &problem);
  if (!dto) {
    Log::Error("[LocalChapterFolder] couldn't parse the chapter JSON in {}: {}", folder.string(), problem);
    co_return nullptr;
  }
  std::optional<LocalizationDTO> localization;
  if (auto text = ReadChapterText(folder, ChapterPackage::LocalizationJsonNames(0).front(), false)) {
    localization = ChapterPackage::ParseLocalization(*text, &problem);
    if (!localization) Log::Warning("[LocalChapterFolder] couldn't parse the localization JSON: {}", problem);
  }

  // The model carries its own media. The records the builder leaves for the media cache would send the episode
  // player to the content server for them, and the pictures it looked for in the cache are remembered as missing
  // there: both go, so that a chapter later loaded from the server under the same key starts clean.
  auto parsed = std::make_shared<const ChapterDTO>(std::move(*dto));
  float chapterId = parsed->chapterId;
  RemoteAssetMap::ClearChapter(storyId, chapterId);
  ChapterModelBuilder builder(storyId, chapterId, nullptr, nullptr);
  std::shared_ptr<StoryCreatorData> chapter = builder.Build(*parsed, localization);
  builder.ApplyMusic(*chapter, *parsed);
  RemoteAssetMap::ClearChapter(storyId, chapterId);
  ActorPortraitCatalog::ClearChapter(storyId, chapterId);
  fs::path named = folder.lexically_normal();
  chapter->name = (named.has_filename() ? named : named.parent_path()).filename().string();

  FolderMedia media(folder);
  co_await media.Attach(chapter, parsed);
  Log::Info("[LocalChapterFolder] {} read: {} scenes, {} videos attached", folder.string(), chapter->scenes.size(),
            media.VideosAttached());
  co_return chapter;
}

}  // namespace lorimend
