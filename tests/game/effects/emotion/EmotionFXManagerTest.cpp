/*
 * Exercises the effects manager on a live canvas: emotions, dialogue lines, stats, buttons, taps
 * and HUD previews. Most tests configure the manager's public fields, trigger an effect, step
 * frames by a chosen time, and then count the named nodes that the effect builders left in the
 * scene. Because copies may survive from one trigger to the next, many checks compare counts
 * before and after. The second fixture adds a chapter, a link database and a response panel, to
 * follow a chat line from its key to its emotion.
 */
#include "game/effects/emotion/EmotionFXManager.h"

#include "engine/core/Clock.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/feedback/ReactionImageSpawner.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/playback/EpisodeScriptRegistry.h"
#include "story/StoryActor.h"
#include "story/StoryCreatorData.h"
#include "testing/LogCapture.h"
#include "testing/UiScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

constexpr Vec2 SCREEN{1080, 1920};

// The three builders differ in node name, so that a count tells which effect was spawned. They
// hand over inactive nodes, which is why the counting below includes inactive ones.
Node& BuildFx(Node& parent) { return parent.AddChild("fx", false); }
Node& BuildNarrationFx(Node& parent) { return parent.AddChild("narrationFx", false); }
Node& BuildStaffFx(Node& parent) { return parent.AddChild("staffFx", false); }

// The tests look at nodes and not at pixels, so a tiny texture is enough.
std::shared_ptr<Sprite> EmojiSprite() {
  return Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 4, 4));
}

StoryActor Actor(std::string id, std::string name, bool isPlayer = false) {
  StoryActor actor;
  actor.id = std::move(id);
  actor.name = std::move(name);
  actor.isPlayer = isPlayer;
  return actor;
}

StoryClip Line(std::string id, ContentType type, std::string actorId = {}) {
  StoryClip clip;
  clip.id = std::move(id);
  clip.contentType = type;
  clip.actorId = std::move(actorId);
  return clip;
}

class EmotionFXManagerTest : public testing::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    SceneManager::Get().SetScreenSize(SCREEN);
    Node& node = canvasNode->AddChild("EmotionFX");
    node.Stretch();
    manager = &node.Add<EmotionFXManager>();
    // A fixed seed makes the drawn pauses and despawn times repeat from run to run; some counts
    // below depend on them.
    manager->SeedRandom(7);
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  // Live copies of that name anywhere in the scene.
  static int Count(std::string_view name) {
    int count = 0;
    SceneManager::Get().Active()->Root().Visit(true, [&](const Node& node) {
      // A node told to go can stay in the tree for a while, so it is left out as soon as it is
      // marked.
      if (node.Name() == name && !node.IsDestroying()) ++count;
      return true;
    });
    return count;
  }
  static Node* Find(std::string_view name) { return SceneManager::Get().FindNode(name, true); }

  // With useOverride on, maxSpawnAmt sets the size of the burst, which lets a test expect an exact
  // number of copies.
  void AddEmotion(Emotion emotion, bool useOverride = false, int maxSpawnAmt = 3) {
    EmotionFX entry;
    entry.emotion = emotion;
    entry.useOverride = useOverride;
    entry.maxSpawnAmt = maxSpawnAmt;
    entry.dialogueResponseEmojiSprite = EmojiSprite();
    entry.fxToSpawn.build = BuildFx;
    manager->emotionFx.push_back(std::move(entry));
  }
  Node& ResponsePanel() {
    // The manager is given no reference to this panel; it has to find it by this name.
    Node& panel = canvasNode->AddChild(std::string(EmotionFXManager::RESPONSE_MENU_PANEL));
    panel.Place({0.5f, 0.5f}, {600, 400});
    return panel;
  }
  int ResponseEmojis() const {
    Node* parent = Find(EmotionFXManager::EMOJIS_PARENT);
    // The parent is made by the manager, so before the first response image it may not exist,
    // which counts as zero.
    if (!parent) return 0;
    int count = 0;
    for (size_t i = 0; i < parent->ChildCount(); ++i) count += parent->Child(i).IsDestroying() ? 0 : 1;
    return count;
  }

  EmotionFXManager* manager = nullptr;
};

TEST_F(EmotionFXManagerTest, AnEmotionWithoutAnEntryPlaysNothing) {
  manager->emotionPresentationFlow = EmotionPresentationFlow::ScreenSpecificSceneFx;
  AddEmotion(Emotion::Warmth);
  manager->TriggerEmotion(Emotion::Dread);
  frames.StepSeconds(2);
  EXPECT_EQ(Count("fx"), 0);
}

