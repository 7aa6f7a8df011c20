/*
 * Runs a scene as a timeline: each frame moves the master time with the video, starts the segment
 * that time has reached, releases due beats and checks the fade-out. Automatic beats take effect
 * at once; the others form a group that ShowGroup walks one by one, waiting for the gate or a
 * choice between steps. A video end that comes during such a wait is kept for a later frame.
 * StepMode plays the same beats by index, without the clock. Continuations compare the scene entry
 * they were made in with the current one, so that an old one cannot drive a new scene.
 */
#include "game/playback/EpisodeClock.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "game/choices/ZB_ChoiceIconPanel.h"
#include "game/locale/LocalizationManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/playback/video/ZB_VideoController.h"
#include "game/state/save/UserDataManager.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/StoryCreatorData.h"
#include "story/StoryScene.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

constexpr const char* BADGE_HOST_SUFFIX = ":stats";
constexpr const char* SCENE_BADGE_HOST_ID = "scene";

bool IsBlank(std::string_view text) {
  // Empty text counts as blank, since all_of holds for no characters. The unsigned parameter is
  // needed because isspace is undefined for negative values, which bytes of UTF-8 text can be
  // where char is signed.
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

// Tells whether a beat holds the story. Dialogue and narration decide by their own isAuto flag,
// stats, effects and missions do not hold it, and what is left, such as a choice or a pause, does.
bool IsManual(const ZB_EpisodePlayer::ClipPlaybackData& entry) {
  switch (entry.type) {
    case ContentType::Dialogue:
    case ContentType::Narration:
      return !entry.clip->isAuto;
    case ContentType::AutoStat:
    case ContentType::SFX:
    case ContentType::MissionStart:
    case ContentType::MissionProgress:
    case ContentType::MissionComplete:
    case ContentType::MissionReward:
      return false;
    default:
      return true;
  }
}

bool IsMission(ContentType type) {
  return type == ContentType::MissionStart || type == ContentType::MissionProgress ||
         type == ContentType::MissionComplete || type == ContentType::MissionReward;
}

}  // namespace

// ---- The frame.

void EpisodeClock::Update(float deltaTime, float unscaledDeltaTime) {
  ZB_EpisodePlayer& p = _player;
  if (!p._apRunning) return;
  // Play time goes on while a line waits for its tap, but not while the game is paused. Booking it
  // calls into the save, so the running flag is read again before the timeline moves.
  if (!p._gamePaused) {
    AccumulatePlayTime(unscaledDeltaTime);
    if (!p._apRunning) return;
  }
  if (p._apPaused || p._gamePaused || p._segmentStarting) return;

  // A kept video end fires only when no choice is open and no advance is awaited. Its fields are
  // emptied before the call, because the handler may lead to another video end that has to be
  // stored. If the active segment has changed meanwhile, the signal belongs to a segment already
  // left and is dropped, as it would push the story on too early.
  if (p._deferredEndCb && !p._grpNext && !p._gate.HasPendingAdvance()) {
    std::function<void()> saved = std::move(p._deferredEndCb);
    const VideoSegment* segment = p._deferredEndSeg;
    p._deferredEndCb = nullptr;
    p._deferredEndSeg = nullptr;
    const std::string name = p._activeSegment ? p._activeSegment->name : "?";
    if (segment == p._activeSegment) {
      Log::Info("[STUCK] Firing the SAVED 'video ended' signal now → story continues ('{}').", name);
      saved();
      return;
    }
    Log::Info("[STUCK] Threw away a saved 'video ended' signal — the scene already moved on (now at '{}').", name);
  }

  ZB_VideoController* video = p.videoController.Get();
  const VideoPlayer* active = video ? video->Active() : nullptr;
  // The clock moves only with an active video: while it plays, or throughout a looping segment
  // even if the player reports a stop.
  if (active && (active->IsPlaying() || (p._activeSegment && p._activeSegment->isLoop))) p._masterTime += deltaTime;
  if (p._activeSegment) p._masterTime = std::min(p._masterTime, p.MasterTimeClamp(*p._activeSegment));
  // An armed pause is a second ceiling, so that one long frame cannot run past the point where the
  // video has to wait for the tap.
  if (_deferPauseArmed) p._masterTime = std::min(p._masterTime, DeferredTarget(_deferPauseTime));

  if (p._scene) {
    const VideoSegment* now = p._scene->GetSegmentAtTime(p._masterTime);
    // A time that falls in no segment keeps the present one. A change ends the frame, so the new
    // segment's beats are not looked at before it has started.
    if (now && now != p._activeSegment) {
      p.PlaySegment(*now);
      return;
    }
  }
  // No further beats are released while the group on screen still waits for its pause.
  if (_deferPauseArmed) {
    TickDeferredPause();
  } else {
    ReleaseDueBeats();
  }
  FadeOutCheck();
}

