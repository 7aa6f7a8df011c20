/*
 * Checks the preview player at two levels: the plain functions that group beats, time the typing
 * and read colours, and the whole player running on a real two-second video with stepped frames. A
 * test fills the shared chapter with scenes and segments, calls Start, and then steps frames until
 * the state it waits for appears. In pause mode a group of beats holds the video until Next or a
 * choice has passed each beat; in subtitle mode lines come and go with the video's clock. Beat
 * times lie on the scene's timeline, so a later segment's start is subtracted to get the time in
 * its video.
 */
#include "devtools/preview/StoryRuntimePlayer.h"

#include "engine/media/AudioSource.h"
#include "engine/media/VideoImage.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "testing/MediaTesting.h"
#include "testing/OffscreenRenderer.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace lorimend {
namespace {

using testing::MediaPath;

// The player acts once a frame, so a moment it picks can lie up to this long after the exact time;
// the tolerances below are built from it.
constexpr float FRAME = testing::SteppedFrames::FRAME_SECONDS;
// The test video lasts two seconds.
constexpr float VIDEO_SECONDS = 2;

// The default length of 4 s outlasts the two-second video, so tests in which a line has to end
// pass a shorter one.
StoryClip Beat(ContentType type, float start, std::string text = "", float dur = 4) {
  StoryClip clip;
  clip.contentType = type;
  clip.start = start;
  clip.dur = dur;
  clip.text = std::move(text);
  return clip;
}

// Fills the clip's single variable and delta. A clip can carry a list of further deltas too, which
// a test adds itself.
StoryClip AutoStat(float start, std::string varId, float delta) {
  StoryClip clip = Beat(ContentType::AutoStat, start);
  clip.varId = std::move(varId);
  clip.delta = delta;
  return clip;
}

class StoryRuntimePlayerTest : public testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // Loaded once per test and shared by the segments, so a test with several segments still waits
    // for a single load.
    video = Await(VideoClip::LoadAsync(MediaPath("counted.mp4")));
    chapter = std::make_shared<StoryCreatorData>();
    // The colours cover a value with a hash, one without, an unreadable one and an empty one. No
    // test changes "quiet", so it stands for a variable whose bar must not appear.
    for (auto [id, name, color] : {std::tuple{"courage", "Courage", "#FF8A4C"},
                                   {"trust", "Trust", "5AC8FA"},
                                   {"resolve", "Resolve", "nonsense"},
                                   {"quiet", "Quiet", ""}}) {
      StoryVariable& variable = chapter->variables.emplace_back();
      variable.id = id;
      variable.name = name;
      variable.color = color;
    }
    chapter->actors.emplace_back().id = "mara";
    chapter->actors.back().name = "Mara";
  }

  // The reference points into the chapter's list, which may move its scenes as it grows; tests
  // therefore finish one scene's segments before they add the next scene.
  StoryScene& AddScene(std::string id, SceneMode mode = SceneMode::Pause) {
    StoryScene& scene = chapter->scenes.emplace_back();
    scene.id = std::move(id);
    scene.mode = mode;
    return scene;
  }

  // Fading is off by default so that the picture is clear from the start. The returned segment
  // lets a test set the rarer fields, such as the speed, before the player starts.
  VideoSegment& AddSegment(StoryScene& scene, std::vector<StoryClip> clips, float start = 0, bool loop = false) {
    VideoSegment& segment = scene.segments.emplace_back();
    segment.videoClip = video;
    segment.start = start;
    segment.isLoop = loop;
    segment.fadeIn = false;
    segment.clips = std::move(clips);
    return segment;
  }

  // The node stays inactive until the media components and the chapter are in place, because the
  // player builds its screen from the chapter when it wakes. Play on awake is off, so the video
  // and sound wait for the player's command. One frame is stepped before the player is handed
  // back.
  StoryRuntimePlayer& Start(std::shared_ptr<const StoryCreatorData> story) {
    Node& node = Root().AddChild("preview", false);
    node.Add<VideoPlayer>().SetPlayOnAwake(false);
    node.Add<AudioSource>().SetPlayOnAwake(false);
    auto& player = node.Add<StoryRuntimePlayer>();
    player.storyData = std::move(story);
    node.SetActive(true);
    frames.Step();
    return player;
  }
  StoryRuntimePlayer& Start() { return Start(chapter); }

  VideoPlayer& Video(StoryRuntimePlayer& player) { return *player.GetNode().Get<VideoPlayer>(); }
  // The node's first audio source plays sound beats; the player adds the second, for voices.
  AudioSource& Sound(StoryRuntimePlayer& player, size_t which) {
    // Collects the audio sources in component order, so index 0 is the one added by Start. Asking
    // for one that is not there throws and fails the test.
    std::vector<AudioSource*> sources;
    for (size_t index = 0; index < player.GetNode().ComponentCount(); ++index) {
      if (auto* source = dynamic_cast<AudioSource*>(&player.GetNode().ComponentAt(index))) sources.push_back(source);
    }
    return *sources.at(which);
  }
  bool NextShown(StoryRuntimePlayer& player) { return player.Canvas()->NextButtonObject().ActiveSelf(); }
  // The player holds when either Next is shown or the choice column has buttons. Both helpers read
  // the canvas, so they need a player that was started with a chapter.
  bool Held(StoryRuntimePlayer& player) { return NextShown(player) || player.Canvas()->ChoicePanel().ChildCount(); }
  std::string Dialogue(StoryRuntimePlayer& player) { return player.Canvas()->DialogueText().Text(); }

  // Frames until the condition holds; false when it never does within the limit.
  bool StepUntil(const std::function<bool()>& done, int limit = testing::FRAME_LIMIT) {
    // The condition is tested before each step, so one that holds already costs no frame, and once
    // more after the last step.
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      frames.Step();
    }
    return done();
  }

  std::shared_ptr<VideoClip> video;
  // The player shares this object through its story pointer, so edits belong before Start or after
  // that player is destroyed.
  std::shared_ptr<StoryCreatorData> chapter;
};