TEST_F(EmotionFXManagerTest, TheLaterOfTwoEntriesForAnEmotionIsUsed) {
  manager->emotionPresentationFlow = EmotionPresentationFlow::ScreenSpecificSceneFx;
  // With both intervals at zero the whole burst appears inside the call, so the count can be read
  // without stepping a frame.
  manager->emotionBurstMinInterval = manager->emotionBurstMaxInterval = 0;
  AddEmotion(Emotion::Dread, true, 2);
  AddEmotion(Emotion::Dread, true, 5);
  manager->TriggerEmotion(Emotion::Dread);
  // Five, not two or seven: the later entry replaces the earlier one instead of adding to it.
  EXPECT_EQ(Count("fx"), 5);
}

TEST_F(EmotionFXManagerTest, AnEntryEditedInPlaceIsReadAsItNowStands) {
  manager->emotionPresentationFlow = EmotionPresentationFlow::ScreenSpecificSceneFx;
  manager->emotionBurstMinInterval = manager->emotionBurstMaxInterval = 0;
  // The first two copies must still be there for the final count of 2 + 4 = 6.
  manager->autoDespawn = false;
  AddEmotion(Emotion::Dread, true, 2);
  manager->TriggerEmotion(Emotion::Dread);
  ASSERT_EQ(Count("fx"), 2);
  // The edit changes neither the list's length nor the emotion, so a manager that kept its own
  // copy of the entry would spawn two again.
  manager->emotionFx[0].maxSpawnAmt = 4;
  manager->TriggerEmotion(Emotion::Dread);
  EXPECT_EQ(Count("fx"), 6);
}

TEST_F(EmotionFXManagerTest, TheSwarmStartsAtOnceFromTheGivenPointAndFindsItsSpawner) {
  // The delay is set to show that the swarm ignores it: an image must be flying before any frame
  // is stepped.
  manager->spawnDelay = 0.5f;
  AddEmotion(Emotion::Romance, true, 3);
  manager->TriggerEmotion(Emotion::Romance, Vec2{300, 400});  // no spawner anywhere: nothing, silently

  // Built inactive, so that the spawner's fields are filled in before it wakes.
  Node& swarm = canvasNode->AddChild("swarm", false);
  swarm.Stretch();
  auto& spawner = swarm.Add<ReactionImageSpawner>();
  spawner.spawnParent = swarm;
  spawner.finalPoint = canvasNode->AddChild("stats");
  swarm.SetActive(true);
  manager->TriggerEmotion(Emotion::Romance, Vec2{300, 400});
  // The earlier call found no spawner, and that failure must not be remembered: this call searches
  // again and keeps what it finds.
  EXPECT_EQ(manager->productionEmojiSpawner.Get(), &spawner);
  int flying = 0;
  for (size_t i = 0; i < swarm.ChildCount(); ++i) flying += swarm.Child(i).ActiveSelf() ? 1 : 0;
  EXPECT_GE(flying, 1) << "the first image leaves during the call";
}

TEST_F(EmotionFXManagerTest, TheLegacyFlowMakesItsPanelChildrenOrShowsNothingWithoutAPanel) {
  manager->emotionPresentationFlow = EmotionPresentationFlow::LegacyDialogueResponseImage;
  manager->emotionBurstMinInterval = manager->emotionBurstMaxInterval = 0;
  AddEmotion(Emotion::Romance, true, 0);
  manager->TriggerEmotion(Emotion::Romance);
  // Without a panel not even the parent of the images is created.
  EXPECT_EQ(Find(EmotionFXManager::EMOJIS_PARENT), nullptr);

  Node& panel = ResponsePanel();
  manager->TriggerEmotion(Emotion::Romance);
  Node* madeTemplate = panel.FindChildPath(EmotionFXManager::RESPONSE_IMAGE_TEMPLATE);
  ASSERT_NE(madeTemplate, nullptr);
  // The template is a model to copy from, so it stays hidden and is not counted among the shown
  // images.
  EXPECT_FALSE(madeTemplate->ActiveSelf());
  EXPECT_EQ(madeTemplate->Size(), Vec2(EmotionFXManager::RESPONSE_IMAGE_SIZE));
  // An override of 0 still shows one image.
  EXPECT_EQ(ResponseEmojis(), 1);
}

TEST_F(EmotionFXManagerTest, BurstPausesAreDrawnBetweenTheSmallerAndLargerInterval) {
  manager->emotionPresentationFlow = EmotionPresentationFlow::LegacyDialogueResponseImage;
  // The smaller and larger values are swapped on purpose; the pause must still fall between 0.4
  // and 0.8 s.
  manager->emotionBurstMinInterval = 0.8f;
  manager->emotionBurstMaxInterval = 0.4f;
  // Ten seconds keeps the first image alive to the end, so the counts only grow.
  manager->dialogueResponseEmojiMinDuration = manager->dialogueResponseEmojiMaxDuration = 10;
  ResponsePanel();
  AddEmotion(Emotion::Tension, true, 3);
  manager->TriggerEmotion(Emotion::Tension);
  EXPECT_EQ(ResponseEmojis(), 1);
  // The checks fall at 0.38, 0.83 and 1.65 s. The first is before the shortest pause, the second
  // after the longest single pause, and the third after two of the longest, 1.6 s. The third image
  // could come as early as 0.8 s, so the middle count also leans on the seed.
  frames.StepSeconds(0.38);
  EXPECT_EQ(ResponseEmojis(), 1);
  frames.StepSeconds(0.45);
  EXPECT_EQ(ResponseEmojis(), 2);
  frames.StepSeconds(0.82);
  EXPECT_EQ(ResponseEmojis(), 3);
}

