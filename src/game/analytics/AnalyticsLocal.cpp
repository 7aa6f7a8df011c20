/*
 * Turns moments of play, start-up, shop and advertising into analytics events. A typical method
 * fills in defaults, takes missing facts from AnalyticsContext, builds a log line, a
 * colon-separated design id and a parameter list, and hands them to Send. A fresh chapter start
 * and a chapter completion go out as progression events instead, and completion also goes to
 * Attribution. Some calls leave state for later ones: ChapterStart stamps a time that
 * ChapterComplete uses up, fork picks and chapter starts remember a path that ForkChapterStart
 * reports at the converging chapter, and the last event name and banner flag are reported by
 * AppBackground.
 */
#include "game/analytics/AnalyticsLocal.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "game/analytics/AnalyticsContext.h"
#include "game/analytics/AnalyticsTokens.h"
#include "game/analytics/FirstLaunchTelemetry.h"
#include "vendors/Attribution.h"
#include "vendors/GameMetrics.h"
#include "vendors/ProductAnalytics.h"
#include "vendors/Vendors.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

using Tokens = AnalyticsTokens;
using Parameters = std::vector<AnalyticsParameter>;
using MetricsCall = std::function<void(GameMetrics&)>;

constexpr double MS_PER_SECOND = 1000;
constexpr int PERCENT_MAX = 100;
constexpr int CHOICE_SET_DIGITS = 2;
// Relative part of the tolerance in SameChapter. It scales with the larger chapter number, so for
// chapter 12 it allows a difference of 0.000012.
constexpr double CHAPTER_RELATIVE_TOLERANCE = 1e-6;
// Floor for the tolerance when both chapters are at or next to 0, where the relative part shrinks
// to nothing. It is eight times the smallest positive float, widened to double before the
// multiplication.
constexpr double CHAPTER_ABSOLUTE_TOLERANCE = 8 * static_cast<double>(std::numeric_limits<float>::denorm_min());

// ---- Sinks: each catches what its service raises, so that the next one still gets the event.

std::string FailureText(std::exception_ptr failure) {
  // Rethrowing is the way to get from an exception_ptr back to a typed exception, so that the
  // handlers below can sort it.
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    // Something thrown that does not derive from std::exception carries no message that could be
    // read here, so a fixed text stands in for it.
    return "unknown failure";
  }
}

// Runs one call against one service client and keeps every exception inside. The wrappers below
// fix the client type and the name that appears in the warning, and the call runs at most once,
// before this returns.
template <typename Client, typename Call>
void TrySink(std::string_view service, const Call& call) {
  Client* client = Vendor<Client>::Get();
  // A service that is not there is skipped without a log line; just a call that throws leaves a
  // warning.
  if (!client) return;
  try {
    call(*client);
  } catch (...) {
    // std::current_exception() has to be taken inside the handler, since outside it there is no
    // current exception to describe.
    Log::Warning("{} {} fire failed: {}", AnalyticsLocal::LOG_TAG, service, FailureText(std::current_exception()));
  }
}

void TryGameMetrics(const MetricsCall& call) { TrySink<GameMetrics>("GameMetrics", call); }

// The parameters come in by value so that they can be moved on into the service. The lambda may
// capture by reference and move out of them because TrySink runs it once at most and does not keep
// it.
void TryProductAnalytics(std::string_view eventName, Parameters parameters) {
  TrySink<ProductAnalytics>("ProductAnalytics",
                            [&](ProductAnalytics& analytics) { analytics.LogEvent(eventName, std::move(parameters)); });
}

// Attribution stands apart from Send, so an event reaches it just where a method calls this
// itself, as ChapterComplete does.
void TryAttribution(std::string_view eventName, EventParameters attributes) {
  TrySink<Attribution>("Attribution",
                       [&](Attribution& attribution) { attribution.Event(eventName, std::move(attributes)); });
}

// Packs a design event without a value into a call that owns its id. The call can therefore
// outlive the temporary string that Joined returned.
MetricsCall Design(std::string id) {
  return [id = std::move(id)](GameMetrics& metrics) { metrics.AddDesignEvent(id); };
}
// The same with a value, which is narrowed to float for this service. Whole numbers stay exact up
// to 16,777,216; a duration of 16,777,217 ms arrives as 16,777,216, while the log line and the
// product analytics parameter keep the full integer.
MetricsCall Design(std::string id, double value) {
  return [id = std::move(id), value](GameMetrics& metrics) { metrics.AddDesignEvent(id, static_cast<float>(value)); };
}

// Copies the viewed text, so the parameter stays valid after the caller's string is gone.
AnalyticsParameter Text(std::string name, std::string_view value) { return {std::move(name), std::string(value)}; }
AnalyticsParameter Int(std::string name, int64_t value) { return {std::move(name), value}; }
// Flags travel as the integers 1 and 0, so they have the same type as the counts. The capped
// parameter of TicketEarn is an exception and is sent as text.
AnalyticsParameter Flag(std::string name, bool value) { return {std::move(name), int64_t{value ? 1 : 0}}; }
AnalyticsParameter Double(std::string name, double value) { return {std::move(name), value}; }

// Steps 3 to 5 of every event: its log line, then the two services.
void Send(LogLevel level, const std::string& line, const MetricsCall& metrics, std::string_view eventName,
          Parameters parameters) {
  // The line, the metrics call and the parameters were all built by the caller before this point,
  // so the three outputs describe the same moment even if a balance or the clock moves on while
  // they are sent.
  Log::Write(level, line);
  TryGameMetrics(metrics);
  TryProductAnalytics(eventName, std::move(parameters));
}

// Shorthand for the normal case at Info level. Events that report trouble, such as StartupError or
// LowMemory, call the longer form with Warning.
void Send(const std::string& line, const MetricsCall& metrics, std::string_view eventName, Parameters parameters) {
  Send(LogLevel::Info, line, metrics, eventName, std::move(parameters));
}

// Placeholders are numbered and the callers pass LOG_TAG as argument 0, so event data starts at
// {1}. Adding an argument in the middle means renumbering the ones after it.
std::string Line(std::string_view format, std::initializer_list<TextArg> args) { return FormatText(format, args); }

// Returns one of the two views without copying, so the fallback must live as long as the result is
// used. The callers pass string literals, which live for the whole program.
std::string_view OrDefault(std::string_view text, std::string_view fallback) { return text.empty() ? fallback : text; }

// Puts nothing between the pieces; the callers write the colons themselves. An empty story
// therefore leaves an empty segment, as in "next_pressed::" followed by the chapter, and the later
// segments keep their positions.
std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::string id;
  for (std::string_view piece : pieces) id += piece;
  return id;
}