// ---- Segments and the clock's limits.

const VideoSegment* EpisodeClock::NextSegmentAfter(const VideoSegment& segment) const {
  const StoryScene* scene = _player._scene;
  if (!scene) return nullptr;
  const VideoSegment* next = nullptr;
  for (const VideoSegment& each : scene->segments) {
    // Looks for the smallest start above the given one instead of relying on list order: with
    // starts 0, 8 and 5, the segment after 0 is the one at 5. A segment with an equal start is not
    // a next one.
    if (each.start > segment.start && (!next || each.start < next->start)) next = &each;
  }
  return next;
}

// Where an armed pause really falls: the end of the group's shot, but not beyond the active
// segment's limit. A loop is also held just short of the following segment, since its clock runs
// on through the repeats. With a shot ending at 12 and the next segment at 10, the pause comes no
// later than 10 minus the epsilon.
float EpisodeClock::DeferredTarget(float time) const {
  const VideoSegment* active = _player._activeSegment;
  if (!active) return time;
  float target = std::min(time, _player.MasterTimeClamp(*active));
  if (active->isLoop) {
    if (const VideoSegment* next = NextSegmentAfter(*active)) {
      target = std::min(target, next->start - ZB_EpisodePlayer::MasterTimeClampEpsilon);
    }
  }
  return target;
}

void EpisodeClock::TickDeferredPause() {
  ZB_EpisodePlayer& p = _player;
  // Update caps the master time at this same target, so the comparison allows an epsilon for
  // rounding instead of waiting for the time to pass it.
  if (p._masterTime < DeferredTarget(_deferPauseTime) - ZB_EpisodePlayer::MasterTimeClampEpsilon) return;
  _deferPauseArmed = false;
  p._apPaused = true;
  Log::Info("[STUCK][TL] Shot finished while dialogue was on screen → video paused now — WAITING FOR PLAYER TAP");
  // A looping video keeps moving under the waiting line; any other is stopped at its picture.
  if (p.videoController && !(p._activeSegment && p._activeSegment->isLoop)) p.videoController->Pause();
}

bool EpisodeClock::BelongsTo(size_t index, const VideoSegment* segment) const {
  return index < _player._clips.size() && _player._clips[index].segment == segment;
}

bool EpisodeClock::HasPendingBeats(const VideoSegment* segment) const {
  const auto& clips = _player._clips;
  // A negative index would become a huge size_t and hide all beats, so it is raised to zero first.
  for (size_t i = static_cast<size_t>(std::max(_player._apIdx, 0)); i < clips.size(); ++i) {
    if (clips[i].segment == segment) return true;
  }
  return false;
}

