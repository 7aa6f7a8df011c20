/*
 * Checks how CatalogBuilder::Build turns a LibraryCatalog into a BuildResult: the JSON text, the
 * version, the error and warning lists and the Ok flag. The helpers make entries that pass the
 * checks, and each test then blanks or replaces the fields it is about. Messages are compared as
 * whole strings, and two tests compare the complete lists, so a reworded, added or reordered
 * message fails here. Errors do not stop the build: JSON is still written beside them, except for
 * a null catalog.
 */
#include "game/content/library/CatalogBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lorimend {
namespace {

std::shared_ptr<StoryProject> Project(std::string id) {
  auto project = std::make_shared<StoryProject>();
  project->storyId = std::move(id);
  return project;
}

// Fills the texts and the date that the emptiness checks look at, so an entry with a valid id
// raises no error. The age rating keeps its default, which is not empty: the order test has to
// clear it to get the age_rating error.
LibraryCatalogEntry Entry(std::string id) {
  LibraryCatalogEntry entry;
  entry.sourceStoryProject = Project(std::move(id));
  entry.title = "Title";
  entry.tagline = "Tagline";
  entry.longDescription = "Long";
  entry.releaseAt = "2027-01-01";
  return entry;
}

// Matches a whole message, not a part of one, so callers must spell out the prefix with its index
// and id.
bool Has(const std::vector<std::string>& list, const std::string& message) {
  return std::ranges::find(list, message) != list.end();
}

TEST(CatalogBuilder, AnEmptyCatalogGivesOneErrorOneWarningAndABareTree) {
  LibraryCatalog catalog;
  // An empty version falls back to "1.0", both in the result and in the JSON.
  catalog.version.clear();
  BuildResult result = CatalogBuilder::Build(&catalog);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Version, "1.0");
  EXPECT_EQ(result.Errors,
            (std::vector<std::string>{"No stories in the catalog. Add at least one entry under \"Stories\"."}));
  EXPECT_EQ(result.Warnings,
            (std::vector<std::string>{"Featured Story has no story assigned — home banner will be hidden."}));
  // The rails list and the stories object are written even when empty, while featured_story is
  // left out altogether.
  EXPECT_EQ(result.Json, "{\n  \"version\": \"1.0\",\n  \"home\": {\n    \"rails\": []\n  },\n  \"stories\": {}\n}");

  // A null catalog ends the build at once: one error and no JSON text, not even the bare tree.
  BuildResult none = CatalogBuilder::Build(nullptr);
  EXPECT_EQ(none.Errors, (std::vector<std::string>{"LibraryCatalog asset is null."}));
  EXPECT_TRUE(none.Json.empty());
}

TEST(CatalogBuilder, StoryIdsTakeLettersOfEitherCaseDigitsAndUnderscores) {
  struct Case {
    const char* id;
    bool valid;
  };
  // Naming Case in the first element settles the list's type, and the other braces convert to it.
  // The last id ends in a two-byte UTF-8 letter, which shows that letters outside ASCII are
  // refused.
  for (auto [id, valid] : {Case{"wexborne_2", true},
                           {"ProjectOVRIN", true},
                           {"night-shift", false},
                           {"night shift", false},
                           {"caf\xC3\xA9", false}}) {
    EXPECT_EQ(CatalogBuilder::IsValidStoryId(id), valid) << id;
    LibraryCatalog catalog;
    catalog.entries = {Entry(id)};
    BuildResult result = CatalogBuilder::Build(&catalog);
    // Compared with !valid so that both directions count: the message must appear for a bad id and
    // stay away for a good one.
    EXPECT_EQ(Has(result.Errors,
                  "Stories[0 '" + std::string(id) + "']: storyId must be ASCII letters, digits and underscores only."),
              !valid)
        << id;
  }
}

