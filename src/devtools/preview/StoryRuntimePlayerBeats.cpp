// The preview player's beats, frame by frame: beat-group mode (automatic lines, timed beats, groups that hold the
// video while they type and wait for Next or a choice) and subtitle mode.

#include "devtools/preview/StoryRuntimePlayer.h"

#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"

#include <algorithm>

namespace lorimend {

// ---- Beat-group mode

void StoryRuntimePlayer::UpdatePauseMode(float delta) {
  // The time is read once, so the automatic line, the timed beats and the group check of one frame
  // all judge the same moment. The first two run only while no group holds the video.
  float time = SceneTime();
  if (!_videoPausedByBeat) {
    UpdateAutoLine(time, delta);
    FireTimedBeats(time);
  }
  // A loop segment whose own groups have passed is skipped even while later segments hold groups: the scene time
  // never runs past the loop's end, so those would never come due inside it.
  if (_videoPausedByBeat || (InLoopSegment() ? SegmentGroupsRemain() : GroupsRemain())) {
    // The hold is tested again after this call because the call may have started it; the group's
    // first beat then begins to type in the same frame.
    if (!_videoPausedByBeat) ReleaseDueGroup(time);
    if (!_videoPausedByBeat) return;
    TypeHeldBeat(delta);
    FillNext(delta);
    return;
  }
  // Reached only when no group is held and none is left to wait for. The pending flag keeps the
  // skip from being asked for while a change of scene is already under way.
  if (!_videoPausedByBeat && InLoopSegment() && !_sceneAdvancePending) SkipLoopSegmentToEnd();
}

void StoryRuntimePlayer::UpdateAutoLine(float time, float delta) {
  auto holding = std::ranges::find_if(
      _autoBeats, [time](const RuntimeBeat& beat) { return PreviewBeats::Holds(*beat.clip, time); });
  // The first beat whose window holds the time wins, and -1 stands for none. Finding the index
  // already current changes nothing, so the speaker is set and the voice started once, when the
  // line changes.
  int found = holding == _autoBeats.end() ? -1 : static_cast<int>(holding - _autoBeats.begin());
  if (found >= 0 && found != _autoCurrentIdx) {
    const StoryClip& clip = *_autoBeats[found].clip;
    _autoCurrentIdx = found;
    _autoTypeCharIdx = 0;
    _autoTypeTimer = 0;
    _autoTypeSpeed = PreviewBeats::TypingSpeed(clip);
    ShowSpeaker(clip);
    _canvas->SetDialogue("");
    PlayVoice(clip);
  } else if (found < 0 && _autoCurrentIdx >= 0) {
    ForgetAutoLine();
    _canvas->SetSpeaker("");
    _canvas->SetDialogue("");
  }
  if (_autoCurrentIdx < 0) return;
  const std::string& text = _autoBeats[_autoCurrentIdx].clip->text;
  // At most one character appears per frame and the time left over is dropped: at 0.03 s a
  // character and frames of 0.02 s, a character shows every second frame, after 0.04 s.
  _autoTypeTimer += delta;
  if (_autoTypeCharIdx < PreviewBeats::CharacterCount(text) && _autoTypeTimer >= _autoTypeSpeed) {
    ++_autoTypeCharIdx;
    _canvas->SetDialogue(PreviewBeats::CharacterPrefix(text, _autoTypeCharIdx));
    _autoTypeTimer = 0;
  }
}

// Fires what the scene time has reached, however long ago, so a beat whose window fell between two
// frames is still caught. The sets hold clip addresses, and insert reports whether the clip is
// new, which makes each clip fire once until its set is cleared.
void StoryRuntimePlayer::FireTimedBeats(float time) {
  for (const RuntimeBeat& beat : _beats) {
    const StoryClip& clip = *beat.clip;
    if (clip.start > time) continue;
    if (beat.type == ContentType::AutoStat && _appliedAutoStats.insert(&clip).second) {
      ApplyAutoStat(clip);
    } else if (beat.type == ContentType::SFX && clip.audioClip && _playedSfx.insert(&clip).second) {
      if (_audioSource) _audioSource->PlayOneShot(clip.audioClip, clip.volume);
    }
  }
}

// Needs a group at the current index with at least one beat in it; UpdatePauseMode checks the
// index first. With a lead of 0.12 s, a group that starts at 5.0 is released from 4.88 on, and
// only while the video plays.
void StoryRuntimePlayer::ReleaseDueGroup(float time) {
  const std::vector<RuntimeBeat>& group = _groups[_groupIdx];
  bool playing = _videoPlayer && _videoPlayer->IsPlaying();
  if (!playing || time < group.front().clip->start - RELEASE_LEAD) return;
  if (InLoopSegment()) {
    // A loop segment is never held: the group passes unseen, its changes made.
    for (const RuntimeBeat& beat : group) ApplyVarDeltas(beat.clip->varDeltas);
    // The index moves before the next test, because SegmentGroupsRemain judges the group at the
    // index.
    ++_groupIdx;
    _groupBeatIdx = 0;
    if (!SegmentGroupsRemain()) SkipLoopSegmentToEnd();
    return;
  }
  _videoPlayer->Pause();
  _videoPausedByBeat = true;
  // The held group writes to the same speaker and dialogue fields. With the line forgotten,
  // UpdateAutoLine takes it as new after the hold if its window still holds the time, and types it
  // from the start.
  ForgetAutoLine();
  _groupBeatIdx = 0;
  ShowPauseModeBeat();
}

// Reveals the held beat's text with its own counters, apart from those of the automatic line. The
// last character sets the flag that FillNext waits for, and since FillNext runs right after this,
// the fill begins in the same frame.
void StoryRuntimePlayer::TypeHeldBeat(float delta) {
  const RuntimeBeat* beat = HeldBeat();
  if (_typeDone || _waitingForChoice || !beat) return;
  const std::string& text = beat->clip->text;
  int total = PreviewBeats::CharacterCount(text);
  _typeTimer += delta;
  if (_typeTimer < _typeSpeed || _typeCharIdx >= total) return;
  ++_typeCharIdx;
  _typedText = PreviewBeats::CharacterPrefix(text, _typeCharIdx);
  _typeTimer = 0;
  _canvas->SetDialogue(_typedText);
  if (_typeCharIdx >= total) {
    _nextProgress = 0;
    _nextFillTimer = 0;
    _typeDone = true;
  }
}

void StoryRuntimePlayer::FillNext(float delta) {
  if (!_typeDone || _nextEnabled || _waitingForChoice) return;
  // Next opens only when the fill is complete: with a duration of 0.8 s, two frames of 0.4 s give
  // 0.5 and then 1. The clamp keeps a long frame from overshooting the button's range.
  _nextProgress = std::clamp((_nextFillTimer + delta) / NEXT_FILL_DURATION, 0.f, 1.f);
  _nextFillTimer += delta;
  _canvas->UpdateNextButton(_nextProgress, _nextEnabled);
  if (_nextProgress >= 1) {
    _nextEnabled = true;
    _canvas->UpdateNextButton(_nextProgress, _nextEnabled);
  }
}

// Looks only at the next group, by two tests. If the following segment starts at 10, a group at 10
// or later does not count, while one at 9 counts if its own segment is the current or an earlier
// one. A group whose segment is not in the list counts as well.
bool StoryRuntimePlayer::SegmentGroupsRemain() const {
  if (!GroupsRemain()) return false;
  const RuntimeBeat& first = _groups[_groupIdx].front();
  int next = _currentSegmentIdx + 1;
  if (next < static_cast<int>(_sortedSegments.size()) && first.clip->start >= _sortedSegments[next]->start) {
    return false;
  }
  auto owner = std::ranges::find(_sortedSegments, first.segment);
  return owner == _sortedSegments.end() || owner - _sortedSegments.begin() <= _currentSegmentIdx;
}

// The beat at the current indices, whether or not the video is held. Null means the group is used
// up or no group is left, and StepToNextBeat relies on that to find the end of a group.
const RuntimeBeat* StoryRuntimePlayer::HeldBeat() const {
  if (!GroupsRemain()) return nullptr;
  const std::vector<RuntimeBeat>& group = _groups[_groupIdx];
  return _groupBeatIdx < static_cast<int>(group.size()) ? &group[_groupBeatIdx] : nullptr;
}

void StoryRuntimePlayer::ShowPauseModeBeat() {
  const RuntimeBeat* beat = HeldBeat();
  if (!beat) return;
  const StoryClip& clip = *beat->clip;
  if (beat->type == ContentType::Choice) {
    // This flag stops both TypeHeldBeat and FillNext, so a choice can be left by picking an option
    // but not by Next.
    _waitingForChoice = true;
    _currentChoiceClip = &clip;
    _typeDone = false;
    _nextEnabled = false;
    _nextProgress = 0;
    _canvas->HideNextButton();
    _canvas->ShowChoices(clip);
    return;
  }
  if (beat->type == ContentType::Pause) {
    _canvas->SetDialogue("");
    _canvas->SetSpeaker("");
    // A pausing beat has no text, so it counts as typed and filled from the start, and Next can be
    // pressed at once.
    _typeDone = true;
    _nextEnabled = true;
    _nextProgress = 1;
    _canvas->ShowNextButton(_nextProgress, _nextEnabled);
    return;
  }
  ShowSpeaker(clip);
  _typedText.clear();
  _typeCharIdx = 0;
  _typeTimer = 0;
  _nextEnabled = false;
  _nextProgress = 0;
  _nextFillTimer = 0;
  // Nothing to type: the Next fill starts at once.
  _typeDone = clip.text.empty();
  // The speed is taken per clip, and only when there is text that will use it.
  if (!_typeDone) _typeSpeed = PreviewBeats::TypingSpeed(clip);
  _canvas->SetDialogue("");
  _canvas->ShowNextButton(_nextProgress, _nextEnabled);
}

void StoryRuntimePlayer::OnNextPressed() {
  if (_beatActive && _nextEnabled && IsBeatGroupScene()) OnNextPressedPause();
}

void StoryRuntimePlayer::OnNextPressedPause() {
  if (!GroupsRemain()) {
    ReleaseHold();
    return;
  }
  // A beat's changes apply when Next leaves it, not when it appears. This must come before the
  // step, after which HeldBeat would give the following beat.
  if (const RuntimeBeat* beat = HeldBeat()) ApplyVarDeltas(beat->clip->varDeltas);
  StepToNextBeat();
}

// Moves within the group first, then to the next group: in a group of two, stepping from beat 1
// gives index 2, HeldBeat returns null, and the next group waits at beat 0 while the hold is
// released.
void StoryRuntimePlayer::StepToNextBeat() {
  ++_groupBeatIdx;
  if (HeldBeat()) {
    ShowPauseModeBeat();
    return;
  }
  ++_groupIdx;
  _groupBeatIdx = 0;
  EndGroup();
  // A loop segment without a group still to come has nothing more to show.
  if (!GroupsRemain() && InLoopSegment()) SkipLoopSegmentToEnd();
}

void StoryRuntimePlayer::EndGroup() {
  _typeDone = false;
  // Presses of Next do nothing from here until a beat of a later group enables it again.
  _nextEnabled = false;
  _typedText.clear();
  _typeCharIdx = 0;
  _nextFillTimer = 0;
  _canvas->HideNextButton();
  ReleaseHold();
}

void StoryRuntimePlayer::OnChoicePicked(int optionIndex) {
  if (!_waitingForChoice || !_currentChoiceClip || optionIndex < 0 ||
      optionIndex >= static_cast<int>(_currentChoiceClip->options.size())) {
    return;
  }
  // The choice beat's own changes never apply; only the picked option's.
  const ChoiceOption& option = _currentChoiceClip->options[optionIndex];
  ApplyVarDeltas(option.varDeltas);
  // The option refers into the chapter's own clip, so it stays valid after the pointer to that
  // clip is cleared.
  _waitingForChoice = false;
  _currentChoiceClip = nullptr;
  _canvas->ClearChoices();

  // An option without a target, or with one the chapter does not know, gives a negative index, and
  // play goes on within this scene.
  int target = option.toSceneId.empty() ? -1 : storyData->GetSceneIndex(option.toSceneId);
  if (target >= 0) {
    StartBeatPreview(target);
    return;
  }
  if (!GroupsRemain()) {
    if (InLoopSegment()) {
      SkipLoopSegmentToEnd();
    } else {
      GoNextScene();
    }
    return;
  }
  StepToNextBeat();
}

// ---- Subtitle mode

void StoryRuntimePlayer::UpdateSubtitleMode() {
  float time = SceneTime();
  std::optional<RuntimeBeat> line;
  for (const RuntimeBeat& beat : _beats) {
    if (!PreviewBeats::Holds(*beat.clip, time)) continue;
    if (beat.type == ContentType::AutoStat && _subtitleAppliedAutoClips.insert(beat.clip).second) {
      ApplyAutoStat(*beat.clip);
    }
    // The first line that holds the time is shown and ends the search, so overlapping lines follow
    // the order of the list.
    if (PreviewBeats::IsLine(beat.type)) {
      line = beat;
      break;
    }
  }
  // The screen is touched only when the line changes, which includes the change from a line to
  // none.
  if (line != _currentSubtitleBeat) {
    _currentSubtitleBeat = line;
    if (line) {
      ShowSpeaker(*line->clip);
      _canvas->SetDialogue(line->clip->text);
    } else {
      _canvas->SetSpeaker("");
      _canvas->SetDialogue("");
    }
  }
  const VideoPlayer* player = _videoPlayer.Get();
  // Being stopped is not enough, since a paused video is stopped too; the frame must also be the
  // last one, such as 239 of 240.
  if (player && player->Clip() && !player->IsPlaying() && player->Frame() >= player->FrameCount() - 1) {
    GoNextScene();
  }
}

// ---- Shared

void StoryRuntimePlayer::ForgetAutoLine() {
  // An index of -1 matches no beat, so the next line found starts afresh.
  _autoCurrentIdx = -1;
  _autoTypeCharIdx = 0;
  _autoTypeTimer = 0;
}

// Only a dialogue clip with a known actor shows a name. Other clips clear the field, so the
// previous speaker's name does not stay above them.
void StoryRuntimePlayer::ShowSpeaker(const StoryClip& clip) {
  const StoryActor* actor =
      clip.contentType == ContentType::Dialogue && !clip.actorId.empty() ? storyData->GetActor(clip.actorId) : nullptr;
  _canvas->SetSpeaker(actor ? actor->name : "");
}

// A clip can carry a single change and a list of them, and both apply. Nothing here guards against
// a second call; the callers do that with their sets.
void StoryRuntimePlayer::ApplyAutoStat(const StoryClip& clip) {
  ApplyVarDelta(clip.varId, clip.delta);
  ApplyVarDeltas(clip.varDeltas);
}

}  // namespace lorimend