// ReleaseDueBeats looks only at the beat at the index, so one beat left over from an earlier
// segment would block everything behind it. With beats of segments starting at 0, 0 and 5 and the
// index at 0, entering the segment at 5 moves the index to 2 and reports 2 skipped.
void EpisodeClock::SkipBeatsOfEarlierSegments(const VideoSegment& segment) {
  ZB_EpisodePlayer& p = _player;
  if (!p._scene) return;
  // Segments follow one another by start time, whatever their order in the list.
  const int from = p._apIdx;
  while (p._apIdx < static_cast<int>(p._clips.size()) && p._clips[p._apIdx].segment->start < segment.start) ++p._apIdx;
  if (p._apIdx > from) {
    Log::Warning(
        "[ZB_EpisodePlayer] Segment '{}' starts with {} beat(s) of earlier segments never released — they are "
        "skipped so that its own beats play.",
        segment.name, p._apIdx - from);
  }
}

// ---- Beat release.

void EpisodeClock::ReleaseDueBeats() {
  ZB_EpisodePlayer& p = _player;
  const auto count = static_cast<int>(p._clips.size());
  if (p._apIdx >= count || !BelongsTo(p._apIdx, p._activeSegment)) return;
  const ZB_EpisodePlayer::ClipPlaybackData& first = p._clips[p._apIdx];
  // On a loop, a manual beat pulls the clock forward instead of waiting for it: at 3 s with a beat
  // at 6 s, the time becomes 6 and the beat is released in this frame. An automatic beat still
  // waits for its time.
  if (p._activeSegment->isLoop && IsManual(first)) p._masterTime = std::max(p._masterTime, first.clip->start);
  if (p._masterTime < first.clip->start - RELEASE_LEAD) return;

  const float anchor = first.clip->start;
  // Shared, because the callbacks that walk the group run long after this function has returned.
  auto group = std::make_shared<std::vector<const StoryClip*>>();
  while (p._apIdx < count && JoinsGroup(anchor, p._clips[p._apIdx].clip->start)) {
    const ZB_EpisodePlayer::ClipPlaybackData& entry = p._clips[p._apIdx];
    // Automatic beats ahead of the first manual one run at once; one behind it closes the group,
    // so that its effect does not come before the lines are read. Of automatic, manual, manual,
    // automatic, the first is processed, two are shown and the last waits for a later frame.
    if (IsManual(entry)) {
      group->push_back(entry.clip);
      ++p._apIdx;
    } else if (!group->empty()) {
      break;
    } else {
      ++p._apIdx;
      ProcessAutomatic(*entry.clip);
    }
  }
  if (group->empty()) {
    // With automatic beats alone there is no tap and no GroupDone, so a loop that has just used up
    // its beats has to be let go here.
    StopLoopingWhenDone();
    return;
  }
  std::string ids;
  float end = 0;
  for (const StoryClip* clip : *group) {
    ids += (ids.empty() ? "" : ",") + clip->id;
    // The group ends with its latest line: clips at 2 s for 3 s and at 4 s for 1.5 s give 5.5.
    end = std::max(end, clip->start + clip->dur);
  }
  const bool looping = p._activeSegment->isLoop;
  // With pauseAtClipEnd the video plays on under the lines until TickDeferredPause stops it at the
  // group's end; otherwise the story is held from this moment.
  if (p._episode && p._episode->pauseAtClipEnd) {
    _deferPauseTime = end;
    _deferPauseArmed = true;
    Log::Info(
        "[STUCK][TL] Dialogue on screen ({} line(s): {}) — video keeps playing, will pause when the shot ends at {}s",
        group->size(), ids, FixedText(end, 2));
  } else {
    p._apPaused = true;
    if (p.videoController && !looping) p.videoController->Pause();
    Log::Info("[STUCK][TL] Dialogue on screen ({} line(s): {}) — story paused, video {} — WAITING FOR PLAYER TAP",
              group->size(), ids, looping ? "keeps looping" : "paused");
  }
  // Has to come after the pause state is set: without a choice handler ShowGroup can run through
  // to GroupDone at once, and GroupDone clears that state.
  ShowGroup(group, 0);
}

