/*
 * Remembers which remote files belong to the segments, clips and actors of a model, keyed by the
 * objects' addresses. Registering writes twice: the record into the map for its type, and the
 * address into a per-chapter index. Lookups use the type maps alone; clearing a chapter walks the
 * index to find which records to erase. The pointers are compared but not dereferenced, and
 * nothing here owns the objects, so a chapter has to be cleared before its addresses can be
 * reused. The maps are shared and unlocked.
 */
#include "game/content/loader/RemoteAssetMap.h"

#include "game/content/cloud/R2CloudConfig.h"

namespace lorimend {
namespace {

// Gives a copy, so the result stays valid after the chapter is cleared. A null object finds
// nothing, since the Register methods refuse null.
template <typename T, typename Record>
std::optional<Record> Find(const std::map<const T*, Record>& records, const T* object) {
  auto found = records.find(object);
  if (found == records.end()) return std::nullopt;
  return found->second;
}

template <typename T, typename Record>
void Forget(std::map<const T*, Record>& records, const std::set<const T*>& objects) {
  // Erasing an address that has no record does nothing, so the index may name objects whose
  // records are already gone.
  for (const T* object : objects) records.erase(object);
}

}  // namespace

std::map<const VideoSegment*, SegmentRef>& RemoteAssetMap::Segments() {
  static std::map<const VideoSegment*, SegmentRef> segments;
  return segments;
}

std::map<const StoryClip*, ClipRef>& RemoteAssetMap::Clips() {
  static std::map<const StoryClip*, ClipRef> clips;
  return clips;
}

std::map<const StoryActor*, ActorRef>& RemoteAssetMap::Actors() {
  static std::map<const StoryActor*, ActorRef> actors;
  return actors;
}

std::map<std::string, RemoteAssetMap::Tracked>& RemoteAssetMap::ByChapter() {
  static std::map<std::string, Tracked> byChapter;
  return byChapter;
}

std::string RemoteAssetMap::ChapterKey(std::string_view storyId, float chapterId) {
  // Chapter ids are compared by their text here: story "abc" and id text "1" give "abc:1", and no
  // story gives ":1".
  return std::string(storyId) + ":" + R2CloudConfig::ChapterIdString(chapterId);
}

RemoteAssetMap::Tracked& RemoteAssetMap::Track(std::string_view storyId, float chapterId) {
  // Creates an empty entry the first time a chapter is seen, which is why ClearChapter looks the
  // key up with find instead.
  return ByChapter()[ChapterKey(storyId, chapterId)];
}

void RemoteAssetMap::RegisterSegment(std::string_view storyId, float chapterId, const VideoSegment* segment,
                                     std::string_view videoFileName) {
  if (!segment) return;
  // Registering the same object again replaces its record, and the set below keeps its address
  // once.
  Segments().insert_or_assign(segment, SegmentRef{std::string(storyId), chapterId, std::string(videoFileName)});
  Track(storyId, chapterId).segments.insert(segment);
}

void RemoteAssetMap::RegisterClip(std::string_view storyId, float chapterId, const StoryClip* clip,
                                  std::string_view audioFileName) {
  if (!clip) return;
  Clips().insert_or_assign(clip, ClipRef{std::string(storyId), chapterId, std::string(audioFileName)});
  Track(storyId, chapterId).clips.insert(clip);
}

void RemoteAssetMap::RegisterActor(std::string_view storyId, float chapterId, const StoryActor* actor,
                                   std::string_view portraitName, std::string_view displayImageName) {
  if (!actor) return;
  // Unlike the other two records, an actor's holds no story or chapter; only the index ties it to
  // one.
  Actors().insert_or_assign(actor, ActorRef{std::string(portraitName), std::string(displayImageName)});
  Track(storyId, chapterId).actors.insert(actor);
}

void RemoteAssetMap::RegisterSegment(float chapterId, const VideoSegment* segment, std::string_view videoFileName) {
  RegisterSegment("", chapterId, segment, videoFileName);
}

void RemoteAssetMap::RegisterClip(float chapterId, const StoryClip* clip, std::string_view audioFileName) {
  RegisterClip("", chapterId, clip, audioFileName);
}

void RemoteAssetMap::RegisterActor(float chapterId, const StoryActor* actor, std::string_view portraitName,
                                   std::string_view displayImageName) {
  RegisterActor("", chapterId, actor, portraitName, displayImageName);
}

std::optional<SegmentRef> RemoteAssetMap::Get(const VideoSegment* segment) { return Find(Segments(), segment); }

std::optional<ClipRef> RemoteAssetMap::Get(const StoryClip* clip) { return Find(Clips(), clip); }

std::optional<ActorRef> RemoteAssetMap::Get(const StoryActor* actor) { return Find(Actors(), actor); }

void RemoteAssetMap::ClearChapter(std::string_view storyId, float chapterId) {
  auto found = ByChapter().find(ChapterKey(storyId, chapterId));
  // A chapter with nothing registered is a normal case, so clearing twice or before a first load
  // is harmless.
  if (found == ByChapter().end()) return;
  Forget(Segments(), found->second.segments);
  Forget(Clips(), found->second.clips);
  Forget(Actors(), found->second.actors);
  // The index entry goes last, because the three calls above read their addresses from it.
  ByChapter().erase(found);
}

void RemoteAssetMap::ClearChapter(float chapterId) { ClearChapter("", chapterId); }

void RemoteAssetMap::ClearAll() {
  // All four maps are emptied together, so no index entry is left pointing at records that are
  // gone.
  Segments().clear();
  Clips().clear();
  Actors().clear();
  ByChapter().clear();
}

}  // namespace lorimend