// Compares two chapters with a tolerance, since they are floats. For 3 and 3.1 the tolerance is
// about 0.0000031 and the difference 0.1, so they differ. The cleared stamp of -1 does not match
// chapter 0 or any positive chapter. A NaN matches nothing, because the last comparison is then
// false.
bool SameChapter(float a, float b) {
  const double largest = std::max(std::fabs(static_cast<double>(a)), std::fabs(static_cast<double>(b)));
  const double tolerance = std::max(CHAPTER_RELATIVE_TOLERANCE * largest, CHAPTER_ABSOLUTE_TOLERANCE);
  return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= tolerance;
}

// Maps a chapter such as 12.5 to the whole chapter 12 that the fork configuration uses. It rounds
// down rather than toward zero, so -0.5 becomes -1 and is not mistaken for chapter 0.
int WholeChapter(float chapter) { return SaturatingInt(std::floor(chapter)); }

// ---- Fork lookups over the common configuration's list

struct PathHit {
  // Points into the list that was searched, so it is valid just as long as that list. Null means
  // that the chapter lies on no path. The path name beside it is a copy and has no such limit.
  const ForkConfig* fork = nullptr;
  std::string path;
};

// Finds the fork whose decision is made in this chapter. With several matches the first in list
// order wins, and the pointer refers to an element of the given list.
const ForkConfig* ForkByEntry(const std::vector<ForkConfig>& forks, int chapter) {
  auto found = std::ranges::find_if(forks, [&](const ForkConfig& fork) { return fork.entry == chapter; });
  return found == forks.end() ? nullptr : &*found;
}

// Finds the fork whose paths come together again in this chapter, by the same first-match rule.
const ForkConfig* ForkByConverge(const std::vector<ForkConfig>& forks, int chapter) {
  auto found = std::ranges::find_if(forks, [&](const ForkConfig& fork) { return fork.converge == chapter; });
  return found == forks.end() ? nullptr : &*found;
}

// Finds the fork and the path that contain a chapter. Forks and their paths are searched in list
// order and the first hit wins, so a chapter listed twice belongs to the earlier path.
PathHit PathOf(const std::vector<ForkConfig>& forks, int chapter) {
  for (const ForkConfig& fork : forks) {
    for (const ForkPath& path : fork.paths) {
      if (std::ranges::find(path.chapters, chapter) != path.chapters.end()) return {&fork, path.path};
    }
  }
  return {};
}

}  // namespace

// The clock's seconds pass through float before they become milliseconds, so the result grows
// coarser in a long session. Between 65,536 and 131,072 seconds neighbouring floats are 1/128 s
// apart, which makes steps of about 8 ms.
int64_t AnalyticsLocal::MsSinceLaunch() {
  const auto seconds = static_cast<float>(Clock::Get().RealSeconds());
  return SaturatingInt64(static_cast<double>(seconds) * MS_PER_SECOND);
}

int64_t AnalyticsLocal::NowUnix() { return UnixNow(); }

void AnalyticsLocal::ApplyStoryCustomDimension(const std::string& storyId) {
  // Without an active story the service is not called, so an empty dimension is not sent from
  // here.
  if (storyId.empty()) return;
  TryGameMetrics([&](GameMetrics& metrics) { metrics.SetCustomDimension01(storyId); });
}

// ---- Chapter and scene progress

void AnalyticsLocal::ChapterStart(float chapter, bool freshStart) {
  // The story dimension is set ahead of the fresh-start check, so a resumed chapter sets it too,
  // and ahead of the progression event that follows.
  const std::string story = AnalyticsContext::CurrentStoryId();
  ApplyStoryCustomDimension(story);
  // A resumed chapter sends no start event, takes no stamp and keeps its saved play time, so
  // ChapterComplete can still report the time gathered before the break.
  if (!freshStart) return;

  _lastEvent = "chapter_started";
  // The time and the chapter belong together: ChapterComplete accepts this time just for the
  // chapter stored with it.
  _chapterStartUnix = NowUnix();
  _chapterStartedChapter = chapter;
  // Read once into locals, so that the log line and the analytics parameters show the same
  // balances and boot count.
  const int gems = AnalyticsContext::GemBalance();
  const int tickets = AnalyticsContext::TicketBalance();
  const int boot = FirstLaunchTelemetry::BootCount();

  // The finished line is passed as an argument to a plain "{}" and not as the format itself, so
  // braces inside a story id are not taken for placeholders.
  Log::Info("{}",
            Line("{0} chapter_started story={1} chapter={2} gem={3} ticket={4} boot={5} banner={6} int={7} rv={8}",
                 {LOG_TAG, story, chapter, gems, tickets, boot, _bannerEverShown,
                  FirstLaunchTelemetry::InterstitialCount(), FirstLaunchTelemetry::RvCount()}));
  const std::string level = Tokens::ChapterCanon(chapter);
  // Chapter starts use the service's progression event, with the story and the chapter as its two
  // levels. That is why this method calls the sinks directly and does not go through Send.
  TryGameMetrics([&](GameMetrics& metrics) { metrics.AddProgressionEvent(ProgressionStatus::Start, story, level); });
  TryProductAnalytics(
      "chapter_started",
      {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Int("ticket_balance", tickets),
       Int("gem_balance", gems), Int("game_boot_count", boot), Flag("banner_was_shown", _bannerEverShown),
       Int("interstitial_count", FirstLaunchTelemetry::InterstitialCount()),
       Int("rv_count", FirstLaunchTelemetry::RvCount()), Int("time_since_open_ms", MsSinceLaunch())});
  // Sets the play time back for the run that begins now. Without this, ChapterComplete would add
  // the time of an earlier run of the chapter.
  AnalyticsContext::ResetActiveChapterTime();
}

void AnalyticsLocal::SceneStart(float chapter, int sceneIndex, bool hasChoice, int nextSceneIndex,
                                std::string_view sceneName, std::string_view nextSceneName, std::string_view choiceId,
                                int choiceSet) {
  // A negative index drops the whole event, and it does so before the last event name changes.
  // ChoiceSelected treats the same case differently and still reports, with the scene as
  // "unknown".
  if (sceneIndex < 0) return;
  _lastEvent = "scene_started";
  const std::string story = AnalyticsContext::CurrentStoryId();
  // Indexes count from 0 and reported scenes from 1, so index 0 goes out as scene 1. The other
  // methods here follow the same rule.
  const std::string scene = Tokens::SceneStr(sceneIndex + 1);
  std::string next = "choice";
  // A choice takes precedence, since what follows then depends on the player: nextSceneIndex is
  // ignored and the value stays "choice". Otherwise a negative index means "none", and index 4 is
  // reported as scene 5.
  if (!hasChoice) next = nextSceneIndex < 0 ? "none" : Tokens::SceneStr(nextSceneIndex + 1);
  // Sets count from 1, so 0 or less is "none". The raw number is sent as well in choice_set, so
  // the text form loses nothing.
  const std::string choiceSetId = choiceSet <= 0 ? "none" : "choice_set_" + PaddedText(choiceSet, CHOICE_SET_DIGITS);

  Send(Line("{0} scene_started story={1} chapter={2} {3} has_choice={4} choice_set={5} next={6}",
            {LOG_TAG, story, chapter, scene, hasChoice, choiceSet, next}),
       Design(Joined({"scene_started:", story, ":", Tokens::ChapterCanon(chapter), ":", scene})), "scene_started",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("scene", scene),
        Flag("has_choice", hasChoice), Int("choice_set", choiceSet), Text("choice_set_id", choiceSetId),
        Text("choice_id", choiceId), Text("next_scene", next), Text("scene_name", sceneName),
        Text("next_scene_name", nextSceneName)});
}