TEST_F(EmotionFXManagerTest, AResponseEmojiStaysOpaqueForItsFirstShareThenFadesAndGoes) {
  manager->emotionPresentationFlow = EmotionPresentationFlow::LegacyDialogueResponseImage;
  manager->dialogueResponseEmojiMinDuration = manager->dialogueResponseEmojiMaxDuration = 1.5f;
  ResponsePanel();
  AddEmotion(Emotion::Relief, true, 1);
  manager->TriggerEmotion(Emotion::Relief);
  Node* emoji = &Find(EmotionFXManager::EMOJIS_PARENT)->Child(0);
  // The reference turns false once the node is gone, whereas the raw pointer beside it must not be
  // used after that.
  Ref<Node> alive(emoji);
  // Of a life of 1.5 s, 0.58 s is still in the opaque share. At 1.08 s the image is fading and has
  // risen, and at 1.58 s its time is up; the two extra frames let the removal finish.
  frames.StepSeconds(0.58);
  EXPECT_FLOAT_EQ(emoji->Get<CanvasGroup>()->Alpha(), 1);
  frames.StepSeconds(0.5);
  EXPECT_LT(emoji->Get<CanvasGroup>()->Alpha(), 1);
  EXPECT_GT(emoji->AnchoredPosition().y, 0);
  frames.StepSeconds(0.5);
  frames.Step(2);
  EXPECT_FALSE(alive);
}

TEST_F(EmotionFXManagerTest, SpawnDelayHoldsTheSceneAndLegacyFlowsButNotTheSwarm) {
  manager->spawnDelay = 0.5f;
  manager->emotionBurstMinInterval = manager->emotionBurstMaxInterval = 0;
  AddEmotion(Emotion::Triumph, true, 2);
  for (auto flow :
       {EmotionPresentationFlow::ScreenSpecificSceneFx, EmotionPresentationFlow::LegacyDialogueResponseImage}) {
    manager->emotionPresentationFlow = flow;
    // The panel is needed by the legacy flow alone, so it is added in the second pass.
    if (flow == EmotionPresentationFlow::LegacyDialogueResponseImage) ResponsePanel();
    auto shown = [&] {
      return flow == EmotionPresentationFlow::ScreenSpecificSceneFx ? Count("fx") : ResponseEmojis();
    };
    const int before = shown();
    manager->TriggerEmotion(Emotion::Triumph);
    // The checks stand at 0.45 and 0.55 s, on either side of the 0.5 s delay. Both copies come
    // together because the burst interval is zero.
    frames.StepSeconds(0.45);
    EXPECT_EQ(shown(), before);
    frames.StepSeconds(0.1);
    EXPECT_EQ(shown(), before + 2);
  }
}

TEST_F(EmotionFXManagerTest, SceneBurstsDespawnOnTheirJitteredTimerOrStay) {
  manager->emotionPresentationFlow = EmotionPresentationFlow::ScreenSpecificSceneFx;
  manager->emotionBurstMinInterval = manager->emotionBurstMaxInterval = 0;
  AddEmotion(Emotion::Conflict, true, 12);
  manager->autoDespawnDelay = 0.2f;
  // Moving 0.2 s by up to 0.35 s either way gives -0.15 to 0.55 s. Draws at or below zero go in
  // the first frames, hence fewer than 12 after two of them, and all are gone by 0.6 s.
  manager->emotionBurstDespawnJitter = 0.35f;
  manager->TriggerEmotion(Emotion::Conflict);
  frames.Step(2);
  const int afterFirstFrames = Count("fx");
  EXPECT_LT(afterFirstFrames, 12);
  frames.StepSeconds(0.6);
  EXPECT_EQ(Count("fx"), 0);

  manager->autoDespawn = false;
  manager->TriggerEmotion(Emotion::Conflict);
  frames.StepSeconds(10);
  EXPECT_EQ(Count("fx"), 12);
}

TEST_F(EmotionFXManagerTest, ACopyElsewhereGoesOnItsTimerEvenWhenTheManagerWentFirst) {
  Node& elsewhere = canvasNode->AddChild("elsewhere");
  // The copy lives outside the manager's own branch, so destroying the manager does not take it
  // along. Its timer has to keep running without the manager, or the copy would stay for good.
  manager->spawnedFxParent = elsewhere;
  manager->autoDespawnDelay = 1;
  manager->choiceSelectFx.build = BuildFx;
  manager->TriggerChoiceSelectFx();
  ASSERT_EQ(elsewhere.ChildCount(), 1u);
  Ref<Node> copy(elsewhere.Child(0));
  manager->GetNode().Destroy();
  frames.StepSeconds(1.1);
  EXPECT_FALSE(copy);
}