// Distance is measured from the group's first beat, not from the one before: 0.8 lies 0.4 after
// the beat at 0.4 but 0.8 after the one at 0, so it opens a new group. In float, 1.3 comes out
// just under 0.5 after 0.8 and joins it, while 2.5 lies exactly 0.5 after 2 and does not.
TEST(PreviewBeats, GroupsPausingBeatsByTheirDistanceToTheGroupsFirstBeat) {
  StoryScene scene;
  StoryClip line = Beat(ContentType::Narration, 0.2f, "auto");
  line.isAuto = true;
  scene.segments.emplace_back().clips = {Beat(ContentType::Dialogue, 0),        line,
                                         Beat(ContentType::Pause, 0.4f),        AutoStat(0.6f, "courage", 1),
                                         Beat(ContentType::Choice, 0.8f),       Beat(ContentType::SFX, 1),
                                         Beat(ContentType::MissionStart, 1.3f), Beat(ContentType::Dialogue, 2),
                                         Beat(ContentType::Dialogue, 2.5f)};
  PauseModeGroups plan = PreviewBeats::BuildPauseModeGroups(PreviewBeats::SceneBeats(scene));
  std::vector<std::vector<float>> starts;
  for (const auto& group : plan.groups) {
    starts.emplace_back();
    for (const RuntimeBeat& beat : group) starts.back().push_back(beat.clip->start);
  }
  // A beat a whole window after the group's first starts a group of its own, as it does in the game.
  EXPECT_EQ(starts, (std::vector<std::vector<float>>{{0, 0.4f}, {0.8f, 1.3f}, {2}, {2.5f}}));
  // The automatic line has a list of its own. The stat change and the sound are in neither list,
  // since they do not wait for the reader.
  ASSERT_EQ(plan.autoBeats.size(), 1u);
  EXPECT_EQ(plan.autoBeats[0].clip->text, "auto");
}

TEST(PreviewBeats, OrdersBeatsBySegmentStartThenAsEachSegmentListsThem) {
  StoryScene scene;
  scene.segments.resize(2);
  scene.segments[0].start = 5;
  // The beat at 5.5 stands before the one at 5.1 on purpose: the segment's own order is kept, not
  // sorted by time. The other segment keeps its default start and so comes first, although it is
  // listed second.
  scene.segments[0].clips = {Beat(ContentType::Dialogue, 5.5f, "late"), Beat(ContentType::Dialogue, 5.1f, "later")};
  scene.segments[1].clips = {Beat(ContentType::Dialogue, 1, "first")};
  std::vector<std::string> texts;
  for (const RuntimeBeat& beat : PreviewBeats::SceneBeats(scene)) texts.push_back(beat.clip->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "late", "later"}));
}

