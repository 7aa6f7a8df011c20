#include "engine/render/DrawList.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/effects/ZB_TextMotion.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace lorimend {
namespace {

constexpr float FRAME = testing::SteppedFrames::FRAME_SECONDS;
constexpr float FONT_SIZE = 40;
// Glyphs at rest sit on whole pixels.
constexpr float PIXEL = 0.5f;

class ZB_TextMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("text", [](Scene&) {});
    SceneManager::Get().LoadNow("text");
    frames.Step();  // so that the frame time a motion reads is a real frame's
  }

  ZB_TextMotion& MakeMotion(std::string_view text) {
    Node& node = SceneManager::Get().Active()->Root().AddChild("label");
    node.Place({0.5f, 0.5f}, {1000, 200});
    label = &node.Add<Label>();
    label->SetFontSize(FONT_SIZE);
    label->SetText(text);
    stepped = 0;
    return node.Add<ZB_TextMotion>();
  }

  // The drawn characters' quads, four corners each, in character order.
  std::vector<Vertex> Drawn() {
    DrawList list;
    label->Draw(list);
    return list.Vertices();
  }
  static float Width(const std::vector<Vertex>& vertices, int character) {
    return vertices[character * 4 + 2].position.x - vertices[character * 4].position.x;
  }
  static float Bottom(const std::vector<Vertex>& vertices, int character) { return vertices[character * 4].position.y; }

  // Steps until the motion started by the last call has advanced this far; the call's own frame counts as one.
  void StepTo(float seconds) {
    int target = static_cast<int>(std::lround(seconds / FRAME)) - 1;
    frames.Step(target - stepped);
    stepped = target;
  }

  testing::SteppedFrames frames;
  Label* label = nullptr;
  int stepped = 0;
};