void EpisodeClock::ProcessAutomatic(const StoryClip& clip) {
  ZB_EpisodePlayer& p = _player;
  switch (clip.contentType) {
    case ContentType::SFX:
      if (p.sfxSource && clip.audioClip) p.sfxSource->PlayOneShot(clip.audioClip, clip.volume);
      return;
    case ContentType::AutoStat:
      ApplyDeltas(clip);
      return;
    case ContentType::MissionStart:
    case ContentType::MissionProgress:
    case ContentType::MissionComplete:
    case ContentType::MissionReward:
      p._missions.HandleClip(clip);
      return;
    case ContentType::Dialogue:
    case ContentType::Narration:
      // Comes before this beat's own deltas, because the host is for changes still pending from
      // earlier beats. Immediate, so that it lands in the history ahead of the line.
      QueueBadgeHostIfNeeded(clip, true);
      PlayVoice(clip);
      PutInHistory(clip);
      ApplyDeltas(clip);
      return;
    default:
      return;
  }
}

void EpisodeClock::ShowGroup(const Group& group, size_t cursor) {
  ZB_EpisodePlayer& p = _player;
  if (cursor >= group->size()) {
    GroupDone();
    return;
  }
  const StoryClip& clip = *(*group)[cursor];
  QueueBadgeHostIfNeeded(clip, false);
  auto next = [this, group, cursor, entry = _sceneEntry] {
    if (entry == _sceneEntry) ShowGroup(group, cursor + 1);
  };
  switch (clip.contentType) {
    case ContentType::Choice:
      Present(clip, next);
      return;
    case ContentType::Pause:
      p._currentBeatClip = nullptr;
      p._gate.RequestAdvance(AdvanceKind::Beat, [this, next] {
        _player._sceneFlow.ScrollOnAdvance();
        next();
      });
      return;
    default:
      ShowLine(clip, next);
      return;
  }
}

void EpisodeClock::ShowLine(const StoryClip& clip, std::function<void()> next) {
  ZB_EpisodePlayer& p = _player;
  if (clip.contentType == ContentType::Dialogue || clip.contentType == ContentType::Narration) PlayVoice(clip);
  p._currentBeatClip = &clip;
  QueueInChat(clip, [this, &clip, next = std::move(next), entry = _sceneEntry] {
    // The entry is compared before the clip is read, since the clip is captured by reference and
    // belongs to the scene's data. The line's deltas and the wait for a tap begin only when the
    // chat reports it done.
    if (entry != _sceneEntry) return;
    ApplyDeltas(clip);
    _player._gate.RequestAdvance(AdvanceKind::Beat, [this, next] {
      _player._sceneFlow.ScrollOnAdvance();
      next();
    });
  });
}

void EpisodeClock::Present(const StoryClip& choice, std::function<void()> next) {
  PlayVoice(choice);
  if (IsBlank(choice.title) || ZB_ChoiceIconPanel::SupportsClip(&choice)) {
    PresentChoice(choice, std::move(next));
    return;
  }
  // The question is read as a line of its own before the options come.
  StoryClip question;
  // The stand-alone question takes the choice's id but none of its deltas. It asks for no advance,
  // so the options follow as soon as the chat is done with it.
  question.id = choice.id;
  question.contentType = ContentType::Narration;
  question.title = choice.title;
  question.text = choice.title;
  QueueInChat(question, [this, &choice, next = std::move(next), entry = _sceneEntry] {
    if (entry == _sceneEntry) PresentChoice(choice, next);
  });
}

