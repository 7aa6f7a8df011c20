/*
 * Checks the chat's spawner: its job queue, the history it keeps, and how it scrolls. SpawnClip
 * runs jobs one after another and reports each by its callback, while SpawnClipImmediate goes past
 * the queue. The scroll tests first overflow the view, then move it as a reader would; that pins
 * the history until the reader returns near the bottom or a request to scroll down is made. A
 * vertical position of 0 is the newest message and 1 the oldest, and scrolls take a few frames to
 * land.
 */
#include "ChatScene.h"
#include "engine/ui/input/PointerEvents.h"
#include "engine/ui/input/PointerInput.h"
#include "game/chat/ZB_MessageScrollInputGuard.h"
#include "game/state/GameManager.h"

#include <functional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::Line;
using testing::NarrationBeat;

class MessageSpawnerTest : public testing::ChatScene {
 protected:
  void SetUp() override {
    ChatScene::SetUp();
    spawner = &AddChat();
    chapter = testing::TestChapter();
  }

  // Enough messages to overflow the view, settled at the bottom.
  void FillPastTheView() {
    for (int index = 0; index < 6; ++index) {
      spawner->SpawnClip(Line("l" + std::to_string(index), "rival", "Line " + std::to_string(index)),
                         ContentType::Dialogue, chapter, nullptr);
    }
    // A second gives the follow scroll time to end, and the layout pass then brings the sizes up
    // to date before a test reads or sets the position.
    frames.StepSeconds(1);
    Layout::RunPending();
  }

  // The reader drags the chat to its oldest message and lets go.
  void ReaderScrollsUp() {
    scrollView->SetVerticalNormalized(1);
    // Leftover speed would carry the view away from the top, so it is stopped before the spawner
    // is told of the input.
    scrollView->StopMovement();
    // Moving the view does not pin by itself. The spawner has to hear that the reader did it, and
    // it judges the position in the frame that follows.
    spawner->NotifyUserScrollInput();
    frames.Step();
  }

  ZB_MessageSpawner* spawner = nullptr;
  std::shared_ptr<StoryCreatorData> chapter;
};

TEST_F(MessageSpawnerTest, RegistersAndPutsAGuardOnTheScrollView) {
  EXPECT_EQ(DependencyResolver::Resolve<ZB_MessageSpawner>(), spawner);
  auto* guard = scrollView->GetNode().Get<ZB_MessageScrollInputGuard>();
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->Spawner(), spawner);
}

TEST_F(MessageSpawnerTest, AJobIsDoneWithinItsCallAndOneSpawnedFromItsCompletionWaitsForIt) {
  std::vector<std::string> order;
  spawner->SpawnClip(Line("a", "rival", "First"), ContentType::Dialogue, chapter, [&] {
    order.push_back("a done");
    // The second job is queued because the first is still in play during its callback. It starts
    // once the callback returns, yet before the outer SpawnClip does, hence the order "a done", "a
    // returns", "b done".
    spawner->SpawnClip(Line("b", "rival", "Second"), ContentType::Dialogue, chapter,
                       [&] { order.push_back("b done"); });
    order.push_back("a returns");
    EXPECT_EQ(spawner->QueuedCount(), 1u);
  });
  EXPECT_EQ(order, (std::vector<std::string>{"a done", "a returns", "b done"}));
  EXPECT_FALSE(spawner->IsPlaying());
  EXPECT_EQ(spawner->History().size(), 2u);
}

TEST_F(MessageSpawnerTest, AnEmptyNarrationLeavesNothingButStillCompletes) {
  int done = 0;
  // Text made of blanks counts as empty. Both callbacks have run by the time the second call
  // returns, so the removed narration does not hold up the message after it.
  spawner->SpawnClip(NarrationBeat("n", "  "), ContentType::Narration, chapter, [&] { ++done; });
  spawner->SpawnClip(Line("a", "rival", "After"), ContentType::Dialogue, chapter, [&] { ++done; });
  EXPECT_EQ(done, 2);
  frames.Step();
  ASSERT_EQ(spawner->History().size(), 2u);
  // The slot stays with an empty reference, so code that walks the history has to expect entries
  // without a node.
  EXPECT_FALSE(spawner->History()[0]);
  EXPECT_TRUE(spawner->History()[1]);
}