TEST(PreviewBeats, TypingSpeedFollowsTheBeatsMode) {
  struct Case {
    int mode;
    float manual, autoDuration;
    int characters;
    float expected;
  };
  // The result is seconds per character. Mode 1 takes the manual value, held between 0.005 and
  // 0.15. Mode 0 divides the duration by the length, 1.2 / 40 = 0.03, and goes no lower: 0.1 / 10
  // = 0.01 is raised to 0.03. An empty text gives 0.03 as well, so nothing is divided by zero.
  for (auto [mode, manual, autoDuration, characters, expected] : {Case{1, 0.001f, 0, 5, 0.005f},
                                                                  {1, 0.5f, 0, 5, 0.15f},
                                                                  {0, 0, 1.2f, 40, 0.03f},
                                                                  {0, 0, 0.1f, 10, 0.03f},
                                                                  {0, 0, 2.5f, 0, 0.03f}}) {
    StoryClip clip = Beat(ContentType::Dialogue, 0, std::string(characters, 'a'));
    clip.textSpeedMode = mode;
    clip.textManualSpeed = manual;
    clip.textAutoDuration = autoDuration;
    EXPECT_FLOAT_EQ(PreviewBeats::TypingSpeed(clip), expected) << mode << " " << characters;
  }
  // Length counts characters, not bytes. The text has three characters in five UTF-8 bytes, so 0.3
  // s gives 0.1 each, where bytes would give 0.06. The prefix likewise must not cut an accented
  // letter in half.
  StoryClip accented = Beat(ContentType::Dialogue, 0, "héé");
  accented.textAutoDuration = 0.3f;
  EXPECT_FLOAT_EQ(PreviewBeats::TypingSpeed(accented), 0.1f);
  EXPECT_EQ(PreviewBeats::CharacterPrefix("héé", 2), "hé");
}

TEST(PreviewStatBars, ReadsHexColoursWithAnyLeadingHashes) {
  struct Case {
    const char* text;
    Color expected;
  };
  // Three or four digits are the short form, in which each digit is doubled: the final 8 of
  // "#0F08" becomes 0x88 and sets the alpha. Empty and unreadable texts give white.
  for (auto [text, expected] : {Case{"", Color::White()},
                                {"##FF0000", Color{1, 0, 0, 1}},
                                {"00f", Color{0, 0, 1, 1}},
                                {"#0F08", Color{0, 1, 0, 0x88 / 255.f}},
                                {"#zzzzzz", Color::White()}}) {
    Color color = PreviewStatBars::ParseColorFromHex(text);
    EXPECT_FLOAT_EQ(color.r, expected.r) << text;
    EXPECT_FLOAT_EQ(color.g, expected.g) << text;
    EXPECT_FLOAT_EQ(color.b, expected.b) << text;
    EXPECT_FLOAT_EQ(color.a, expected.a) << text;
  }
}

TEST_F(StoryRuntimePlayerTest, ReleasesAGroupJustBeforeItsStartWhileTheVideoPlays) {
  AddSegment(AddScene("s"), {Beat(ContentType::Dialogue, 1.5f, "Ticket, love.")}).vidIn = 0.3f;
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
  // The segment enters its video at 0.3 s, so that much is taken off to compare with the beat's
  // time of 1.5.
  double videoTime = Video(player).Time() - 0.3;
  EXPECT_GE(videoTime, 1.5 - StoryRuntimePlayer::RELEASE_LEAD - 1e-4);
  // The release falls on the first frame at or past the lead time, so it may come up to one frame
  // late but not early.
  EXPECT_LT(videoTime, 1.5 - StoryRuntimePlayer::RELEASE_LEAD + FRAME);
  EXPECT_FALSE(Video(player).IsPlaying());
}

TEST_F(StoryRuntimePlayerTest, APausedVideoReleasesNoGroup) {
  AddSegment(AddScene("s"), {Beat(ContentType::Dialogue, 0.5f, "Never now")});
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return Video(player).IsPlaying(); }));
  player.Pause();
  // Far longer than the 0.5 s to the beat: groups follow the video's clock, not the time that has
  // passed.
  frames.StepSeconds(1.5);
  EXPECT_FALSE(Held(player));
  // The player still counts as playing; a pause halts the video without ending the run.
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(StoryRuntimePlayerTest, TypesAHeldLineThenFillsNextBeforeItCanBePressed) {
  StoryClip line = Beat(ContentType::Dialogue, 0.2f, "Hi there");
  line.actorId = "mara";
  line.textSpeedMode = PreviewBeats::MANUAL_SPEED_MODE;
  line.textManualSpeed = 0.05f;
  // The three beats lie within 0.2 s and form one group, so the video stays held while Next goes
  // from one to the following.
  AddSegment(AddScene("s"), {line, Beat(ContentType::Dialogue, 0.3f, ""), Beat(ContentType::Pause, 0.4f)});
  StoryRuntimePlayer& player = Start();
  PreviewCanvas& canvas = *player.Canvas();
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
  EXPECT_EQ(canvas.SpeakerLabel().PlainText(), "Mara");
  // Eight characters at 0.05 s each take 0.4 s, so after 0.2 s the line is partly typed and Next
  // is still locked.
  frames.StepSeconds(0.2);
  EXPECT_GT(Dialogue(player).size(), 0u);
  EXPECT_LT(Dialogue(player).size(), 8u);
  EXPECT_EQ(canvas.NextButtonText().Text(), "...");
  EXPECT_FALSE(canvas.NextButton().Interactable());

  ASSERT_TRUE(StepUntil([&] { return canvas.NextButton().Interactable(); }));
  EXPECT_EQ(Dialogue(player), "Hi there");
  EXPECT_EQ(canvas.NextButtonText().Text(), "Next");
  player.OnNextPressed();

  // The empty line is complete at once: only the fill runs, over 0.8 s.
  EXPECT_EQ(Dialogue(player), "");
  EXPECT_EQ(canvas.SpeakerLabel().Text(), "");
  frames.StepSeconds(0.4);
  // Half of the 0.8 s has passed, so the fill stands at 0.5, give or take two frames' worth.
  EXPECT_NEAR(canvas.NextFill().AnchorMax().x, 0.5f, 2 * FRAME / StoryRuntimePlayer::NEXT_FILL_DURATION);
  EXPECT_EQ(canvas.NextButtonText().Text(), "...");
  frames.StepSeconds(0.4 + FRAME);
  EXPECT_TRUE(canvas.NextButton().Interactable());
  player.OnNextPressed();

  // A pause beat offers Next full at once.
  EXPECT_TRUE(canvas.NextButton().Interactable());
  EXPECT_FLOAT_EQ(canvas.NextFill().AnchorMax().x, 1);
  player.OnNextPressed();
  EXPECT_FALSE(NextShown(player));
  // The last Next hides the button at once, but the video is seen running again only after a
  // frame.
  frames.Step();
  EXPECT_TRUE(Video(player).IsPlaying());
}

