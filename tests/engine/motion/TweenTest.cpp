/*
 * Drives tweens and sequences through stepped frames and compares node values, callback traces and
 * handle states with figures worked out by hand. The fixture loads a scene with an empty builder;
 * its StepTo goes to an absolute time, while direct calls on frames_ move on from wherever the
 * test is, and the two are not counted together. Callbacks write to locals of the test, which have
 * to outlive the calls. The allocation counters belong to the whole program, and a single test
 * switches them on around the stretch it measures.
 */
#include "engine/core/Clock.h"
#include "engine/core/Wait.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/SceneManager.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// Counts allocations while a test asks, to show that stepping running tweens allocates nothing. ThreadSanitizer
// brings its own operator new, which cannot be replaced; there nothing is counted.
namespace {
// Both are atomic because operator new may be called from other threads while a test measures.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

#if !__has_feature(thread_sanitizer)
// This replaces the allocator of the whole test program, so it keeps the standard contract: a
// non-null pointer even for size 0, hence the one byte, since malloc(0) may return null, and
// std::bad_alloc when malloc fails.
void* operator new(size_t size) {
  if (counting) ++allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
// Forwards to the form above, so an array allocation is counted once.
void* operator new[](size_t size) { return operator new(size); }
// The memory came from malloc, so all four forms of delete have to hand it to free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
#endif

namespace lorimend {
namespace {

using testing::LogCapture;
using testing::SteppedFrames;

constexpr float FRAME = SteppedFrames::FRAME_SECONDS;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("test", [](Scene&) {});
    SceneManager::Get().LoadNow("test");
    // The time scale is global and one test sets it to 0, so it is put back before each test.
    FrameTime::SetTimeScale(1);
  }
  Node& Root() { return SceneManager::Get().Active()->Root(); }
  Node& Add(const std::string& name) { return Root().AddChild(name); }
  // Frames until this much time has passed since the tweens were made.
  void StepTo(double seconds) {
    // Rounding the total instead of each difference keeps errors from piling up: StepTo(0.25)
    // followed by StepTo(0.75) ends on the frame nearest 0.75. Times must not go back within a
    // test, or the count turns negative.
    int frames = static_cast<int>(std::lround(seconds / FRAME)) - _stepped;
    frames_.Step(frames);
    _stepped += frames;
  }
  SteppedFrames frames_;
  // Counts the frames stepped through StepTo alone: after frames_.Step(5), StepTo(0.5) still runs
  // a full half second.
  int _stepped = 0;
};

// Being an Object, it can be passed to Sequence::Create, so a sequence can have a target that is
// not one of the nodes it moves.
class Trace : public Object {
 public:
  std::vector<std::string> lines;
  // Nothing is recorded until the returned function runs. It holds its own copy of the line but a
  // bare pointer to the trace, which must still exist at that moment.
  std::function<void()> Log(std::string line) {
    return [this, line] { lines.push_back(line); };
  }
};

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
  const Easing eases[] = {Linear,         InQuad,      OutQuad,
                          InOutQuad,      InCubic,     OutCubic,
                          InOutCubic,     InQuart,     OutQuart,
                          InOutQuart,     InQuint,     OutQuint,
                          InOutQuint,     InSine,      OutSine,
                          InOutSine,      InExpo,      OutExpo,
                          InOutExpo,      InCirc,      OutCirc,
                          InOutCirc,      InBack{},    OutBack{2.6f},
                          InOutBack{},    InElastic{}, OutElastic{1.1f, 0.35f},
                          InOutElastic{}, InBounce,    OutBounce,
                          InOutBounce};
  for (const Easing& ease : eases) {
    EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-5) << static_cast<int>(ease.type);
    EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-5) << static_cast<int>(ease.type);
    // Progress below 0 counts as 0; put straight into its formula, InQuad would give 9 here.
    EXPECT_NEAR(EaseValue(ease, -3), 0, 1e-5);
  }
  struct Case {
    Easing ease;
    float at, expected;
  };
  // The values follow from the curve formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutCubic
  // at 0.25 is 4 * 0.25 * 0.25 * 0.25 = 0.0625, and OutSine at 1/3 is the sine of 30 degrees.
  for (auto [ease, at, expected] : {Case{OutQuad, 0.5f, 0.75f},
                                    {InQuad, 0.5f, 0.25f},
                                    {InOutCubic, 0.25f, 0.0625f},
                                    {OutCubic, 0.5f, 0.875f},
                                    {InOutSine, 0.5f, 0.5f},
                                    {OutBounce, 0.5f, 0.765625f},
                                    {OutSine, 1.f / 3, 0.5f},
                                    {Easing::Function([](float t) { return t * t * t; }), 0.5f, 0.125f}}) {
    EXPECT_NEAR(EaseValue(ease, at), expected, 1e-5) << static_cast<int>(ease.type);
  }
  // Back overshoots by more with a larger overshoot; Elastic overshoots its target.
  float peakSmall = 0, peakLarge = 0, elasticPeak = 0;
  // The peaks lie inside the range, so it does not matter whether the summed float steps reach
  // exactly 1.
  for (float t = 0; t <= 1; t += 0.01f) {
    peakSmall = std::max(peakSmall, EaseValue(OutBack{1.2f}, t));
    peakLarge = std::max(peakLarge, EaseValue(OutBack{2.6f}, t));
    elasticPeak = std::max(elasticPeak, EaseValue(OutElastic{}, t));
  }
  EXPECT_GT(peakSmall, 1.f);
  EXPECT_GT(peakLarge, peakSmall);
  EXPECT_GT(elasticPeak, 1.f);
  // The key at 1 is listed before the key at 0, and the curve must still give 0.5 midway and hold
  // its last value beyond 1.
  AnimationCurve curve{{1, 1, 0, 0}, {0, 0, 0, 0}};
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-5);
  EXPECT_EQ(curve.Evaluate(2), 1);
}

