/*
 * Checks the limits on rewarded videos by recording uses, moving the clock and comparing what the
 * caps answer with what the save holds. TicketRvDailyCap keeps a count per placement in the save;
 * the use that reaches the cap stamps a rest, and the count returns to zero once the rest is over
 * and a reconciling read comes by. RvDailyCap has the same kind of interface but limits nothing,
 * and RvCooldown is a short window after a stamp. Most tests run on a launched save, the last
 * three without one.
 */
#include "game/state/SaveFixture.h"
#include "game/store/ads/RvCooldown.h"
#include "game/store/ads/RvDailyCap.h"
#include "game/store/ads/TicketRvDailyCap.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace lorimend {
namespace {

constexpr std::string_view PLACEMENT = "rv_chapter_end_tickets";
constexpr int CAP = 3;
constexpr int UNLIMITED = std::numeric_limits<int>::max();

class RvCapsTest : public testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    save = &Launch();
  }

  // The cap goes along with each use because RecordUse decides by it whether to start the rest;
  // with a cap of 0 the uses are counted and no rest begins.
  void Record(int uses, int cap = CAP) {
    for (int i = 0; i < uses; ++i) TicketRvDailyCap::RecordUse(PLACEMENT, cap);
  }
  // Moves UTC on, as a device that was asleep.
  void Pass(double seconds) { frames.Clock().SkipUtc(seconds); }
  // Looks at the stored record, not at the cap's own answers, so a test can tell whether a call
  // wrote anything. A placement without a record gives an empty state.
  RvCapState StoredCap() {
    for (const RvCapState& cap : Stored().rvCaps) {
      if (cap.placement == PLACEMENT) return cap;
    }
    return {};
  }

  UserDataManager* save = nullptr;
};

TEST_F(RvCapsTest, TheUseThatReachesTheCapRestsThePlacementForTwelveHours) {
  Record(CAP - 1);
  EXPECT_TRUE(TicketRvDailyCap::HasUsesLeft(PLACEMENT, CAP));
  EXPECT_EQ(TicketRvDailyCap::RemainingToday(PLACEMENT, CAP), 1);
  EXPECT_EQ(TicketRvDailyCap::FormatRemaining(PLACEMENT), "");

  Record(1);
  EXPECT_FALSE(TicketRvDailyCap::HasUsesLeft(PLACEMENT, CAP));
  EXPECT_EQ(TicketRvDailyCap::RemainingToday(PLACEMENT, CAP), 0);
  EXPECT_EQ(TicketRvDailyCap::FormatRemaining(PLACEMENT), "12h 00m");
  EXPECT_EQ(StoredCap(), (RvCapState{std::string(PLACEMENT), CAP, TicketRvDailyCap::NowUnix()}));

  Pass(TicketRvDailyCap::COOLDOWN_SECS - 1);
  EXPECT_EQ(TicketRvDailyCap::FormatRemaining(PLACEMENT), "1s");
  EXPECT_FALSE(TicketRvDailyCap::HasUsesLeft(PLACEMENT, CAP));

  // The end of the rest is exclusive: with 1 second left the placement is still blocked, and at
  // exactly COOLDOWN_SECS it is free.
  Pass(1);
  // Past the rest, nothing has reconciled yet: nothing is left to count down, though the record still holds the rest.
  EXPECT_EQ(TicketRvDailyCap::SecondsUntilReset(PLACEMENT), 0);
  EXPECT_EQ(TicketRvDailyCap::FormatRemaining(PLACEMENT), "");
  EXPECT_EQ(StoredCap().count, CAP);

  EXPECT_TRUE(TicketRvDailyCap::HasUsesLeft(PLACEMENT, CAP));
  EXPECT_EQ(TicketRvDailyCap::ReadCountReconciled(PLACEMENT), 0);
  // The first read after the rest wrote the reset at once.
  EXPECT_EQ(StoredCap(), (RvCapState{std::string(PLACEMENT), 0, 0}));
}

TEST_F(RvCapsTest, TheCountSurvivesARelaunch) {
  Record(CAP);
  Relaunch();
  EXPECT_FALSE(TicketRvDailyCap::HasUsesLeft(PLACEMENT, CAP));
  EXPECT_EQ(TicketRvDailyCap::ReadCountReconciled(PLACEMENT), CAP);
}

TEST_F(RvCapsTest, NoCapCountsButNeverRests) {
  // Zero and a negative cap both mean no cap. The passes share one placement, so 5 uses each add
  // up to the 10 expected after the loop.
  for (int cap : {0, -1}) {
    Record(CAP + 2, cap);
    EXPECT_TRUE(TicketRvDailyCap::HasUsesLeft(PLACEMENT, cap));
    EXPECT_EQ(TicketRvDailyCap::RemainingToday(PLACEMENT, cap), UNLIMITED);
    EXPECT_EQ(TicketRvDailyCap::SecondsUntilReset(PLACEMENT), 0);
  }
  EXPECT_EQ(TicketRvDailyCap::ReadCountReconciled(PLACEMENT), 2 * (CAP + 2));
}