TEST_F(EmotionFXManagerTest, AMarkerWithoutAParentSpawnsAtItsScenesRoot) {
  Node& sceneRoot = SceneManager::Get().Active()->Root();
  manager->autoDespawn = false;
  // The root serves as the marker because it has no parent to put the copy under; the copy then
  // becomes a child of the root itself.
  manager->decisionGateFx = {BuildFx, sceneRoot};
  manager->DebugTriggerDecisionGateFx();
  Node* fx = Find("fx");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->Parent(), &sceneRoot);
}

TEST_F(EmotionFXManagerTest, LineEffectsFollowTheSpeaker) {
  StoryCreatorData chapter;
  // Three spellings of one role, with a hyphen, a space and an underscore and in different letter
  // case, must all match StaffMember. Mara has a role but no effect in the list, and the last name
  // matches no role.
  chapter.actors = {Actor("you", "Rowan", true),     Actor("staff1", "Staff-Member"), Actor("staff2", "staff member"),
                    Actor("staff3", "Staff_Member"), Actor("mara", "Mara"),           Actor("stranger", "Ferry Ghost")};
  // Copies pile up through the test, so the loop below compares differences and not totals.
  manager->autoDespawn = false;
  manager->actorDialogueFxList = {{DialogueActorID::StaffMember, {BuildStaffFx, {}}}};

  // Narration without a narration effect: nothing, whatever the actors have.
  const StoryClip narrationLine = Line("n", ContentType::Narration);
  manager->TriggerDialogueSpawnFx(&narrationLine, ContentType::Narration, &chapter, {});
  EXPECT_EQ(Count("staffFx") + Count("narrationFx"), 0);

  // Set after the first check, since from here on it is also the fallback for speakers without an
  // effect of their own. The player's lines get neither effect.
  manager->narrativeLineFx.build = BuildNarrationFx;
  struct Case {
    std::string actorId;
    ContentType type;
    std::string_view expected;
  };
  for (const auto& [actorId, type, expected] : {
           Case{"", ContentType::Narration, "narrationFx"},
           {"you", ContentType::Dialogue, ""},
           {"staff1", ContentType::Dialogue, "staffFx"},
           {"staff2", ContentType::Dialogue, "staffFx"},
           {"staff3", ContentType::Dialogue, "staffFx"},
           {"mara", ContentType::Dialogue, "narrationFx"},      // her role has no effect
           {"stranger", ContentType::Dialogue, "narrationFx"},  // no role of that name
       }) {
    const int staff = Count("staffFx"), narration = Count("narrationFx");
    StoryClip clip = Line("line", type, actorId);
    manager->TriggerDialogueSpawnFx(&clip, type, &chapter, {300, 900});
    EXPECT_EQ(Count("staffFx") - staff, expected == "staffFx" ? 1 : 0) << actorId;
    EXPECT_EQ(Count("narrationFx") - narration, expected == "narrationFx" ? 1 : 0) << actorId;
  }
  // A null clip must be accepted; reaching the end of the test is the whole check.
  manager->TriggerDialogueSpawnFx(nullptr, ContentType::Dialogue, &chapter, {});
}

TEST_F(EmotionFXManagerTest, StatEffectsTakeExactIdsAndBurstOnlyForCountsAboveOne) {
  manager->autoDespawn = false;
  manager->emotionBurstMinInterval = manager->emotionBurstMaxInterval = 0;
  manager->statFxPowerPositive.build = BuildFx;
  struct Case {
    std::string id;
    bool positive;
    int count, expected;
  };
  // Lower-case "power" does not match, unlike the forgiving actor names above. The negative and
  // CASH cases have no effect assigned, so they spawn nothing. A count of 4 makes a burst of 4,
  // while 1 and 0 both make one copy.
  for (const auto& [id, positive, count, expected] : {Case{"power", true, 4, 0},
                                                      {"POWER", false, 4, 0},
                                                      {"POWER", true, 4, 4},
                                                      {"POWER", true, 1, 1},
                                                      {"POWER", true, 0, 1},
                                                      {"CASH", true, 4, 0}}) {
    const int before = Count("fx");
    manager->TriggerStatFx(id, positive, count);
    EXPECT_EQ(Count("fx") - before, expected) << id << " " << count;
  }
}

