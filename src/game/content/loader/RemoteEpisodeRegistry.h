#pragma once
// The chapters the loader has built, by story and chapter, for the rest of the game to find; a registered chapter
// counts as loaded and is not loaded again. Keys are the trimmed story id, ":" and the chapter id as text
// ("s1:2.5"), compared ignoring letter case, so chapter ids that write alike share one key. The overloads without a
// story id use the empty one, and find only chapters registered under it. Main thread only.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

struct StoryCreatorData;

class RemoteEpisodeRegistry {
 public:
  struct Key {
    std::string storyId;
    float chapterId = 0;

    friend bool operator==(const Key&, const Key&) = default;
  };

  static std::string Compose(std::string_view storyId, float chapterId);

  // Replaces an earlier chapter under the same key; null is ignored.
  static void Register(std::string_view storyId, float chapterId, std::shared_ptr<StoryCreatorData> chapter);
  static void Unregister(std::string_view storyId, float chapterId);
  static bool TryGet(std::string_view storyId, float chapterId, std::shared_ptr<StoryCreatorData>& chapter);
  static bool IsRegistered(std::string_view storyId, float chapterId);
  static std::shared_ptr<StoryCreatorData> GetOrNull(std::string_view storyId, float chapterId);

  static void Register(float chapterId, std::shared_ptr<StoryCreatorData> chapter);
  static void Unregister(float chapterId);
  static bool TryGet(float chapterId, std::shared_ptr<StoryCreatorData>& chapter);
  static bool IsRegistered(float chapterId);
  static std::shared_ptr<StoryCreatorData> GetOrNull(float chapterId);

  static void Clear();
  // One for each key, in key order, read back from its text: a chapter text that is no number reads as 0.
  static std::vector<Key> AllKeys();
  static std::set<float> AllChapterIds();
};

}  // namespace lorimend