TEST_F(TweenTest, CapturesItsStartWhenItStartsAndEasesOutQuadByDefault) {
  Node& node = Add("a");
  Tween tween = TweenX(node, 100, 0.5f).Delay(0.5f);
  StepTo(0.25);
  node.SetAnchoredPosition({20, 7});  // moved during the delay: the tween starts from here
  StepTo(0.75);
  // Half of the 0.5 seconds has run and OutQuad(0.5) is 0.75, so x stands at 80. A start captured
  // when the tween was made would give 75.
  EXPECT_NEAR(node.AnchoredPosition().x, 20 + 80 * 0.75f, 0.01f);
  EXPECT_EQ(node.AnchoredPosition().y, 7);
  EXPECT_TRUE(tween.IsPlaying());
  StepTo(1.1);
  EXPECT_EQ(node.AnchoredPosition().x, 100);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(RunningTweenCount(), 0);
}

TEST_F(TweenTest, TargetsMoveTheirOwnValues) {
  Node& node = Add("a");
  auto& group = node.Add<CanvasGroup>();
  float custom = 1;
  TweenAnchoredPosition(node, {10, 20}, 0.2f);
  TweenScale(node, 2, 0.2f);
  TweenSizeDelta(node, {50, 60}, 0.2f);
  TweenAlpha(group, 0.25f, 0.2f);
  TweenRotation(node, 350, 0.2f);  // from 0, the short way: back through 355
  TweenValue(Root(), [&] { return custom; }, [&](float value) { custom = value; }, 5.f, 0.2f);
  std::vector<float> floats;
  TweenFloat(Root(), 0, 1, 0.2f, [&](float value) { floats.push_back(value); }).Ease(Linear);
  StepTo(0.1);
  // Midway in time OutQuad has covered 0.75 of the 10 degrees back, which puts the angle near
  // 352.5.
  EXPECT_GT(node.Rotation(), 350);
  EXPECT_LT(node.Rotation(), 360);
  StepTo(0.3);
  EXPECT_EQ(node.AnchoredPosition(), Vec2(10, 20));
  EXPECT_EQ(node.Scale(), Vec2(2, 2));
  EXPECT_EQ(node.SizeDelta(), Vec2(50, 60));
  EXPECT_EQ(group.Alpha(), 0.25f);
  EXPECT_EQ(node.Rotation(), 350);
  EXPECT_EQ(custom, 5);
  // The first value arrives with the first frame and already includes that frame's time, so the
  // start value 0 is not reported.
  EXPECT_NEAR(floats.front(), FRAME / 0.2f, 1e-4);
  EXPECT_EQ(floats.back(), 1);
  EXPECT_TRUE(std::is_sorted(floats.begin(), floats.end()));
}

