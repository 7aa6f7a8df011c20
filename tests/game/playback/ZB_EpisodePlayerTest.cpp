/*
 * Plays small chapters written as JSON through the episode player and checks where a chapter
 * starts, when its lines appear, what holds the story still and what reaches the save. A chapter
 * is published, the game launched, a player added and PlayEpisode called, in that order; the tests
 * then step frames by hand and call FireAdvance as the tap. Much of the player's inner state is
 * read from its log and its stuck snapshot, so the message texts matched here are part of what is
 * tested. Tests with real pictures also add a media cache and a video controller before the
 * chapter is published.
 */
#include "engine/media/VideoClip.h"
#include "game/boot/BootLoadingProgress.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/playback/EpisodePlayerFixture.h"
#include "game/state/GamePause.h"
#include "story/ChoiceOption.h"
#include "story/StoryCreatorData.h"
#include "testing/LogCapture.h"

#include <optional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::Beat;
using testing::Beats;
using testing::LogCapture;
using testing::Scenes;
using testing::Segment;
using testing::SteppedFrames;

// The "[STUCK][TL]" lines that put a group on screen, each reduced to its beat ids.
std::vector<std::string> Groups(const LogCapture& log) {
  const std::string marker = "line(s): ";
  std::vector<std::string> groups;
  for (const std::string& line : log.Lines()) {
    if (line.find("[STUCK][TL] Dialogue on screen (") == std::string::npos) continue;
    // The ids run from the marker to the next closing bracket, so "line(s): a,b)" gives "a,b". A
    // beat with an empty id gives an empty string, which still counts as a group.
    const size_t from = line.find(marker) + marker.size();
    groups.push_back(line.substr(from, line.find(')', from) - from));
  }
  return groups;
}

// Starts a chapter from the state a test asks for and records what the player announces.
// savedScene and branchScene are read inside Play, so they have to be set before it is called.
class EpisodePlayerTest : public testing::EpisodePlayerFixture {
 protected:
  // Publishes the chapter, loads it and starts it as the chapter-end panel would.
  ZB_EpisodePlayer& Play(const std::string& json, float chapter = 1) {
    Publish({{chapter, json}});
    UserDataManager& save = Launch();
    // The save exists only after Launch, and the player takes its starting scene from it, so the
    // progress is written between the two.
    if (savedScene) save.SaveProgress(savedScene->first, savedScene->second);
    ZB_EpisodePlayer& player = AddPlayer();
    if (branchScene) {
      player.PlayEpisode(chapter, *branchScene);
    } else {
      player.PlayEpisode(chapter);
    }
    // An ASSERT returns from the function without a value, which a function that returns a
    // reference cannot do. A chapter that fails to load is therefore reported here and the test
    // goes on.
    EXPECT_TRUE(StepUntil([&player] { return player.Chapter() != nullptr; })) << "the chapter loads";
    return player;
  }

  // Taps through whatever waits, for a while.
  void TapThrough(ZB_EpisodePlayer& player, double seconds) {
    // One tap per frame, whether or not a line is waiting, so a line is let go soon after it
    // appears.
    for (double t = 0; t < seconds; t += SteppedFrames::FRAME_SECONDS) {
      player.FireAdvance();
      frames.Step();
    }
  }

  // Chapter and scene index to save before the start; when unset, the save stays as Launch left
  // it.
  std::optional<std::pair<float, int>> savedScene;
  std::optional<std::string> branchScene;
  // The scene index the player held at the moment of each start announcement. -2 means that no
  // player could be resolved, which keeps it apart from the -1 of a player without a scene.
  std::vector<int> startedAt;
  // The event is static and the handler writes into this fixture, so the connection must not
  // outlive it. Members are destroyed in reverse order, so declaring it after startedAt ends the
  // connection before the list goes.
  ScopedConnection startWatch = ZB_EpisodePlayer::OnEpisodeStarted.Connect([this](float) {
    auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
    startedAt.push_back(player ? player->CurrentSceneIndex() : -2);
  });
  // Runs through the whole test. The clock that stands in for a missing video raises the event
  // too, so a count above zero does not prove that there is a picture.
  int videoPlaying = 0;
  ScopedConnection videoWatch = ZB_EpisodePlayer::OnVideoPlaying.Connect([this](float) { ++videoPlaying; });
};