// Does not touch _lastEvent. In this file ChapterStart, SceneStart and ChoiceSelected set that
// name, so AppBackground reports the latest of those three and not a button press.
void AnalyticsLocal::NextPressed(float chapter, int sceneIndex) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  const std::string scene = Tokens::SceneStr(sceneIndex + 1);
  Send(Line("{0} next_pressed story={1} chapter={2} {3}", {LOG_TAG, story, chapter, scene}),
       Design(Joined({"next_pressed:", story, ":", Tokens::ChapterCanon(chapter), ":", scene}), 1), "next_pressed",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("scene", scene)});
}

void AnalyticsLocal::AutoPlayPressed(float chapter, int sceneIndex, std::string_view action) {
  // The action is the last segment of the design id, so an empty one is replaced to keep that
  // segment filled.
  action = OrDefault(action, "toggle");
  const std::string story = AnalyticsContext::CurrentStoryId();
  const std::string scene = Tokens::SceneStr(sceneIndex + 1);
  Send(Line("{0} autoplay_pressed story={1} chapter={2} {3} action={4}", {LOG_TAG, story, chapter, scene, action}),
       Design(Joined({"autoplay_pressed:", story, ":", Tokens::ChapterCanon(chapter), ":", scene, ":", action}), 1),
       "autoplay_pressed",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("scene", scene),
        Text("action", action)});
}

void AnalyticsLocal::FastForwardPressed(float chapter, int sceneIndex) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  const std::string scene = Tokens::SceneStr(sceneIndex + 1);
  Send(Line("{0} fastforward_pressed story={1} chapter={2} {3}", {LOG_TAG, story, chapter, scene}),
       Design(Joined({"fastforward_pressed:", story, ":", Tokens::ChapterCanon(chapter), ":", scene}), 1),
       "fastforward_pressed",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("scene", scene)});
}

void AnalyticsLocal::ChapterComplete(float chapter) {
  // The play time kept by the save manager comes first. A missing save manager and a play time of
  // 0 both lead to the wall-clock fallback below.
  int64_t seconds = AnalyticsContext::ActiveChapterTimeSec().value_or(0);
  // A chapter resumed in its middle has no stamp, so it reports no wall-clock time of an earlier one.
  if (seconds <= 0 && _chapterStartUnix > 0 && SameChapter(_chapterStartedChapter, chapter)) {
    // With a stamp of 1,000 and a completion at 1,300 the chapter took 300 seconds, including time
    // in the background. The device clock can be set back in between, so a negative difference is
    // raised to 0.
    seconds = std::max<int64_t>(0, NowUnix() - _chapterStartUnix);
  }
  // The stamp is used up here whether or not it was needed. A second completion without a new
  // fresh start then cannot measure from the old one and reports 0 unless there is play time.
  _chapterStartUnix = 0;
  _chapterStartedChapter = -1;
  // The services take the time as an int, so the 64-bit seconds are narrowed once here and every
  // output below uses the same number.
  const int timeSpent = SaturatingInt(static_cast<double>(seconds));
  const std::string story = AnalyticsContext::CurrentStoryId();
  const std::string chapterToken = Tokens::ChapterStr(chapter);
  const std::string level = Tokens::ChapterCanon(chapter);

  Log::Info("{}", Line("{0} chapter_completed story={1} chapter={2} time={3}s", {LOG_TAG, story, chapter, timeSpent}));
  // Closes the progression that ChapterStart opened. Story and level must be built the same way in
  // both places, or the service cannot pair the start with the completion. The time spent goes
  // along as the value.
  TryGameMetrics(
      [&](GameMetrics& metrics) { metrics.AddProgressionEvent(ProgressionStatus::Complete, story, level, timeSpent); });
  // The duration in milliseconds is multiplied in 64 bits, since an int would overflow above
  // 2,147,483 seconds, which is a little under 25 days.
  TryProductAnalytics(
      "chapter_completed",
      {Text("story_id", story), Text("chapter", chapterToken), Int("time_spent_sec", timeSpent),
       Int("gem_balance", AnalyticsContext::GemBalance()), Int("ticket_balance", AnalyticsContext::TicketBalance()),
       Int("level_duration_ms", int64_t{timeSpent} * static_cast<int64_t>(MS_PER_SECOND)),
       Int("game_boot_count", FirstLaunchTelemetry::BootCount()),
       Int("interstitial_count", FirstLaunchTelemetry::InterstitialCount()),
       Int("rv_count", FirstLaunchTelemetry::RvCount())});
  // The chapter text is the same one that product analytics receives, so the two services can be
  // compared by chapter.
  TryAttribution("chapter_completed",
                 {{"story_id", story}, {"chapter", chapterToken}, {"time_spent_sec", int32_t{timeSpent}}});
}

// Reports the replay and nothing more: it takes no stamp and leaves the play time alone. Both
// happen in ChapterStart when it is called with freshStart.
void AnalyticsLocal::ChapterReplay(float chapter) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} chapter_replayed story={1} chapter={2}", {LOG_TAG, story, chapter}),
       Design(Joined({"chapter_replayed:", story, ":", Tokens::ChapterCanon(chapter)})), "chapter_replayed",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)),
        Int("gem_balance", AnalyticsContext::GemBalance()), Int("ticket_balance", AnalyticsContext::TicketBalance())});
}

// ---- Choices and missions

