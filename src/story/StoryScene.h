#pragma once
// A scene of a chapter: a timeline of video segments that plays from its start, and the way on from its end, to the
// scene named next, to the following scene in the list, or into another chapter. Branch and sub-scenes keep the
// authoring tool's tree of where they hang.

#include "story/VideoSegment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lorimend {

// How the authoring preview player plays a scene.
enum class SceneMode : int32_t {
  Loop = 0,
  Pause = 1,
  Subtitle = 2,
};

struct StoryScene {
  // The target of nextSceneId and of a choice's toSceneId.
  std::string id;
  // Reported to analytics.
  std::string name;
  SceneMode mode = SceneMode::Loop;
  // Empty: the next scene in list order, and after the last one the chapter ends. With nextChapterId above 0: the
  // scene to start at in that chapter.
  std::string nextSceneId;
  float nextChapterId = 0;
  std::string parentSceneId;
  std::string branchOptionId;
  // The first scene of a branch.
  bool isBranchTag = false;
  // The length of a scene without segments.
  float duration = 30;
  std::vector<VideoSegment> segments;

  // The segment playing at a time of the scene: where windows overlap the later segment in the list wins, and a
  // looping segment keeps playing past its window until a later segment begins.
  const VideoSegment* GetSegmentAtTime(float time) const;

  // A second past the end of the last segment, where a looping segment lasts until its last beat ends.
  float GetTotalDuration() const;
  // Words of the lines, questions and option labels.
  int WordCount() const;
  // Keeps the scene's id, since other scenes and options name it; the beats get new ones.
  StoryScene DeepCopy() const;
  // An empty name becomes "VideoScene <n>".
  VideoSegment& AddSegment(std::string_view segmentName, float segmentStart, float segmentDur);

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("name", name);
    v("mode", mode);
    v("nextSceneId", nextSceneId);
    v("nextChapterId", nextChapterId);
    v("parentSceneId", parentSceneId);
    v("branchOptionId", branchOptionId);
    v("isBranchTag", isBranchTag);
    v("duration", duration);
    v("segments", segments);
  }
};

}  // namespace lorimend