TEST_F(EmotionFXManagerTest, ADelayedDecisionGateEffectShowsWhereTheCallPutIt) {
  Node& marker = canvasNode->AddChild("gateMarker");
  marker.Place({0, 0}, {10, 10}, {200, 300});
  manager->spawnDelay = 0.3f;
  manager->decisionGateFx = {BuildFx, marker};
  manager->decisionGateOffset = {0, 50};
  // Worked out before the call and before the marker moves, because the effect must appear where
  // the marker was at the time of the trigger. The offset is in the marker's own space.
  const Vec2 expected = Apply(marker.LocalToWorld(), {0, 50});
  // The position passed in is far from the marker, so a copy placed there would show that the
  // marker was not preferred.
  manager->TriggerDecisionGateFx({900, 900});
  marker.SetAnchoredPosition({600, 600});  // moving the marker later changes nothing
  frames.StepSeconds(0.25);
  EXPECT_EQ(Count("fx"), 0);
  frames.StepSeconds(0.1);
  Node* fx = Find("fx");
  ASSERT_NE(fx, nullptr);
  const Vec2 at = Apply(fx->LocalToWorld(), {0, 0});
  EXPECT_NEAR(at.x, expected.x, 0.01f);
  EXPECT_NEAR(at.y, expected.y, 0.01f);
}

TEST_F(EmotionFXManagerTest, TapsInTheLowerHalfAddressTheWholeView) {
  manager->tapSpawnTemplate.build = BuildFx;
  struct Case {
    Vec2 tap;
    bool spawns;
    Vec2 at;
  };
  // The lower half, y 0 to 960, is stretched over the full height of 1920: a tap at y 480 lands at
  // 960, while x is unchanged. A tap at 1500 is in the upper half and is refused.
  for (const auto& [tap, spawns, at] :
       {Case{{540, 1500}, false, {}}, {{540, 480}, true, {540, 960}}, {{0, 0}, true, {0, 0}}}) {
    const int before = Count("fx");
    EXPECT_EQ(manager->SpawnTapObjectAtScreenPosition(tap), spawns);
    ASSERT_EQ(Count("fx") - before, spawns ? 1 : 0);
    if (!spawns) continue;
    // A new copy is added as the manager's last child, so this is the one just made.
    Node& copy = manager->GetNode().Child(manager->GetNode().ChildCount() - 1);
    const Vec2 world = Apply(copy.LocalToWorld(), {0, 0});
    EXPECT_NEAR(world.x, at.x, 0.01f);
    EXPECT_NEAR(world.y, at.y, 0.01f);
  }
}

TEST_F(EmotionFXManagerTest, AnInputAreaTakesOnlyTapsInsideItAndPlacesThemOverItsView) {
  Node& area = canvasNode->AddChild("area");
  area.Place({0, 0}, {1080, 500}, {0, 1000});
  Node& view = canvasNode->AddChild("view");
  view.Place({0, 0}, {540, 250}, {0, 0});
  manager->tapInputRect = area;
  manager->tapSpawnCamera = view;
  manager->tapSpawnTemplate.build = BuildFx;
  // Taken as world rectangles, so the expected places follow from whatever layout the canvas gives
  // the two nodes.
  const Rect input = area.WorldRect(), shown = view.WorldRect();
  struct Case {
    Vec2 share;  // of the input area
    bool spawns;
  };
  // A tap keeps its share of the area. At (0.25, 0.9) it lands 0.25 x 540 = 135 across and 0.9 x
  // 250 = 225 up in the view. The last share has a negative y, below the area, and must spawn
  // nothing.
  for (const auto& [share, spawns] : {Case{{0.5f, 0.5f}, true}, {{0.25f, 0.9f}, true}, {{0.5f, -0.2f}, false}}) {
    const int before = Count("fx");
    EXPECT_EQ(manager->SpawnTapObjectAtScreenPosition(input.Min() + share * input.Size()), spawns);
    ASSERT_EQ(Count("fx") - before, spawns ? 1 : 0);
    if (!spawns) continue;
    Node& copy = manager->GetNode().Child(manager->GetNode().ChildCount() - 1);
    const Vec2 world = Apply(copy.LocalToWorld(), {0, 0});
    EXPECT_NEAR(world.x, shown.Min().x + share.x * shown.Size().x, 0.01f);
    EXPECT_NEAR(world.y, shown.Min().y + share.y * shown.Size().y, 0.01f);
  }
}

TEST_F(EmotionFXManagerTest, TheFrameTapCheckSkipsInterfaceAndMakesOneCopyAFrame) {
  manager->tapSpawnTemplate.build = BuildFx;
  AddBox(*canvasNode, "button", {0, 0, 200, 200});
  Tap({100, 100});
  EXPECT_EQ(Count("fx"), 0) << "off by default";

  manager->skipTapSpawnFlow = false;
  Tap({100, 100});
  EXPECT_EQ(Count("fx"), 0) << "over a button";
  Tap({600, 400});
  EXPECT_EQ(Count("fx"), 1);
  // Two pointers tap within one frame, and one copy comes of it. Here y runs from the top, so
  // SCREEN.y - 400 is the same height as the 400 used in the tap above, inside the lower half.
  PointerInput::Tap({600, SCREEN.y - 400}, 1);
  PointerInput::Tap({700, SCREEN.y - 400}, 2);
  frames.Step();
  EXPECT_EQ(Count("fx"), 2);
}