void EpisodeClock::PresentChoice(const StoryClip& choice, std::function<void()> next) {
  ZB_EpisodePlayer& p = _player;
  if (!p.choiceHandler) {
    Log::Error("[ZB_EpisodePlayer] No choice handler to show choice '{}' — the story goes on without it.", choice.id);
    next();
    return;
  }
  p.choiceHandler->Show(choice, [this, &choice, entry = _sceneEntry](const ChoiceOption* option) {
    if (entry != _sceneEntry) return;
    _player._gate.SetHiddenForChoice(false);
    // A picked option is handed to the player. A null one means that the choice closed without a
    // pick, and the stored continuation runs from here; it is taken out first because it may open
    // another choice that stores its own.
    if (option) {
      _player.OnChoicePicked(choice, *option);
    } else if (std::function<void()> held = std::exchange(_player._grpNext, nullptr)) {
      held();
    }
  });
  if (!choice.options.empty()) {
    std::vector<float> targets;
    targets.reserve(choice.options.size());
    for (const ChoiceOption& option : choice.options) targets.push_back(option.toChapterId);
    AnalyticsLocal::ForkChoiceOffered(p._currentEpisode, targets);
  }
  p._gate.SetHiddenForChoice(true);
  // While this is set, OnVideoEnded keeps a video end back and Update does not fire it, so the
  // story cannot move on under an open choice.
  p._grpNext = std::move(next);
}

void EpisodeClock::GroupDone() {
  ZB_EpisodePlayer& p = _player;
  Log::Info("[STUCK][TL] Player tapped the dialogue → story continues, video resumes");
  // The tap can come before the deferred pause has struck. Left armed, it would stop the video
  // later with no line on screen.
  _deferPauseArmed = false;
  p._apPaused = false;
  // A loop that has used up the scene's beats and has no segment after it has nothing more to wait
  // for, so the scene end starts from here instead of from a video end.
  if (CompletedLoop()) {
    if (p.videoController) {
      p.videoController->StopLooping();
      p.videoController->Pause();
    }
    p._sceneFlow.SceneEndGate();
    return;
  }
  StopLoopingWhenDone();
  // During a game pause the video stays still; OnGameResumed starts it later, because the held
  // flag is already cleared.
  if (!p._gamePaused && p.videoController) p.videoController->Resume();
}

bool EpisodeClock::CompletedLoop() const {
  const VideoSegment* active = _player._activeSegment;
  return active && active->isLoop && _player._apIdx >= static_cast<int>(_player._clips.size()) &&
         !NextSegmentAfter(*active);
}

void EpisodeClock::StopLoopingWhenDone() {
  const VideoSegment* active = _player._activeSegment;
  // Looping goes on only as long as the segment has beats to show. After that the video may reach
  // its end, which is what moves the story to the next segment.
  if (active && active->isLoop && !HasPendingBeats(active) && _player.videoController) {
    _player.videoController->StopLooping();
  }
}

// ---- Step mode.

void EpisodeClock::StepMode() {
  ZB_EpisodePlayer& p = _player;
  auto again = [this, entry = _sceneEntry] {
    if (entry == _sceneEntry) StepMode();
  };
  // Beats that need no reading follow one another at once; the loop stops at the first that waits.
  while (true) {
    if (p._stepIdx >= static_cast<int>(p._clips.size())) {
      p._sceneFlow.SceneEndGate();
      return;
    }
    const StoryClip& clip = *p._clips[p._stepIdx].clip;
    QueueBadgeHostIfNeeded(clip, false);
    // Moved on before the beat runs, because its continuation can be called at once, as when there
    // is no choice handler, and has to find the following beat.
    ++p._stepIdx;
    switch (clip.contentType) {
      case ContentType::Choice:
        Present(clip, again);
        return;
      case ContentType::AutoStat:
        ApplyDeltas(clip);
        continue;
      case ContentType::Pause:
        p._currentBeatClip = nullptr;
        p._gate.RequestAdvance(AdvanceKind::Beat, [this, again] {
          _player._sceneFlow.ScrollOnAdvance();
          again();
        });
        return;
      case ContentType::SFX:
        if (p.sfxSource && clip.audioClip) p.sfxSource->PlayOneShot(clip.audioClip, clip.volume);
        continue;
      default:
        if (IsMission(clip.contentType)) {
          p._missions.HandleClip(clip);
          continue;
        }
        ShowLine(clip, again);
        return;
    }
  }
}

