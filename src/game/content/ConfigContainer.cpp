/*
 * Turns the raw configuration record into answers the game can act on. Each accessor goes through
 * Common(), which looks the holder up again on every call, so nothing is cached between reads.
 * Tidy-ups work on a copy of the value and leave the record itself as it was loaded.
 */
#include "game/content/ConfigContainer.h"

#include "engine/core/DependencyResolver.h"
#include "game/content/Containers.h"
#include "game/content/StoryIdKey.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lorimend {

const CommonRemoteConfig& ConfigContainer::Common() {
  static const CommonRemoteConfig fallback;
  const Containers* holder = DependencyResolver::Resolve<Containers>();
  if (!holder || !holder->commonRemoteConfig) return fallback;
  return holder->commonRemoteConfig->data;
}

std::string ConfigContainer::StoryId() const { return TrimStoryId(Story().storyId); }

// The theme is trimmed before the test, so one made only of spaces also falls back to the story's
// id.
std::string ConfigContainer::ThemeId() const {
  std::string theme = TrimStoryId(Story().themeId);
  return theme.empty() ? StoryId() : theme;
}

std::string ConfigContainer::StoryMode() const {
  std::string mode = TrimStoryId(Story().storyMode);
  std::ranges::transform(mode, mode.begin(),
                         [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return mode;
}

bool ConfigContainer::StoryIsLandscape() const { return StoryMode() == LANDSCAPE; }

float ConfigContainer::DefaultReadingSpeed() const { return std::clamp(Common().defaultReadingSpeed, 0.f, 1.f); }

int ConfigContainer::LimitedOfferHours() const {
  int hours = Common().limitedOfferHours;
  return hours <= 0 ? FALLBACK_LIMITED_OFFER_HOURS : hours;
}

bool ConfigContainer::IsFreeChapter(float chapter) const {
  // Fractional chapters compare as they are: with a count of 3, chapter 3 is free and chapter 3.5
  // is not.
  return chapter <= static_cast<float>(Common().freeChaptersCount);
}

bool ConfigContainer::ShouldShowInterstitial(float episodeNumber) const {
  const std::vector<float>& skipped = Story().skipInterstitialEpisodes;
  // The match is exact, so an entry of 4 does not cover episode 4.5.
  return std::ranges::find(skipped, episodeNumber) == skipped.end();
}

bool ConfigContainer::IsRateUsChapter(float chapter) const {
  if (!std::isfinite(chapter)) return false;
  // Chapter 5.5 floors to 5 and so matches an entry of 5. Doubles hold each int exactly, where a
  // float would round large ones.
  double whole = std::floor(static_cast<double>(chapter));
  return std::ranges::any_of(Common().rateUsChapters, [&](int entry) { return static_cast<double>(entry) == whole; });
}

std::optional<int> ConfigContainer::TryGetStatStartValue(std::string_view statName) const {
  if (statName.empty()) return std::nullopt;
  for (const StatStartValue& entry : Story().statStartValues) {
    // When a name is listed twice, the first entry wins.
    if (SameStoryId(entry.name, statName)) return entry.startValue;
  }
  return std::nullopt;
}

}  // namespace lorimend