TEST_F(EmotionFXManagerTest, TheHighlightFollowsTheSwitchAndAbsentPiecesAreSilent) {
  // Captures the log from here on, so that a warning from any of the calls below would fail the
  // test.
  testing::LogCapture log;
  manager->SetStatPanelHighlightActive(true);
  manager->TriggerChoiceSelectFx();
  manager->TriggerAdvanceButtonFx();
  manager->TriggerContinueButtonFx();
  manager->TriggerEmotion(Emotion::Romance);
  manager->TriggerDecisionGateFx({});
  manager->DebugTriggerNarrativeLineFx();
  manager->DebugTriggerActorDialogueFx(DialogueActorID::Mara);
  EXPECT_FALSE(manager->SpawnTapObjectAtScreenPosition({10, 10}));
  frames.Step();
  EXPECT_TRUE(log.Lines().empty());

  Node& highlight = canvasNode->AddChild("statPanelHighlight", false);
  manager->statPanelHighlight = highlight;
  manager->SetStatPanelHighlightActive(true);
  EXPECT_TRUE(highlight.ActiveSelf());
  manager->SetStatPanelHighlightActive(false);
  EXPECT_FALSE(highlight.ActiveSelf());
}

TEST_F(EmotionFXManagerTest, DeveloperSpawnsUseTheAnchorAndTheirOwnOffset) {
  Node& anchor = canvasNode->AddChild("anchor");
  anchor.Place({0, 0}, {10, 10}, {100, 100});
  // The offset is applied in the anchor's space, so at scale 2 the 10 units of
  // personDialogueOffset become 20 in the world.
  anchor.SetScale(2);
  manager->spawnAnchor = anchor;
  manager->spawnDelay = 5;  // not for developer spawns
  manager->actorDialogueFxList = {{DialogueActorID::Elias, {BuildFx, {}}}};
  manager->personDialogueOffset = {10, 0};
  manager->DebugTriggerActorDialogueFx(DialogueActorID::Elias);
  // Mara has no entry in the list, so the count stays at one.
  manager->DebugTriggerActorDialogueFx(DialogueActorID::Mara);
  ASSERT_EQ(Count("fx"), 1);
  Node& copy = anchor.Child(0);
  const Vec2 world = Apply(copy.LocalToWorld(), {0, 0});
  EXPECT_NEAR(world.x, Apply(anchor.LocalToWorld(), {0, 0}).x + 20, 0.01f);
}

TEST_F(EmotionFXManagerTest, CopiesTakeTheAnchorsTurnAndPlaceWithTheOffsetsUnderTheChosenParent) {
  Node& anchor = canvasNode->AddChild("anchor");
  anchor.Place({0, 0}, {10, 10}, {100, 200});
  anchor.SetRotation(30);
  manager->spawnAnchor = anchor;
  // Added to the anchor's 30 degrees, this gives a world turn of 45. Under the anchor that is a
  // local turn of 15, and under the parent turned by -10 it is 55; the sum checked below is 45
  // both times.
  manager->localEulerOffset = 15;
  manager->spawnScaleMultiplier = {2, 3};
  manager->autoDespawn = false;
  manager->choiceSelectFx.build = BuildFx;
  const Vec2 anchorAt = Apply(anchor.LocalToWorld(), {0, 0});
  Node& elsewhere = canvasNode->AddChild("elsewhere");
  elsewhere.SetRotation(-10);
  for (Node* parent : {&anchor, &elsewhere}) {
    // With an empty reference the copy goes under the anchor; otherwise it goes under the chosen
    // parent but must still keep the anchor's place and turn.
    manager->spawnedFxParent = parent == &elsewhere ? Ref<Node>(elsewhere) : Ref<Node>();
    manager->TriggerChoiceSelectFx();
    ASSERT_EQ(parent->ChildCount(), 1u) << parent->Name();
    Node& copy = parent->Child(0);
    EXPECT_NEAR(copy.Rotation() + parent->Rotation(), 45, 0.01f) << parent->Name();
    EXPECT_EQ(copy.Scale(), Vec2(2, 3));
    const Vec2 at = Apply(copy.LocalToWorld(), {0, 0});
    EXPECT_NEAR(at.x, anchorAt.x, 0.01f);
    EXPECT_NEAR(at.y, anchorAt.y, 0.01f);
  }
}

