#pragma once
// The story section of the common configuration: which story runs, its theme and its mode, the chapters after which
// no interstitial is shown, and the stats' start values.

#include <string>
#include <vector>

namespace lorimend {

// A story stat's value at the start of the story. The story manifest's own block uses the same record.
struct StatStartValue {
  std::string name;
  int startValue = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("name", name);
    v("startValue", startValue);
  }
  friend bool operator==(const StatStartValue&, const StatStartValue&) = default;
};

struct StoryConfig {
  static constexpr const char* PORTRAIT = "portrait";

  std::string storyId;
  // Empty to use the story's own theme.
  std::string themeId;
  // "portrait" or "landscape".
  std::string storyMode = PORTRAIT;
  std::vector<float> skipInterstitialEpisodes;
  std::vector<StatStartValue> statStartValues;

  StoryConfig Clone() const { return *this; }

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("storyId", storyId);
    v("themeId", themeId);
    v("storyMode", storyMode);
    v("skipInterstitialEpisodes", skipInterstitialEpisodes);
    v("statStartValues", statStartValues);
  }
  friend bool operator==(const StoryConfig&, const StoryConfig&) = default;
};

}  // namespace lorimend
