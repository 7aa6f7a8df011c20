#pragma once
// The texts that analytics event ids and parameters are built from: chapter, scene, choice and option tokens, pack
// names, the boot bucket and the network type. The dashboards group events by these exact spellings, so they never
// change shape.

#include <string>
#include <string_view>

namespace lorimend {

class AnalyticsTokens {
 public:
  AnalyticsTokens() = delete;

  // prefix + "_" + the whole chapter padded with zeros, then "_" + the tenths when there are any. The tenths are
  // rounded half to even in 32-bit arithmetic and never carried into the whole part, so 2.95 gives "_10".
  static std::string ChapterToken(float chapter, std::string_view prefix, int padding);
  // chapter_01: game-metrics ids and progression levels.
  static std::string ChapterCanon(float chapter);
  // chapter_001: the chapter parameter of product-analytics and attribution events.
  static std::string ChapterStr(float chapter);
  // level_001: ids of the economy, rewarded-ad, choice and stat-gate events.
  static std::string LevelKey(float chapter);
  // Three digits; a negative number is written as 0.
  static std::string SceneStr(int number);
  static std::string ChoiceStr(int number);
  static std::string OptionStr(int number);

  // "diamondpack1" gives "Diamond Pack 1", "removeads" gives "Remove Ads".
  static std::string PrettyPackName(std::string_view localId);
  // The pack name in lower case with spaces as underscores: "diamond_pack_1".
  static std::string PackToken(std::string_view packName);
  // "1" below 2, "2" for 2, "3plus" above.
  static std::string BootBucket(int bootCount);
  // "wifi" when the device reaches the network, else "none": this platform has no carrier network to tell apart.
  static std::string NetworkType();
};

}  // namespace lorimend