TEST_F(EmotionFXManagerTest, ButtonEffectsSpawnAtOnceOrAfterTheSpawnDelay) {
  manager->autoDespawn = false;
  manager->choiceSelectFx.build = manager->advanceButtonFx.build = manager->continueButtonFX.build = BuildFx;
  using Trigger = void (EmotionFXManager::*)();
  // The three button triggers share a signature, so member pointers run the same check on each.
  for (Trigger trigger : {&EmotionFXManager::TriggerChoiceSelectFx, &EmotionFXManager::TriggerAdvanceButtonFx,
                          &EmotionFXManager::TriggerContinueButtonFx}) {
    for (float delay : {0.f, 0.3f}) {
      manager->spawnDelay = delay;
      const int before = Count("fx");
      (manager->*trigger)();
      EXPECT_EQ(Count("fx") - before, delay > 0 ? 0 : 1) << delay;
      // Past the 0.3 s delay. The count must be one in both cases, so the undelayed copy is not
      // followed by a second one.
      frames.StepSeconds(0.35);
      EXPECT_EQ(Count("fx") - before, 1) << delay;
    }
  }
}

TEST_F(EmotionFXManagerTest, TheContinueButtonIsHeardOnlyWhileTheManagerIsEnabled) {
  Node& face = AddBox(*canvasNode, "continue", {0, 0, 200, 200});
  manager->continueButtonForFX = face.Add<Button>();
  manager->continueButtonFX.build = BuildFx;
  manager->autoDespawn = false;
  Tap({100, 100});
  EXPECT_EQ(Count("fx"), 0) << "set after the manager was enabled";
  // The manager starts listening when it is enabled, so a button assigned later is heard after
  // switching it off and on. One copy per tap also shows that it did not subscribe twice, and the
  // last tap shows that disabling unsubscribes.
  manager->SetEnabled(false);
  manager->SetEnabled(true);
  Tap({100, 100});
  EXPECT_EQ(Count("fx"), 1);
  manager->SetEnabled(false);
  Tap({100, 100});
  EXPECT_EQ(Count("fx"), 1);
}

TEST_F(EmotionFXManagerTest, PreviewsWithoutADisplayWarnWithTheSign) {
  testing::LogCapture log;
  manager->DebugPreviewCashPositiveFeedback();
  // The sign in the warning follows the boolean argument.
  manager->DebugPreviewValueFeedback("HEAT", false, -1);
  manager->DebugPreviewGemsNegativeFeedback();
  EXPECT_TRUE(log.Contains("[EmotionFXManager] Missing HUD feedback display for 'CASH' (+)."));
  EXPECT_TRUE(log.Contains("[EmotionFXManager] Missing HUD feedback display for 'HEAT' (-)."));
  EXPECT_TRUE(log.Contains("[EmotionFXManager] Missing HUD currency feedback display for 'Diamond'."));
}

TEST_F(EmotionFXManagerTest, TheGemsPreviewLooksPastARegistryCounterOfAnotherCurrency) {
  Node& hidden = canvasNode->AddChild("hud", false);
  auto& registry = canvasNode->AddChild("REGISTRY").Add<EpisodeScriptRegistry>();
  // The registry's diamond slot is filled with a ticket counter on purpose. The manager has to
  // notice the wrong currency and go on to find the diamond display, although that sits under an
  // inactive node.
  registry.DiamondCurrencyDisplay = hidden.AddChild("tickets").Add<TicketDisplayUI>();
  Node& diamonds = hidden.AddChild("diamonds");
  diamonds.Add<CurrencyDisplayUI>().currencyType = CurrencyType::Diamond;
  {
    // Scoped so that this capture has ended before the second one starts.
    testing::LogCapture log;
    manager->DebugPreviewGemsPositiveFeedback();
    EXPECT_FALSE(log.Contains("Missing HUD currency feedback display"));
  }
  diamonds.Destroy();
  // Lets the destruction finish. After that the ticket counter is the sole display left, and it
  // must give a warning rather than stand in.
  frames.Step();
  testing::LogCapture log;
  manager->DebugPreviewGemsNegativeFeedback();
  EXPECT_TRUE(log.Contains("[EmotionFXManager] Missing HUD currency feedback display for 'Diamond'."));
}

// ---- Lines of the chat