TEST_F(MessageSpawnerTest, WithoutATemplateNothingShowsAndTheStoryMovesOn) {
  // Without a template no history slot is taken either, but the queued job still calls back. The
  // immediate form has no callback and simply shows nothing.
  spawner->messageTemplate = nullptr;
  int done = 0;
  spawner->SpawnClip(Line("a", "rival", "Lost"), ContentType::Dialogue, chapter, [&] { ++done; });
  spawner->SpawnClipImmediate(Line("b", "rival", "Lost too"), ContentType::Dialogue, chapter);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(spawner->QueuedCount(), 0u);
  EXPECT_TRUE(spawner->History().empty());
}

TEST_F(MessageSpawnerTest, NewMessagesAreFollowedToTheBottom) {
  FillPastTheView();
  EXPECT_LE(Position(), 0.001f);
  // The view is moved slightly off the bottom without NotifyUserScrollInput, so the chat is not
  // pinned and the next message pulls it down.
  scrollView->SetVerticalNormalized(0.02f);
  spawner->SpawnClipImmediate(Line("auto", "rival", "By itself"), ContentType::Dialogue, chapter);
  frames.StepSeconds(0.5);
  EXPECT_LE(Position(), 0.001f);
}

TEST_F(MessageSpawnerTest, AReaderWhoScrolledUpKeepsTheViewUntilTheNextAdvance) {
  FillPastTheView();
  ReaderScrollsUp();
  EXPECT_TRUE(spawner->IsHistoryPinned());

  spawner->SpawnClip(Line("new", "rival", "Unread"), ContentType::Dialogue, chapter, nullptr);
  frames.StepSeconds(0.5);
  // The message was added, but the pinned view must stay near the top where the reader left it.
  EXPECT_GT(Position(), 0.9f);

  spawner->RequestScrollToBottom(DialogueScrollReason::UserAdvance);
  EXPECT_FALSE(spawner->IsHistoryPinned());
  // The pin is gone at once, while the scroll itself comes later: after one frame the view is
  // still at the top, after three it is at the bottom.
  frames.Step();
  EXPECT_GT(Position(), 0.9f);
  frames.Step(2);
  EXPECT_LE(Position(), 0.001f);
}

TEST_F(MessageSpawnerTest, ScrollingBackNearTheBottomUnpinsOneFrameLater) {
  FillPastTheView();
  ReaderScrollsUp();
  // A position exactly on the threshold already counts as near the bottom.
  scrollView->SetVerticalNormalized(ZB_MessageSpawner::NEAR_BOTTOM_THRESHOLD);
  spawner->NotifyUserScrollInput();
  // The notice alone does not lift the pin. The position is looked at in the next frame, when the
  // scroll view has taken in the input.
  EXPECT_TRUE(spawner->IsHistoryPinned());
  frames.Step();
  EXPECT_FALSE(spawner->IsHistoryPinned());
}

TEST_F(MessageSpawnerTest, TheReadersDragsAndWheelStepsOverTheChatPinIt) {
  FillPastTheView();
  const Rect view = scrollView->GetNode().WorldRect();
  ZB_MessageElement* newest = Newest(*spawner);
  ASSERT_NE(newest, nullptr);
  // The press is aimed at a bubble so that the drag has to get through the message to the scroll
  // view beneath it. The assertion below makes sure that the point is in sight.
  const Vec2 onBubble = newest->npcBubbleBG->GetNode().WorldRect().Center();
  ASSERT_TRUE(view.Contains(onBubble));
  // Window pixels count from the top left; the scene's y points up.
  auto window = [](Vec2 world) { return Vec2{world.x, SceneManager::Get().ScreenSize().y - world.y}; };
  // The drag goes down by 300 units in ten moves of 30, a frame before each, so the input system
  // sees a movement and not one jump. Pulling the content down brings older messages into view.
  constexpr float DRAG_UNITS = 300;
  constexpr int DRAG_STEPS = 10;
  constexpr Vec2 WHEEL_STEPS{0, 5};
  struct Case {
    const char* name;
    std::function<void()> input;
  };
  for (const auto& [name, input] : {
           Case{"a drag starting on a bubble",
                [&] {
                  PointerInput::Press(window(onBubble));
                  for (int step = 1; step <= DRAG_STEPS; ++step) {
                    frames.Step();
                    PointerInput::Move(window(onBubble - Vec2{0, DRAG_UNITS * step / DRAG_STEPS}));
                  }
                  frames.Step();
                  PointerInput::Release();
                }},
           Case{"wheel steps", [&] { PointerInput::Wheel(window(view.Center()), WHEEL_STEPS); }},
       }) {
    // Each case starts unpinned and at the bottom. Three frames are what the requested scroll
    // needs to land.
    spawner->RequestScrollToBottom(DialogueScrollReason::UserAdvance);
    frames.Step(3);
    ASSERT_FALSE(spawner->IsHistoryPinned()) << name;
    input();
    frames.Step(2);
    EXPECT_GT(Position(), ZB_MessageSpawner::NEAR_BOTTOM_THRESHOLD) << name;
    EXPECT_TRUE(spawner->IsHistoryPinned()) << name;
    // The drag may leave the view coasting, which would disturb the position the next case starts
    // from.
    scrollView->StopMovement();
  }
}