// ---- Video end and fade-out.

void EpisodeClock::OnVideoEnded(const VideoSegment* segment, std::function<void()> handler) {
  ZB_EpisodePlayer& p = _player;
  if (!p._activeSegment) return;
  // The awaited advance is tested as well as the held flag, since with a deferred pause a line can
  // wait for its tap while the flag is still false.
  if (p._apPaused || p._grpNext || p._gate.HasPendingAdvance()) {
    if (p.videoController) p.videoController->Pause();
    p._deferredEndSeg = segment;
    p._deferredEndCb = std::move(handler);
    Log::Info(
        "[STUCK] Video ended WHILE dialogue was on screen ('{}') → SAVED the 'video ended' signal, it will fire "
        "right after the player taps.",
        segment ? segment->name : "?");
    return;
  }
  const VideoSegment* next = NextSegmentAfter(*p._activeSegment);
  if (!next) {
    p._sceneFlow.SceneEndGate();
    return;
  }
  // The clock jumps over any gap to the next start. Left at the old time, the next frame's lookup
  // could lead back to the segment that has just ended.
  p._masterTime = next->start;
  p.PlaySegment(*next);
}

void EpisodeClock::FadeOutCheck() {
  ZB_EpisodePlayer& p = _player;
  const VideoSegment* active = p._activeSegment;
  ZB_VideoController* video = p.videoController.Get();
  if (!active || !active->fadeOut || active->fadeOutDur <= 0 || p._isFadingOut || !video || video->IsLooping()) return;
  // A positive vidOut decides the end, then the active player's length, and the segment's dur is
  // left for when there is neither. With an end at 10 s and a fade of 1.5 s, the fade starts once
  // the video reaches 8.5 s; _isFadingOut keeps it from starting again on the next frame.
  float end = active->dur;
  if (active->vidOut > 0) {
    end = active->vidOut;
  } else if (const VideoPlayer* player = video->Active()) {
    end = static_cast<float>(player->Length());
  }
  const float remaining = end - video->CurrentTime();
  if (remaining > 0 && remaining <= active->fadeOutDur) {
    p._isFadingOut = true;
    video->FadeOutActive(active->fadeOutDur);
  }
}

// ---- What a beat does.

void EpisodeClock::QueueBadgeHostIfNeeded(const StoryClip& clip, bool immediate) {
  ZB_VariableSystem* variables = _player.variableSystem.Get();
  if (!variables || !(variables->HasPendingVisualCosts() || variables->HasPendingVisualOutcomes())) return;
  // A beat with deltas of its own, or an empty narration, needs no extra host for the pending
  // badges. Before any other beat an empty narration is put in to carry them, with an id derived
  // from the beat: "b7" gives "b7:stats", and a queued one without an id gives "scene:stats".
  const bool absorbs = (clip.contentType == ContentType::Narration && IsBlank(clip.text) && IsBlank(clip.title)) ||
                       !clip.varDeltas.empty();
  if (absorbs) return;
  StoryClip host;
  host.contentType = ContentType::Narration;
  host.id = (clip.id.empty() && !immediate ? std::string(SCENE_BADGE_HOST_ID) : clip.id) + BADGE_HOST_SUFFIX;
  if (immediate) {
    PutInHistory(host);
  } else {
    QueueInChat(host, nullptr);
  }
}

void EpisodeClock::ApplyDeltas(const StoryClip& clip) {
  ZB_VariableSystem* variables = _player.variableSystem.Get();
  if (variables && _player._episode && !clip.varDeltas.empty()) {
    variables->ApplyChanges(clip.varDeltas, *_player._episode, clip.id);
  }
}