class EmotionLinesTest : public EmotionFXManagerTest {
 protected:
  void SetUp() override {
    EmotionFXManagerTest::SetUp();
    chapter = std::make_shared<StoryCreatorData>();
    chapter->chapterId = 1;
    StoryScene scene;
    scene.id = "dock";
    VideoSegment segment;
    segment.clips = {Line("n1", ContentType::Narration), Line("m", ContentType::MissionStart),
                     Line("d1", ContentType::Dialogue, "mara"), Line("d2", ContentType::Dialogue, "mara")};
    scene.segments = {segment};
    chapter->scenes = {scene};
    EpisodeEmotionLinkSet episode;
    EmotionLink linked;
    // Written in upper case while the scene id is "dock", so finding the link also depends on key
    // normalization.
    linked.conversationKey = "1/DOCK";
    linked.dialogueEntryId = 2;
    linked.emotion = Emotion::Warmth;
    EmotionLink disabled = linked;
    disabled.dialogueEntryId = 3;
    disabled.disabled = true;
    episode.links = {linked, disabled};
    manager->emotionLinkDatabase = std::make_shared<DialogueEmotionLinkDatabase>(std::vector{episode});
    manager->emotionPresentationFlow = EmotionPresentationFlow::LegacyDialogueResponseImage;
    manager->emotionBurstMinInterval = manager->emotionBurstMaxInterval = 0;
    // Images that last 30 s outlive the test, so the differences counted by Show are not disturbed
    // by old ones vanishing.
    manager->dialogueResponseEmojiMinDuration = manager->dialogueResponseEmojiMaxDuration = 30;
    ResponsePanel();
    AddEmotion(Emotion::Warmth, true, 2);
    message = &canvasNode->AddChild("message");
  }
  // Plays a line and returns how many images it added. The effects wait until the message has been
  // laid out, so the frames must be stepped before counting. A new clip is built for each call,
  // which means that a repeat is recognized by its id and not by its address.
  int Show(const std::string& clipId) {
    const int before = ResponseEmojis();
    StoryClip clip = Line(clipId, ContentType::Dialogue, "mara");
    manager->PlayLineEffects(clip, ContentType::Dialogue, chapter, *message);
    frames.Step(EmotionFXManager::LINE_LAYOUT_FRAMES);
    return ResponseEmojis() - before;
  }

  std::shared_ptr<StoryCreatorData> chapter;
  Node* message = nullptr;
};

TEST_F(EmotionLinesTest, LinesAreKeyedByChapterSceneAndLineNumber) {
  // Whole numbers are written without a decimal part, and fractions are kept as they are.
  for (const auto& [chapterId, expected] : {std::pair{1.f, "1/dock"}, {1.5f, "1.5/dock"}, {12.25f, "12.25/dock"}}) {
    chapter->chapterId = chapterId;
    auto key = EmotionFXManager::LinkKeyOf(Line("d1", ContentType::Dialogue), *chapter);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->conversationKey, expected);
    EXPECT_EQ(key->dialogueEntryId, 2);
  }
  // A line that is not in the chapter has no number, and so no key.
  EXPECT_FALSE(EmotionFXManager::LinkKeyOf(Line("elsewhere", ContentType::Dialogue), *chapter));
}

TEST_F(EmotionLinesTest, AnInBetweenChapterDoesNotTakeTheLinksOfTheChapterBefore) {
  // Cut down to a whole number, 1.5 would become 1 and match the link stored under "1/DOCK".
  chapter->chapterId = 1.5f;
  EXPECT_EQ(Show("d1"), 0);
}

TEST_F(EmotionLinesTest, ALinkedLinePlaysItsEmotionOnceEvenWhenShownAgain) {
  EXPECT_EQ(Show("d1"), 2);
  EXPECT_EQ(Show("d1"), 0);
  EXPECT_EQ(Show("d2"), 0) << "disabled";
  EXPECT_EQ(Show("n1"), 0) << "not linked";
  // Only the latest line is remembered, not every line played: other lines came in between, so d1
  // counts as new again.
  EXPECT_EQ(Show("d1"), 2);
}

TEST_F(EmotionLinesTest, AfterAResetTheLastLinePlaysAgain) {
  EXPECT_EQ(Show("d1"), 2);
  // Without the reset the second call would return 0, as in the test above.
  manager->ResetRuntimeState();
  EXPECT_EQ(Show("d1"), 2);
}

TEST_F(EmotionLinesTest, AMessageGoneBeforeItIsLaidOutPlaysNothing) {
  StoryClip clip = Line("d1", ContentType::Dialogue, "mara");
  manager->PlayLineEffects(clip, ContentType::Dialogue, chapter, *message);
  // The message goes while the effect is still waiting for its layout, so the waiting work must
  // notice that and drop out. One frame more than the wait is stepped, to catch a late effect.
  message->Destroy();
  frames.Step(EmotionFXManager::LINE_LAYOUT_FRAMES + 1);
  EXPECT_EQ(ResponseEmojis(), 0);
}

TEST_F(EmotionLinesTest, TheRegistrysManagerHearsTheChatsLines) {
  // CueLine is static and reaches the manager through the registry, so without one it does
  // nothing. The same line plays below, which shows that the unheard cue was not remembered as
  // played.
  EmotionFXManager::CueLine(Line("d1", ContentType::Dialogue), ContentType::Dialogue, chapter, *message);
  frames.Step(EmotionFXManager::LINE_LAYOUT_FRAMES);
  EXPECT_EQ(ResponseEmojis(), 0) << "no registry";

  auto& registry = canvasNode->AddChild("REGISTRY").Add<EpisodeScriptRegistry>();
  registry.emotionFXManager = *manager;
  EmotionFXManager::CueLine(Line("d1", ContentType::Dialogue), ContentType::Dialogue, chapter, *message);
  frames.Step(EmotionFXManager::LINE_LAYOUT_FRAMES);
  EXPECT_EQ(ResponseEmojis(), 2);
}

}  // namespace
}  // namespace lorimend