// Errors and warnings go to separate lists, each in the order of the walk: entries by index, then
// the featured story, then the rails with their items.
TEST(CatalogBuilder, ChecksEntriesFeaturedStoryAndRailsInOrder) {
  LibraryCatalog catalog;
  LibraryCatalogEntry unreleased = Entry("abc");
  // An unreleased story without a date gets a warning that recommends one. A released story
  // without a date gets a different warning, as the blank entry below shows.
  unreleased.released = false;
  unreleased.releaseAt.clear();
  LibraryCatalogEntry noProject;
  // Differs from "abc" only in case, which already makes it a duplicate. Its fields are checked
  // all the same, so one entry yields four errors and two warnings.
  LibraryCatalogEntry blank = Entry("Abc");
  blank.title.clear();
  blank.tagline.clear();
  blank.ageRating.clear();
  blank.longDescription.clear();
  blank.releaseAt.clear();
  // The position here is the index in the messages: 1 is the null entry, 2 has no project, and 4
  // has a project with an empty id. Those three have no id to quote, so their prefix is just
  // "Stories[n]", and each gets a single error.
  catalog.entries = {unreleased, std::nullopt, noProject, blank, Entry("")};
  // The unknown story is an error, while the empty headline and still_url are only warnings.
  catalog.featuredStory = FeaturedStoryConfig{Project("missing"), "", "", ""};
  RailConfig rail;
  rail.railId = "top";
  // The first three items fail, each for its own reason. The fourth gives no message, because
  // "ABC" matches the entry "abc" when case is ignored.
  rail.items = {std::nullopt, RailItem{Project(""), ""}, RailItem{Project("gone"), ""}, RailItem{Project("ABC"), ""}};
  RailConfig again;
  // Rail ids are compared without case as well, so "TOP" repeats "top".
  again.railId = "TOP";
  again.title = "Again";
  // The default rail has neither id nor title, so it appears in both lists: an error for the id,
  // and a warning whose prefix quotes the empty id as "Rails[3 '']".
  catalog.rails = std::vector<std::optional<RailConfig>>{rail, std::nullopt, again, RailConfig{}};

  BuildResult result = CatalogBuilder::Build(&catalog);
  EXPECT_EQ(result.Errors, (std::vector<std::string>{
                               "Stories[1]: null entry.",
                               "Stories[2]: sourceStoryProject is not assigned.",
                               "Stories[3 'Abc']: duplicate storyId (already added earlier).",
                               "Stories[3 'Abc']: title is empty.",
                               "Stories[3 'Abc']: tagline is empty.",
                               "Stories[3 'Abc']: age_rating is empty.",
                               "Stories[4]: source StoryProject has no storyId.",
                               "Featured Story 'missing' is not in the catalog's Stories list.",
                               "Rails[0 'top'].items[0]: story is null.",
                               "Rails[0 'top'].items[1]: storyId is empty on referenced StoryProject.",
                               "Rails[0 'top'].items[2]: story 'gone' is not in the catalog's Stories list.",
                               "Rails[1]: null entry.",
                               "Rails[2]: duplicate railId 'TOP'.",
                               "Rails[3]: railId is empty.",
                           }));
  EXPECT_EQ(result.Warnings,
            (std::vector<std::string>{
                "Stories[0 'abc']: unreleased — recommend setting release_at to advertise the launch date.",
                "Stories[3 'Abc']: released=true but release_at is empty.",
                "Stories[3 'Abc']: long_description is empty — Story Detail screen will look bare.",
                "Featured Story has no headline.",
                "Featured Story has no still_url.",
                "Rails[0 'top']: title is empty.",
                "Rails[3 '']: title is empty.",
            }));
  EXPECT_FALSE(result.Ok);
  // Ids that differ in case are separate members.
  EXPECT_NE(result.Json.find("\"abc\": {"), std::string::npos);
  EXPECT_NE(result.Json.find("\"Abc\": {"), std::string::npos);
}