// Three scenes of one line each, so the player stays in the scene it started at until a tap.
std::string ThreeScenes() {
  std::vector<std::string> scenes;
  for (const char* id : {"s0", "s1", "s2"}) {
    const std::string line = Beat(std::string(id) + "-line", "Dialogue", 0.5f);
    scenes.push_back(fmt::format(R"("id":"{}","segments":[{}])", id, Segment("shot", 0, 4, Beats({line}))));
  }
  return Scenes(scenes);
}

TEST_F(EpisodePlayerTest, AChapterStartsAtTheBranchTargetElseTheSavedSceneElseTheFirst) {
  struct Case {
    std::optional<std::pair<float, int>> saved;
    std::optional<std::string> branch;
    int expected;
    int expectedSaved;
  };
  // A saved index past the end is pulled back to the last scene (7 of three scenes gives 2) and a
  // negative one goes to 0. Progress saved for chapter 2 says nothing about chapter 1, which
  // starts at 0. A branch target beats the saved scene, and an unknown target starts at 0 rather
  // than falling back to saved scene 1. The scene really started is then stored, so the corrected
  // index replaces the bad one.
  for (const auto& [saved, branch, expected, expectedSaved] :
       {Case{std::pair{1.f, 1}, std::nullopt, 1, 1}, Case{std::pair{1.f, 7}, std::nullopt, 2, 2},
        Case{std::pair{1.f, -1}, std::nullopt, 0, 0}, Case{std::pair{2.f, 2}, std::nullopt, 0, 0},
        Case{std::pair{1.f, 1}, "s2", 2, 2}, Case{std::pair{1.f, 1}, "nowhere", 0, 0}}) {
    SCOPED_TRACE(fmt::format("saved {} branch {}", saved ? saved->second : -1, branch.value_or("-")));
    savedScene = saved;
    branchScene = branch;
    // One fixture serves all the rounds, so the record is emptied, the loaded chapter dropped and
    // the scene loaded anew. Otherwise a round could pass on what the one before it left behind.
    startedAt.clear();
    R2ChapterLoader::UnloadEverything();
    SceneManager::Get().LoadNow("save-test");
    ZB_EpisodePlayer& player = Play(ThreeScenes());
    EXPECT_EQ(player.CurrentSceneIndex(), expected);
    EXPECT_EQ(startedAt, std::vector<int>{expected}) << "the start is announced from inside the first scene";
    EXPECT_EQ(Stored().progress.lastSceneIndex, expectedSaved);
  }
}

TEST_F(EpisodePlayerTest, AChapterWithoutScenesLeavesNothingOfThePreviousChapterInHand) {
  ZB_EpisodePlayer& player = Play(ThreeScenes());
  ASSERT_EQ(player.CurrentSceneIndex(), 0);
  R2ChapterLoader::UnloadEverything();
  Publish({{1, ThreeScenes()}, {2, Scenes({})}});
  LogCapture log;
  // The same player goes from a chapter in play to an empty one, so anything still held afterwards
  // would belong to chapter 1.
  player.PlayEpisode(2);
  ASSERT_TRUE(StepUntil([&log] { return log.Contains("Chapter 2 has no scenes"); }));
  EXPECT_EQ(player.CurrentSceneIndex(), -1);
  EXPECT_EQ(player.CurrentSceneName(), "");
  EXPECT_EQ(player.CurrentBeatClip(), nullptr);
  // The snapshot has to work without a current scene as well, since it is meant for moments when
  // the story does not move.
  EXPECT_EQ(player.BuildStuckSnapshot().empty(), false);
}

TEST_F(EpisodePlayerTest, ManualBeatsCloseTogetherFormOneGroupAndAutomaticBeatsEndIt) {
  struct Case {
    std::vector<std::string> beats;
    std::vector<std::string> groups;
  };
  // Beats 0.4 s apart share a group and beats 0.5 s apart do not. A sound effect ahead of the
  // first line changes nothing, but one between two lines splits them even though the lines are
  // only 0.4 s apart. A narration marked isAuto splits them in the same way.
  const std::vector<Case> cases{
      {{Beat("a", "Dialogue", 3), Beat("b", "Dialogue", 3.4f)}, {"a,b"}},
      {{Beat("a", "Dialogue", 3), Beat("b", "Dialogue", 3.5f)}, {"a", "b"}},
      {{Beat("s", "SFX", 3), Beat("a", "Dialogue", 3.1f), Beat("b", "Dialogue", 3.3f)}, {"a,b"}},
      {{Beat("a", "Dialogue", 3), Beat("s", "SFX", 3.2f), Beat("b", "Dialogue", 3.4f)}, {"a", "b"}},
      {{Beat("a", "Dialogue", 3), Beat("n", "Narration", 3.1f, R"("isAuto":true)"), Beat("b", "Dialogue", 3.2f)},
       {"a", "b"}},
      {{Beat("", "Dialogue", 3)}, {""}},
  };
  for (const Case& c : cases) {
    // The first expected group names the round, so a case needs at least one.
    SCOPED_TRACE(c.groups.front());
    R2ChapterLoader::UnloadEverything();
    SceneManager::Get().LoadNow("save-test");
    LogCapture log;
    ZB_EpisodePlayer& player =
        Play(Scenes({R"("id":"only","segments":[)" + Segment("shot", 0, 8, Beats(c.beats)) + "]"}));
    TapThrough(player, 10);
    EXPECT_EQ(Groups(log), c.groups);
  }
}