TEST_F(RvCapsTest, ACapLoweredUnderTheCountStartsTheRestInsteadOfBlockingForGood) {
  Record(CAP);
  Pass(TicketRvDailyCap::COOLDOWN_SECS);
  // The first rest is over but not yet reconciled; recording clears it before counting, so the
  // count becomes 2 and not 5. With no cap given, no rest is stamped.
  Record(2, 0);
  ASSERT_EQ(TicketRvDailyCap::ReadCountReconciled(PLACEMENT), 2);

  constexpr int LOWERED = 1;
  // Two uses stand against a cap of 1 with no rest running, so nothing would ever expire. This
  // read stamps the rest itself, and twelve hours later the count resets.
  EXPECT_FALSE(TicketRvDailyCap::HasUsesLeft(PLACEMENT, LOWERED));
  EXPECT_EQ(TicketRvDailyCap::FormatRemaining(PLACEMENT), "12h 00m");
  EXPECT_EQ(StoredCap().cooldownUnix, TicketRvDailyCap::NowUnix());
  Pass(TicketRvDailyCap::COOLDOWN_SECS);
  EXPECT_TRUE(TicketRvDailyCap::HasUsesLeft(PLACEMENT, LOWERED));
}

TEST_F(RvCapsTest, TheRestLeftReadsInTheLargestUnitThatFits) {
  struct Case {
    int secondsLeft;
    const char* text;
  };
  for (auto [left, text] : {Case{3'660, "1h 01m"},
                            {3'600, "1h 00m"},
                            {3'599, "59m 59s"},
                            {125, "2m 05s"},
                            {60, "1m 00s"},
                            {59, "59s"},
                            {1, "1s"}}) {
    // Places the start of the rest so that exactly this much of it remains. For 125 it began
    // COOLDOWN_SECS - 125 seconds ago, which reads "2m 05s"; from an hour up the seconds are
    // dropped, so 3,660 reads "1h 01m".
    save->GetRvCap(PLACEMENT)->cooldownUnix = TicketRvDailyCap::NowUnix() - TicketRvDailyCap::COOLDOWN_SECS + left;
    EXPECT_EQ(TicketRvDailyCap::FormatRemaining(PLACEMENT), text) << left;
  }
}

TEST_F(RvCapsTest, AStoredRestFarInTheFutureReadsWithoutOverflow) {
  // Adding the rest's length to this stamp would overflow 64 bits, and the time left does not fit
  // an int either; the answer stops at the largest int. The count likewise stays at its maximum
  // when another use comes.
  save->GetRvCap(PLACEMENT)->cooldownUnix = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(TicketRvDailyCap::SecondsUntilReset(PLACEMENT), std::numeric_limits<int>::max());
  save->GetRvCap(PLACEMENT)->count = std::numeric_limits<int32_t>::max();
  TicketRvDailyCap::RecordUse(PLACEMENT, CAP);
  EXPECT_EQ(StoredCap().count, std::numeric_limits<int32_t>::max());
}

TEST_F(RvCapsTest, AnEmptyPlacementIsNeverCounted) {
  TicketRvDailyCap::RecordUse("", CAP);
  EXPECT_TRUE(Stored().rvCaps.empty());
  EXPECT_TRUE(TicketRvDailyCap::HasUsesLeft("", CAP));
  EXPECT_EQ(TicketRvDailyCap::RemainingToday("", CAP), CAP);
}

TEST(RvCapsWithoutSave, EveryPlacementReadsUnusedAndNothingIsCounted) {
  // Provides the clock only; no save is launched. A counted use would exhaust the cap of 1 below.
  testing::SteppedFrames frames;
  TicketRvDailyCap::RecordUse(PLACEMENT, 1);
  EXPECT_TRUE(TicketRvDailyCap::HasUsesLeft(PLACEMENT, 1));
  EXPECT_EQ(TicketRvDailyCap::RemainingToday(PLACEMENT, CAP), CAP);
  EXPECT_EQ(TicketRvDailyCap::FormatRemaining(PLACEMENT), "");
}

TEST(RvDailyCap, NeverLimits) {
  RvDailyCap::RecordUse(PLACEMENT, 1);
  RvDailyCap::RecordUse(PLACEMENT);
  EXPECT_TRUE(RvDailyCap::HasUsesLeft(PLACEMENT, 1));
  EXPECT_EQ(RvDailyCap::UsesToday(PLACEMENT), 0);
  EXPECT_EQ(RvDailyCap::RemainingToday(PLACEMENT, 1), UNLIMITED);
  EXPECT_EQ(RvDailyCap::SecondsUntilReset(PLACEMENT), 0);
  EXPECT_EQ(RvDailyCap::FormatRemaining(PLACEMENT), "");
}

TEST(RvCooldown, IsActiveOnlyWithinTheWindowAfterAStamp) {
  testing::SteppedFrames frames;
  constexpr float WINDOW = 30;
  frames.Clock().Advance(1);
  EXPECT_FALSE(RvCooldown::IsActive(WINDOW)) << "no stamp yet";
  RvCooldown::Stamp();
  // A window of zero is not active even at the moment of the stamp.
  EXPECT_FALSE(RvCooldown::IsActive(0));
  EXPECT_TRUE(RvCooldown::IsActive(WINDOW));
  frames.Clock().Advance(WINDOW - 1);
  EXPECT_TRUE(RvCooldown::IsActive(WINDOW));
  // 30 seconds after the stamp the window of 30 is already closed; at 29 it was still open.
  frames.Clock().Advance(1);
  EXPECT_FALSE(RvCooldown::IsActive(WINDOW));
}

}  // namespace
}  // namespace lorimend