TEST(CatalogBuilder, WritesStoriesWithEscapesShortestFloatsAndTheirStoryConfiguration) {
  LibraryCatalog catalog;
  catalog.version = "2.0";
  LibraryCatalogEntry entry = Entry("Wexborne");
  entry.tagline = "line\nbreak\x01";
  entry.sourceStoryProject->orientation = StoryOrientation::Landscape;
  // 1.1f is really about 1.10000002, so widening it to double before printing would show the extra
  // digits. The JSON must say 1.1.
  entry.remoteConfig.skipInterstitialEpisodes = {1.1f};
  // The stat without a name is dropped on export, so only POWER is expected below.
  entry.remoteConfig.statStartValues = {{"", 9}, {"POWER", 3}};
  entry.internalNotes = "never exported";
  LibraryCatalogEntry replaced = Entry("Wexborne");
  replaced.title = "Second";
  replaced.remoteConfig.statStartValues = {{"", 1}};
  catalog.entries = {entry, Entry("plain"), replaced};
  catalog.featuredStory = FeaturedStoryConfig{entry.sourceStoryProject, "Head", "Sub", "https://x/still.png"};
  RailConfig rail;
  rail.railId = "top";
  rail.title = "Top";
  // An empty rail type is exported as "manual_list".
  rail.type.clear();
  // This is a different StoryProject object from the one in the entry, so rails must find stories
  // by id and not by pointer.
  rail.items = {RailItem{Project("plain"), "new"}};
  catalog.rails = std::vector<std::optional<RailConfig>>{rail};

  BuildResult result = CatalogBuilder::Build(&catalog);
  const std::string& json = result.Json;
  EXPECT_NE(json.find(R"("type": "manual_list")"), std::string::npos);
  EXPECT_NE(json.find("\"featured_story\": {\n      \"story_id\": \"Wexborne\",\n      \"headline\": \"Head\""),
            std::string::npos);
  EXPECT_EQ(json.find("never exported"), std::string::npos);
  // The later entry's value takes the first member's place, and it has no stats worth a block.
  EXPECT_LT(json.find("\"Wexborne\": {"), json.find("\"plain\": {"));
  EXPECT_NE(json.find("\"title\": \"Second\""), std::string::npos);
  // The search covers the whole document, so this also shows that "plain", with its default
  // configuration, gets no remoteConfig block.
  EXPECT_EQ(json.find("\"remoteConfig\""), std::string::npos);

  // Without the repeated id the first entry's own values reach the JSON, and the build has no
  // errors left.
  catalog.entries = {entry, Entry("plain")};
  std::string first = CatalogBuilder::Build(&catalog).Json;
  EXPECT_NE(first.find("\"remoteConfig\": {\n        \"skipInterstitialEpisodes\": [\n          1.1\n        ],\n"
                       "        \"statStartValues\": [\n          {\n            \"name\": \"POWER\",\n"
                       "            \"startValue\": 3\n          }\n        ]\n      }"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find(R"("tagline": "line\nbreak\u0001")"), std::string::npos);
  EXPECT_NE(first.find(R"("orientation": "landscape")"), std::string::npos);
  // No content path was set, so it is made from "stories/" and the id, with the id's case kept.
  EXPECT_NE(first.find("\"content_path\": \"stories/Wexborne\""), std::string::npos);
  EXPECT_NE(first.find("\"genre\": [\n        \"interactive-fiction\"\n      ]"), std::string::npos);
  EXPECT_TRUE(CatalogBuilder::Build(&catalog).Ok);
}

TEST(CatalogBuilder, RecognisesUrls) {
  // The scheme is matched in any case, but it must be http or https, and "http:" alone is not
  // enough.
  EXPECT_TRUE(CatalogBuilder::LooksLikeUrl("HTTPS://cdn/x"));
  EXPECT_TRUE(CatalogBuilder::LooksLikeUrl("http://cdn/x"));
  EXPECT_FALSE(CatalogBuilder::LooksLikeUrl("ftp://cdn/x"));
  EXPECT_FALSE(CatalogBuilder::LooksLikeUrl("http:"));
}

}  // namespace
}  // namespace lorimend