TEST_F(EpisodePlayerTest, ABeatIsReleasedAShortLeadBeforeItsStartAndHoldsTheStory) {
  ZB_EpisodePlayer& player =
      Play(Scenes({R"("id":"only","segments":[)" + Segment("shot", 0, 8, Beats({Beat("a", "Dialogue", 3)})) + "]"}));
  // For a beat at 3 s, nothing shows at 2.75 s and the line is there at 2.9 s. The lead therefore
  // lies between 0.1 s and 0.25 s, and changing it within that range does not fail this test.
  frames.StepSeconds(2.75);
  EXPECT_EQ(player.CurrentBeatClip(), nullptr);
  frames.StepSeconds(0.15);
  ASSERT_NE(player.CurrentBeatClip(), nullptr);
  EXPECT_EQ(player.CurrentBeatClip()->id, "a");
  const std::string held = player.BuildStuckSnapshot();
  frames.StepSeconds(2);
  // The text has to match character for character after two more seconds, so nothing it reports
  // may have moved.
  EXPECT_EQ(player.BuildStuckSnapshot(), held) << "the story waits for the tap";
  EXPECT_NE(held.find("dialogue-hold=YES"), std::string::npos) << held;
}

// The loading overlay ends there too: no video will come before the tap.
TEST_F(EpisodePlayerTest, ASegmentWaitingForItsStartTapHoldsTheStoryUntilTheTap) {
  SceneManager::Get().Active()->Root().AddChild("overlay").Add<BootLoadingProgress>();
  ZB_EpisodePlayer& player =
      Play(Scenes({R"("id":"only","segments":[)" +
                   Segment("tap", 0, 4, Beats({Beat("a", "Dialogue", 1)}), R"("videoAutoStart":false)") + "]"}));
  // Three seconds would be well past the beat at 1 s if the clock were running. Neither a video
  // nor a line may have come.
  frames.StepSeconds(3);
  EXPECT_EQ(videoPlaying, 0);
  EXPECT_EQ(player.CurrentBeatClip(), nullptr);
  // The overlay may be gone already or still on its way out; either one shows that it has been
  // told to end.
  EXPECT_TRUE(!BootLoadingProgress::Instance() || BootLoadingProgress::Instance()->IsHiding());
  EXPECT_NE(player.BuildStuckSnapshot().find("segment-starting=YES"), std::string::npos);
  player.FireAdvance();
  // The segment's clock starts with the tap, so 1.5 s from here is enough to reach the beat at 1
  // s.
  frames.StepSeconds(1.5);
  EXPECT_EQ(videoPlaying, 1);
  EXPECT_NE(player.BuildStuckSnapshot().find("segment-starting=no"), std::string::npos);
  ASSERT_NE(player.CurrentBeatClip(), nullptr);
  EXPECT_EQ(player.CurrentBeatClip()->id, "a");
}

// A beat that falls past its segment's end is never released; the next segment's beats still are.
TEST_F(EpisodePlayerTest, AnUnreleasedBeatOfAnEarlierSegmentDoesNotBlockTheNextSegment) {
  LogCapture log;
  ZB_EpisodePlayer& player =
      Play(Scenes({R"("id":"only","segments":[)" + Segment("first", 0, 2, Beats({Beat("late", "Dialogue", 2.5f)})) +
                   "," + Segment("second", 2, 4, Beats({Beat("b", "Dialogue", 3)})) + "]"}));
  // No tap is given here. Had "late" been released, it would be holding the story as the current
  // beat and the id check below would fail.
  ASSERT_TRUE(StepUntil([&player] { return player.CurrentBeatClip() != nullptr; }, 5));
  EXPECT_EQ(player.CurrentBeatClip()->id, "b");
  EXPECT_TRUE(
      log.Contains("[ZB_EpisodePlayer] Segment 'second' starts with 1 beat(s) of earlier segments never "
                   "released"));
}