TEST_F(MessageSpawnerTest, ABeatShownAtOnceGoesPastAJobInPlayAndItsQueue) {
  std::vector<std::string> shown;
  auto texts = [&] {
    shown.clear();
    for (const Ref<Node>& entry : spawner->History()) shown.push_back(entry->Get<ZB_MessageElement>()->npcText->Text());
  };
  // All the work happens inside the first job's callback, the one time the spawner is sure to be
  // playing with something queued behind it.
  spawner->SpawnClip(Line("a", "rival", "Queued first"), ContentType::Dialogue, chapter, [&] {
    spawner->SpawnClip(Line("b", "rival", "Queued next"), ContentType::Dialogue, chapter, nullptr);
    EXPECT_TRUE(spawner->IsPlaying());
    // The immediate beat lands behind the message in play and ahead of the queued one, and it
    // leaves the queue's single entry alone.
    spawner->SpawnClipImmediate(Line("c", "rival", "At once"), ContentType::Dialogue, chapter);
    texts();
    EXPECT_EQ(shown, (std::vector<std::string>{"Queued first", "At once"}));
    EXPECT_EQ(spawner->QueuedCount(), 1u);
  });
  texts();
  EXPECT_EQ(shown, (std::vector<std::string>{"Queued first", "At once", "Queued next"}));
  EXPECT_FALSE(spawner->IsPlaying());
}

TEST_F(MessageSpawnerTest, TheNextButtonsRoomTweensAndKeepsTheNewestMessageInView) {
  FillPastTheView();
  Node& view = scrollView->GetNode();
  // The lower edge relative to its anchor: with y at 160, a height of 200 and a pivot of 0.5, this
  // gives 160 - 200 * 0.5 = 60.
  auto bottom = [&] { return view.AnchoredPosition().y - view.SizeDelta().y * view.Pivot().y; };
  // This sets the edge at once and needs no frame, which gives the tween below a known start.
  spawner->ResetNextButtonGap();
  EXPECT_FLOAT_EQ(bottom(), spawner->bottomWithNextButton);
  spawner->ScrollToBottom();
  frames.Step(3);

  spawner->SetNextButtonVisible(false);
  // Halfway through, the edge must lie strictly between its two ends, which tells a tween from a
  // jump. The second wait brings the total to one and a half durations, past the end.
  frames.StepSeconds(spawner->bottomTweenDuration / 2);
  EXPECT_GT(bottom(), spawner->bottomWithoutNextButton);
  EXPECT_LT(bottom(), spawner->bottomWithNextButton);
  EXPECT_LE(Position(), 0.001f);
  frames.StepSeconds(spawner->bottomTweenDuration);
  EXPECT_FLOAT_EQ(bottom(), spawner->bottomWithoutNextButton);
  EXPECT_LE(Position(), 0.001f);

  // At its target already: nothing moves.
  const Vec2 size = view.SizeDelta();
  spawner->SetNextButtonVisible(false);
  frames.Step();
  EXPECT_EQ(view.SizeDelta(), size);

  // The button was last hidden, yet Clear restores the room for it, and without a tween.
  spawner->Clear();
  EXPECT_FLOAT_EQ(bottom(), spawner->bottomWithNextButton);
}

