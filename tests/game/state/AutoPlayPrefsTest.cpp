/*
 * Drives the static AutoPlayPrefs setters and checks each result in the getter, in the document
 * read back from storage, or in the change signal. Launch() brings up the UserDataManager that the
 * setters write through, so the first two tests call it before anything else, while the last
 * leaves it out on purpose.
 */
#include "game/state/save/AutoPlayPrefs.h"

#include "game/state/SaveFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace lorimend {
namespace {

class AutoPlayPrefsTest : public testing::SaveFixture {};

TEST_F(AutoPlayPrefsTest, TheSwitchIsSavedAndOnlyAChangeIsAnnounced) {
  Launch();
  std::vector<bool> heard;
  // Declared after heard, so it is destroyed first and the lambda's reference stays valid.
  ScopedConnection watching = AutoPlayPrefs::OnAutoPlayEnabledChanged.Connect([&](bool on) { heard.push_back(on); });

  AutoPlayPrefs::SetAutoPlayEnabled(false);
  EXPECT_FALSE(Stored().audioHapticSettings.IsAutoPlayEnabled);
  // An unsaved change shows that setting the same value still saves.
  DependencyResolver::Resolve<UserDataManager>()->Data().audioHapticSettings.IsSoundEnabled = false;
  AutoPlayPrefs::SetAutoPlayEnabled(false);

  EXPECT_FALSE(Stored().audioHapticSettings.IsSoundEnabled);
  // Two calls with false give one entry: the repeat saves but is not announced.
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_FALSE(AutoPlayPrefs::IsAutoPlayEnabled());
}

TEST_F(AutoPlayPrefsTest, TheSliderStoresClampedSpeedsAndTheSaveComesWhenAsked) {
  Launch();
  const std::pair<float, float> cases[] = {{1.4f, 1}, {-0.2f, 0}, {0.3f, 0.3f}};
  for (const auto& [given, stored] : cases) {
    AutoPlayPrefs::SetReadingSpeed(given, false);
    EXPECT_EQ(AutoPlayPrefs::ReadingSpeed(), stored) << given;
  }
  // 0.5 is the default; the three speeds so far changed only the value in memory.
  EXPECT_EQ(Stored().audioHapticSettings.ReadingSpeed, 0.5f) << "moving the slider saves nothing";
  AutoPlayPrefs::FlushSave();
  EXPECT_EQ(Stored().audioHapticSettings.ReadingSpeed, 0.3f);
  // With true the speed is stored at once, without a FlushSave.
  AutoPlayPrefs::SetReadingSpeed(0.8f, true);
  EXPECT_EQ(Stored().audioHapticSettings.ReadingSpeed, 0.8f);
}

TEST_F(AutoPlayPrefsTest, WithoutASaveManagerTheDefaultsAnswerAndSettersDoNothing) {
  ASSERT_EQ(DependencyResolver::Resolve<UserDataManager>(), nullptr);
  AutoPlayPrefs::SetAutoPlayEnabled(false);
  AutoPlayPrefs::SetReadingSpeed(0.9f, true);
  // The answers are the defaults true and 0.5, not the false and 0.9 just passed in.
  EXPECT_TRUE(AutoPlayPrefs::IsAutoPlayEnabled());
  EXPECT_EQ(AutoPlayPrefs::ReadingSpeed(), 0.5f);
  EXPECT_FALSE(store->Has(UserDataManager::SAVE_KEY));
}

}  // namespace
}  // namespace lorimend