// Inside a hold window the clock wraps and never reaches a beat placed after it; the safety end counts the time the
// clock really ran, so the scene ends all the same.
TEST_F(EpisodePlayerTest, SegmentsListedOutOfTimeOrderKeepTheLaterSegmentsBeats) {
  LogCapture log;
  ZB_EpisodePlayer& player =
      Play(Scenes({R"("id":"only","segments":[)" + Segment("later", 2, 2, Beats({Beat("b", "Dialogue", 2.5f)})) + "," +
                   Segment("first", 0, 2, Beats({})) + "]"}));
  // "later" covers 2 to 4 s but is listed before "first", which covers 0 to 2 s. Beat "b" at 2.5 s
  // must come out exactly once and must not be counted as left over when "first" begins.
  TapThrough(player, 6);
  EXPECT_EQ(Groups(log), std::vector<std::string>{"b"});
  EXPECT_EQ(log.Contains("never released"), false);
}

TEST_F(EpisodePlayerTest, ALoopThatCanNeverReachItsLastBeatEndsAfterTheSafetyTime) {
  LogCapture log;
  Play(Scenes({R"("id":"only","segments":[)" +
               Segment("loop", 0, 2, Beats({Beat("sound", "SFX", 5)}),
                       R"("isLoop":true,"useHoldWindow":true,"holdWindowStart":0,"holdWindowEnd":1)") +
               "]"}));
  // The beat at 5 s lies beyond both the 2 s segment and its hold window of 0 to 1 s, so the
  // looping clock cannot get there. The scene has to be running after 30 s and finished by 80 s;
  // the exact safety time is left open.
  frames.StepSeconds(30);
  EXPECT_FALSE(log.Contains("[STUCK][TL] Scene finished"));
  frames.StepSeconds(50);
  EXPECT_TRUE(log.Contains("[STUCK][TL] Scene finished"));
}

// The picture comes from the downloaded file the chapter names, else from a clip the model carries, else the clock
// that stands in for a video releases the beats all the same.
TEST_F(EpisodePlayerTest, ASegmentPlaysItsDownloadedFileItsClipOrTheNoVideoClock) {
  enum class Source { File, Clip, None };
  for (Source source : {Source::File, Source::Clip, Source::None}) {
    SCOPED_TRACE(static_cast<int>(source));
    R2ChapterLoader::UnloadEverything();
    SceneManager::Get().LoadNow("save-test");
    AddMediaCache();
    ZB_VideoController& video = AddVideo();
    // The file is published in each round, so the source depends on whether the segment names it.
    const std::string file = source == Source::File ? R"("videoFile":"shot.mp4")" : "";
    Publish({{1,
              Scenes({R"("id":"only","segments":[)" + Segment("shot", 0, 2, Beats({Beat("a", "Dialogue", 1)}), file) +
                      "]"}),
              {{"Videos/shot.mp4", TestVideo()}}}});
    Launch();
    ZB_EpisodePlayer& player = AddPlayer();
    player.videoController = video;
    // Opened before the segment starts, which may be within the frame the chapter arrives in.
    std::optional<LogCapture> log(std::in_place);
    player.PlayEpisode(1);
    ASSERT_TRUE(StepUntil([&player] { return player.Chapter() != nullptr; }));
    // The JSON here gives the segment no clip, so one is placed in the loaded model and the
    // chapter is played again. The first play ran without a picture and may have logged the
    // fallback, so the capture starts afresh before the second.
    if (source == Source::Clip) {
      Task<std::shared_ptr<VideoClip>> clip = VideoClip::LoadAsync(std::string(LORIMEND_TEST_MEDIA) + "/counted.mp4");
      ASSERT_TRUE(StepUntil([&clip] { return clip.IsDone(); }));
      player.Chapter()->scenes[0].segments[0].videoClip = clip.Result();
      log.reset();
      log.emplace();
      player.PlayEpisode(1);
    }
    ASSERT_TRUE(StepUntil([&player] { return player.CurrentBeatClip() != nullptr; }, 5));
    EXPECT_GE(videoPlaying, 1);
    const bool shown = video.Active() && video.Active()->IsPrepared();
    EXPECT_EQ(shown, source != Source::None);
    EXPECT_EQ(log->Contains("no-video fallback"), source == Source::None);
  }
}

