/*
 * Stores the built chapters in one process-wide map and answers lookups by a composed text key.
 * Storing, finding and removing all pass through Compose, so the three agree on how a story id and
 * chapter id become one key. The overloads without a story id only forward to the full ones, and
 * the listing methods work backwards, splitting the stored text into its two parts again.
 */
#include "game/content/loader/RemoteEpisodeRegistry.h"

#include "game/content/StoryIdKey.h"
#include "game/content/cloud/R2CloudConfig.h"

#include <map>
#include <utility>

namespace lorimend {
namespace {

constexpr char SEPARATOR = ':';

// Keys compare as story ids do: ignoring letter case.
std::map<std::string, std::shared_ptr<StoryCreatorData>, StoryIdLess>& Loaded() {
  static std::map<std::string, std::shared_ptr<StoryCreatorData>, StoryIdLess> loaded;
  return loaded;
}

}  // namespace

std::string RemoteEpisodeRegistry::Compose(std::string_view storyId, float chapterId) {
  return TrimStoryId(storyId) + SEPARATOR + R2CloudConfig::ChapterIdString(chapterId);
}

void RemoteEpisodeRegistry::Register(std::string_view storyId, float chapterId,
                                     std::shared_ptr<StoryCreatorData> chapter) {
  if (!chapter) return;
  // Only the value is replaced when the key exists: after "S1:2" a registration as "s1:2" swaps
  // the chapter but the stored text stays "S1:2", which is what AllKeys reports.
  Loaded().insert_or_assign(Compose(storyId, chapterId), std::move(chapter));
}

void RemoteEpisodeRegistry::Unregister(std::string_view storyId, float chapterId) {
  Loaded().erase(Compose(storyId, chapterId));
}

bool RemoteEpisodeRegistry::TryGet(std::string_view storyId, float chapterId,
                                   std::shared_ptr<StoryCreatorData>& chapter) {
  auto found = Loaded().find(Compose(storyId, chapterId));
  if (found == Loaded().end()) return false;
  chapter = found->second;
  return true;
}

bool RemoteEpisodeRegistry::IsRegistered(std::string_view storyId, float chapterId) {
  return Loaded().contains(Compose(storyId, chapterId));
}

std::shared_ptr<StoryCreatorData> RemoteEpisodeRegistry::GetOrNull(std::string_view storyId, float chapterId) {
  std::shared_ptr<StoryCreatorData> chapter;
  // The result can be ignored, because a miss leaves the pointer as it was, which is null here.
  TryGet(storyId, chapterId, chapter);
  return chapter;
}

void RemoteEpisodeRegistry::Register(float chapterId, std::shared_ptr<StoryCreatorData> chapter) {
  Register("", chapterId, std::move(chapter));
}

void RemoteEpisodeRegistry::Unregister(float chapterId) { Unregister("", chapterId); }

bool RemoteEpisodeRegistry::TryGet(float chapterId, std::shared_ptr<StoryCreatorData>& chapter) {
  return TryGet("", chapterId, chapter);
}

bool RemoteEpisodeRegistry::IsRegistered(float chapterId) { return IsRegistered("", chapterId); }

std::shared_ptr<StoryCreatorData> RemoteEpisodeRegistry::GetOrNull(float chapterId) { return GetOrNull("", chapterId); }

void RemoteEpisodeRegistry::Clear() { Loaded().clear(); }

std::vector<RemoteEpisodeRegistry::Key> RemoteEpisodeRegistry::AllKeys() {
  std::vector<Key> keys;
  for (const auto& [text, chapter] : Loaded()) {
    // The first separator splits the text: "s1:2.5" gives "s1" and 2.5, and ":2.5" gives an empty
    // story id.
    size_t separator = text.find(SEPARATOR);
    if (separator == std::string::npos) continue;
    keys.push_back({text.substr(0, separator), R2CloudConfig::ParseChapterId(text.substr(separator + 1))});
  }
  return keys;
}

std::set<float> RemoteEpisodeRegistry::AllChapterIds() {
  std::set<float> ids;
  // Chapters of different stories with the same id merge into one here.
  for (const Key& key : AllKeys()) ids.insert(key.chapterId);
  return ids;
}

}  // namespace lorimend
