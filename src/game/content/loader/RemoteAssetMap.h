#pragma once
// The file names that model objects built from a chapter package do not carry themselves: a segment's video, a
// beat's sound, an actor's two images. Objects are known by identity and grouped by chapter, so that a chapter's
// entries go together when it is unloaded. Chapter keys are the story id exactly as given (untrimmed, with case),
// ":" and the chapter id as text. The overloads without a story id use the empty one. Main thread only.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace lorimend {

struct VideoSegment;
struct StoryClip;
class StoryActor;

struct SegmentRef {
  std::string storyId;
  float chapterId = 0;
  std::string videoFileName;
};

struct ClipRef {
  std::string storyId;
  float chapterId = 0;
  std::string audioFileName;
};

struct ActorRef {
  std::string portraitName;
  std::string displayImageName;
};

class RemoteAssetMap {
 public:
  static std::string ChapterKey(std::string_view storyId, float chapterId);

  // Each replaces an earlier record of the object, and tracks it under the chapter; a null object is ignored.
  static void RegisterSegment(std::string_view storyId, float chapterId, const VideoSegment* segment,
                              std::string_view videoFileName);
  static void RegisterClip(std::string_view storyId, float chapterId, const StoryClip* clip,
                           std::string_view audioFileName);
  static void RegisterActor(std::string_view storyId, float chapterId, const StoryActor* actor,
                            std::string_view portraitName, std::string_view displayImageName);
  static void RegisterSegment(float chapterId, const VideoSegment* segment, std::string_view videoFileName);
  static void RegisterClip(float chapterId, const StoryClip* clip, std::string_view audioFileName);
  static void RegisterActor(float chapterId, const StoryActor* actor, std::string_view portraitName,
                            std::string_view displayImageName);

  static std::optional<SegmentRef> Get(const VideoSegment* segment);
  static std::optional<ClipRef> Get(const StoryClip* clip);
  static std::optional<ActorRef> Get(const StoryActor* actor);

  // Drops the record of every object tracked under the chapter, whichever chapter registered it last.
  static void ClearChapter(std::string_view storyId, float chapterId);
  static void ClearChapter(float chapterId);
  static void ClearAll();

 private:
  struct Tracked {
    std::set<const VideoSegment*> segments;
    std::set<const StoryClip*> clips;
    std::set<const StoryActor*> actors;
  };

  static std::map<const VideoSegment*, SegmentRef>& Segments();
  static std::map<const StoryClip*, ClipRef>& Clips();
  static std::map<const StoryActor*, ActorRef>& Actors();
  static std::map<std::string, Tracked>& ByChapter();
  static Tracked& Track(std::string_view storyId, float chapterId);
};

}  // namespace lorimend
