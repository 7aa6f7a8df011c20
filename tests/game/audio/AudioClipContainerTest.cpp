/*
 * Loads the interface sounds through AudioClipContainer, once with the shipped names and once with
 * names that cannot all be loaded. Loading is asynchronous, so a helper steps frames until the
 * task ends. The tests check that the shipped set is full and short, and that a bad name costs
 * only its own sound.
 */
#include "game/audio/AudioClipContainer.h"

#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/media/AudioClip.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

constexpr int FRAME_LIMIT = 600;
// Interface sounds are short: a tap's answer must not outlast the tap.
constexpr double LONGEST_SOUND_SECONDS = 1.5;

// Returns null when the task fails, so callers assert the pointer before using it. The frame limit
// keeps a stuck load from hanging the run.
std::shared_ptr<AudioClipContainer> Loaded(testing::SteppedFrames& frames,
                                           Task<std::shared_ptr<AudioClipContainer>> task) {
  for (int frame = 0; frame < FRAME_LIMIT && !task.IsDone(); ++frame) frames.Step();
  return task.Succeeded() ? task.Result() : nullptr;
}

TEST(AudioClipContainer, EveryShippedInterfaceSoundLoadsAndIsShort) {
  testing::SteppedFrames frames;
  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;

  std::shared_ptr<AudioClipContainer> clips = Loaded(frames, AudioClipContainer::LoadAsync());

  ASSERT_TRUE(clips);
  EXPECT_EQ(clips->buttonClick.size(), 2u);
  EXPECT_EQ(clips->progressionSound.size(), 2u);
  ASSERT_TRUE(clips->nextButtonClick);
  ASSERT_TRUE(clips->premiumChoiceSound);
  for (const auto& clip : {clips->buttonClick[0], clips->buttonClick[1], clips->nextButtonClick,
                           clips->progressionSound[0], clips->progressionSound[1], clips->premiumChoiceSound}) {
    EXPECT_LT(clip->Length(), LONGEST_SOUND_SECONDS) << clip->Name();
  }
}

// Bad names are left out and not kept as null entries, so three names give a list of one and
// click.ogg moves to index 0.
TEST(AudioClipContainer, ANameOutsideTheSoundsFolderOrAMissingFileLeavesItsSlotSilent) {
  testing::SteppedFrames frames;
  testing::LogCapture log;

  AudioClipContainer::Names names;
  // The first name is refused because it leads out of the sounds folder. The second is acceptable
  // as a name but has no file, and so logs a different message.
  names.buttonClick = {"../settings/ads.json", "nowhere.ogg", "click.ogg"};

  std::shared_ptr<AudioClipContainer> clips = Loaded(frames, AudioClipContainer::LoadAsync(names));

  ASSERT_TRUE(clips);
  ASSERT_EQ(clips->buttonClick.size(), 1u);
  EXPECT_EQ(clips->buttonClick[0]->Name(), "click");
  EXPECT_TRUE(log.Contains("[AudioClipContainer] refused sound name '../settings/ads.json'"));
  EXPECT_TRUE(log.Contains("[AudioClipContainer] sound 'nowhere.ogg' did not load"));
}

}  // namespace
}  // namespace lorimend