TEST_F(StoryRuntimePlayerTest, StatBarsAppearOnTheFirstDeltaAndShowTheValueOutOfAHundred) {
  StoryClip raised = AutoStat(0.3f, "courage", 100);
  // The clip's own delta and its list add up: 100 + 50 gives 150.
  raised.varDeltas = {{"courage", 50}};
  AddSegment(AddScene("s"),
             {AutoStat(0.1f, "trust", -20), raised, AutoStat(0.5f, "resolve", 42.6f), AutoStat(0.6f, "nobody", 5)});
  StoryRuntimePlayer& player = Start();
  // "resolve" changes last of the three variables with bars, so once it has moved the other two
  // have their values.
  ASSERT_TRUE(StepUntil([&] { return player.GetVariable("resolve") != 0; }));
  PreviewStatBars& bars = *player.StatBars();
  struct Case {
    const char* id;
    const char* label;
    float fill;
  };
  // The label shows the true value, rounded, while the fill is limited to the range 0 to 1: -20
  // fills nothing, 150 fills the bar, and 42.6 reads 43 but fills 0.426.
  for (auto [id, label, fill] :
       {Case{"trust", "Trust: -20", 0}, {"courage", "Courage: 150", 1}, {"resolve", "Resolve: 43", 0.426f}}) {
    ASSERT_NE(bars.Bar(id), nullptr) << id;
    EXPECT_EQ(bars.BarLabel(id)->Text(), label);
    EXPECT_NEAR(bars.Bar(id)->GetNode().AnchorMax().x, fill, 1e-4) << id;
  }
  EXPECT_EQ(bars.Bar("quiet"), nullptr);
  Node& row = player.Canvas()->StatRow();
  ASSERT_EQ(row.ChildCount(), 3u);
  // Bars stand in the order of their first change, not of the chapter's list, which names Courage
  // before Trust.
  EXPECT_EQ(row.Child(0).Name(), "Trust");
  EXPECT_EQ(row.Child(1).Name(), "Courage");
  EXPECT_EQ(bars.Bar("resolve")->GetColor(), Color::White());
  EXPECT_FLOAT_EQ(player.GetVariable("nobody"), 0);
}

TEST_F(StoryRuntimePlayerTest, AutoStatsApplyAgainEachTimeTheirSceneStarts) {
  AddSegment(AddScene("s"), {AutoStat(0.1f, "courage", 5)});
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return player.GetVariable("courage") == 5; }));
  // A jump to the scene that is already playing restarts it. Values are kept across the jump, so
  // the second pass takes courage from 5 to 10.
  player.JumpToScene(0);
  ASSERT_TRUE(StepUntil([&] { return player.GetVariable("courage") == 10; }));
  // The chapter has one scene, so index 3 is out of range and the jump is ignored.
  player.JumpToScene(3);
  EXPECT_EQ(player.GetCurrentSceneIndex(), 0);
}