// Adds what the tests with real video files share. They wire the media cache and video controller
// themselves instead of going through Play, which sets up neither.
class EpisodePlayerVideoTest : public EpisodePlayerTest {
 protected:
  // Two shots of two seconds, each its own downloaded file, the second with a line at its very start.
  ZB_EpisodePlayer& PlayTwoShots() {
    AddMediaCache();
    ZB_VideoController& video = AddVideo();
    Publish({{1,
              Scenes({R"("id":"only","segments":[)" + Segment("a", 0, 2, Beats({}), R"("videoFile":"a.mp4")") + "," +
                      Segment("b", 2, 2, Beats({Beat("b", "Dialogue", 2.1f)}), R"("videoFile":"b.mp4")") + "]"}),
              {{"Videos/a.mp4", TestVideo()}, {"Videos/b.mp4", TestVideo()}}}});
    Launch();
    ZB_EpisodePlayer& player = AddPlayer();
    player.videoController = video;
    // Unlike Play, this does not wait for the chapter to load. The caller steps the frames and can
    // watch the first video come up.
    player.PlayEpisode(1);
    return player;
  }
};

// While the next shot's video prepares, its beats wait: none is put on screen over a picture not yet there.
TEST_F(EpisodePlayerVideoTest, ASegmentsBeatsWaitUntilItsVideoPlays) {
  ZB_EpisodePlayer& player = PlayTwoShots();
  // The line at 2.1 s is only 0.1 s into the second shot, so its release lead falls due by the
  // time that shot begins. If it did not wait for the picture, it would appear while the count was
  // still 1.
  ASSERT_TRUE(StepUntil([&player] { return player.CurrentBeatClip() != nullptr; }, 10));
  EXPECT_EQ(videoPlaying, 2) << "the line came after the second video was on screen";
}

// Before its start tap the segment shows its picture at the trim-in point, still; the tap sets it moving.
TEST_F(EpisodePlayerVideoTest, ASegmentWaitingForItsStartTapShowsItsFirstPictureStill) {
  AddMediaCache();
  ZB_VideoController& video = AddVideo();
  Publish({{1,
            Scenes({R"("id":"only","segments":[)" +
                    Segment("tap", 0, 2, Beats({Beat("a", "Dialogue", 0.5f)}),
                            R"("videoFile":"a.mp4","videoAutoStart":false,"vidIn":0.5)") +
                    "]"}),
            {{"Videos/a.mp4", TestVideo()}}}});
  Launch();
  ZB_EpisodePlayer& player = AddPlayer();
  player.videoController = video;
  player.PlayEpisode(1);
  ASSERT_TRUE(StepUntil([&video] { return video.Active() && video.Active()->IsPrepared(); }, 5));
  // A full extra second, so that a video that was really running would have moved far from the 0.5
  // s trim-in point.
  frames.StepSeconds(1);
  VideoPlayer& still = *video.Active();
  EXPECT_FALSE(still.IsPlaying());
  EXPECT_NEAR(still.Time(), 0.5, 0.05);
  EXPECT_FLOAT_EQ(video.ActiveGroup()->Alpha(), 1);
  EXPECT_EQ(videoPlaying, 0);
  EXPECT_EQ(player.CurrentBeatClip(), nullptr);

  player.FireAdvance();
  ASSERT_TRUE(StepUntil([this] { return videoPlaying == 1; }, 3));
  EXPECT_TRUE(video.Active()->IsPlaying());
}

TEST_F(EpisodePlayerVideoTest, AVideoThatComesUpWhileTheGameIsPausedWaits) {
  GamePause::Pause();
  PlayTwoShots();
  // The event is raised even though the game is paused. The pause then shows on the controller,
  // which must hold the video.
  ASSERT_TRUE(StepUntil([this] { return videoPlaying > 0; }, 5));
  ZB_VideoController* video = ZB_VideoController::Instance();
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(video->IsExplicitlyPaused());
  // The pause is static state and would carry over into the next test.
  GamePause::Resume();
}