TEST_F(ZB_TextMotionTest, RevealsCharactersOnScheduleWithPausesAfterPunctuation) {
  struct Case {
    const char* text;
    float shortPause, longPause, initialFraction;
    // How many characters show at these times since the start, in hundredths of a second, at 10 a second.
    std::vector<std::pair<int, int>> shown;
  };
  std::vector<Case> cases = {
      {"abcdefghij", 1, 1, 0, {{0, 0}, {15, 1}, {25, 2}, {95, 9}, {105, 10}}},
      {"ab,cdef", 2, 5, 0, {{25, 2}, {35, 3}, {45, 3}, {55, 4}, {65, 5}}},
      {"ab.cd", 2, 5, 0, {{35, 3}, {75, 3}, {85, 4}}},
      {"ab\u2026cd", 2, 5, 0, {{35, 3}, {75, 3}, {85, 4}}},
      {"a\u2014bc", 2, 5, 0, {{25, 2}, {35, 2}, {45, 3}}},
      {"a\nbc", 2, 5, 0, {{25, 2}, {35, 2}, {45, 3}}},
      {"abcdefghij", 1, 1, 0.6f, {{0, 6}, {5, 6}, {15, 7}, {45, 10}}},
      {"abcdefghij", 1, 1, 1, {{0, 9}, {15, 10}}},  // the last character is always left to reveal
  };
  for (const Case& c : cases) {
    ZB_TextMotion& motion = MakeMotion(c.text);
    motion.PlayPrintReveal(10, c.initialFraction, c.shortPause, c.longPause, 0.4f);
    for (auto [hundredths, count] : c.shown) {
      StepTo(static_cast<float>(hundredths) / 100);
      EXPECT_EQ(label->MaxVisibleCharacters(), count) << c.text << " at " << hundredths;
    }
    label->GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(ZB_TextMotionTest, ARevealEndsOnePopAfterItsLastCharacterFlatAndWhole) {
  ZB_TextMotion& motion = MakeMotion("abcdefghij");
  std::vector<Vertex> plain = Drawn();
  motion.PlayPrintReveal(10, 0, 1, 1, 0.4f);
  StepTo(1.35f);
  EXPECT_TRUE(motion.IsAnimating());
  StepTo(1.45f);
  EXPECT_FALSE(motion.IsAnimating());
  EXPECT_EQ(label->MaxVisibleCharacters(), INT_MAX);
  EXPECT_EQ(Drawn().size(), plain.size());
  for (size_t index = 0; index < plain.size(); ++index) EXPECT_EQ(Drawn()[index].position, plain[index].position);
}

TEST_F(ZB_TextMotionTest, CharactersPopInWithAnOvershoot) {
  ZB_TextMotion& motion = MakeMotion("abcdefghij");
  std::vector<Vertex> plain = Drawn();
  motion.PlayPrintReveal(10, 0.6f, 1, 1, 0.4f);
  // The six shown at once pop together, from almost nothing.
  std::vector<Vertex> start = Drawn();
  for (int character = 0; character < 6; ++character) {
    EXPECT_LT(Width(start, character), Width(plain, character) * 0.3f) << character;
  }
  StepTo(0.2f);  // half way through their pop, past full size
  EXPECT_GT(Width(Drawn(), 0), Width(plain, 0) * 1.15f);
  EXPECT_LT(Width(Drawn(), 6), Width(plain, 6));  // the seventh has just begun
  StepTo(0.45f);
  EXPECT_NEAR(Width(Drawn(), 0), Width(plain, 0), PIXEL);
}

TEST_F(ZB_TextMotionTest, ASlowFrameAdvancesAMotionByAThirtiethOfASecondOnly) {
  ZB_TextMotion& motion = MakeMotion("abcdefghij");
  motion.PlayPrintReveal(10, 0, 1, 1, 0.4f);
  FrameLoop::Get().RunFrame(0.5f);
  EXPECT_EQ(label->MaxVisibleCharacters(), 0);  // 1/60 + 1/30 s in, short of the first 0.1 s
  for (int frame = 0; frame < 2; ++frame) FrameLoop::Get().RunFrame(0.5f);
  EXPECT_EQ(label->MaxVisibleCharacters(), 1);
}

TEST_F(ZB_TextMotionTest, ARevealStartsFromWhatWasHiddenWithoutAFlash) {
  ZB_TextMotion& motion = MakeMotion("abcdefghij");
  motion.HideAll();
  EXPECT_EQ(label->MaxVisibleCharacters(), 0);
  motion.PlayPrintReveal(10, 0, 1, 1, 0.4f);
  EXPECT_EQ(label->MaxVisibleCharacters(), 0);

  StepTo(0.35f);
  ASSERT_EQ(label->MaxVisibleCharacters(), 3);
  motion.PlayPrintReveal(10, 0, 1, 1, 0.4f);  // over an unfinished reveal
  EXPECT_EQ(label->MaxVisibleCharacters(), 0);
}

TEST_F(ZB_TextMotionTest, TextsWithoutCharactersShowAtOnce) {
  ZB_TextMotion& empty = MakeMotion("");
  empty.PlayPrintReveal(10, 0, 1, 1, 0.4f);
  empty.PlayWaveLoop(1, 0.1f, 0, 0);
  EXPECT_FALSE(empty.IsAnimating());

  ZB_TextMotion& markup = MakeMotion("<b></b>");
  label->SetMaxVisibleCharacters(0);
  markup.PlayPrintReveal(10, 0, 1, 1, 0.4f);
  EXPECT_FALSE(markup.IsAnimating());
  EXPECT_EQ(label->MaxVisibleCharacters(), INT_MAX);
}

TEST_F(ZB_TextMotionTest, AWaveRunsOnceAcrossTheLineAfterItsDelay) {
  ZB_TextMotion& motion = MakeMotion("abcdefghij");
  std::vector<Vertex> plain = Drawn();
  label->SetMaxVisibleCharacters(4);
  motion.PlayWaveOnce(1, 0.1f, 0.5f);
  EXPECT_EQ(label->MaxVisibleCharacters(), INT_MAX);
  StepTo(0.25f);
  EXPECT_TRUE(motion.IsAnimating());
  EXPECT_EQ(Drawn()[8].position, plain[8].position);  // still waiting

  StepTo(1.f);  // half way through the cycle: the swell is full, and the wave is half way along
  std::vector<Vertex> wave = Drawn();
  for (int character : {0, 2, 7, 9}) {
    float phase = 2 * std::numbers::pi_v<float> * (static_cast<float>(character) / 9 - 0.5f);
    float rise = FONT_SIZE * 0.1f * std::sin(phase);
    EXPECT_NEAR(Bottom(wave, character), Bottom(plain, character) + rise, PIXEL) << character;
    EXPECT_NEAR(Width(wave, character), Width(plain, character), PIXEL) << character;
  }
  StepTo(1.55f);
  EXPECT_FALSE(motion.IsAnimating());
  for (size_t index = 0; index < plain.size(); ++index) EXPECT_EQ(Drawn()[index].position, plain[index].position);
}

TEST_F(ZB_TextMotionTest, ALoopingWaveRunsUntilStopped) {
  ZB_TextMotion& motion = MakeMotion("abcdefghij");
  std::vector<Vertex> plain = Drawn();
  motion.PlayWaveLoop(0.5f, 0.1f, 0.2f, 0.3f);
  StepTo(10.f);
  EXPECT_TRUE(motion.IsAnimating());
  // Within one more cycle and pause the line is seen to move.
  bool moved = false;
  for (int frame = 0; frame < 60 && !moved; ++frame) {
    frames.Step();
    std::vector<Vertex> now = Drawn();
    for (size_t index = 0; index < plain.size(); ++index) moved = moved || now[index].position != plain[index].position;
  }
  EXPECT_TRUE(moved);

  motion.StopAndShowAll();
  EXPECT_FALSE(motion.IsAnimating());
  EXPECT_EQ(label->MaxVisibleCharacters(), INT_MAX);
  frames.Step(30);  // and nothing of the stopped wave moves the line afterwards
  for (size_t index = 0; index < plain.size(); ++index) EXPECT_EQ(Drawn()[index].position, plain[index].position);
}

TEST_F(ZB_TextMotionTest, RevealArgumentsOutsideTheirRangeAreClamped) {
  struct Case {
    const char* name;
    const char* text;
    float rate, fraction, shortPause, longPause, pop;
    // How many characters show at these times since the start, in hundredths of a second; -1: the reveal is over.
    std::vector<std::pair<int, int>> shown;
  };
  std::vector<Case> cases = {
      {"rate below one a second", "abc", 0.2f, 0, 1, 1, 0.4f, {{95, 0}, {105, 1}}},
      {"negative fraction", "abcdefghij", 10, -1, 1, 1, 0.4f, {{0, 0}, {15, 1}}},
      {"fraction above one", "abcdefghij", 10, 2, 1, 1, 0.4f, {{0, 9}, {15, 10}}},
      {"multipliers below one", "ab,c.d", 10, 0, 0.5f, 0, 0.4f, {{35, 3}, {45, 4}, {55, 5}}},
      {"pop shorter than a hundredth", "ab", 10, 0, 1, 1, 0, {{15, 1}, {25, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZB_TextMotion& motion = MakeMotion(c.text);
    motion.PlayPrintReveal(c.rate, c.fraction, c.shortPause, c.longPause, c.pop);
    for (auto [hundredths, count] : c.shown) {
      StepTo(static_cast<float>(hundredths) / 100);
      if (count < 0) {
        EXPECT_FALSE(motion.IsAnimating()) << hundredths;
      } else {
        EXPECT_EQ(label->MaxVisibleCharacters(), count) << hundredths;
      }
    }
    label->GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(ZB_TextMotionTest, AWaveWithoutADelayMovesTheLineInTheFrameItStarts) {
  for (float delay : {0.f, -1.f}) {
    SCOPED_TRACE(delay);
    ZB_TextMotion& motion = MakeMotion("abcdefghij");
    std::vector<Vertex> plain = Drawn();
    motion.PlayWaveOnce(1, 1, delay);
    // A quarter along the line, near the crest of the just-begun wave.
    EXPECT_GT(std::abs(Bottom(Drawn(), 2) - Bottom(plain, 2)), 2 * PIXEL);
    label->GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(ZB_TextMotionTest, ASlowFrameAdvancesAWaveByAThirtiethOfASecondOnly) {
  ZB_TextMotion& motion = MakeMotion("abcdefghij");
  motion.PlayWaveOnce(0.1f, 0.1f, 0);
  for (int frame = 0; frame < 2; ++frame) FrameLoop::Get().RunFrame(0.5f);
  EXPECT_TRUE(motion.IsAnimating());  // 1/60 + 2/30 s of 0.1 s
  // The third frame passes the duration; the wave ends on the one after.
  for (int frame = 0; frame < 2; ++frame) FrameLoop::Get().RunFrame(0.5f);
  EXPECT_FALSE(motion.IsAnimating());
}

TEST_F(ZB_TextMotionTest, WithoutALabelEveryMotionDoesNothing) {
  Node& node = SceneManager::Get().Active()->Root().AddChild("bare");
  ZB_TextMotion& motion = node.Add<ZB_TextMotion>();
  motion.PlayPrintReveal(10, 0, 1, 1, 0.4f);
  EXPECT_FALSE(motion.IsAnimating());
  motion.PlayWaveOnce(1, 0.1f, 0);
  EXPECT_FALSE(motion.IsAnimating());
  motion.PlayWaveLoop(1, 0.1f, 0, 0);
  EXPECT_FALSE(motion.IsAnimating());
  motion.HideAll();
  motion.StopAndShowAll();
  frames.Step();
  EXPECT_FALSE(motion.IsAnimating());
}

TEST_F(ZB_TextMotionTest, DisablingStopsAndShowsEverything) {
  ZB_TextMotion& motion = MakeMotion("abcdefghij");
  motion.PlayPrintReveal(10, 0, 1, 1, 0.4f);
  StepTo(0.35f);
  motion.SetEnabled(false);
  EXPECT_FALSE(motion.IsAnimating());
  EXPECT_EQ(label->MaxVisibleCharacters(), INT_MAX);
}

}  // namespace
}  // namespace lorimend