void AnalyticsLocal::ChoiceSelected(float chapter, int choiceIndex, int selectedOption, std::string_view choiceType,
                                    int totalOptions, int sceneIndex, std::string_view sceneName) {
  choiceType = OrDefault(choiceType, "free");
  _lastEvent = "choice_selected";
  const std::string story = AnalyticsContext::CurrentStoryId();
  // The choice still counts when its scene is not known, so a negative index becomes "unknown"
  // instead of dropping the event.
  const std::string scene = sceneIndex < 0 ? "unknown" : Tokens::SceneStr(sceneIndex + 1);
  // This id starts with the story and not with the event name, unlike most ids here, and it uses
  // LevelKey for the chapter. Choice 2 with option 1 and no type ends in
  // ":Choice_2:Selected_choice_1:free". Both numbers are used as given, without adding 1.
  const std::string id = FormatText("{0}:{1}:Choice_{2}:Selected_choice_{3}:{4}",
                                    {story, Tokens::LevelKey(chapter), choiceIndex, selectedOption, choiceType});
  Send(Line("{0} choice_selected story={1} ch={2} {3} choice={4} opt={5} type={6}",
            {LOG_TAG, story, chapter, scene, choiceIndex, selectedOption, choiceType}),
       Design(id, 1), "choice_selected",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)),
        Text("choice_index", Tokens::ChoiceStr(choiceIndex)),
        Text("selected_option", Tokens::OptionStr(selectedOption)), Text("choice_type", choiceType),
        Int("total_options", totalOptions), Text("scene", scene), Text("scene_name", sceneName)});
}

// The design id ends in the mission and leaves the scene out; the scene goes to the log line and
// to product analytics.
void AnalyticsLocal::MissionStarted(std::string_view missionId, float chapter, int sceneIndex) {
  missionId = OrDefault(missionId, "unknown");
  const std::string story = AnalyticsContext::CurrentStoryId();
  const std::string scene = Tokens::SceneStr(sceneIndex + 1);
  Send(Line("{0} mission_started story={1} chapter={2} {3} id={4}", {LOG_TAG, story, chapter, scene, missionId}),
       Design(Joined({"mission_started:", story, ":", Tokens::ChapterCanon(chapter), ":", missionId}), 1),
       "mission_started",
       {Text("mission_id", missionId), Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)),
        Text("scene", scene)});
}

void AnalyticsLocal::MissionProgress(std::string_view missionId, float chapter, int sceneIndex, int deltaPct,
                                     int currentPct) {
  missionId = OrDefault(missionId, "unknown");
  // Keeps the reported progress within 0 to 100, so 130 is sent as 100 and -5 as 0. The delta is
  // not limited and goes out as the caller gave it.
  const int percent = std::clamp(currentPct, 0, PERCENT_MAX);
  const std::string story = AnalyticsContext::CurrentStoryId();
  const std::string scene = Tokens::SceneStr(sceneIndex + 1);
  Send(Line("{0} mission_progress story={1} chapter={2} {3} id={4} delta={5} pct={6}",
            {LOG_TAG, story, chapter, scene, missionId, deltaPct, percent}),
       Design(Joined({"mission_progress:", story, ":", Tokens::ChapterCanon(chapter), ":", missionId}), percent),
       "mission_progress",
       {Text("mission_id", missionId), Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)),
        Text("scene", scene), Int("progress_pct", percent), Int("delta_pct", deltaPct)});
}

void AnalyticsLocal::MissionCompleted(std::string_view missionId, float chapter, int sceneIndex, int progressPct) {
  missionId = OrDefault(missionId, "unknown");
  // The percentage comes from the caller and is not forced to 100, so a mission that ends at 80 is
  // reported with 80.
  const int percent = std::clamp(progressPct, 0, PERCENT_MAX);
  const std::string story = AnalyticsContext::CurrentStoryId();
  const std::string scene = Tokens::SceneStr(sceneIndex + 1);
  Send(Line("{0} mission_completed story={1} chapter={2} {3} id={4} pct={5}",
            {LOG_TAG, story, chapter, scene, missionId, percent}),
       Design(Joined({"mission_completed:", story, ":", Tokens::ChapterCanon(chapter), ":", missionId}), percent),
       "mission_completed",
       {Text("mission_id", missionId), Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)),
        Text("scene", scene), Int("progress_pct", percent)});
}

// ---- Cooldown timer

void AnalyticsLocal::TimerStarted(float chapter, int cooldownSec) {
  // The cooldown length is the value of the design event, so the service can total or average it.
  // TimerEnded sends 1 there and simply counts.
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} timer_started story={1} chapter={2} cooldown={3}s", {LOG_TAG, story, chapter, cooldownSec}),
       Design(Joined({"timer_started:", story, ":", Tokens::ChapterCanon(chapter)}), cooldownSec), "timer_started",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Int("cooldown_sec", cooldownSec)});
}

void AnalyticsLocal::TimerEnded(float chapter, std::string_view method) {
  // How the wait ended is part of the design id, so each method is counted separately.
  method = OrDefault(method, "unknown");
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} timer_ended story={1} chapter={2} method={3}", {LOG_TAG, story, chapter, method}),
       Design(Joined({"timer_ended:", story, ":", Tokens::ChapterCanon(chapter), ":", method}), 1), "timer_ended",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("method", method)});
}

// ---- Story forks

void AnalyticsLocal::ForkChoicePicked(float atChapter, float targetChapter, bool usedRv) {
  // Reports a pick as a first selection or as a later continue or switch. Take a fork with entry
  // 5, path A with chapters 6 and 7, and path B with 8 and 9. From 5 to 8 is a selection of B,
  // from 6 to 7 continues on A, and from 6 to 8 is a switch to B. A target outside the fork
  // reports nothing.
  const auto forks = AnalyticsContext::ForkList();
  // The list must stay in this local for the whole method, because the fork pointers below point
  // into it. What has to last longer is remembered as id and path text.
  if (!forks) return;
  const int at = WholeChapter(atChapter);
  const int target = WholeChapter(targetChapter);
  const PathHit picked = PathOf(*forks, target);

  if (const ForkConfig* own = ForkByEntry(*forks, at)) {
    // Comparing addresses is enough to tell forks apart, since both lookups searched the same
    // list. A target on no path has a null fork and is dropped here as well.
    if (picked.fork != own || picked.path.empty()) return;
    // Remembered for ForkChapterStart, which reports this path when the fork converges.
    _lastForkId = own->id;
    _lastForkPath = picked.path;
    FireForkSelected(own->id, at, picked.path, target);
    return;
  }

  // The chapter is no fork's entry, so the player can just be somewhere along a path. A null fork
  // here means an ordinary choice, which is not reported.
  const PathHit current = PathOf(*forks, at);
  if (!current.fork || picked.fork != current.fork || picked.path.empty()) return;
  const bool stays = picked.path == current.path;
  // Staying on the path leaves the memory as it is; ForkChapterStart records the path anyway when
  // a chapter on it starts. A switch is stored at once.
  if (!stays) {
    _lastForkId = current.fork->id;
    _lastForkPath = picked.path;
  }
  // The current path is what the chapter itself says and not what was remembered, so the report is
  // right even when nothing had been stored before.
  FireForkSwitch(current.fork->id, at, current.path, picked.path, stays ? "continue" : "switch", usedRv);
}

