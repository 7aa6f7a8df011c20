/*
 * Plays queued beats one at a time: the completion handed to each element's Setup frees the queue
 * and starts the next job, while immediate beats bypass the queue but join the same history. Each
 * new message asks for a scroll, which runs as a task after the layout has settled and replaces
 * the scroll before it. The reader's input stops that task and, a frame later, records whether the
 * view has left the bottom, which later messages consult before following. The view's bottom edge
 * moves by a separate tween that uses the same near-bottom test.
 */
#include "game/chat/ZB_MessageSpawner.h"

#include "engine/core/Approximately.h"
#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Wait.h"
#include "engine/motion/TweenTargets.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/ScrollView.h"
#include "game/chat/ZB_MessageElement.h"
#include "game/chat/ZB_MessageScrollInputGuard.h"
#include "game/effects/emotion/EmotionFXManager.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/gates/RateUsPanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/GameManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lorimend {
namespace {

constexpr float BOTTOM = 0;
// Fast at first and slow at the end: at t = 0.5 it gives 1 - 0.125 = 0.875.
float OutCubicOf(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

}  // namespace

void ZB_MessageSpawner::OnCreate() {
  DependencyResolver::Register(*this);
  if (!scrollRect) return;
  // A guard already on the scroll view is reused, so one gesture is not reported twice.
  auto& guard = scrollRect->GetNode().GetOrAdd<ZB_MessageScrollInputGuard>();
  guard._spawner = *this;
}

// ---- Jobs

void ZB_MessageSpawner::SpawnClip(const StoryClip& clip, ContentType contentType,
                                  std::shared_ptr<const StoryCreatorData> storyData, std::function<void()> onDone) {
  if (!messageTemplate) {
    if (onDone) onDone();
    return;
  }
  _queue.push_back({clip, contentType, std::move(storyData), std::move(onDone)});
  TryPlayNext();
}

void ZB_MessageSpawner::SpawnClipImmediate(const StoryClip& clip, ContentType contentType,
                                           std::shared_ptr<const StoryCreatorData> storyData) {
  if (!messageTemplate) return;
  const bool follow = ShouldFollowAutoScroll();
  ZB_MessageElement& element = Instantiate();
  // Comes before Setup, which takes storyData by move and would leave nothing to cue with.
  EmotionFXManager::CueLine(clip, contentType, storyData, element.GetNode());
  element.Setup(clip, contentType, std::move(storyData), nullptr);
  _history.emplace_back(element.GetNode());
  RequestScrollToBottom(DialogueScrollReason::AutoMessage, follow);
}

void ZB_MessageSpawner::TryPlayNext() {
  if (_isPlaying || _queue.empty()) return;
  // Set before the job starts, because Setup may run its completion at once. Set afterwards, the
  // flag would stay true with nothing playing and the queue would stall.
  _isPlaying = true;
  ClipJob job = std::move(_queue.front());
  _queue.pop_front();
  PlayJob(std::move(job));
}

void ZB_MessageSpawner::PlayJob(ClipJob job) {
  // Decided before the new message changes the content's size.
  const bool follow = ShouldFollowAutoScroll();
  ZB_MessageElement& element = Instantiate();
  _history.emplace_back(element.GetNode());
  RequestScrollToBottom(DialogueScrollReason::AutoMessage, follow);
  EmotionFXManager::CueLine(job.clip, job.contentType, job.storyData, element.GetNode());
  Ref<ZB_MessageSpawner> self(*this);
  // onDone runs while _isPlaying is still true, so a beat it spawns joins the queue and starts
  // from the TryPlayNext below. It may also destroy the spawner, hence the test of self after it
  // and not before.
  element.Setup(job.clip, job.contentType, std::move(job.storyData), [self, onDone = std::move(job.onDone)] {
    if (onDone) onDone();
    if (!self) return;
    self->_isPlaying = false;
    self->TryPlayNext();
  });
}

ZB_MessageElement& ZB_MessageSpawner::Instantiate() {
  ZB_MessageElement& element = messageTemplate(contentRect ? *contentRect : GetNode());
  element.GetNode().SetActive(true);
  return element;
}

void ZB_MessageSpawner::Clear() {
  // The waiting jobs go without their onDone being run.
  _queue.clear();
  _isPlaying = false;
  _userPinnedHistory = false;
  StopScrollRoutine();
  // A pin check left running could mark the emptied chat as scrolled away a frame later.
  _pinRoutine.Stop();
  _pinRoutine.Reset();
  ResetNextButtonGap();
  for (const Ref<Node>& entry : _history) {
    if (entry) entry->Destroy();
  }
  _history.clear();
}

void ZB_MessageSpawner::CompleteCurrentReveal() {
  // Only the last entry is considered: when that message has destroyed itself, no older one is
  // completed in its place.
  if (_history.empty()) return;
  Node* newest = _history.back().Get();
  if (!newest || newest->IsDestroying()) return;
  if (auto* element = newest->Get<ZB_MessageElement>()) element->CompleteReveal();
}

// ---- Following the newest message

bool ZB_MessageSpawner::IsNearBottom() const {
  // 0 is the bottom, so 0.04 counts as near and 0.06 does not. Without a scroll view the answer is
  // true.
  return !scrollRect || scrollRect->NormalizedPosition().y <= NEAR_BOTTOM_THRESHOLD;
}

// The pin alone does not hold the chat back: once the view is near the bottom again it follows,
// even if the flag is still set.
bool ZB_MessageSpawner::ShouldFollowAutoScroll() const { return !_userPinnedHistory || IsNearBottom(); }

void ZB_MessageSpawner::ScrollToBottom() { RequestScrollToBottom(DialogueScrollReason::UserAdvance); }

void ZB_MessageSpawner::RequestScrollToBottom(DialogueScrollReason reason) {
  RequestScrollToBottom(reason, ShouldFollowAutoScroll());
}

void ZB_MessageSpawner::RequestScrollToBottom(DialogueScrollReason reason, bool shouldFollowAuto) {
  if (!scrollRect) return;
  if (reason == DialogueScrollReason::UserAdvance) {
    // Dropping the pin lets the automatic messages after this one follow again.
    _userPinnedHistory = false;
    StopScrollRoutine();
    _scrollRoutine = Run(SnapToBottom());
    return;
  }
  // Leaves before the running scroll is stopped, so a message that does not follow leaves it
  // undisturbed.
  if (!shouldFollowAuto) return;
  StopScrollRoutine();
  _scrollRoutine = Run(AnimatedScroll());
}

void ZB_MessageSpawner::StopScrollRoutine() {
  _scrollRoutine.Stop();
  _scrollRoutine.Reset();
}

Task<> ZB_MessageSpawner::AnimatedScroll() {
  for (int frame = 0; frame < LAYOUT_SETTLE_FRAMES; ++frame) co_await NextFrame();
  if (!scrollRect) co_return;
  Layout::RunPending();
  // Read only after the layout pass, so that the glide starts from the position the grown content
  // gives. From 0.4, half the duration brings it to 0.4 * 0.125 = 0.05. A scrollDuration of 0
  // skips the loop, and with it the division, and lands at the bottom directly.
  const float start = scrollRect->NormalizedPosition().y;
  float elapsed = 0;
  while (elapsed < scrollDuration) {
    elapsed += FrameTime::Delta();
    const float t = std::clamp(elapsed / scrollDuration, 0.f, 1.f);
    scrollRect->SetVerticalNormalized(start + (BOTTOM - start) * OutCubicOf(t));
    if (elapsed >= scrollDuration) break;
    co_await NextFrame();
    if (!scrollRect) co_return;
  }
  scrollRect->SetVerticalNormalized(BOTTOM);
  _scrollRoutine.Reset();
}

Task<> ZB_MessageSpawner::SnapToBottom() {
  for (int frame = 0; frame < LAYOUT_SETTLE_FRAMES; ++frame) co_await NextFrame();
  if (!scrollRect) co_return;
  Layout::RunPending();
  scrollRect->SetVerticalNormalized(BOTTOM);
  _scrollRoutine.Reset();
}

void ZB_MessageSpawner::NotifyUserScrollInput() {
  // A scroll left running would pull against the reader's hand. The pin check is restarted with
  // each event, so a long drag leaves one check pending, not many.
  StopScrollRoutine();
  _pinRoutine.Stop();
  _pinRoutine = Run(PinCheck());
}

Task<> ZB_MessageSpawner::PinCheck() {
  // The frame's wait lets the scroll view apply the input before its position is judged. The
  // result is written both ways, so scrolling back down also removes the pin.
  co_await NextFrame();
  _userPinnedHistory = !IsNearBottom();
  _pinRoutine.Reset();
}

// ---- The chapter's end

void ZB_MessageSpawner::ShowEndCard() {
  auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
  const float chapter = player ? player->CurrentChapter() : 0;
  auto* gameManager = DependencyResolver::Resolve<GameManager>();
  if (!gameManager) {
    ShowEndPanels(chapter);
    return;
  }
  // The interstitial, when one is due, starts without being awaited; the panels come at once either way.
  Ref<ZB_MessageSpawner> self(*this);
  gameManager->TryShowInterstitial(chapter, [self, chapter] {
    if (self) self->ShowEndPanels(chapter);
  });
}

void ZB_MessageSpawner::ShowEndPanels(float chapter) {
  ComingSoonPanel::ShowAppropriateEndPanel();
  RateUsPanel::TryShowAtChapterEnd(chapter);
  // Sent as the reader's own advance, so the chat goes to its end even when older messages were
  // being read.
  RequestScrollToBottom(DialogueScrollReason::UserAdvance);
}

// ---- The next button's room

float ZB_MessageSpawner::BottomOffset() const {
  // Callers check scrollRect first. With y 500, height 1000 and pivot 0.5 the bottom edge is at 0.
  const Node& rect = scrollRect->GetNode();
  return rect.AnchoredPosition().y - rect.SizeDelta().y * rect.Pivot().y;
}

void ZB_MessageSpawner::SetBottomOffset(float bottom) {
  Node& rect = scrollRect->GetNode();
  // The top edge stays put and only the bottom moves. For y 500, height 1000 and pivot 0.5 the top
  // is 1000; a bottom of 250 gives height 750 and y 250 + 375 = 625.
  const float top = rect.AnchoredPosition().y + rect.SizeDelta().y * (1 - rect.Pivot().y);
  const float height = top - bottom;
  rect.SetSizeDelta({rect.SizeDelta().x, height});
  rect.SetAnchoredPosition({rect.AnchoredPosition().x, bottom + height * rect.Pivot().y});
}

void ZB_MessageSpawner::SetNextButtonVisible(bool visible) {
  _nextButtonRoom = visible;
  MoveBottom();
}

void ZB_MessageSpawner::SetFootRoom(float units) {
  _footRoom = std::max(0.f, units);
  MoveBottom();
}

void ZB_MessageSpawner::MoveBottom() {
  if (!scrollRect) return;
  const float target = (_nextButtonRoom ? bottomWithNextButton : bottomWithoutNextButton) + _footRoom;
  // The old tween is stopped before the edge is measured, so a change midway continues from where
  // the edge stands.
  _bottomTween.Kill();
  _bottomTween = {};
  const float from = BottomOffset();
  if (Approximately(from, target)) return;
  // A chat resting on its newest message stays on it while the view grows or shrinks.
  const bool stickToBottom = IsNearBottom();
  _bottomTween = TweenFloat(*this, from, target, bottomTweenDuration,
                            [this, stickToBottom](float bottom) {
                              if (!scrollRect) return;
                              SetBottomOffset(bottom);
                              if (stickToBottom) scrollRect->SetVerticalNormalized(BOTTOM);
                            })
                     .Ease(OutCubic)
                     .Unscaled();
}

void ZB_MessageSpawner::ResetNextButtonGap() {
  if (!scrollRect) return;
  _bottomTween.Kill();
  _bottomTween = {};
  // Jumps without a tween and keeps the foot room, which belongs to whatever still rests over the
  // chat.
  _nextButtonRoom = true;
  SetBottomOffset(bottomWithNextButton + _footRoom);
}

}  // namespace lorimend
