#pragma once
// One message of the chat: a bubble on the player's side or on the other characters' side, or a narration card. It
// picks its layout from the beat and the speaking actor, shows the localized text with the story's emoji pictures and
// types it out at the pace of its layout, shows a badge for each stat change that belongs to this moment of the
// story and hands those changes to the HUD, and colours itself after its actor on top of the story's skin. It follows
// changes of language and of skin for as long as it lives.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/chat/ZB_VarBadge.h"
#include "game/themes/ThemeSpriteApplier.h"
#include "story/StoryClip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lorimend {

class CanvasGroup;
class Image;
class Label;
class LocalizationManager;
class Node;
class StoryActor;
class ZB_VarBadgeView;
struct StoryCreatorData;

// The typewriter's pace, by layout.
enum class PrintStyle : int32_t {
  Narration = 0,
  Player = 1,
  Npc = 2,
};

struct PrintSettings {
  float charactersPerSecond = 0;
  float initialVisibleFraction = 0;
  float shortPauseMultiplier = 1;
  float longPauseMultiplier = 1;
};

class ZB_MessageElement : public Component {
 public:
  static constexpr float NARRATION_CHARACTERS_PER_SECOND = 57.6f;
  static constexpr float PLAYER_CHARACTERS_PER_SECOND = 48;
  static constexpr float NPC_CHARACTERS_PER_SECOND = 42;
  static constexpr float NARRATION_INITIAL_VISIBLE_FRACTION = 0.6f;
  static constexpr float PLAYER_INITIAL_VISIBLE_FRACTION = 0;
  static constexpr float NPC_INITIAL_VISIBLE_FRACTION = 0;
  static constexpr float NARRATION_SHORT_PAUSE_MULTIPLIER = 4.4f;
  static constexpr float NARRATION_LONG_PAUSE_MULTIPLIER = 10;
  static constexpr float PLAYER_SHORT_PAUSE_MULTIPLIER = 1.75f;
  static constexpr float PLAYER_LONG_PAUSE_MULTIPLIER = 4.2f;
  static constexpr float NPC_SHORT_PAUSE_MULTIPLIER = 3.1f;
  static constexpr float NPC_LONG_PAUSE_MULTIPLIER = 7.3f;
  static constexpr float POP_DURATION = 0.4f;

  // Builds one badge view, inactive, under the parent.
  using BadgeTemplate = std::function<ZB_VarBadgeView&(Node& parent)>;

  // The three alternative layouts; the two not used are destroyed in Setup.
  Ref<Node> panelPlayer;
  Ref<Node> panelNPC;
  Ref<Node> panelNarration;

  Ref<Image> playerActorIcon;
  Ref<Label> playerName;
  Ref<Image> playerPortraitBG;
  Ref<Image> playerPointer;
  Ref<Image> playerBubbleBG;
  Ref<Image> playerFade;
  Ref<Label> playerText;
  // The ring round the portrait; its outline takes the actor's accent.
  Ref<Image> playerIconOutline;

  Ref<Image> npcActorIcon;
  Ref<Label> npcName;
  Ref<Image> npcPortraitBG;
  Ref<Image> npcPointer;
  Ref<Image> npcBubbleBG;
  Ref<Image> npcFade;
  Ref<Label> npcText;
  Ref<Image> npcIconOutline;

  float actorAccentLightenAmount = 0.35f;
  bool useWhiteOutlinedDialogueText = false;
  float dialogueOutlineWidth = 0.1f;
  Color dialogueOutlineColor{0.04f, 0.035f, 0.08f, 0.72f};

  Ref<Label> narrationText;
  Ref<Node> narrationBG;

  // Active only while at least one badge shows.
  Ref<Node> varBadgesParent;
  BadgeTemplate varBadgeTemplate;
  // One a named story variable, made once.
  std::vector<ZB_VarBadge> varBadges;

  // Builds the message; onComplete runs once the typewriter has started, or at once when the element has nothing to
  // show and destroys itself.
  void Setup(const StoryClip& clip, ContentType contentType, std::shared_ptr<const StoryCreatorData> storyData,
             const std::function<void()>& onComplete);
  // Stops the typewriter with every character shown.
  void CompleteReveal();
  // The beat shown; none before Setup.
  const std::optional<StoryClip>& Clip() const { return _clip; }
  PrintSettings GetPrintSettings() const;
  PrintStyle GetPrintStyle() const { return _printStyle; }

  // The name label's colour: the actor's colour lightened or darkened, whichever reads better against it.
  static Color GetReadableNameColor(const Color& actorColor);
  static float ContrastRatio(const Color& a, const Color& b);
  static float RelativeLuminance(const Color& color);
  static float Linearize(float channel);
  // The actor's colour moved towards white by the amount (clamped to 0..1), its alpha kept.
  static Color LightenTowardsWhite(const Color& color, float amount);

 protected:
  void OnDestroy() override;

 private:
  void SpawnBadgesForStory(const StoryCreatorData& storyData);
  void SetupDialogue(const StoryClip& clip, const StoryCreatorData* storyData);
  void SetupNarration(const StoryClip& clip, const StoryCreatorData* storyData);
  void FillMissingImages();
  std::string ResolveText(const StoryClip& clip) const;
  void ShowTextWithReveal(const std::function<void()>& onComplete);
  void PlayTypewriterReveal(Label& label);
  void SetupBadges(const StoryClip& clip, const StoryCreatorData* storyData);
  void PlayBadgesEffect();
  void FireCollectFromBadge(size_t badgeIndex);
  void ReleaseCount(size_t badgeIndex);
  void PopIn(Node& target, float delay);
  void PlayBubbleEffect(Image* bubble, Label* text, Image* portrait);
  void PlayNarrationEffect();
  void ApplyAllCloudTextStyles();
  void ApplyReadabilityStyle(Label* label);
  void ApplyActorColor();
  void ApplyActorVisualColor();
  void ApplyCloudSprites();
  Task<> ApplySkin(Task<> applying);
  void Subscribe();
  void OnLanguageChanged();
  void OnSkinChanged();
  void DestroySelf();
  bool IsVisuallyEmpty() const;
  LocalizationManager* FindLocalization();

  Ref<CanvasGroup> _cg;
  Ref<Label> _typeTarget;
  std::optional<StoryClip> _clip;
  std::shared_ptr<const StoryCreatorData> _storyData;
  const StoryActor* _actor = nullptr;
  Ref<LocalizationManager> _loc;
  bool _subscribed = false;
  bool _skinSubscribed = false;
  TaskHandle _skinApply;
  PrintStyle _printStyle = PrintStyle::Narration;
  std::vector<ThemeSpriteApplier::Target> _spriteTargets;
};

}  // namespace lorimend