TEST_F(StoryRuntimePlayerTest, LoopSegmentsPassTheirGroupsUnseenAndAreSkipped) {
  StoryClip line = Beat(ContentType::Dialogue, 0.3f, "unseen");
  line.varDeltas = {{"courage", 7}};
  StoryScene& looping = AddScene("looping");
  // A looping segment would never end by itself, so its groups do not hold. Their changes still
  // count, which is why courage reaches 7 without a press.
  AddSegment(looping, {line}, 0, true);
  AddSegment(looping, {}, 0.5f, true);
  AddSegment(AddScene("after"), {Beat(ContentType::Pause, 0.5f)});
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return player.GetCurrentSceneIndex() == 1; }));
  EXPECT_FLOAT_EQ(player.GetVariable("courage"), 7);
  // The scene after the loops holds at its beat as usual, so passing groups unheld does not carry
  // over.
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
}

TEST_F(StoryRuntimePlayerTest, SubtitleModeShowsTheEarlierOfTwoOverlappingLines) {
  StoryClip later = Beat(ContentType::Dialogue, 0.5f, "second", 1);
  later.actorId = "mara";
  AddSegment(AddScene("s", SceneMode::Subtitle), {Beat(ContentType::Narration, 0.1f, "first", 1), later});
  StoryRuntimePlayer& player = Start();
  // The lines run from 0.1 to 1.1 and from 0.5 to 1.5. At 0.8 both are due and the earlier one
  // wins; at 1.2 just the second is left.
  ASSERT_TRUE(StepUntil([&] { return Video(player).Time() >= 0.8; }));
  EXPECT_EQ(Dialogue(player), "first");
  EXPECT_EQ(player.Canvas()->SpeakerLabel().Text(), "");
  ASSERT_TRUE(StepUntil([&] { return Video(player).Time() >= 1.2; }));
  EXPECT_EQ(Dialogue(player), "second");
  EXPECT_EQ(player.Canvas()->SpeakerLabel().PlainText(), "Mara");
  EXPECT_FALSE(NextShown(player));
}

TEST_F(StoryRuntimePlayerTest, EndsAfterTheLastSceneKeepingItsBarsAndPlayRestartsThatScene) {
  AddSegment(AddScene("first", SceneMode::Subtitle), {AutoStat(0.1f, "courage", 1)});
  AddSegment(AddScene("last", SceneMode::Subtitle), {});
  StoryRuntimePlayer& player = Start();
  // Subtitle scenes hold nothing, so the run reaches its end without a press. The index stays on
  // the last scene, which is why Play starts that one and not the first.
  ASSERT_TRUE(StepUntil([&] { return !player.IsPlaying(); }));
  EXPECT_EQ(player.GetCurrentSceneIndex(), 1);
  EXPECT_NE(player.StatBars()->Bar("courage"), nullptr);
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.GetCurrentSceneIndex(), 1);
}

TEST_F(StoryRuntimePlayerTest, OnlyThePickedOptionsChangesApplyAndItsSceneStarts) {
  StoryClip choice = Beat(ContentType::Choice, 0.2f);
  choice.title = "What now?";
  // This change sits on the choice itself, not on an option. It must not be applied, or courage
  // would be off by 100 after either pick.
  choice.varDeltas = {{"courage", 100}};
  choice.options.resize(2);
  choice.options[0].label = "Stay";
  choice.options[0].varDeltas = {{"courage", 3}};
  choice.options[1].label = "Run";
  choice.options[1].toSceneId = "away";
  AddSegment(AddScene("ask"), {choice});
  // Both target scenes pause late in their video, which keeps the player there while its scene
  // index is checked.
  AddSegment(AddScene("next"), {Beat(ContentType::Pause, 1.5f)});
  AddSegment(AddScene("away"), {Beat(ContentType::Pause, 1.5f)});

  for (int pick : {0, 1}) {
    SCOPED_TRACE(pick);
    // Each pick gets a new player with fresh values, and the old one is destroyed before the next
    // round.
    StoryRuntimePlayer& player = Start();
    Node& column = player.Canvas()->ChoicePanel();
    ASSERT_TRUE(StepUntil([&] { return column.ChildCount() == 2; }));
    EXPECT_EQ(player.Canvas()->SpeakerLabel().PlainText(), "What now?");
    column.Child(pick).Get<Button>()->Clicked.Emit();
    EXPECT_FLOAT_EQ(player.GetVariable("courage"), pick == 0 ? 3 : 0);
    // The option's own scene starts at once; without one, the next in the list follows the video's end.
    EXPECT_TRUE(StepUntil([&] { return player.GetCurrentSceneIndex() == (pick == 0 ? 1 : 2); }));
    player.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(StoryRuntimePlayerTest, AVideoThatEndsLoadsTheNextSegmentThenTheNextScene) {
  // Only automatic lines: nothing ever holds the video.
  StoryClip line = Beat(ContentType::Narration, 0.2f, "Fog", 1);
  line.isAuto = true;
  line.textSpeedMode = PreviewBeats::MANUAL_SPEED_MODE;
  StoryScene& lines = AddScene("lines");
  AddSegment(lines, {line});
  // Beats on the scene's timeline: this one lies 0.3 s into the second video.
  AddSegment(lines, {Beat(ContentType::Pause, VIDEO_SECONDS + 0.3f)}, VIDEO_SECONDS);
  AddSegment(AddScene("after", SceneMode::Subtitle), {});
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return Dialogue(player) == "Fog"; }));
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
  EXPECT_EQ(player.GetCurrentSceneIndex(), 0);
  EXPECT_NEAR(Video(player).Time(), 0.3 - StoryRuntimePlayer::RELEASE_LEAD, FRAME + 1e-4);
  // This was the last beat, so the second video runs to its end and, with no segment left, the
  // next scene starts.
  player.OnNextPressed();
  ASSERT_TRUE(StepUntil([&] { return player.GetCurrentSceneIndex() == 1; }));
}