// Reports that a choice lets the player leave the current path. At a fork's entry chapter that
// lies on no path there is nothing to leave, so nothing is sent.
void AnalyticsLocal::ForkChoiceOffered(float atChapter, std::span<const float> optionTargetChapters) {
  const auto forks = AnalyticsContext::ForkList();
  if (!forks) return;
  const int at = WholeChapter(atChapter);
  const PathHit current = PathOf(*forks, at);
  if (!current.fork) return;
  for (float target : optionTargetChapters) {
    const PathHit other = PathOf(*forks, WholeChapter(target));
    // Skips options that lead out of the fork or stay on the current path. With the player on A
    // and options to 7 and 8, where 8 is on B, the first is skipped and the second is reported.
    if (other.fork != current.fork || other.path.empty() || other.path == current.path) continue;
    FireForkSwitchOffered(current.fork->id, at, current.path, other.path);
    // One offer per choice is enough: the first option on another path is reported and further
    // ones are not looked at.
    return;
  }
}

void AnalyticsLocal::ForkChapterStart(float chapter) {
  const auto forks = AnalyticsContext::ForkList();
  if (!forks) return;
  const int ch = WholeChapter(chapter);
  // Starting a chapter on a path refreshes the memory, so the path is also known when the pick
  // itself was not reported, for example after a resumed save.
  if (const PathHit on = PathOf(*forks, ch); on.fork) {
    _lastForkId = on.fork->id;
    _lastForkPath = on.path;
  }
  const ForkConfig* joined = ForkByConverge(*forks, ch);
  if (!joined) return;
  // The memory counts just when it belongs to the fork that converges here. A path left over from
  // another fork would be wrong, so the event then says "unknown".
  const bool remembered = _lastForkId == joined->id && _lastForkPath && !_lastForkPath->empty();
  const std::string finalPath = remembered ? *_lastForkPath : "unknown";
  FireForkConverged(joined->id, ch, finalPath);
  // Cleared after the report, so that a later start of this chapter does not repeat an old path.
  // finalPath is a copy and does not depend on these fields.
  _lastForkId.reset();
  _lastForkPath.reset();
}

// entryChapter is the first chapter played on the chosen path, sent as target_chapter. It is not
// the entry of the fork, which is the chapter argument.
void AnalyticsLocal::FireForkSelected(std::string_view forkId, int chapter, std::string_view chosenPath,
                                      int entryChapter) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} fork_selected story={1} {2} chapter={3} path={4}", {LOG_TAG, story, forkId, chapter, chosenPath}),
       Design(Joined({"fork_selected:", story, ":", forkId, ":", chosenPath}), 1), "fork_selected",
       {Text("story_id", story), Text("fork_id", forkId),
        Text("chapter", Tokens::ChapterStr(static_cast<float>(chapter))), Text("chosen_path", chosenPath),
        Int("target_chapter", entryChapter)});
}

// The design id names the path the player is on; the path on offer is found just in the log line
// and the product analytics parameters.
void AnalyticsLocal::FireForkSwitchOffered(std::string_view forkId, int chapter, std::string_view currentPath,
                                           std::string_view otherPath) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} fork_switch_offered story={1} {2} chapter={3} cur={4} other={5}",
            {LOG_TAG, story, forkId, chapter, currentPath, otherPath}),
       Design(Joined({"fork_switch_offered:", story, ":", forkId, ":", currentPath}), 1), "fork_switch_offered",
       {Text("story_id", story), Text("fork_id", forkId),
        Text("chapter", Tokens::ChapterStr(static_cast<float>(chapter))), Text("current_path", currentPath),
        Text("other_path", otherPath)});
}

// The design id holds the action and the path the player ends up on. For "continue" the from and
// to paths are equal, so from_path tells more just for "switch".
void AnalyticsLocal::FireForkSwitch(std::string_view forkId, int chapter, std::string_view fromPath,
                                    std::string_view toPath, std::string_view action, bool usedRv) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} fork_switch story={1} {2} chapter={3} {4}->{5} action={6} rv={7}",
            {LOG_TAG, story, forkId, chapter, fromPath, toPath, action, usedRv}),
       Design(Joined({"fork_switch:", story, ":", forkId, ":", action, ":", toPath}), 1), "fork_switch",
       {Text("story_id", story), Text("fork_id", forkId),
        Text("chapter", Tokens::ChapterStr(static_cast<float>(chapter))), Text("from_path", fromPath),
        Text("to_path", toPath), Text("action", action), Flag("used_rv", usedRv)});
}

// The final path may be "unknown", so it is a value of its own in the counts and not a missing
// segment.
void AnalyticsLocal::FireForkConverged(std::string_view forkId, int chapter, std::string_view finalPath) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} fork_converged story={1} {2} chapter={3} final={4}", {LOG_TAG, story, forkId, chapter, finalPath}),
       Design(Joined({"fork_converged:", story, ":", forkId, ":", finalPath}), 1), "fork_converged",
       {Text("story_id", story), Text("fork_id", forkId),
        Text("chapter", Tokens::ChapterStr(static_cast<float>(chapter))), Text("final_path", finalPath)});
}

// ---- Diamonds, tickets, rewarded ads, shop, stat gate and purchases

void AnalyticsLocal::GemEarn(std::string_view source, int amount, int balanceAfter) {
  // An amount of 0 or less is no earning, and without a source the event could not be assigned, so
  // both are dropped. TicketSpend instead keeps an event without a source and marks it "unknown".
  if (amount <= 0 || source.empty()) return;
  const std::string story = AnalyticsContext::CurrentStoryId();
  // Currency can change outside a running chapter view, so the caller passes no chapter and the
  // saved one is used. It reads 0 when there is no save.
  const float chapter = AnalyticsContext::CurrentChapter();
  Send(Line("{0} gem_earned source={1} +{2} balance={3}", {LOG_TAG, source, amount, balanceAfter}),
       Design(Joined({"gem_earned:", story, ":", Tokens::LevelKey(chapter), ":", source}), amount), "gem_earned",
       {Text("source", source), Int("amount", amount), Int("balance_after", balanceAfter), Text("story_id", story),
        Text("chapter", Tokens::ChapterStr(chapter))});
}

// The amount is positive here too; the minus sign appears in the log line alone, and the event
// name tells spending from earning.
void AnalyticsLocal::GemSpend(std::string_view source, int amount, int balanceAfter) {
  if (amount <= 0 || source.empty()) return;
  const std::string story = AnalyticsContext::CurrentStoryId();
  const float chapter = AnalyticsContext::CurrentChapter();
  Send(Line("{0} gem_spent source={1} -{2} balance={3}", {LOG_TAG, source, amount, balanceAfter}),
       Design(Joined({"gem_spent:", story, ":", Tokens::LevelKey(chapter), ":", source}), amount), "gem_spent",
       {Text("source", source), Int("amount", amount), Int("balance_after", balanceAfter), Text("story_id", story),
        Text("chapter", Tokens::ChapterStr(chapter))});
}

