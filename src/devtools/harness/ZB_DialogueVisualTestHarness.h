#pragma once
// A developer scene's bench for the chat bubbles: it spawns a line of the player's character, a reply of another
// actor and a narration line through the game's own message template, then completes their reveal, so that the
// bubbles can be inspected fully typed. It runs once per scene start and keeps nothing.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "story/StoryClip.h"

#include <functional>
#include <memory>
#include <string>

namespace lorimend {

class Node;
class ZB_MessageElement;
class StoryActor;
struct StoryCreatorData;

class ZB_DialogueVisualTestHarness final : public Component {
 public:
  using MessageTemplate = std::function<ZB_MessageElement&(Node& parent)>;

  static constexpr const char* PLAYER_LINE =
      "I know this looks impossible, but give me one minute and I can explain exactly what happened.";
  static constexpr const char* NARRATION_LINE = "The room falls silent as both of them wait for the truth.";

  MessageTemplate messageTemplate;
  std::shared_ptr<const StoryCreatorData> storyData;
  Ref<Node> contentRoot;

  // The other actor's answer, which calls the player's character by name.
  static std::string ReplyTo(const StoryActor& player);

 protected:
  void OnStart() override;

 private:
  Task<> SpawnAll();
  void SpawnDialogue(const StoryActor& actor, const std::string& text);
  void SpawnNarration(const std::string& text);
  void Spawn(const StoryClip& clip, ContentType kind);
};

}  // namespace lorimend