TEST_F(StoryRuntimePlayerTest, ALoopSegmentGivesWayToALaterSegmentThatHoldsGroups) {
  StoryClip line = Beat(ContentType::Dialogue, 0.3f, "unseen");
  line.varDeltas = {{"courage", 7}};
  StoryScene& scene = AddScene("s");
  AddSegment(scene, {line}, 0, true);
  // A later segment with a group is a reason to stay in the scene. The loop is left for that
  // segment, whereas a scene with nothing but loops is left altogether.
  AddSegment(scene, {Beat(ContentType::Pause, VIDEO_SECONDS + 0.3f)}, VIDEO_SECONDS);
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
  EXPECT_FLOAT_EQ(player.GetVariable("courage"), 7);
  EXPECT_EQ(player.GetCurrentSceneIndex(), 0);
  EXPECT_NEAR(Video(player).Time(), 0.3 - StoryRuntimePlayer::RELEASE_LEAD, FRAME + 1e-4);
}

TEST_F(StoryRuntimePlayerTest, ASegmentWithoutAClipIsPassedOverAfterAnEndOrASkip) {
  StoryScene& ended = AddScene("ended");
  AddSegment(ended, {});
  // The clipless segment lies between two with clips, so the end of the first video has to lead
  // straight to the third, whose beat is at 4.3 s.
  AddSegment(ended, {}, VIDEO_SECONDS).videoClip = nullptr;
  AddSegment(ended, {Beat(ContentType::Pause, 2 * VIDEO_SECONDS + 0.3f)}, 2 * VIDEO_SECONDS);
  StoryScene& skipped = AddScene("skipped");
  // Here the clipless segment follows a skipped loop and is the scene's last, so passing over it
  // leads on to the next scene.
  AddSegment(skipped, {}, 0, true);
  AddSegment(skipped, {}, VIDEO_SECONDS).videoClip = nullptr;
  AddScene("last", SceneMode::Subtitle);
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
  EXPECT_EQ(player.GetCurrentSceneIndex(), 0);
  player.OnNextPressed();
  ASSERT_TRUE(StepUntil([&] { return player.GetCurrentSceneIndex() == 2; }));
}

TEST_F(StoryRuntimePlayerTest, PlaysAutoLineVoicesAndEachSoundBeatOnce) {
  auto tone = Await(AudioClip::LoadAsync(MediaPath("tone.wav")));
  StoryClip quiet = Beat(ContentType::Narration, 0.1f, "quiet", 0.4f);
  quiet.isAuto = true;
  quiet.textSpeedMode = PreviewBeats::MANUAL_SPEED_MODE;
  quiet.voiceClip = tone;
  quiet.voiceVolume = 0.5f;
  StoryClip plain = Beat(ContentType::Dialogue, 0.6f, "plain", 0.4f);
  plain.isAuto = true;
  plain.textSpeedMode = PreviewBeats::MANUAL_SPEED_MODE;
  plain.voiceClip = tone;
  StoryClip sound = Beat(ContentType::SFX, 0.2f);
  sound.audioClip = tone;
  sound.volume = 0.3f;
  AddSegment(AddScene("s"), {quiet, plain, sound});
  StoryRuntimePlayer& player = Start();
  // Index 1 is the source that the player adds for voices; sound beats go to index 0 as one-shots,
  // so a voice and a sound can play together.
  AudioSource& voice = Sound(player, 1);
  ASSERT_TRUE(StepUntil([&] { return voice.IsPlaying(); }));
  EXPECT_EQ(voice.Clip(), tone);
  EXPECT_FLOAT_EQ(voice.Volume(), 0.5f);
  int mostOneShots = 0;
  // Samples the one-shots on each frame until the second line shows its first letter. A sound beat
  // fired again on later frames would push the highest count above one.
  ASSERT_TRUE(StepUntil([&] {
    mostOneShots = std::max(mostOneShots, Sound(player, 0).OneShotsPlaying());
    return Dialogue(player) == "p";
  }));
  EXPECT_TRUE(voice.IsPlaying());
  // The second line sets no voice volume, so it must go back to full and not keep the 0.5 of the
  // line before.
  EXPECT_FLOAT_EQ(voice.Volume(), 1);
  EXPECT_EQ(mostOneShots, 1);
}