void AnalyticsLocal::TicketSpend(std::string_view source, int ticketsBefore, int ticketsAfter) {
  // Works out the amount from the two balances, in 64 bits so that the subtraction cannot
  // overflow. From 5 to 3 gives 2. From 3 to 5 would give -2, is raised to 0 and sends nothing.
  const int64_t spent = std::max<int64_t>(0, int64_t{ticketsBefore} - ticketsAfter);
  if (spent == 0) return;
  source = OrDefault(source, "unknown");
  const std::string story = AnalyticsContext::CurrentStoryId();
  const float chapter = AnalyticsContext::CurrentChapter();
  Send(
      Line("{0} ticket_spend {1} {2}->{3}", {LOG_TAG, source, ticketsBefore, ticketsAfter}),
      Design(Joined({"ticket_spend:", story, ":", Tokens::LevelKey(chapter), ":", source}), static_cast<double>(spent)),
      "ticket_spend",
      {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Int("tickets_before", ticketsBefore),
       Int("tickets_after", ticketsAfter)});
}

// The design id has just the event and the source, with no story or chapter. An earning that was
// cut by a cap is still reported as long as some of the amount remained.
void AnalyticsLocal::TicketEarn(std::string_view source, int amount, int balanceAfter, bool capped) {
  if (amount <= 0 || source.empty()) return;
  Send(Line("{0} ticket_earn {1} +{2} balance={3} capped={4}", {LOG_TAG, source, amount, balanceAfter, capped}),
       Design(Joined({"ticket_earn:", source}), amount), "ticket_earn",
       {Text("source", source), Int("amount", amount), Int("balance_after", balanceAfter),
        Text("capped", capped ? "true" : "false")});
}

void AnalyticsLocal::RvWatched(std::string_view placement) {
  if (placement.empty()) return;
  // Noted before the count is read, so that rv_count includes this view. The check for an empty
  // placement comes earlier, so a call without one does not change the count either.
  FirstLaunchTelemetry::NoteRvShown();
  const std::string story = AnalyticsContext::CurrentStoryId();
  const float chapter = AnalyticsContext::CurrentChapter();
  const int count = FirstLaunchTelemetry::RvCount();
  Send(Line("{0} rv_watched placement={1} story={2} chapter={3} rv_count={4}",
            {LOG_TAG, placement, story, chapter, count}),
       Design(Joined({"rv_watched:", story, ":", Tokens::LevelKey(chapter), ":", placement}), 1), "rv_watched",
       {Text("source", placement), Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)),
        Int("rv_count", count)});
}

// The caller passes nothing, so story, chapter and scene come from the context. Without a save the
// scene index reads 0 and the event names scene 1.
void AnalyticsLocal::ShopOpened() {
  const std::string story = AnalyticsContext::CurrentStoryId();
  const float chapter = AnalyticsContext::CurrentChapter();
  const std::string scene = Tokens::SceneStr(AnalyticsContext::CurrentSceneIndex() + 1);
  Send(Line("{0} shop_opened story={1} chapter={2} {3}", {LOG_TAG, story, chapter, scene}),
       Design(Joined({"shop_opened:", story, ":", Tokens::ChapterCanon(chapter), ":", scene}), 1), "shop_opened",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("scene", scene)});
}

void AnalyticsLocal::OutOfGemsShown() {
  const std::string story = AnalyticsContext::CurrentStoryId();
  const float chapter = AnalyticsContext::CurrentChapter();
  const std::string scene = Tokens::SceneStr(AnalyticsContext::CurrentSceneIndex() + 1);
  Send(Line("{0} out_of_gems_shown story={1} chapter={2} {3}", {LOG_TAG, story, chapter, scene}),
       Design(Joined({"out_of_gems_shown:", story, ":", Tokens::ChapterCanon(chapter), ":", scene}), 1),
       "out_of_gems_shown",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("scene", scene)});
}

void AnalyticsLocal::NotEnoughStatsShown(std::string_view statName) {
  // The stat is a middle segment of the design id, before ":Show", so an empty one is replaced.
  statName = OrDefault(statName, "unknown");
  const std::string story = AnalyticsContext::CurrentStoryId();
  const float chapter = AnalyticsContext::CurrentChapter();
  Send(Line("{0} not_enough_stats_shown story={1} chapter={2} stat={3}", {LOG_TAG, story, chapter, statName}),
       Design(Joined({"NotEnoughStats:", story, ":", Tokens::LevelKey(chapter), ":", statName, ":Show"}), 1),
       "not_enough_stats_shown",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("stat", statName)});
}

void AnalyticsLocal::IapPurchased(std::string_view localId, std::string_view storeId, double priceUsd) {
  // Without a local id there is no pack to name, so nothing is sent. An empty store id or a price
  // of 0 does not stop the event.
  if (localId.empty()) return;
  const std::string story = AnalyticsContext::CurrentStoryId();
  const float chapter = AnalyticsContext::CurrentChapter();
  // The pack name is used in two forms: as it is for product analytics and the log, and turned
  // into a token for the design id, where a free text could break the segments.
  const std::string packName = Tokens::PrettyPackName(localId);
  Send(
      Line("{0} iap_purchased pack='{1}' local={2} store={3} usd={4}", {LOG_TAG, packName, localId, storeId, priceUsd}),
      Design(Joined({"iap_purchased:", story, ":", Tokens::PackToken(packName)}), priceUsd), "iap_purchased",
      {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("pack_name", packName),
       Text("pack_id", localId), Text("store_id", storeId), Double("price_usd", priceUsd)});
}

// ---- Start-up funnel

void AnalyticsLocal::AppOpen(int bootCount, bool isFirstOpen) {
  // The design id holds a bucket of the boot count, which keeps the number of different ids small.
  // The exact count goes out as game_boot_count.
  Send(Line("{0} app_open boot={1} first_open={2}", {LOG_TAG, bootCount, isFirstOpen}),
       Design("app_open:boot_" + Tokens::BootBucket(bootCount)), "app_open",
       {Int("game_boot_count", bootCount), Flag("is_first_open", isFirstOpen),
        Text("app_version", DeviceInfo::AppVersion()), Text("device_model", DeviceInfo::Model()),
        Text("os_version", DeviceInfo::OperatingSystem()), Text("network_type", Tokens::NetworkType())});
}

