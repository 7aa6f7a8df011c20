/*
 * Checks how emotion links are stored and found by a conversation key and an entry number. Keys
 * are normalized both when links are stored and when they are looked up, so the cases mix letter
 * case and padding on either side. The two builders below keep the test tables short.
 */
#include "game/effects/emotion/DialogueEmotionLinkDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

EmotionLink Link(std::string conversationKey, int entry, Emotion emotion, bool disabled = false) {
  EmotionLink link;
  link.conversationKey = std::move(conversationKey);
  link.dialogueEntryId = entry;
  link.emotion = emotion;
  link.disabled = disabled;
  return link;
}

EpisodeEmotionLinkSet Episode(std::string key, std::vector<EmotionLink> links) {
  EpisodeEmotionLinkSet episode;
  episode.episodeKey = std::move(key);
  episode.links = std::move(links);
  return episode;
}

TEST(DialogueEmotionLinkDatabase, NormalizesKeysByTrimmingAndUpperCasing) {
  struct Case {
    std::string key, expected;
  };
  // Trimming covers tabs and newlines as well as spaces, and a key of nothing but blanks becomes
  // empty. Upper-casing reaches beyond ASCII, as é and ω show, but ß stays as it is rather than
  // growing into two letters.
  for (const auto& [key, expected] : {Case{"prologue", "PROLOGUE"},
                                      {"  1/Dock \t", "1/DOCK"},
                                      {"", ""},
                                      {" \n ", ""},
                                      {"Straße", "STRAßE"},
                                      {"élan/ωmega", "ÉLAN/ΩMEGA"}}) {
    EXPECT_EQ(DialogueEmotionLinkDatabase::NormalizeKey(key), expected) << key;
  }
}

TEST(DialogueEmotionLinkDatabase, FindsLinksByNormalizedKeyFallingBackOnTheEpisodeKey) {
  // The table ends up with PROLOGUE 12, PROLOGUE 3 and 1/DOCK 2. Entry 3 takes its key from the
  // episode because its own is blank, and entry 5 has no key from either source.
  DialogueEmotionLinkDatabase database({
      Episode("PROLOGUE", {Link("PROLOGUE", 12, Emotion::Dread), Link("  ", 3, Emotion::Warmth)}),
      Episode(" ", {Link("", 5, Emotion::Relief)}),
      Episode("1", {Link("1/dock", 2, Emotion::Mystery, true)}),
  });
  struct Case {
    std::string key;
    int entry;
    std::optional<Emotion> expected;
  };
  for (const auto& [key, entry, expected] : {
           Case{"  prologue ", 12, Emotion::Dread},
           {"PROLOGUE", 3, Emotion::Warmth},  // blank conversation key: the episode's
           {"PROLOGUE", 13, std::nullopt},
           {"", 5, std::nullopt},  // both keys blank: never stored
           {"1/DOCK", 2, Emotion::Mystery},
           {"1/harbour", 2, std::nullopt},
       }) {
    std::optional<EmotionLink> link = database.TryGetLink(key, entry);
    // Asserted rather than expected, because the next line dereferences the expected value
    // whenever a link was found.
    ASSERT_EQ(link.has_value(), expected.has_value()) << key << " " << entry;
    if (link) EXPECT_EQ(link->emotion, *expected) << key << " " << entry;
  }
  // A disabled link is found; the caller respects its flag.
  EXPECT_TRUE(database.TryGetLink("1/dock", 2)->disabled);
}

TEST(DialogueEmotionLinkDatabase, LaterLinksReplaceEarlierOnesAndEditsRebuildTheTable) {
  // "x" and " X " normalize to the same key with the same entry number, so the two links collide
  // and the one from the later episode wins.
  DialogueEmotionLinkDatabase database(
      {Episode("A", {Link("x", 1, Emotion::Tension)}), Episode("B", {Link(" X ", 1, Emotion::Triumph)})});
  EXPECT_EQ(database.TryGetLink("x", 1)->emotion, Emotion::Triumph);

  // The new list replaces the old one entirely: x 1 must be gone, not merged with y 4.
  database.SetEpisodes({Episode("A", {Link("y", 4, Emotion::Power)})});
  EXPECT_FALSE(database.TryGetLink("x", 1));
  EXPECT_EQ(database.TryGetLink("Y", 4)->emotion, Emotion::Power);
}

}  // namespace
}  // namespace lorimend