TEST_F(StoryRuntimePlayerTest, ASegmentFadesInOverItsDurationAndAtOnceWithoutOne) {
  // A duration of zero or less must not be divided by: the picture is clear after the single frame
  // that Start steps.
  for (float duration : {0.5f, 0.f, -1.f}) {
    SCOPED_TRACE(duration);
    chapter->scenes.clear();
    VideoSegment& segment = AddSegment(AddScene("s"), {});
    segment.fadeIn = true;
    segment.fadeInDur = duration;
    StoryRuntimePlayer& player = Start();
    CanvasGroup& fade = player.Canvas()->FadeGroup();
    if (duration > 0) {
      EXPECT_GT(fade.Alpha(), 0.9f);
      frames.StepSeconds(duration / 2);
      // Alpha falls from 1 to 0 across the duration. The tolerance is two frames as a share of it,
      // since the start can lie a frame off.
      EXPECT_NEAR(fade.Alpha(), 0.5f, 2 * FRAME / duration);
      frames.StepSeconds(duration / 2 + FRAME);
    }
    EXPECT_FLOAT_EQ(fade.Alpha(), 0);
    player.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(StoryRuntimePlayerTest, ANamedNextSceneFollowsAndAnUnknownOneFallsBackToTheList) {
  // At four times the speed the two-second video lasts about half a second, which keeps a run
  // through several scenes short.
  AddSegment(AddScene("first", SceneMode::Subtitle), {}).playbackSpeed = 4;
  chapter->scenes.back().nextSceneId = "third";
  AddSegment(AddScene("second", SceneMode::Subtitle), {}).playbackSpeed = 4;
  AddSegment(AddScene("third", SceneMode::Subtitle), {}).playbackSpeed = 4;
  chapter->scenes.back().nextSceneId = "nowhere";
  AddSegment(AddScene("fourth", SceneMode::Subtitle), {}).playbackSpeed = 4;
  StoryRuntimePlayer& player = Start();
  std::vector<int> visited;
  // Notes an index only when it changes. "first" names "third", so index 1 is left out; "nowhere"
  // matches no scene, so index 3 follows 2 by list order.
  ASSERT_TRUE(StepUntil([&] {
    if (visited.empty() || visited.back() != player.GetCurrentSceneIndex()) {
      visited.push_back(player.GetCurrentSceneIndex());
    }
    return !player.IsPlaying();
  }));
  EXPECT_EQ(visited, (std::vector<int>{0, 2, 3}));
}

TEST_F(StoryRuntimePlayerTest, AnOptionNamingNoSceneLetsItsGroupGoOn) {
  StoryClip choice = Beat(ContentType::Choice, 0.2f);
  choice.options.resize(1);
  choice.options[0].label = "Onward";
  choice.options[0].toSceneId = "nowhere";
  AddSegment(AddScene("ask"), {choice, Beat(ContentType::Narration, 0.3f, "After")});
  AddScene("other");
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return player.Canvas()->ChoicePanel().ChildCount() == 1; }));
  // Picks through the player's own handler, without the button. As the scene's name matches
  // nothing, the rest of the group goes on at once and shows Next for the second beat.
  player.OnChoicePicked(0);
  EXPECT_EQ(player.GetCurrentSceneIndex(), 0);
  EXPECT_TRUE(NextShown(player));
  ASSERT_TRUE(StepUntil([&] { return Dialogue(player) == "After"; }));
}

TEST_F(StoryRuntimePlayerTest, StopKeepsTheValuesAndTheSceneAndPlayStartsItAgain) {
  AddScene("first");
  AddSegment(AddScene("second"), {AutoStat(0.1f, "courage", 5), Beat(ContentType::Narration, 0.5f, "Held")});
  StoryRuntimePlayer& player = Start();
  // Moves off the first scene, so that a Play which began from the start of the chapter would be
  // noticed.
  player.JumpToScene(1);
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(Held(player));
  EXPECT_EQ(Dialogue(player), "");
  EXPECT_FALSE(Video(player).IsPlaying());
  // Time passes after the stop to show that nothing moves on by itself.
  frames.StepSeconds(1);
  EXPECT_EQ(player.GetCurrentSceneIndex(), 1);
  EXPECT_FLOAT_EQ(player.GetVariable("courage"), 5);
  EXPECT_NE(player.StatBars()->Bar("courage"), nullptr);

  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
  EXPECT_EQ(player.GetCurrentSceneIndex(), 1);
  // Stop kept the 5, and restarting the scene applies its automatic change again, which makes 10.
  EXPECT_FLOAT_EQ(player.GetVariable("courage"), 10);
}

