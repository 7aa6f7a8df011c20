/*
 * Covers the state and the lookups behind the story library. LibraryRouter and
 * FeaturedStoryResolver are used through static calls and keep their value between them, so the
 * router's first test relies on no id having been set before it. StoryProject,
 * StoryProjectRegistry and LibraryCatalog are filled by hand and searched. Chapter ids and the
 * router's change check compare exactly, while story lookups in the registry and the catalog
 * ignore case.
 */
#include "engine/core/Signal.h"
#include "game/content/LibraryRouter.h"
#include "game/content/library/FeaturedStoryResolver.h"
#include "game/content/library/LibraryCatalog.h"
#include "game/content/library/StoryProject.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

using testing::LogCapture;
using Change = std::pair<std::optional<std::string>, std::string>;

std::shared_ptr<StoryCreatorData> Chapter(float id) {
  auto chapter = std::make_shared<StoryCreatorData>();
  chapter->chapterId = id;
  return chapter;
}

std::shared_ptr<StoryProject> Project(std::string id) {
  auto project = std::make_shared<StoryProject>();
  project->storyId = std::move(id);
  return project;
}

TEST(LibraryRouter, AnnouncesEachExactChangeWithThePreviousId) {
  std::vector<Change> changes;
  ScopedConnection listening = LibraryRouter::OnActiveStoryChanged.Connect(
      [&](const std::optional<std::string>& previous, const std::string& next) {
        changes.emplace_back(previous, next);
      });
  EXPECT_FALSE(LibraryRouter::ActiveStoryId());
  // No id is stored as the empty string, which is not the same as never having been set. The first
  // call is therefore a change from nullopt to "", and the repeat below is none.
  LibraryRouter::SetActiveStoryId(std::nullopt);
  EXPECT_EQ(LibraryRouter::ActiveStoryId(), "");
  LibraryRouter::SetActiveStoryId(std::nullopt);
  LibraryRouter::SetActiveStoryId("wexborne");
  LibraryRouter::SetActiveStoryId("wexborne");
  // A difference in case alone counts as a change here.
  LibraryRouter::SetActiveStoryId("Wexborne");
  EXPECT_EQ(changes, (std::vector<Change>{{std::nullopt, ""}, {"", "wexborne"}, {"wexborne", "Wexborne"}}));

  // Reset forgets the id and also drops the handlers: setting "other" would otherwise add a fourth
  // change.
  LibraryRouter::Reset();
  EXPECT_FALSE(LibraryRouter::ActiveStoryId());
  LibraryRouter::SetActiveStoryId("other");
  EXPECT_EQ(changes.size(), 3u);
}

TEST(LibraryRouter, AFailingHandlerIsLoggedStopsThoseAfterItAndTheIdStays) {
  int later = 0;
  // Connected first, so it runs first, and its exception keeps the counting handler from being
  // called. The id survives because a failing handler does not undo the change.
  ScopedConnection failing = LibraryRouter::OnActiveStoryChanged.Connect(
      [](const std::optional<std::string>&, const std::string&) { throw std::runtime_error("boom"); });
  ScopedConnection counting = LibraryRouter::OnActiveStoryChanged.Connect(
      [&](const std::optional<std::string>&, const std::string&) { ++later; });
  LogCapture log;
  LibraryRouter::SetActiveStoryId("wexborne");
  EXPECT_TRUE(log.Contains("[LibraryRouter] OnActiveStoryChanged handler threw: "));
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(later, 0);
  EXPECT_EQ(LibraryRouter::ActiveStoryId(), "wexborne");
}

TEST(FeaturedStoryResolver, KeepsTheTrimmedDeepLinkId) {
  struct Case {
    std::optional<std::string> given;
    std::string stored;
  };
  // A blank id and a missing one both end as the empty string, which means no deep link. The call
  // is logged in each case, with the trimmed text.
  for (const auto& [given, stored] : {Case{"  wexborne\t", "wexborne"}, {"   ", ""}, {std::nullopt, ""}}) {
    LogCapture log;
    FeaturedStoryResolver::SetDeepLinkStoryId(given);
    EXPECT_EQ(FeaturedStoryResolver::DeepLinkStoryId(), stored);
    EXPECT_EQ(FeaturedStoryResolver::HasDeepLinkStory(), !stored.empty());
    EXPECT_TRUE(log.Contains("[FeaturedStoryResolver] deep-link story id set: '" + stored + "'"));
  }
}

TEST(StoryProject, LooksChaptersUpByExactIdAndCountsOnlyNumberedOnes) {
  StoryProject project;
  // Of the six slots, the null one and the one with id 0 are not counted. That leaves 1, 1.5, 1.5
  // and 2, so a repeated id counts twice.
  project.chapters = {Chapter(1), nullptr, Chapter(0), Chapter(1.5f), Chapter(1.5f), Chapter(2)};
  // Two chapters have this id, and the earlier one, at index 3, is returned.
  EXPECT_EQ(project.GetChapter(1.5f), project.chapters[3]);
  // No tolerance is applied: 1.50001 is a different float from 1.5.
  EXPECT_FALSE(project.HasChapter(1.50001f));
  EXPECT_FALSE(project.HasChapter(3));
  EXPECT_EQ(project.ChapterCount(), 4);
  // The index runs over all slots, the null one included, so 5 is the last valid index although
  // ChapterCount() is 4.
  EXPECT_EQ(project.GetChapterByIndex(5), project.chapters[5]);
  EXPECT_EQ(project.GetChapterByIndex(6), nullptr);
  EXPECT_EQ(project.GetChapterByIndex(-1), nullptr);
}

TEST(StoryProjectRegistry, FindsProjectsIgnoringCase) {
  StoryProjectRegistry registry;
  EXPECT_EQ(registry.Default(), nullptr);
  // The lookup has to step over the null slot, and when two ids differ only in case the earlier
  // project wins.
  registry.projects = {nullptr, Project("Wexborne"), Project("wexborne")};
  EXPECT_EQ(registry.GetById("WEXBORNE"), registry.projects[1]);
  EXPECT_EQ(registry.GetById(""), nullptr);
  // Still null with two real projects in the list: Default() does not go looking for the first
  // usable one.
  EXPECT_EQ(registry.Default(), nullptr);
}

TEST(LibraryCatalog, FindsEntriesIgnoringCaseAndDefaultsTheContentPath) {
  LibraryCatalog catalog;
  LibraryCatalogEntry bare;
  LibraryCatalogEntry abc;
  abc.sourceStoryProject = Project("abc");
  LibraryCatalogEntry placed;
  placed.sourceStoryProject = Project("Placed");
  placed.contentPath = "elsewhere/placed";
  // FindEntry has to pass a null slot and an entry without a project before it reaches the two
  // real ones.
  catalog.entries = {std::nullopt, bare, abc, placed};
  EXPECT_EQ(catalog.FindEntry("ABC")->EffectiveContentPath(), "stories/abc");
  EXPECT_EQ(catalog.FindEntry("placed")->EffectiveContentPath(), "elsewhere/placed");
  // An empty id finds nothing, although the bare entry's own StoryId() is empty too.
  EXPECT_EQ(catalog.FindEntry(""), nullptr);
  EXPECT_EQ(bare.StoryId(), "");
  // Without an id there is no default path either, not a lone "stories/".
  EXPECT_EQ(bare.EffectiveContentPath(), "");
}

}  // namespace
}  // namespace lorimend
