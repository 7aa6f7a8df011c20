#pragma once
// Owns the chat history of the play screen: one message element a beat, created under the chat's content rectangle
// in the order the beats arrive, with the chat kept on its newest message unless the reader has scrolled up to read
// older ones. It also makes and releases the room the next button takes at the bottom of the chat, and shows the
// chapter's end card. One lives in the game scene, registered for the rest to find.

#include "engine/core/Object.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "game/chat/DialogueScrollReason.h"
#include "story/StoryClip.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace lorimend {

class Node;
class ScrollView;
class ZB_MessageElement;
struct StoryCreatorData;

class ZB_MessageSpawner : public Component {
 public:
  // Normalised vertical scroll position at or below which the view counts as resting on its newest message.
  static constexpr float NEAR_BOTTOM_THRESHOLD = 0.05f;

  // Builds one message element, inactive, under the parent.
  using MessageTemplate = std::function<ZB_MessageElement&(Node& parent)>;

  // One beat waiting to be shown.
  struct ClipJob {
    StoryClip clip;
    ContentType contentType = ContentType::Dialogue;
    std::shared_ptr<const StoryCreatorData> storyData;
    std::function<void()> onDone;
  };

  // The chat's vertical scroll view; its own rectangle's bottom offset makes the room for the next button.
  Ref<ScrollView> scrollRect;
  // Where message elements are created.
  Ref<Node> contentRect;
  // The whole chat area, hidden by others while a full-screen panel covers the chat.
  Ref<Node> TextArea;
  // Without one nothing is shown, and the story still moves on.
  MessageTemplate messageTemplate;
  float scrollDuration = 0.25f;
  float bottomWithNextButton = 250;
  float bottomWithoutNextButton = 0;
  float bottomTweenDuration = 0.25f;

  // Queues the beat and shows it as soon as no other is being set up; onDone runs once its reveal has started.
  void SpawnClip(const StoryClip& clip, ContentType contentType, std::shared_ptr<const StoryCreatorData> storyData,
                 std::function<void()> onDone);
  // Shows the beat at once, past the queue and without a completion: for beats that play by themselves.
  void SpawnClipImmediate(const StoryClip& clip, ContentType contentType,
                          std::shared_ptr<const StoryCreatorData> storyData);

  // A new message follows only when the reader has not scrolled away; the reader's own advance always does.
  void RequestScrollToBottom(DialogueScrollReason reason);
  void RequestScrollToBottom(DialogueScrollReason reason, bool shouldFollowAuto);
  void ScrollToBottom();
  bool ShouldFollowAutoScroll() const;
  bool IsNearBottom() const;
  bool IsHistoryPinned() const { return _userPinnedHistory; }

  void SetNextButtonVisible(bool visible);
  void ResetNextButtonGap();
  // Raises the chat's foot by this much more while something rests over it (a first-time hint over the play
  // controls), so that the newest line stays in view above it; 0 gives the room back.
  void SetFootRoom(float units);
  // Finishes the typewriter of the newest message at once.
  void CompleteCurrentReveal();
  // Every drag start, drag step and wheel step over the chat.
  void NotifyUserScrollInput();
  // The chapter's end: the interstitial attempt, then the fitting end panel.
  void ShowEndCard();
  // Empties the queue and the history, and puts the next button's room back.
  void Clear();

  size_t QueuedCount() const { return _queue.size(); }
  bool IsPlaying() const { return _isPlaying; }
  // Every message created since the last Clear, oldest first; destroyed ones read null.
  const std::vector<Ref<Node>>& History() const { return _history; }

 protected:
  void OnCreate() override;

 private:
  static constexpr int LAYOUT_SETTLE_FRAMES = 2;

  void TryPlayNext();
  void PlayJob(ClipJob job);
  ZB_MessageElement& Instantiate();
  float BottomOffset() const;
  void SetBottomOffset(float bottom);
  // Glides the chat's bottom edge to where the next button and the foot room put it.
  void MoveBottom();
  void StopScrollRoutine();
  void ShowEndPanels(float chapter);

  // Run by the spawner, so they end with it.
  Task<> AnimatedScroll();
  Task<> SnapToBottom();
  Task<> PinCheck();

  TweenHandle _bottomTween;
  bool _nextButtonRoom = true;
  float _footRoom = 0;
  std::vector<Ref<Node>> _history;
  std::deque<ClipJob> _queue;
  bool _isPlaying = false;
  bool _userPinnedHistory = false;
  TaskHandle _scrollRoutine;
  TaskHandle _pinRoutine;
};

}  // namespace lorimend