// With the chapter pausing at the shot's end the video plays on under the line; when it ends before the tap, its end
// is kept and the story goes on to the next shot right after the tap.
TEST_F(EpisodePlayerVideoTest, AVideoThatEndsWhileALineIsReadGoesOnAfterTheTap) {
  AddMediaCache();
  ZB_VideoController& video = AddVideo();
  Publish({{1,
            Scenes({R"("id":"only","segments":[)" +
                    Segment("a", 0, 4, Beats({Beat("a", "Dialogue", 1, R"("dur":3)")}), R"("videoFile":"a.mp4")") +
                    "," + Segment("b", 4, 2, Beats({Beat("b", "Dialogue", 4.5f)})) + "]"},
                   true),
            {{"Videos/a.mp4", TestVideo()}}}});
  Launch();
  ZB_EpisodePlayer& player = AddPlayer();
  player.videoController = video;
  LogCapture log;
  player.PlayEpisode(1);
  // The shot is 4 s long and its line at 1 s holds the story. The test waits for the log to say
  // that the file has run out under that line.
  ASSERT_TRUE(StepUntil([&log] { return log.Contains("[STUCK] Video ended WHILE dialogue was on screen ('a')"); }, 8));
  frames.StepSeconds(2);
  ASSERT_NE(player.CurrentBeatClip(), nullptr);
  EXPECT_EQ(player.CurrentBeatClip()->id, "a") << "nothing moves on before the tap";
  player.FireAdvance();
  // There may be no current beat between the two lines, so the pointer is checked before its id.
  ASSERT_TRUE(StepUntil([&player] { return player.CurrentBeatClip() && player.CurrentBeatClip()->id == "b"; }, 3));
  EXPECT_TRUE(log.Contains("[STUCK] Firing the SAVED 'video ended' signal now → story continues ('a')."));
}

// A shot that fades out dims its picture over its last moments, and only dims it: the next shot's swap sets it anew.
TEST_F(EpisodePlayerVideoTest, AShotThatFadesOutDimsItsPictureOverItsLastMoments) {
  AddMediaCache();
  ZB_VideoController& video = AddVideo();
  Publish({{1,
            Scenes({R"("id":"only","segments":[)" +
                    Segment("a", 0, 2, Beats({}), R"("videoFile":"a.mp4","fadeOut":true,"fadeOutDur":0.5)") + "]"}),
            {{"Videos/a.mp4", TestVideo()}}}});
  Launch();
  ZB_EpisodePlayer& player = AddPlayer();
  player.videoController = video;
  player.PlayEpisode(1);
  // With a 0.5 s fade on a 2 s shot, dimming starts at 1.5 s, so the picture is still at full
  // strength at 1.2 s. At 1.9 s a straight fade to nothing would be down to about 0.2. The bounds
  // of 0.6 and 0.9 show that the picture is only partly dimmed.
  ASSERT_TRUE(StepUntil([&video] { return video.CurrentTime() >= 1.2f; }, 8));
  EXPECT_EQ(video.ActiveGroup()->Alpha(), 1) << "bright before its last half second";
  ASSERT_TRUE(StepUntil([&video] { return video.CurrentTime() >= 1.9f; }, 3));
  EXPECT_LT(video.ActiveGroup()->Alpha(), 0.9f);
  EXPECT_GT(video.ActiveGroup()->Alpha(), 0.6f);
}

TEST_F(EpisodePlayerTest, ADownloadedSegmentWithoutAMediaCacheStillPlaysItsBeats) {
  LogCapture log;
  ZB_EpisodePlayer& player =
      Play(Scenes({R"("id":"only","segments":[)" +
                   Segment("shot", 0, 4, Beats({Beat("a", "Dialogue", 1)}), R"("videoFile":"shot.mp4")") + "]"}));
  ASSERT_TRUE(StepUntil([&player] { return player.CurrentBeatClip() != nullptr; }, 3));
  EXPECT_EQ(videoPlaying, 1);
  EXPECT_TRUE(log.Contains("[ZB_EpisodePlayer] R2MediaCache.Instance null"));
}