TEST_F(StoryRuntimePlayerTest, LetsGoOfThePictureWhenAsleepAndShowsItAgainOnWaking) {
  AddSegment(AddScene("s"), {Beat(ContentType::Pause, 0.5f)});
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
  VideoImage& display = player.Canvas()->VideoDisplay();
  EXPECT_EQ(display.Player().Get(), &Video(player));

  // The whole node sleeps, the video player with it, so the video has to be prepared anew on
  // waking. The player must then bring back the place it held, still paused, for Next to go on
  // from there.
  player.GetNode().SetActive(false);
  EXPECT_EQ(display.Player().Get(), nullptr);
  EXPECT_EQ(Video(player).GetTexture(), nullptr);
  frames.Step();
  player.GetNode().SetActive(true);
  EXPECT_EQ(display.Player().Get(), &Video(player));
  ASSERT_TRUE(StepUntil([&] { return Video(player).IsPrepared(); }));
  EXPECT_NEAR(Video(player).Time(), 0.5 - StoryRuntimePlayer::RELEASE_LEAD, FRAME + 1e-4);
  EXPECT_FALSE(Video(player).IsPlaying());
  player.OnNextPressed();
  ASSERT_TRUE(StepUntil([&] { return Video(player).IsPlaying(); }));
}

// Draws with a software renderer, so the video's pictures really become textures.
class StoryRuntimePlayerDrawnTest : public StoryRuntimePlayerTest {
 protected:
  static constexpr int SURFACE_SIZE = 64;
  void SetUp() override {
    StoryRuntimePlayerTest::SetUp();
    _drawing.emplace(SURFACE_SIZE, SURFACE_SIZE);
  }
  // The scene is taken down while the renderer still exists, so that textures are released before
  // the renderer that they belong to.
  void TearDown() override {
    StoryRuntimePlayerTest::TearDown();
    _drawing.reset();
  }

 private:
  std::optional<testing::OffscreenRenderer> _drawing;
};

TEST_F(StoryRuntimePlayerDrawnTest, AHeldPictureComesBackWhenOnlyThePlayerWakesAgain) {
  AddSegment(AddScene("s"), {Beat(ContentType::Pause, 0.5f)});
  StoryRuntimePlayer& player = Start();
  ASSERT_TRUE(StepUntil([&] { return Held(player); }));
  // Needs the software renderer: the picture has to be there first for its loss and return to mean
  // anything.
  ASSERT_NE(Video(player).GetTexture(), nullptr);
  double heldTime = Video(player).Time();
  VideoImage& display = player.Canvas()->VideoDisplay();

  // Only the player component is switched off; its node and the video player stay active, so here
  // the video does not wake together with the player.
  player.SetEnabled(false);
  EXPECT_EQ(display.Player().Get(), nullptr);
  EXPECT_EQ(Video(player).GetTexture(), nullptr);
  frames.Step();
  player.SetEnabled(true);
  EXPECT_EQ(display.Player().Get(), &Video(player));
  ASSERT_TRUE(StepUntil([&] { return Video(player).GetTexture() != nullptr; }));
  EXPECT_FALSE(Video(player).IsPlaying());
  // The picture it shows again is the frame that holds the time it stood at.
  EXPECT_NEAR(Video(player).Time(), heldTime, 1 / Video(player).FrameRate());
  EXPECT_TRUE(Held(player));
}

TEST_F(StoryRuntimePlayerTest, WithoutAChapterItSaysSoAndItsControlsDoNothing) {
  StoryRuntimePlayer& player = Start(nullptr);
  EXPECT_TRUE(log.Contains("StoryRuntimePlayer: No StoryCreatorData assigned!"));
  // With no canvas there is nothing for the Held and NextShown helpers to read, so the checks here
  // keep to the log and the playing state.
  EXPECT_EQ(player.Canvas(), nullptr);
  player.Play();
  player.Pause();
  player.JumpToScene(0);
  player.OnNextPressed();
  player.OnChoicePicked(0);
  player.Stop();
  frames.Step();
  EXPECT_FALSE(player.IsPlaying());
  // A chapter given after waking finds no screen: the controls still do nothing.
  AddSegment(AddScene("late"), {});
  player.storyData = chapter;
  player.Play();
  player.JumpToScene(0);
  player.Pause();
  player.Stop();
  frames.Step();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Canvas(), nullptr);

  // A chapter without scenes builds its screen and plays nothing.
  StoryRuntimePlayer& empty = Start(std::make_shared<StoryCreatorData>());
  empty.Play();
  EXPECT_NE(empty.Canvas(), nullptr);
  EXPECT_FALSE(empty.IsPlaying());
}

}  // namespace
}  // namespace lorimend
