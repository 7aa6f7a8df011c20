/*
 * Builds three story clips in memory and hands each one to a message made by the template, then
 * waits a frame and finishes their reveal. SpawnAll drives the sequence from OnStart, and both
 * kinds of clip end in Spawn, which relies on the references SpawnAll has already checked.
 */
#include "devtools/harness/ZB_DialogueVisualTestHarness.h"

#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/Layout.h"
#include "game/chat/ZB_MessageElement.h"
#include "story/StoryCreatorData.h"

#include <algorithm>

namespace lorimend {
namespace {

constexpr const char* DIALOGUE_ID_PREFIX = "dialogue-visual-test-";
constexpr const char* NARRATION_ID = "narration-visual-test";

}  // namespace

std::string ZB_DialogueVisualTestHarness::ReplyTo(const StoryActor& player) {
  return player.name + ", you have exactly one minute before I stop listening, so start talking right now.";
}

void ZB_DialogueVisualTestHarness::OnStart() { std::ignore = Run(SpawnAll()); }

Task<> ZB_DialogueVisualTestHarness::SpawnAll() {
  if (!messageTemplate || !storyData || !contentRoot) co_return;
  const auto& actors = storyData->actors;
  auto player = std::ranges::find_if(actors, [](const StoryActor& actor) { return actor.isPlayer; });
  // The second speaker must have a portrait. If either actor is missing the run ends before
  // anything is spawned, so a partial set is not shown.
  auto other = std::ranges::find_if(
      actors, [](const StoryActor& actor) { return !actor.isPlayer && actor.portrait != nullptr; });
  if (player == actors.end() || other == actors.end()) co_return;

  SpawnDialogue(*player, PLAYER_LINE);
  SpawnDialogue(*other, ReplyTo(*player));
  SpawnNarration(NARRATION_LINE);

  co_await NextFrame();
  // The node may have gone during the frame's wait, so it is checked again.
  if (!contentRoot) co_return;
  // Pending layout of the new messages is settled before their reveal is completed, and the second
  // pass takes up what that completion changed.
  Layout::RunPending();
  for (ZB_MessageElement* message : contentRoot->FindAllInChildren<ZB_MessageElement>(true)) message->CompleteReveal();
  Layout::RunPending();
}

void ZB_DialogueVisualTestHarness::SpawnDialogue(const StoryActor& actor, const std::string& text) {
  StoryClip clip;
  // An actor with the id "mia" gives the clip id "dialogue-visual-test-mia".
  clip.id = DIALOGUE_ID_PREFIX + actor.id;
  clip.contentType = ContentType::Dialogue;
  clip.actorId = actor.id;
  clip.text = text;
  Spawn(clip, ContentType::Dialogue);
}

void ZB_DialogueVisualTestHarness::SpawnNarration(const std::string& text) {
  StoryClip clip;
  clip.id = NARRATION_ID;
  clip.contentType = ContentType::Narration;
  clip.text = text;
  Spawn(clip, ContentType::Narration);
}

void ZB_DialogueVisualTestHarness::Spawn(const StoryClip& clip, ContentType kind) {
  ZB_MessageElement& message = messageTemplate(*contentRoot);
  message.GetNode().SetActive(true);
  message.Setup(clip, kind, storyData, nullptr);
}

}  // namespace lorimend