TEST_F(TweenTest, FromRelativeAndLoops) {
  Node& node = Add("a");
  node.SetAnchoredPosition({10, 0});
  // From swaps the ends: the node runs from 50 to the 10 it had, passing 30 midway.
  TweenX(node, 50, 0.2f).From().Ease(Linear);
  Node& other = Add("b");
  other.SetAnchoredPosition({0, 10});
  // Relative makes the 5 an offset, so y runs from 10 to 15 and Yoyo brings it back to 10 at 0.4
  // seconds.
  TweenY(other, 5, 0.2f).Relative().Loops(2, LoopType::Yoyo).Ease(Linear);
  StepTo(0.1);
  EXPECT_NEAR(node.AnchoredPosition().x, 30, 0.01f);
  EXPECT_NEAR(other.AnchoredPosition().y, 12.5f, 0.01f);
  StepTo(0.3);
  EXPECT_NEAR(node.AnchoredPosition().x, 10, 0.01f);
  EXPECT_NEAR(other.AnchoredPosition().y, 12.5f, 0.01f);  // on its way back
  StepTo(0.5);
  EXPECT_EQ(other.AnchoredPosition().y, 10);

  Node& spinner = Add("c");
  // Made at 0.5 seconds, the spinner has run for 0.7 at the check below, which is 3.5 turns of 0.2
  // each.
  Tween spin = TweenRotation(spinner, 360, 0.2f).Relative().Loops(-1).Ease(Linear);
  StepTo(1.2);
  EXPECT_TRUE(spin.IsActive());
  EXPECT_NEAR(spinner.Rotation(), 180, 0.01f);  // half way through its fourth turn
}

TEST_F(TweenTest, SequencesPlaceItemsOnOneTimeline) {
  Node& node = Add("a");
  Trace trace;
  // The timeline: x runs from 0 to 0.2 and the joined y from 0 to 0.4. The next append waits for
  // the longer of the two, so the callback sits at 0.4, the interval ends at 0.6 and the x scale
  // runs until 0.8. Insert takes an absolute time, placing the y scale at 0.1 to 0.2 without
  // moving anything else.
  Sequence sequence = Sequence::Create(trace)
                          .Append(TweenX(node, 100, 0.2f).Ease(Linear))
                          .Join(TweenY(node, 50, 0.4f).Ease(Linear))
                          .AppendCallback(trace.Log("after y"))
                          .AppendInterval(0.2f)
                          .Append(TweenScaleX(node, 3, 0.2f).Ease(Linear).OnStart(trace.Log("scale starts")))
                          .Insert(0.1f, TweenScaleY(node, 2, 0.1f).Ease(Linear))
                          .OnComplete(trace.Log("complete"));
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.8f);
  StepTo(0.1);
  EXPECT_NEAR(node.AnchoredPosition().x, 50, 0.01f);
  EXPECT_NEAR(node.AnchoredPosition().y, 12.5f, 0.01f);
  EXPECT_EQ(node.Scale().y, 1);
  StepTo(0.3);
  EXPECT_EQ(node.AnchoredPosition().x, 100);
  EXPECT_NEAR(node.AnchoredPosition().y, 37.5f, 0.01f);
  EXPECT_EQ(node.Scale().y, 2);
  EXPECT_TRUE(trace.lines.empty());
  StepTo(0.5);
  EXPECT_EQ(trace.lines, std::vector<std::string>{"after y"});
  node.SetScale(Vec2(2, 2));  // the scale item starts from whatever is there when it starts
  StepTo(0.7);
  // Midway from the 2 set at 0.5 seconds to 3. A start captured when the sequence was built would
  // give 2.
  EXPECT_NEAR(node.Scale().x, 2.5f, 0.01f);
  StepTo(0.9);
  EXPECT_EQ(node.Scale().x, 3);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"after y", "scale starts", "complete"}));
}

