#pragma once
// Builds the story model of one chapter from its package's records, applying the package format's rules for
// empty and out-of-range values, and records on the way what the model does not carry itself: each segment's video,
// each beat's sound and each actor's pictures in the loaded-asset map, and every media file with the media cache
// when there is one. Pictures come from the actor portrait catalog as the model is built; beats' sounds and voice
// lines start decoding through the audio prewarmer, when there is one, and land in the beats later.

#include "game/content/loader/ChapterDTO.h"
#include "story/StoryActor.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

class R2AudioPrewarmer;
class R2MediaCache;
struct StoryCreatorData;
struct StoryScene;
struct VideoSegment;

class ChapterModelBuilder {
 public:
  static constexpr float DEFAULT_SCENE_DURATION = 30;
  static constexpr float DEFAULT_DUCK_LEVEL = 0.35f;
  static constexpr float UNSET_TIME = -1;
  static constexpr const char* DEFAULT_ACTOR_COLOR = "#4a9eff";
  static constexpr const char* DEFAULT_VARIABLE_COLOR = "#e5a500";

  // Keys, files and registrations use this story and chapter id, whatever the chapter JSON says its id is.
  ChapterModelBuilder(std::string storyId, float chapterId, R2MediaCache* mediaCache, R2AudioPrewarmer* prewarmer);

  // The chapter with its actors, stats, scenes, end card and translations.
  std::shared_ptr<StoryCreatorData> Build(const ChapterDTO& dto, const std::optional<LocalizationDTO>& localization);
  // Music and voice-over settings; per-scene music without a file is dropped.
  void ApplyMusic(StoryCreatorData& chapter, const ChapterDTO& dto) const;
  // The segments' video files in segment order, repeats kept.
  const std::vector<std::string>& VideoFiles() const { return _videoFiles; }

  // A negative time means "unset".
  static float NormalizeUnsetTime(float value);
  static FloatPair NormalizePortraitCenter(const std::optional<Vector2DTO>& center);

 private:
  void AddActor(StoryCreatorData& chapter, const ActorDTO& dto, bool portraitZoom) const;
  void AddVariable(StoryCreatorData& chapter, const VariableDTO& dto) const;
  void AddScene(StoryCreatorData& chapter, const SceneDTO& dto, bool loopHoldRanges);
  void AddSegment(StoryScene& scene, const SegmentDTO& dto, bool loopHoldRanges);
  void AddClip(VideoSegment& segment, const ClipDTO& dto) const;
  void PrewarmAudio(StoryClip& clip, const ClipDTO& dto) const;
  void AddOption(StoryClip& clip, const OptionDTO& dto) const;
  void RegisterAudio(const std::string& fileName) const;
  std::shared_ptr<Sprite> Image(const std::string& fileName) const;

  std::string _storyId;
  float _chapterId;
  R2MediaCache* _mediaCache;
  R2AudioPrewarmer* _prewarmer;
  // The chapter being built, which the beats' pending audio keeps alive until it is in.
  std::shared_ptr<StoryCreatorData> _chapter;
  std::vector<std::string> _videoFiles;
};

}  // namespace lorimend