// Room for something over the chat's foot adds to the next button's, whichever way that goes, and the newest
// message stays in view as the foot moves.
TEST_F(MessageSpawnerTest, TheFootRoomRaisesTheChatOverTheNextButtonsRoom) {
  FillPastTheView();
  Node& view = scrollView->GetNode();
  auto bottom = [&] { return view.AnchoredPosition().y - view.SizeDelta().y * view.Pivot().y; };
  spawner->ResetNextButtonGap();
  spawner->ScrollToBottom();
  frames.Step(3);
  constexpr float ROOM = 120;
  struct Case {
    float room;
    bool nextButton;
    float expected;
  };
  // The rows run on one chat, so each starts where the last ended and the edge moves both up and
  // down. A negative room counts as none: -120 with the button gives the button's room alone.
  for (auto [room, nextButton, expected] : {Case{ROOM, true, spawner->bottomWithNextButton + ROOM},
                                            {ROOM, false, spawner->bottomWithoutNextButton + ROOM},
                                            {0, false, spawner->bottomWithoutNextButton},
                                            {-ROOM, true, spawner->bottomWithNextButton}}) {
    spawner->SetFootRoom(room);
    spawner->SetNextButtonVisible(nextButton);
    // Twice the tween's length leaves time for it to end whichever of the two calls started it.
    frames.StepSeconds(2 * spawner->bottomTweenDuration);
    EXPECT_FLOAT_EQ(bottom(), expected) << room << " " << nextButton;
    EXPECT_LE(Position(), 0.001f) << room << " " << nextButton;
  }
}

TEST_F(MessageSpawnerTest, ClearEmptiesTheHistoryAndTheQueue) {
  spawner->SpawnClip(Line("a", "rival", "One"), ContentType::Dialogue, chapter, [&] {
    spawner->SpawnClip(Line("b", "rival", "Two"), ContentType::Dialogue, chapter, nullptr);
    // Clear is called while the first job is still in play. The queued message must be dropped, or
    // it would appear as soon as this callback returned.
    spawner->Clear();
  });
  frames.Step();
  EXPECT_TRUE(spawner->History().empty());
  EXPECT_EQ(spawner->QueuedCount(), 0u);
  // The content is checked after a frame because destroyed nodes leave the tree then.
  EXPECT_EQ(contentNode->ChildCount(), 0u);
  EXPECT_FALSE(spawner->IsPlaying());
}

TEST_F(MessageSpawnerTest, TheEndCardBringsTheReaderDownWithOrWithoutAGameManager) {
  // The second round goes on with the same chat: six more messages are added and the reader
  // scrolls up again, so both rounds start pinned.
  for (bool withGameManager : {false, true}) {
    SCOPED_TRACE(withGameManager ? "game manager" : "none");
    // The game manager decides on the interstitial first; without one due, the end panels come at once.
    if (withGameManager) SceneManager::Get().Active()->Root().AddChild("Game").Add<GameManager>();
    FillPastTheView();
    ReaderScrollsUp();
    spawner->ShowEndCard();
    EXPECT_FALSE(spawner->IsHistoryPinned());
    frames.Step(3);
    EXPECT_LE(Position(), 0.001f);
  }
}

TEST_F(MessageSpawnerTest, CompletingTheRevealShowsTheNewestMessageWhole) {
  spawner->SpawnClip(Line("a", "rival", "A line long enough to be typing for a while yet."), ContentType::Dialogue,
                     chapter, nullptr);
  // One frame starts the typing. The line is long enough to be unfinished then, which the first
  // comparison confirms before the reveal is completed.
  frames.Step();
  ZB_MessageElement* newest = Newest(*spawner);
  ASSERT_NE(newest, nullptr);
  Label& text = *newest->npcText;
  EXPECT_LT(text.MaxVisibleCharacters(), text.CharacterCount());
  // The whole text must be visible right after this call, with no further frame.
  spawner->CompleteCurrentReveal();
  EXPECT_GE(text.MaxVisibleCharacters(), text.CharacterCount());
}

}  // namespace
}  // namespace lorimend