TEST_F(TweenTest, LoopingSequencesReplayNestedItemsAndCallbacks) {
  Node& node = Add("a");
  Trace trace;
  Sequence inner =
      Sequence::Create(trace).Append(TweenX(node, 10, 0.1f).Ease(Linear)).AppendCallback(trace.Log("inner"));
  // One loop lasts 0.2 seconds: the nested sequence takes x from 0 to 10, then the last item takes
  // it from 10 to 30. At 0.15 that gives 20; at 0.25 the replay is back at 5, because Restart
  // returns to the first start value.
  Sequence::Create(trace)
      .AppendCallback(trace.Log("begin"))
      .Append(inner)
      .Append(TweenX(node, 30, 0.1f).Ease(Linear))
      .Loops(2, LoopType::Restart);
  StepTo(0.05);
  EXPECT_NEAR(node.AnchoredPosition().x, 5, 0.01f);
  StepTo(0.15);
  EXPECT_NEAR(node.AnchoredPosition().x, 20, 0.01f);
  StepTo(0.25);
  EXPECT_NEAR(node.AnchoredPosition().x, 5, 0.01f);  // the second loop starts over
  StepTo(0.5);
  EXPECT_EQ(node.AnchoredPosition().x, 30);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"begin", "inner", "begin", "inner"}));

  Node& bouncer = Add("b");
  // One loop takes y to 20 in 0.2 seconds and the second plays it backwards. The steps below reach
  // 0.25, 0.35 and 0.45 seconds after creation: 15 and 5 on the way down, then 0 after the end.
  Sequence::Create(trace)
      .Append(TweenY(bouncer, 10, 0.1f).Ease(Linear))
      .Append(TweenY(bouncer, 20, 0.1f).Ease(Linear))
      .Loops(2, LoopType::Yoyo);
  frames_.StepSeconds(0.25);
  EXPECT_NEAR(bouncer.AnchoredPosition().y, 15, 0.2f);
  frames_.StepSeconds(0.1);
  EXPECT_NEAR(bouncer.AnchoredPosition().y, 5, 0.2f);
  frames_.StepSeconds(0.1);
  EXPECT_EQ(bouncer.AnchoredPosition().y, 0);
}

TEST_F(TweenTest, KillNeverCompletesAndIsSafeInsideItsOwnCallbacks) {
  Node& node = Add("a");
  Trace trace;
  Tween tween;
  // The handle is declared first and assigned afterwards so that the callbacks can capture it by
  // reference.
  tween = TweenX(node, 100, 1)
              .OnUpdate([&] {
                if (node.AnchoredPosition().x > 30) tween.Kill();
              })
              .OnKill([&] {
                trace.lines.push_back("killed");
                // The tween is already ending, so neither call may run OnKill a second time or
                // reach OnComplete; the trace must hold a single line.
                tween.Kill();
                tween.Complete();
              })
              .OnComplete(trace.Log("complete"));
  StepTo(2);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(trace.lines, std::vector<std::string>{"killed"});
  EXPECT_GT(node.AnchoredPosition().x, 30);
  EXPECT_LT(node.AnchoredPosition().x, 40);

  Tween completed = TweenY(node, 40, 1).OnComplete(trace.Log("completed")).OnKill(trace.Log("not killed"));
  frames_.Step();
  completed.Complete();
  EXPECT_EQ(node.AnchoredPosition().y, 40);
  // Completion has ended the tween, so this kill does nothing and OnKill stays silent.
  completed.Kill();
  EXPECT_EQ(trace.lines.back(), "completed");

  Sequence endless = Sequence::Create(trace).Append(TweenScale(node, 2, 0.1f)).Loops(-1);
  frames_.Step(20);
  // Passing true applies the end values before the tween ends. With endless loops that means the
  // end of a loop, a scale of 2.
  endless.Kill(true);
  EXPECT_EQ(node.Scale(), Vec2(2, 2));
  EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, CompletingAndRestartingASequenceRunsEveryItem) {
  Node& node = Add("a");
  Trace trace;
  Sequence sequence = Sequence::Create(trace)
                          .AppendCallback(trace.Log("first"))
                          .Append(TweenX(node, 10, 0.5f).Delay(0.1f))
                          .AppendCallback(trace.Log("second"))
                          .Append(TweenY(node, 20, 0.5f));
  StepTo(0.3);
  sequence.Restart();
  // Restart puts x back at once, without waiting for a frame.
  EXPECT_EQ(node.AnchoredPosition().x, 0);
  sequence.Complete();
  EXPECT_EQ(node.AnchoredPosition(), Vec2(10, 20));
  // "first" appears twice because the replay after Restart runs it again. "second" had not been
  // reached at 0.3 seconds, so Complete is what runs it.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"first", "first", "second"}));
  EXPECT_FALSE(sequence.IsActive());

  TweenX(node, 0, 1);
  TweenScale(node, 3, 1).Loops(-1);
  frames_.Step();
  KillAllTweens(true);
  EXPECT_EQ(node.AnchoredPosition().x, 0);
  EXPECT_EQ(node.Scale(), Vec2(3, 3));
  EXPECT_EQ(RunningTweenCount(), 0);
}