void EpisodeClock::PlayVoice(const StoryClip& clip) {
  const StoryCreatorData* chapter = _player._episode.get();
  if (chapter) {
    const VoiceoverSettings& settings = chapter->voiceoverSettings;
    // Each line reads as "not this type, or its setting is on", so types without a setting pass.
    // Without a chapter there are no settings and the voice is not held back.
    const bool allowed = (clip.contentType != ContentType::Dialogue || settings.playDialogue) &&
                         (clip.contentType != ContentType::Narration || settings.playNarration) &&
                         (clip.contentType != ContentType::Choice || settings.playChoice);
    if (!allowed) return;
  }
  auto* localization = DependencyResolver::Resolve<LocalizationManager>();
  std::shared_ptr<AudioClip> voice =
      clip.GetVoiceForLangStrict(localization ? localization->CurrentLanguageBackendCode() : std::string());
  auto* audio = DependencyResolver::Resolve<AudioManager>();
  if (!voice || !audio) return;
  // A voice volume of zero or below plays at 1, so a clip without a volume is heard and not
  // silent.
  audio->PlayVoice(voice, clip.voiceVolume > 0 ? clip.voiceVolume : 1, chapter ? chapter->voiceoverDuckLevel : 0);
}

// ---- The chat.

void EpisodeClock::QueueInChat(const StoryClip& clip, std::function<void()> done) {
  if (ZB_MessageSpawner* chat = _player.messageSpawner.Get()) {
    chat->SpawnClip(clip, clip.contentType, _player._episode, std::move(done));
    return;
  }
  Log::Error("[ZB_EpisodePlayer] No message spawner — beat '{}' is not shown.", clip.id);
  // The callback runs even without a chat; otherwise the group or step that waits for it would
  // stop the story here.
  if (done) done();
}

void EpisodeClock::PutInHistory(const StoryClip& clip) {
  if (ZB_MessageSpawner* chat = _player.messageSpawner.Get()) {
    chat->SpawnClipImmediate(clip, clip.contentType, _player._episode);
    return;
  }
  Log::Error("[ZB_EpisodePlayer] No message spawner — beat '{}' is not shown.", clip.id);
}

// ---- Play time.

void EpisodeClock::AccumulatePlayTime(float unscaledDeltaTime) {
  // Two sums grow together: one is the time not yet booked, the other the time since the last
  // regular flush. A flush from elsewhere can lower the first without shifting the rhythm of the
  // second.
  _playTimeBuffer += unscaledDeltaTime;
  _playTimeFlushAccum += unscaledDeltaTime;
  if (_playTimeFlushAccum >= PLAY_TIME_FLUSH_SECONDS) {
    _playTimeFlushAccum = 0;
    FlushWholeSeconds();
  }
}

void EpisodeClock::FlushWholeSeconds() {
  const auto seconds = static_cast<int>(std::trunc(_playTimeBuffer));
  if (seconds <= 0) return;
  // Only the booked part is taken off, so fractions add up over many flushes instead of being
  // lost.
  _playTimeBuffer -= static_cast<float>(seconds);
  AddPlayTime(seconds);
}

void EpisodeClock::FlushWithRounding() {
  // Halves go to the even second: 2.5 books 2 and 3.5 books 4. The buffer is emptied either way,
  // so a rest that rounds to zero is given up.
  const auto seconds = static_cast<int>(RoundHalfEven(_playTimeBuffer));
  _playTimeBuffer = 0;
  _playTimeFlushAccum = 0;
  if (seconds > 0) AddPlayTime(seconds);
}

// Gives up unbooked time without saving it, so a caller that wants it counted has to flush first.
void EpisodeClock::ResetPlayTime() {
  _playTimeBuffer = 0;
  _playTimeFlushAccum = 0;
}

void EpisodeClock::AddPlayTime(int seconds) {
  if (auto* save = DependencyResolver::Resolve<UserDataManager>()) save->AddActiveStoryPlayTime(seconds);
}

}  // namespace lorimend
