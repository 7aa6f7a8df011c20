/*
 * Tests the two static tables that describe loaded chapters. RemoteEpisodeRegistry finds a chapter
 * by story id and chapter number, and RemoteAssetMap finds the media file names of a segment, clip
 * or actor by the object's address. The registry trims story ids and ignores their case, while the
 * map takes them exactly as given. Both keep their contents between calls, so each test removes
 * what it registered.
 */
#include "game/content/loader/RemoteAssetMap.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "story/StoryCreatorData.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace lorimend {
namespace {

using Key = RemoteEpisodeRegistry::Key;

std::shared_ptr<StoryCreatorData> Chapter(float id) {
  auto chapter = std::make_shared<StoryCreatorData>();
  chapter->chapterId = id;
  return chapter;
}

TEST(RemoteEpisodeRegistry, KeysAreTrimmedStoryIdsIgnoringCaseAndChapterTexts) {
  auto first = Chapter(2);
  RemoteEpisodeRegistry::Register(" s1 ", 2, first);
  EXPECT_EQ(RemoteEpisodeRegistry::GetOrNull("S1", 2), first);
  // The chapter part of the key is the number as text, and 2.00001f is written as "2".
  EXPECT_TRUE(RemoteEpisodeRegistry::IsRegistered("s1", 2.00001f));
  // Without a story id only the empty story's chapters are found.
  EXPECT_EQ(RemoteEpisodeRegistry::GetOrNull(2), nullptr);
  // An empty story id still leaves the colon, so ":3" cannot be mistaken for a story's key.
  EXPECT_EQ(RemoteEpisodeRegistry::Compose("  s1", 2.5f), "s1:2.5");
  EXPECT_EQ(RemoteEpisodeRegistry::Compose("", 3), ":3");

  // Ids that write alike share one key; a null chapter changes nothing.
  auto second = Chapter(2.00001f);
  // Replaces the chapter registered under 2, since both numbers give the key "s1:2".
  RemoteEpisodeRegistry::Register("s1", 2.00001f, second);
  RemoteEpisodeRegistry::Register("s1", 2, nullptr);
  std::shared_ptr<StoryCreatorData> found;
  ASSERT_TRUE(RemoteEpisodeRegistry::TryGet("s1", 2, found));
  EXPECT_EQ(found, second);

  RemoteEpisodeRegistry::Register("s1", 2.5f, Chapter(2.5f));
  RemoteEpisodeRegistry::Register(3, Chapter(3));
  // Removing follows the same key rules, and chapter 2.5 of the same story stays.
  RemoteEpisodeRegistry::Unregister("S1 ", 2);
  // The empty story comes first although it was registered last, so the list does not follow the
  // order of registration.
  EXPECT_EQ(RemoteEpisodeRegistry::AllKeys(), (std::vector<Key>{{"", 3}, {"s1", 2.5f}}));
  // Only the numbers are collected, in a set, so a number used by two stories would appear once.
  EXPECT_EQ(RemoteEpisodeRegistry::AllChapterIds(), (std::set<float>{2.5f, 3}));
  EXPECT_TRUE(RemoteEpisodeRegistry::IsRegistered(3));

  RemoteEpisodeRegistry::Clear();
  EXPECT_TRUE(RemoteEpisodeRegistry::AllKeys().empty());
  EXPECT_FALSE(RemoteEpisodeRegistry::TryGet(3, found));
}

TEST(RemoteAssetMap, ChaptersAreKeyedByTheStoryIdAsGiven) {
  StoryCreatorData chapter;
  // The map knows objects by address, so they must stay where they are once registered. Here all
  // of them are added to their lists first.
  VideoSegment& segment = chapter.scenes.emplace_back().segments.emplace_back();
  StoryClip& clip = segment.clips.emplace_back();
  StoryActor& actor = chapter.actors.emplace_back();
  RemoteAssetMap::RegisterSegment("s1", 2, &segment, "intro.mp4");
  RemoteAssetMap::RegisterClip("s1", 2, &clip, "door.ogg");
  RemoteAssetMap::RegisterActor("s1", 2, &actor, "mara.png", "mara_full.png");
  RemoteAssetMap::RegisterSegment("s1", 2, nullptr, "ignored.mp4");

  // Neither spelling is exactly "s1", so nothing is removed. The registry above would have
  // accepted both.
  RemoteAssetMap::ClearChapter("S1", 2);
  RemoteAssetMap::ClearChapter(" s1", 2);
  ASSERT_TRUE(RemoteAssetMap::Get(&segment));
  EXPECT_EQ(RemoteAssetMap::Get(&segment)->videoFileName, "intro.mp4");
  EXPECT_EQ(RemoteAssetMap::Get(&clip)->audioFileName, "door.ogg");
  EXPECT_EQ(RemoteAssetMap::Get(&actor)->displayImageName, "mara_full.png");
  // The cast picks one of the Get overloads, which a bare nullptr could not do. A null object has
  // no record.
  EXPECT_FALSE(RemoteAssetMap::Get(static_cast<const VideoSegment*>(nullptr)));

  RemoteAssetMap::ClearChapter("s1", 2);
  EXPECT_FALSE(RemoteAssetMap::Get(&segment));
  EXPECT_FALSE(RemoteAssetMap::Get(&clip));
  EXPECT_FALSE(RemoteAssetMap::Get(&actor));
}

TEST(RemoteAssetMap, AnObjectRegisteredTwiceKeepsTheLaterRecordAndGoesWithEitherChapter) {
  VideoSegment segment;
  // The record left by the second call belongs to chapter 2, yet clearing chapter 1 must remove it
  // too. Each round clears one of the two.
  for (float clearedChapter : {1.f, 2.f}) {
    RemoteAssetMap::RegisterSegment("s1", 1, &segment, "first.mp4");
    RemoteAssetMap::RegisterSegment("s1", 2, &segment, "second.mp4");
    ASSERT_TRUE(RemoteAssetMap::Get(&segment));
    EXPECT_EQ(RemoteAssetMap::Get(&segment)->chapterId, 2);
    EXPECT_EQ(RemoteAssetMap::Get(&segment)->videoFileName, "second.mp4");
    RemoteAssetMap::ClearChapter("s1", clearedChapter);
    EXPECT_FALSE(RemoteAssetMap::Get(&segment)) << clearedChapter;
    // Empties the map so that the second round does not inherit anything from the first.
    RemoteAssetMap::ClearAll();
  }
}

}  // namespace
}  // namespace lorimend