TEST_F(EpisodePlayerTest, ALineWaitingForATapWarnsEveryTenSecondsWithANormalVerdict) {
  ZB_EpisodePlayer& player =
      Play(Scenes({R"("id":"only","segments":[)" + Segment("shot", 0, 8, Beats({Beat("a", "Dialogue", 1)})) + "]"}));
  ASSERT_TRUE(StepUntil([&player] { return player.CurrentBeatClip() != nullptr; }, 3));
  // Opened once the line is on screen, so warnings from loading are left out. 27 s of waiting
  // takes in the warnings at 5, 15 and 25 s and stops before a fourth.
  LogCapture log;
  frames.StepSeconds(27);
  std::vector<std::string> warnings;
  for (const std::string& line : log.Lines()) {
    if (line.find("[STUCK] NOTHING HAS MOVED for ") == std::string::npos) continue;
    EXPECT_NE(line.find("VERDICT: NORMAL — waiting for the player to tap."), std::string::npos) << line;
    // Cuts out the number between "for " and "s. ", so "for 15s. " gives "15". The 4 is the length
    // of "for ".
    warnings.push_back(line.substr(line.find("for ") + 4, line.find("s. ") - line.find("for ") - 4));
  }
  EXPECT_EQ(warnings, (std::vector<std::string>{"5", "15", "25"}));
}

TEST_F(EpisodePlayerTest, PlayTimeCountsWhileTheClockRunsAndIsSavedInWholeSeconds) {
  ZB_EpisodePlayer& player = Play(Scenes({R"("id":"only","segments":[)" + Segment("shot", 0, 60, Beats({})) + "]"}));
  frames.StepSeconds(12);
  EXPECT_EQ(Stored().progress.playTimeSecTotal, 10) << "whole seconds go to the save every ten";
  // The flush writes the 2 s left over since the save at 10, without waiting for the next ten.
  player.FlushActivePlayTime();
  EXPECT_EQ(Stored().progress.playTimeSecTotal, 12);

  // A flush rounds to the nearest second and starts again from nothing: two short spells are never added up.
  struct Case {
    double played;
    int64_t added;
  };
  int64_t total = 12;
  // The two spells of 0.4 s show that no remainder is carried: together they would round to 1, yet
  // each adds 0. The total goes 12, 13, 13, 13, 13, 15.
  for (auto [played, added] : {Case{0.7, 1}, {0.3, 0}, {0.4, 0}, {0.4, 0}, {1.6, 2}}) {
    frames.StepSeconds(played);
    player.FlushActivePlayTime();
    total += added;
    EXPECT_EQ(Stored().progress.playTimeSecTotal, total) << played;
  }
}

// A picked option moves the mission once: picked again, as in a replayed scene, it counts no more. An option the beat
// does not hold as it stands counts once under the beat's own key.
TEST_F(EpisodePlayerTest, AnOptionMovesTheMissionOnceUnderItsOwnKey) {
  const std::string start =
      Beat("m", "MissionStart", 0.2f, R"("missionId":"7","missionName":"Seal","missionStartProgress":10)");
  const std::string choice = Beat("c", "Choice", 0.5f,
                                  R"("options":[{"id":"a","label":"A","missionProgressDelta":20},)"
                                  R"({"id":"b","label":"B","missionProgressDelta":5}])");
  ZB_EpisodePlayer& player =
      Play(Scenes({fmt::format(R"("id":"s0","segments":[{}])", Segment("shot", 0, 4, Beats({start, choice})))}));
  // A reference into the live save, so the checks below see each change without fetching it again.
  MissionState& mission = DependencyResolver::Resolve<UserDataManager>()->Data().progress.activeMission;
  ASSERT_TRUE(StepUntil([&mission] { return mission.active; })) << "the mission beat is released";
  const StoryClip& beat = player.Chapter()->scenes[0].segments[0].clips[1];
  ASSERT_EQ(beat.id, "c");

  player.OnChoicePicked(beat, beat.options[0]);
  player.OnChoicePicked(beat, beat.options[0]);
  // The mission starts at 10 and the option adds 20. Counted twice, it would stand at 50.
  EXPECT_EQ(mission.currentProgress, 30);
  // The changed label makes this copy differ from the option stored in the beat. It still adds its
  // 5, once, but is entered under "optmission:c" instead of a key of the "opt:c:0" kind.
  ChoiceOption relabelled = beat.options[1];
  relabelled.label = "B, as shown";
  player.OnChoicePicked(beat, relabelled);
  player.OnChoicePicked(beat, relabelled);
  EXPECT_EQ(mission.currentProgress, 35);
  std::vector<std::string> keys;
  for (const MissionLedgerEntry& entry : mission.ledger) keys.push_back(entry.clipId);
  EXPECT_EQ(keys, (std::vector<std::string>{"opt:c:0", "optmission:c"}));
}

}  // namespace
}  // namespace lorimend