TEST_F(TweenTest, KillingByTargetSparesTweensNestedInAnotherTargetsSequence) {
  Node& panel = Add("panel");
  Node& item = Add("item");
  Trace trace;
  Tween free = TweenX(item, 100, 1).OnKill(trace.Log("free killed"));
  Sequence sequence = Sequence::Create(panel).Append(TweenY(item, 100, 1)).OnKill(trace.Log("sequence killed"));
  frames_.Step();
  // Two tweens move the item, but one belongs to the panel's sequence, so the count is 1 and y
  // keeps moving.
  EXPECT_EQ(KillTweensOf(item), 1);
  EXPECT_FALSE(free.IsActive());
  EXPECT_TRUE(sequence.IsActive());
  frames_.Step(10);
  EXPECT_GT(item.AnchoredPosition().y, 0);
  // Killing the sequence also stops the tween nested in it, which the unchanged y confirms ten
  // frames later.
  EXPECT_EQ(KillTweensOf(panel), 1);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"free killed", "sequence killed"}));
  float y = item.AnchoredPosition().y;
  frames_.Step(10);
  EXPECT_EQ(item.AnchoredPosition().y, y);
}

TEST_F(TweenTest, EndsSilentlyWithItsTargetOrOwnerAndWhenItsLinkIsInactive) {
  Node& node = Add("a");
  Node& owner = Add("owner");
  bool called = false;
  Tween withTarget = TweenX(node, 100, 1).OnKill([&] { called = true; }).OnComplete([&] { called = true; });
  // The root outlives this test's steps, so the destroyed owner is the sole reason for this tween
  // to end.
  Tween withOwner = TweenY(Root(), 100, 1).Owner(owner).OnKill([&] { called = true; });
  frames_.Step();
  node.Destroy();
  owner.Destroy();
  frames_.Step(2);
  EXPECT_FALSE(withTarget.IsActive());
  EXPECT_FALSE(withOwner.IsActive());
  EXPECT_FALSE(called);

  Node& panel = Add("panel");
  Node& child = panel.AddChild("child");
  bool killed = false;
  // Unlike destruction, an inactive link counts as a kill and does run OnKill. The linked panel is
  // the parent here, not the node being scaled.
  Tween linked = TweenScale(child, 2, 1).KillWhenInactive(panel).OnKill([&] { killed = true; });
  frames_.Step(2);
  panel.SetActive(false);
  frames_.Step();
  EXPECT_TRUE(killed);
  EXPECT_FALSE(linked.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  Node& node = Add("a");
  TweenX(node, 100, 0.5f).Unscaled();
  TweenY(node, 100, 0.5f);
  FrameTime::SetTimeScale(0);
  // Frames still pass at time scale 0, so the unscaled x finishes while y does not leave 0.
  StepTo(0.6);
  EXPECT_EQ(node.AnchoredPosition(), Vec2(100, 0));
  FrameTime::SetTimeScale(1);
}

TEST_F(TweenTest, PauseAndRestart) {
  Node& node = Add("a");
  Tween tween = TweenX(node, 100, 0.4f).Ease(Linear);
  StepTo(0.1);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  StepTo(0.3);
  // The pause kept x at a quarter of its way. Another 0.1 seconds after Play makes 50, so the 0.2
  // seconds spent paused do not count.
  EXPECT_NEAR(node.AnchoredPosition().x, 25, 0.01f);
  tween.Play();
  StepTo(0.4);
  EXPECT_NEAR(node.AnchoredPosition().x, 50, 0.01f);
  tween.Restart();
  EXPECT_EQ(node.AnchoredPosition().x, 0);
  StepTo(0.5);
  EXPECT_NEAR(node.AnchoredPosition().x, 25, 0.01f);
}

TEST_F(TweenTest, PunchShakeAndPathEndWhereTheyShould) {
  Node& punched = Add("punched");
  Node& shaken = Add("shaken");
  Node& traveller = Add("traveller");
  punched.SetScale(Vec2(1, 1));
  // A backward swing at full strength could reach 0.5; halved, it stays around 0.75, hence the
  // lower limit of 0.7 below.
  PunchScale(punched, {0.5f, 0.5f}, 0.5f, 6, 0.5f);
  ShakePosition(shaken, {20, 10}, 0.5f, 8);
  TweenPath(traveller, {{100, 0}, {100, 100}}, 0.5f, PathType::Linear).Ease(Linear);
  float largest = 1, smallest = 1, farthest = 0;
  bool passedCorner = false;
  for (int frame = 0; frame < 40; ++frame) {
    frames_.Step();
    largest = std::max(largest, punched.Scale().x);
    smallest = std::min(smallest, punched.Scale().x);
    farthest = std::max(farthest, std::abs(shaken.AnchoredPosition().x));
    EXPECT_LE(std::abs(shaken.AnchoredPosition().y), 10.01f);
    // The path is 200 units long and takes 0.5 seconds, 400 units a second. Within 4 units on
    // either side of the corner it spends 0.02 seconds, so a frame must be shorter than that for
    // the check to catch it.
    passedCorner = passedCorner || glm::length(traveller.AnchoredPosition() - Vec2(100, 0)) < 4;
  }
  EXPECT_GT(largest, 1.2f);
  EXPECT_LT(smallest, 1);
  EXPECT_GT(smallest, 0.7f);  // the backward swings are halved
  EXPECT_GT(farthest, 2);
  EXPECT_LE(farthest, 20.01f);
  EXPECT_TRUE(passedCorner);
  EXPECT_EQ(punched.Scale(), Vec2(1, 1));
  EXPECT_EQ(shaken.AnchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(traveller.AnchoredPosition(), Vec2(100, 100));
}

// Awaiting yields true for a completed tween and false for a killed one. The handle is taken by
// value and so lives in the coroutine, while the results are a pointer that must stay valid until
// the task ends.
Task<> AwaitTween(Tween tween, std::vector<bool>* results) { results->push_back(co_await tween); }

TEST_F(TweenTest, AwaitingResumesOnCompletionAndOnKill) {
  Node& node = Add("a");
  std::vector<bool> results;
  Task<> completes = AwaitTween(TweenX(node, 10, 0.2f), &results);
  Tween killed = TweenY(node, 10, 1);
  Task<> isKilled = AwaitTween(killed, &results);
  Tween orphan = TweenScale(node, 2, 1).Owner(Root().AddChild("owner"));
  Task<> stopped = AwaitTween(orphan, &results);
  frames_.Step(5);
  killed.Kill();
  // The kill resumes the waiting task within the call, before another frame is stepped.
  EXPECT_EQ(results, std::vector<bool>{false});
  stopped.Stop();  // the tween goes on, and its end later reaches no one
  StepTo(0.5);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_TRUE(orphan.IsActive());
  // Child 0 is "a" and child 1 is "owner", in the order they were added.
  Root().Child(1).Destroy();
  frames_.Step(2);
  EXPECT_FALSE(orphan.IsActive());
  EXPECT_TRUE(completes.Succeeded());
  EXPECT_TRUE(isKilled.Succeeded());
  // The task runs as far as it can when called, so with nothing to wait for it has finished before
  // a frame passes.
  EXPECT_TRUE(AwaitTween(killed, &results).Succeeded());  // an ended tween does not wait
}

// The inner tween can be awaited through its own handle even though the sequence runs it. It ends
// at 0.1 seconds, the sequence at 0.3 after its interval, and the y tween made then would last
// until 0.4. The node is used again after two awaits, so it must still exist.
Task<> PlayInTurn(Node* node, std::vector<std::string>* trace) {
  Tween inner = TweenX(*node, 10, 0.1f);
  Sequence sequence = Sequence::Create(*node).Append(inner).AppendInterval(0.2f);
  trace->push_back(co_await inner ? "inner done" : "inner killed");
  trace->push_back(co_await sequence ? "sequence done" : "sequence killed");
  trace->push_back(co_await TweenY(*node, 10, 0.1f) ? "y done" : "y killed");
}

TEST_F(TweenTest, SequencesAndTheirItemsAreAwaitable) {
  Node& node = Add("a");
  std::vector<std::string> trace;
  Task<> task = PlayInTurn(&node, &trace);
  StepTo(0.2);
  EXPECT_EQ(trace, std::vector<std::string>{"inner done"});
  StepTo(0.35);
  EXPECT_EQ(trace, (std::vector<std::string>{"inner done", "sequence done"}));
  // At 0.35 seconds the y tween is still running, so killing it resumes the task with false.
  KillTweensOf(node);
  EXPECT_EQ(trace, (std::vector<std::string>{"inner done", "sequence done", "y killed"}));
  EXPECT_TRUE(task.Succeeded());
}

TEST_F(TweenTest, MisuseIsLoggedAndLeavesTweensAlone) {
  LogCapture log;
  Node& node = Add("a");
  Tween started = TweenX(node, 10, 1);
  frames_.Step();
  Tween nested = TweenY(node, 10, 1);
  // Of these three appends the middle one is accepted: the first tween has already started, and
  // the last is in the sequence already.
  Sequence sequence = Sequence::Create(node).Append(started).Append(nested).Append(nested);
  nested.Kill();
  nested.Delay(3);
  Sequence::Create(node).Append(TweenScale(node, 2, 1).Loops(-1));
  // This frame starts the sequence, which is what makes the append below a misuse.
  frames_.Step();
  sequence.Append(TweenScale(node, 3, 1));
  EXPECT_TRUE(log.Contains("a tween that has started cannot join a sequence"));
  EXPECT_TRUE(log.Contains("a tween can be in one sequence only"));
  EXPECT_TRUE(log.Contains("A tween inside a sequence is stopped through its sequence"));
  EXPECT_TRUE(log.Contains("The timing of a tween inside a sequence is set before it joins"));
  EXPECT_TRUE(log.Contains("an endless tween cannot join a sequence"));
  EXPECT_TRUE(log.Contains("a sequence that has started takes no more items"));
  Tween endlessDelay = TweenX(node, 1, NAN).Delay(INFINITY);
  EXPECT_TRUE(log.Contains("A time of nan seconds is taken as 0"));
  frames_.Step();
  // Ending within one frame shows that the infinite delay was dropped as well as the nan duration.
  EXPECT_FALSE(endlessDelay.IsActive());
  EXPECT_TRUE(started.IsActive());
  EXPECT_TRUE(nested.IsActive());
  // The refused items add no time; the one second comes from the nested tween.
  EXPECT_FLOAT_EQ(sequence.Duration(), 1);
}

TEST_F(TweenTest, CallbacksMayReplaceThemselvesAndOnesThatThrowAreLogged) {
  LogCapture log;
  Node& node = Add("a");
  int updates = 0;
  Tween replacing;
  // The first frame adds 1 and swaps the callback while it is running; the second frame runs the
  // new one and adds 10, giving 11.
  replacing = TweenX(node, 5, 1).OnUpdate([&] {
    ++updates;
    replacing.OnUpdate([&] { updates += 10; });
  });
  TweenY(node, 5, 0.1f).OnUpdate([] { throw std::runtime_error("bad frame"); });
  frames_.Step(2);
  EXPECT_EQ(updates, 11);
  EXPECT_TRUE(log.Contains("[Tween] A callback threw: bad frame"));
  StepTo(0.2);
  // A callback that throws does not stop its tween from reaching its end.
  EXPECT_EQ(node.AnchoredPosition().y, 5);
}

// Tweens and sequences that kill, complete, restart and make one another from their callbacks, on nodes that are
// destroyed under them: the sanitizers watch for any use of what has ended.
TEST_F(TweenTest, SurvivesCallbacksThatChurnTweensAndTargets) {
  // The fixed seed gives the same choices on every run of the same build.
  std::mt19937 random(7);
  // Get on these references is checked for null before use, since nodes are destroyed during the
  // run.
  std::vector<Ref<Node>> nodes;
  std::vector<TweenHandle> handles;
  // The size must be at least 1, because size - 1 would wrap around for 0.
  auto pick = [&](size_t size) { return std::uniform_int_distribution<size_t>(0, size - 1)(random); };
  // Returns a copy, because a callback run through the handle may push to the vector and move its
  // elements.
  auto anyHandle = [&]() -> TweenHandle { return handles.empty() ? TweenHandle() : handles[pick(handles.size())]; };
  // Tweens copy this function, but it refers to the locals above, so the tweens must end before
  // those go out of scope.
  std::function<void()> churn = [&] {
    switch (pick(5)) {
      case 0:
        anyHandle().Kill();
        break;
      case 1:
        anyHandle().Complete();
        break;
      case 2:
        anyHandle().Restart();
        break;
      case 3:
        if (Node* node = nodes[pick(nodes.size())].Get()) handles.push_back(TweenX(*node, 5, 0.05f));
        break;
      default:
        if (Node* node = nodes[pick(nodes.size())].Get()) KillTweensOf(*node);
        break;
    }
  };
  for (int i = 0; i < 12; ++i) nodes.emplace_back(Add("n" + std::to_string(i)));
  for (int frame = 0; frame < 240; ++frame) {
    Node* node = nodes[pick(nodes.size())].Get();
    // The replacement is not stored in nodes, so destroyed entries stay null and later picks can
    // land on them again.
    if (!node) node = &Add("late");
    if (frame % 3 == 0) {
      handles.push_back(TweenScale(*node, 2, 0.1f).OnUpdate(churn).OnKill(churn).OnComplete(churn));
    } else if (frame % 3 == 1) {
      Sequence sequence = Sequence::Create(*node)
                              .Append(TweenY(*node, 3, 0.05f).OnStart(churn))
                              .AppendCallback(churn)
                              .Join(TweenRotation(*node, 90, 0.05f))
                              .Loops(2, LoopType::Yoyo)
                              .OnKill(churn);
      handles.push_back(sequence);
    } else if (pick(4) == 0) {
      node->Destroy();
    }
    frames_.Step();
  }
  // Killing runs churn once more, which may make or end further tweens; the count must be 0 all
  // the same.
  KillAllTweens();
  frames_.Step();
  EXPECT_EQ(RunningTweenCount(), 0);
  for (const TweenHandle& handle : handles) EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, SteppingRunningTweensAllocatesNothing) {
  std::vector<Node*> nodes;
  for (int i = 0; i < 50; ++i) nodes.push_back(&Add("n" + std::to_string(i)));
  for (Node* node : nodes) {
    TweenX(*node, 100, 0.3f).Loops(-1, LoopType::Yoyo);
    // Items inside a sequence are not counted on their own, so 50 nodes give 100 running tweens:
    // one plain tween and one sequence each.
    Sequence::Create(*node).Append(TweenScale(*node, 2, 0.2f)).Join(PunchRotation(*node, 10, 0.2f)).Loops(-1);
  }
  // These frames let the tweens start before counting begins, so the claim covers stepping and not
  // starting.
  frames_.Step(3);
  allocations = 0;
  counting = true;
  // Sixty frames span several of the 0.2 second loops, so beginning a new loop must not allocate
  // either.
  frames_.Step(60);
  // Counting stops before the checks, which may allocate themselves.
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(RunningTweenCount(), 100);
}

}  // namespace
}  // namespace lorimend