// Describes the run before this one. Screen, event and duration must therefore come from the
// caller; the _lastEvent kept in this class belongs to the current run.
void AnalyticsLocal::PreviousSessionCrashed(int bootCount, std::string_view lastScreen, std::string_view lastEvent,
                                            int64_t prevDurationMs) {
  lastScreen = OrDefault(lastScreen, "unknown");
  lastEvent = OrDefault(lastEvent, "unknown");
  Send(LogLevel::Warning,
       Line("{0} previous_session_crashed boot={1} last_screen={2} last_event={3} prev_dur={4}ms",
            {LOG_TAG, bootCount, lastScreen, lastEvent, prevDurationMs}),
       Design(Joined({"previous_session_crashed:", lastScreen})), "previous_session_crashed",
       {Int("game_boot_count", bootCount), Text("last_screen", lastScreen), Text("last_event", lastEvent),
        Int("previous_session_duration_ms", prevDurationMs)});
}

void AnalyticsLocal::LoadingStart(int bootCount, std::string_view sceneName) {
  sceneName = OrDefault(sceneName, "MainGameScene");
  Send(Line("{0} loading_start boot={1} scene={2}", {LOG_TAG, bootCount, sceneName}), Design("loading_start"),
       "loading_start", {Int("game_boot_count", bootCount), Text("scene_name", sceneName)});
}

// The outcome is written "ok" or "fail" in the design id but "success" or "fail" in the status
// parameter, so queries on the two services need different words. The total time is the design
// value, also for a failure.
void AnalyticsLocal::SdkInitComplete(int bootCount, int64_t totalInitMs, int64_t remoteConfigMs, bool success) {
  Send(Line("{0} sdk_init_complete boot={1} total={2}ms remote_config={3}ms ok={4}",
            {LOG_TAG, bootCount, totalInitMs, remoteConfigMs, success}),
       Design(std::string("sdk_init_complete:") + (success ? "ok" : "fail"), static_cast<double>(totalInitMs)),
       "sdk_init_complete",
       {Int("game_boot_count", bootCount), Int("total_init_time_ms", totalInitMs),
        Int("remote_config_time_ms", remoteConfigMs), Text("status", success ? "success" : "fail")});
}

void AnalyticsLocal::LoadingComplete(int bootCount, int64_t totalLoadingMs, int64_t bootPhaseMs,
                                     std::string_view sceneName) {
  // The same default as in LoadingStart, so the start and the end of an unnamed load carry the
  // same scene name.
  sceneName = OrDefault(sceneName, "MainGameScene");
  Send(Line("{0} loading_complete boot={1} total_loading={2}ms boot_phase={3}ms scene={4}",
            {LOG_TAG, bootCount, totalLoadingMs, bootPhaseMs, sceneName}),
       Design("loading_complete", static_cast<double>(totalLoadingMs)), "loading_complete",
       {Int("game_boot_count", bootCount), Int("total_loading_time_ms", totalLoadingMs),
        Int("boot_phase_time_ms", bootPhaseMs), Text("scene_name", sceneName)});
}

void AnalyticsLocal::FirstScreenShown(int bootCount, std::string_view screenName) {
  screenName = OrDefault(screenName, "chapter");
  // Read once, so that the log line, the design value and the parameter show the same time.
  const int64_t total = MsSinceLaunch();
  Send(
      Line("{0} first_screen_shown boot={1} screen={2} total_boot_time={3}ms", {LOG_TAG, bootCount, screenName, total}),
      Design(Joined({"first_screen_shown:", screenName}), static_cast<double>(total)), "first_screen_shown",
      {Int("game_boot_count", bootCount), Text("screen_name", screenName), Int("total_boot_time_ms", total)});
}

// The design id holds just the stage. The error code can take many values and is left to the log
// line and the parameters, where it may also be empty.
void AnalyticsLocal::StartupError(int bootCount, std::string_view errorStage, std::string_view errorCode,
                                  float chapter) {
  errorStage = OrDefault(errorStage, "unknown");
  const std::string story = AnalyticsContext::CurrentStoryId();
  const int64_t t = MsSinceLaunch();
  Send(LogLevel::Warning,
       Line("{0} startup_error stage={1} code={2} chapter={3} boot={4} t={5}ms",
            {LOG_TAG, errorStage, errorCode, chapter, bootCount, t}),
       Design(Joined({"startup_error:", errorStage})), "startup_error",
       {Int("game_boot_count", bootCount), Text("error_stage", errorStage), Text("error_code", errorCode),
        Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Int("time_since_open_ms", t)});
}

// ---- Chapter package download

void AnalyticsLocal::ChapterDownloadStart(float chapter) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} chapter_download_start story={1} chapter={2}", {LOG_TAG, story, chapter}),
       Design(Joined({"chapter_download_start:", story, ":", Tokens::ChapterCanon(chapter)})), "chapter_download_start",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)),
        Int("game_boot_count", FirstLaunchTelemetry::BootCount())});
}

// The download time is the value of the design event, while the size goes just to the log line and
// product analytics.
void AnalyticsLocal::ChapterDownloadComplete(float chapter, int64_t downloadTimeMs, int64_t sizeBytes) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} chapter_download_complete story={1} chapter={2} time={3}ms size={4}",
            {LOG_TAG, story, chapter, downloadTimeMs, sizeBytes}),
       Design(Joined({"chapter_download_complete:", story, ":", Tokens::ChapterCanon(chapter)}),
              static_cast<double>(downloadTimeMs)),
       "chapter_download_complete",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Int("download_time_ms", downloadTimeMs),
        Int("size_bytes", sizeBytes), Int("game_boot_count", FirstLaunchTelemetry::BootCount())});
}

void AnalyticsLocal::ChapterUnzipComplete(float chapter, int64_t unzipTimeMs) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  Send(Line("{0} chapter_unzip_complete story={1} chapter={2} time={3}ms", {LOG_TAG, story, chapter, unzipTimeMs}),
       Design(Joined({"chapter_unzip_complete:", story, ":", Tokens::ChapterCanon(chapter)}),
              static_cast<double>(unzipTimeMs)),
       "chapter_unzip_complete",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Int("unzip_time_ms", unzipTimeMs),
        Int("game_boot_count", FirstLaunchTelemetry::BootCount())});
}

// ---- Application session

void AnalyticsLocal::AppBackground(int bootCount, std::string_view currentScreen) {
  // Takes a picture of the session as it is left: screen, last event, whether a banner was shown
  // and the time since launch. If the app does not come back, this is the latest state that was
  // reported.
  currentScreen = OrDefault(currentScreen, "unknown");
  const int64_t t = MsSinceLaunch();
  Send(Line("{0} app_background boot={1} screen={2} last_event={3} t={4}ms",
            {LOG_TAG, bootCount, currentScreen, _lastEvent, t}),
       Design(Joined({"app_background:", currentScreen})), "app_background",
       {Int("game_boot_count", bootCount), Text("current_screen", currentScreen), Text("last_event", _lastEvent),
        Flag("banner_was_shown", _bannerEverShown), Int("time_since_open_ms", t)});
}

