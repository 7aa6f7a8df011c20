/*
 * Draws one short conversation per language through the real message spawner and saves a picture
 * of each. Every pass opens a new canvas, adds the variable system, builds the chat view and then
 * spawns four messages with time stepped between some of them. The last message is the one that
 * carries stat badges, so the variable system has to be initialised with the chapter and given its
 * queued changes before that message is spawned.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/scene/SceneManager.h"
#include "game/chat/ChatScene.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/stats/ZB_VariableSystem.h"
#include "scenes/ChatTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/Style.h"
#include "story/StoryCreatorData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float CHAT_HEIGHT = 1500;
constexpr float SETTLE_SECONDS = 5;

// One chat in a language: narration, the other speaker with an emoji, the player, and a reply that carries badges.
struct Conversation {
  const char* name;
  LanguageCode code;
  const char* narration;
  const char* npcLine;
  const char* playerLine;
  const char* npcReply;
};

const std::vector<Conversation>& Conversations() {
  static const std::vector<Conversation> conversations{
      {"en", LanguageCode::EN_US, "The rain had not stopped for three days when the letter came.",
       "You came back. I didn't think you would \U0001F525", "I never really left.",
       "Then prove it. Tonight, at the harbour."},
      {"de", LanguageCode::DE, "Der Regen hatte seit drei Tagen nicht aufgehört, als der Brief kam.",
       "Du bist zurückgekommen. Ich hätte nie gedacht, dass du das tust \U0001F525", "Ich war eigentlich nie weg.",
       "Dann beweise es. Heute Nacht, am Hafen."},
      {"ar", LanguageCode::AR, "لم يتوقف المطر منذ ثلاثة أيام حين وصلت الرسالة.",
       "لقد عدت. لم أظن أنك ستفعل \U0001F525", "لم أرحل حقًا.", "إذن أثبت ذلك. الليلة، عند الميناء."},
  };
  return conversations;
}

// The chat fixture's cast, in the colours and names the pictures show.
std::shared_ptr<StoryCreatorData> Chapter() {
  // The test chapter must hold at least two actors, since they are changed by position here but
  // named by id in the clips.
  auto chapter = testing::TestChapter();
  chapter->actors[0].color = "#FF8A4C";
  chapter->actors[1].name = "Dorian Vale";
  chapter->actors[1].color = "#4A9EFF";
  return chapter;
}

// Fields not passed here keep their defaults, so a clip has no stat changes unless the caller adds
// them.
StoryClip Beat(std::string id, ContentType type, std::string actorId, std::string text) {
  StoryClip clip;
  clip.id = std::move(id);
  clip.contentType = type;
  clip.actorId = std::move(actorId);
  clip.text = std::move(text);
  return clip;
}

class ChatPicturesTest : public ::testing::Test {
 protected:
  testing::Pictures pictures;
};

TEST_F(ChatPicturesTest, EveryMessageKindInEveryLanguage) {
  for (const Conversation& conversation : Conversations()) {
    Node& canvas = pictures.Open(conversation.code);
    // The component is added before the resolver is asked for it below, and again for each
    // language because each opens a new scene.
    SceneManager::Get().Active()->Root().AddChild("ZB_VariableSystem").Add<ZB_VariableSystem>();
    Node& region = canvas.AddChild("Chat");
    region.Place({0.5f, 0}, {Style::CONTENT_WIDTH, CHAT_HEIGHT});
    ChatView chat = BuildChatView(region);
    auto chapter = Chapter();
    auto* variables = DependencyResolver::Resolve<ZB_VariableSystem>();
    variables->Initialise(*chapter);

    // Narration has no speaker, hence the empty actor id. The content type is given both in the
    // clip and as an argument, and the two have to agree.
    chat.spawner.SpawnClip(Beat("n", ContentType::Narration, "", conversation.narration), ContentType::Narration,
                           chapter, nullptr);
    chat.spawner.SpawnClip(Beat("a", ContentType::Dialogue, "rival", conversation.npcLine), ContentType::Dialogue,
                           chapter, nullptr);
    // Game time runs here so that the earlier messages can play in before the next one arrives.
    pictures.frames.StepSeconds(2);
    chat.spawner.SpawnClip(Beat("b", ContentType::Dialogue, "hero", conversation.playerLine), ContentType::Dialogue,
                           chapter, nullptr);
    pictures.frames.StepSeconds(1);
    // A cost of 3, an outcome of 2 and the reply's own change of 1 use different variables and
    // amounts, so each can be told apart in the picture.
    variables->EnqueueVisualCosts({{"v1", 3}});
    variables->EnqueueVisualOutcomes({{"v2", 2}});
    StoryClip reply = Beat("c", ContentType::Dialogue, "rival", conversation.npcReply);
    reply.varDeltas = {{"v3", 1}};
    chat.spawner.SpawnClip(reply, ContentType::Dialogue, chapter, nullptr);

    pictures.Render(std::string("chat-") + conversation.name, SETTLE_SECONDS);
    testing::Pictures::Close();
  }
}

}  // namespace
}  // namespace lorimend