// The time spent in the background is measured by the caller; nothing that AppBackground did is
// read here.
void AnalyticsLocal::AppForeground(int bootCount, int64_t backgroundMs, std::string_view currentScreen) {
  currentScreen = OrDefault(currentScreen, "unknown");
  Send(Line("{0} app_foreground boot={1} bg={2}ms screen={3}", {LOG_TAG, bootCount, backgroundMs, currentScreen}),
       Design(Joined({"app_foreground:", currentScreen}), static_cast<double>(backgroundMs)), "app_foreground",
       {Int("game_boot_count", bootCount), Int("background_duration_ms", backgroundMs),
        Text("current_screen", currentScreen)});
}

// Sent as a warning, with the device's memory size as a parameter so that the event can be
// compared across devices.
void AnalyticsLocal::LowMemory(int bootCount, std::string_view currentScreen) {
  currentScreen = OrDefault(currentScreen, "unknown");
  Send(LogLevel::Warning, Line("{0} low_memory boot={1} screen={2}", {LOG_TAG, bootCount, currentScreen}),
       Design(Joined({"low_memory:", currentScreen})), "low_memory",
       {Int("game_boot_count", bootCount), Text("current_screen", currentScreen),
        Int("device_memory_mb", DeviceInfo::SystemMemoryMegabytes())});
}

// ---- Settings toggles and rate prompt

void AnalyticsLocal::SoundToggled(bool enabled) { LogSettingToggle("sound_toggled", enabled); }
void AnalyticsLocal::MusicToggled(bool enabled) { LogSettingToggle("music_toggled", enabled); }
void AnalyticsLocal::VoiceOverToggled(bool enabled) { LogSettingToggle("voiceover_toggled", enabled); }
void AnalyticsLocal::HapticToggled(bool enabled) { LogSettingToggle("haptic_toggled", enabled); }
void AnalyticsLocal::AutoPlayToggled(bool enabled) { LogSettingToggle("autoplay_toggled", enabled); }

// Shared by the five toggles. The name given here is the log text, the first segment of the design
// id and the product analytics event at once, so changing it changes all three.
void AnalyticsLocal::LogSettingToggle(std::string_view eventName, bool enabled) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  const float chapter = AnalyticsContext::CurrentChapter();
  const std::string scene = Tokens::SceneStr(AnalyticsContext::CurrentSceneIndex() + 1);
  // The new state closes the design id, so switching on and switching off are counted apart.
  const std::string_view state = enabled ? "on" : "off";
  ApplyStoryCustomDimension(story);
  Send(Line("{0} {1} story={2} chapter={3} {4} state={5}", {LOG_TAG, eventName, story, chapter, scene, state}),
       Design(Joined({eventName, ":", story, ":", Tokens::ChapterCanon(chapter), ":", scene, ":", state})), eventName,
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("scene", scene),
        Text("state", state)});
}

void AnalyticsLocal::RateUsClicked(bool rated) {
  const std::string story = AnalyticsContext::CurrentStoryId();
  const float chapter = AnalyticsContext::CurrentChapter();
  const std::string scene = Tokens::SceneStr(AnalyticsContext::CurrentSceneIndex() + 1);
  const std::string_view action = rated ? "rate" : "close";
  // Sets the story dimension ahead of the event, as the toggles do, because the prompt can appear
  // without a fresh chapter start before it.
  ApplyStoryCustomDimension(story);
  Send(Line("{0} rate_us_clicked story={1} chapter={2} {3} action={4}", {LOG_TAG, story, chapter, scene, action}),
       Design(Joined({"rate_us_clicked:", story, ":", Tokens::ChapterCanon(chapter), ":", action})), "rate_us_clicked",
       {Text("story_id", story), Text("chapter", Tokens::ChapterStr(chapter)), Text("scene", scene),
        Text("action", action)});
}

// ---- Advertisements

void AnalyticsLocal::BannerAdRequest(std::string_view placement) {
  // The four banner events use the same default placement, so the request, load, show and failure
  // of an unnamed banner can be matched.
  placement = OrDefault(placement, "bottom");
  Send(Joined({LOG_TAG, " banner_ad_request placement=", placement}), Design(Joined({"banner_ad_request:", placement})),
       "banner_ad_request", {Int("game_boot_count", FirstLaunchTelemetry::BootCount()), Text("placement", placement)});
}

void AnalyticsLocal::BannerAdLoaded(std::string_view placement, int64_t loadMs) {
  placement = OrDefault(placement, "bottom");
  Send(Line("{0} banner_ad_loaded placement={1} load={2}ms", {LOG_TAG, placement, loadMs}),
       Design(Joined({"banner_ad_loaded:", placement}), static_cast<double>(loadMs)), "banner_ad_loaded",
       {Int("game_boot_count", FirstLaunchTelemetry::BootCount()), Text("placement", placement),
        Int("banner_load_time_ms", loadMs)});
}

void AnalyticsLocal::BannerAdShow(std::string_view placement) {
  placement = OrDefault(placement, "bottom");
  // Nothing in this file sets it back, so from the first banner on, ChapterStart and AppBackground
  // report that one was shown. It is set before sending and does not depend on whether the
  // services accept the event.
  _bannerEverShown = true;
  Send(Joined({LOG_TAG, " banner_ad_show placement=", placement}), Design(Joined({"banner_ad_show:", placement})),
       "banner_ad_show",
       {Int("game_boot_count", FirstLaunchTelemetry::BootCount()), Text("placement", placement),
        Int("time_since_open_ms", MsSinceLaunch())});
}

void AnalyticsLocal::BannerAdFailed(std::string_view placement, std::string_view errorCode) {
  placement = OrDefault(placement, "bottom");
  // The error code stays out of the design id, so failures are counted by placement there and by
  // code in product analytics.
  Send(LogLevel::Warning, Joined({LOG_TAG, " banner_ad_failed placement=", placement, " error=", errorCode}),
       Design(Joined({"banner_ad_failed:", placement})), "banner_ad_failed",
       {Int("game_boot_count", FirstLaunchTelemetry::BootCount()), Text("placement", placement),
        Text("error_code", errorCode)});
}

void AnalyticsLocal::InterstitialShown(std::string_view placement) {
  placement = OrDefault(placement, "unknown");
  // Noted first and read afterwards, so the count in this event includes the ad just shown. Unlike
  // RvWatched, an empty placement still counts, as "unknown".
  FirstLaunchTelemetry::NoteInterstitialShown();
  const int count = FirstLaunchTelemetry::InterstitialCount();
  Send(Line("{0} interstitial_shown placement={1} count={2}", {LOG_TAG, placement, count}),
       Design(Joined({"interstitial_shown:", placement})), "interstitial_shown",
       {Int("game_boot_count", FirstLaunchTelemetry::BootCount()), Text("placement", placement),
        Int("interstitial_count", count)});
}

}  // namespace lorimend
