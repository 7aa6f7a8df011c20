/*
 * Builds one chat entry from a story clip and keeps it in step with language and skin until it is
 * destroyed. Setup makes the badges, destroys the unused panels, styles the labels, shows the
 * clip's changes on badges, starts the skinning and reveals the text last. Two things can go on
 * after Setup returns: timed callbacks that carry badge changes to the HUD, and a skin task that
 * ends by colouring images after the actor. _clip, _typeTarget and _loc link the steps: setup
 * writes them, and the reveal and the language handler read them.
 */
#include "game/chat/ZB_MessageElement.h"

#include "engine/core/Approximately.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/motion/PopIn.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/chat/ZB_EmojiText.h"
#include "game/chat/ZB_VarBadgeView.h"
#include "game/effects/ZB_TextMotion.h"
#include "game/locale/LocalizationManager.h"
#include "game/stats/ZB_LocalHudFeedbackBridge.h"
#include "game/stats/ZB_StatFeedbackFx.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"
#include "game/themes/ThemeService.h"
#include "game/themes/ThemeTextStyleApplier.h"
#include "story/StoryActor.h"
#include "story/StoryCreatorData.h"
#include "story/StoryVariable.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace lorimend {
namespace {

// The skin appliers take a language code that they do not use; every caller passes this one.
constexpr std::string_view SKIN_LANGUAGE = "en";
constexpr float PORTRAIT_ASPECT = 1;

// Times in seconds from the start of the effects: the portrait pops at 0, the bubble at 0.16, and
// the text fades in from 0.44 to 0.62.
constexpr float BUBBLE_DELAY = 0.16f;
constexpr float BUBBLE_TEXT_DELAY = 0.44f;
constexpr float NARRATION_TEXT_DELAY = 0.24f;
constexpr float TEXT_FADE_SECONDS = 0.18f;

// ---- Badges pop in one after another, and hand their change to the HUD a moment later.
constexpr float BADGE_FIRST_DELAY = 0.5f;
constexpr float BADGE_STAGGER = 0.14f;
constexpr float BADGE_COLLECT_AFTER_POP = 0.51f;
constexpr float MINIMUM_RELEASE_DELAY = 0.05f;

// ---- Actor colours.
constexpr float NAME_LIGHTEN = 0.35f;
constexpr float NAME_DARKEN = 0.55f;
constexpr float LUMINANCE_R = 0.2126f;
constexpr float LUMINANCE_G = 0.7152f;
constexpr float LUMINANCE_B = 0.0722f;
constexpr float LINEAR_KNEE = 0.04045f;
constexpr float LINEAR_SLOPE = 12.92f;
constexpr float GAMMA_OFFSET = 0.055f;
constexpr float GAMMA = 2.4f;
constexpr float CONTRAST_FLARE = 0.05f;

constexpr std::string_view LEFT_TO_RIGHT_MARK = "\u200E";

// An empty text counts as blank, since all_of holds for no characters. The bytes are read as
// unsigned because isspace is undefined for negative values, which UTF-8 bytes can have as plain
// char.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Moves each colour channel the given share of the way to the target and keeps alpha: 0.5 towards
// 1 by 0.35 gives 0.675.
Color MoveTowards(const Color& color, float target, float amount) {
  return {color.r + (target - color.r) * amount, color.g + (target - color.g) * amount,
          color.b + (target - color.b) * amount, color.a};
}

void DestroyNode(const Ref<Node>& node) {
  if (node) node->Destroy();
}

void SetActive(Graphic* graphic) {
  if (graphic) graphic->GetNode().SetActive(true);
}

// Destroyed, or about to be at the end of the frame with a destroyed panel.
bool IsGoing(const Node& node) {
  // The walk goes up through the parents, so an image counts as going even when only its panel was
  // destroyed.
  for (const Node* at = &node; at; at = at->Parent()) {
    if (at->IsDestroying()) return true;
  }
  return false;
}

Image* ImageAt(const Ref<Node>& panel, std::string_view path) {
  if (!panel) return nullptr;
  Node* node = panel->FindChildPath(path);
  return node ? node->Get<Image>() : nullptr;
}

// Where each image sits under its panel when the template leaves the reference unset.
constexpr std::string_view NAME_PLATE_PATH = "Portrait/Actor Name BG";
constexpr std::string_view POINTER_PATH = "TextContent/Pointer";
constexpr std::string_view BUBBLE_PATH = "TextContent";
constexpr std::string_view PLAYER_FADE_PATH = "TextContent/Mask/Color Gradient Image";
constexpr std::string_view NPC_FADE_PATH = "TextContent/Mask (1)/Color Gradient Image";
constexpr std::string_view THOUGHT_BUBBLE_PATH = "TextContent _Think";
constexpr std::string_view THOUGHT_POINTER_PATH = "TextContent _Think/Pointer";
constexpr std::string_view NARRATION_BG_PATH = "BG";
constexpr std::string_view NARRATION_POINTER_PATH = "Pointer";
constexpr std::string_view PORTRAIT_FRAME_PATH = "Portrait";

}  // namespace

// ---- Setup

void ZB_MessageElement::Setup(const StoryClip& clip, ContentType contentType,
                              std::shared_ptr<const StoryCreatorData> storyData,
                              const std::function<void()>& onComplete) {
  _cg = GetNode().Get<CanvasGroup>();
  _clip = clip;
  _storyData = std::move(storyData);
  // Badges must exist before the setup below, which looks through varBadges to show the clip's
  // changes.
  if (varBadgeTemplate && _storyData) SpawnBadgesForStory(*_storyData);

  switch (contentType) {
    case ContentType::Dialogue:
      SetupDialogue(*_clip, _storyData.get());
      break;
    case ContentType::Narration:
      SetupNarration(*_clip, _storyData.get());
      // This can be asked only after SetupNarration, which looks up the localization manager and
      // decides whether the badge row is shown. An empty beat removes itself but still reports
      // completion, so that whoever waits for onComplete goes on.
      if (IsVisuallyEmpty()) {
        DestroySelf();
        if (onComplete) onComplete();
        return;
      }
      break;
    default:
      DestroyNode(panelPlayer);
      DestroyNode(panelNPC);
      DestroyNode(panelNarration);
      DestroySelf();
      if (onComplete) onComplete();
      return;
  }
  Subscribe();
  if (_cg) _cg->SetAlpha(1);
  ShowTextWithReveal(onComplete);
}

void ZB_MessageElement::SpawnBadgesForStory(const StoryCreatorData& storyData) {
  // A second Setup keeps the badges it already has. One badge is made for each named variable and
  // left hidden; SetupBadges later turns on those whose stat changes.
  if (!varBadgesParent || !varBadges.empty()) return;
  LocalizationManager* loc = FindLocalization();
  for (const StoryVariable& variable : storyData.variables) {
    if (IsBlank(variable.name)) continue;
    ZB_VarBadgeView& view = varBadgeTemplate(*varBadgesParent);
    view.GetNode().SetActive(false);
    ZB_VarBadge badge{variable.name,  view.GetNode(), view.valueLabel,
                      view.iconImage, view.nameLabel, view.backgroundImage};
    // The stat reads as the HUD names it: in the player's language where the chapter translates it.
    if (badge.nameLabel) badge.nameLabel->SetText(loc ? loc->GetVariableName(&variable) : variable.name);
    if (badge.valueText) badge.valueText->SetText("");
    if (loc) {
      loc->ApplyTextSettings(badge.nameLabel.Get(), true);
      loc->ApplyTextSettings(badge.valueText.Get(), true);
    }
    ThemeTextStyleApplier::Apply(badge.nameLabel.Get(), ThemeTextSlotKey::MessageVariableBadgeTitle, SKIN_LANGUAGE);
    ThemeTextStyleApplier::Apply(badge.valueText.Get(), ThemeTextSlotKey::MessageVariableBadgeValue, SKIN_LANGUAGE);
    if (badge.nameIcon) {
      // A stat without an icon shows its name alone, not an empty picture.
      if (variable.icon)
        badge.nameIcon->SetSprite(variable.icon);
      else
        badge.nameIcon->GetNode().SetActive(false);
    }
    varBadges.push_back(std::move(badge));
  }
}

void ZB_MessageElement::FillMissingImages() {
  auto fill = [](Ref<Image>& image, const Ref<Node>& panel, std::string_view path) {
    if (!image) image = ImageAt(panel, path);
  };
  fill(playerPortraitBG, panelPlayer, NAME_PLATE_PATH);
  fill(playerPointer, panelPlayer, POINTER_PATH);
  fill(playerBubbleBG, panelPlayer, BUBBLE_PATH);
  fill(playerFade, panelPlayer, PLAYER_FADE_PATH);
  fill(npcPortraitBG, panelNPC, NAME_PLATE_PATH);
  fill(npcPointer, panelNPC, POINTER_PATH);
  fill(npcBubbleBG, panelNPC, BUBBLE_PATH);
  fill(npcFade, panelNPC, NPC_FADE_PATH);
}

void ZB_MessageElement::SetupDialogue(const StoryClip& clip, const StoryCreatorData* storyData) {
  FillMissingImages();
  // When no actor is found, the line is shown in the NPC panel and style, with an empty name.
  _actor = storyData ? storyData->GetActor(clip.actorId) : nullptr;
  const bool player = _actor && _actor->isPlayer;
  _printStyle = player ? PrintStyle::Player : PrintStyle::Npc;
  DestroyNode(player ? panelNPC : panelPlayer);
  DestroyNode(panelNarration);

  Image* icon = player ? playerActorIcon.Get() : npcActorIcon.Get();
  Label* name = player ? playerName.Get() : npcName.Get();
  Image* bubble = player ? playerBubbleBG.Get() : npcBubbleBG.Get();
  Label* text = player ? playerText.Get() : npcText.Get();
  if (_actor && _actor->portrait && icon) icon->SetSprite(_actor->CreateFramedPortraitSprite(PORTRAIT_ASPECT));
  const std::string shownName = _actor ? _actor->name : std::string();
  if (name) name->SetText(shownName);
  // A line without a known speaker shows no empty pill where the name would stand.
  if (Image* plate = player ? playerPortraitBG.Get() : npcPortraitBG.Get())
    plate->GetNode().SetActive(!IsBlank(shownName));
  SetActive(bubble);
  if (text) {
    SetActive(text);
    text->SetText("");
  }
  // The order matters here: language settings first, then the theme's text style, then the
  // readability style, whose white and outline must win over the theme's colour.
  if (LocalizationManager* loc = FindLocalization()) {
    loc->ApplyTextSettings(text, true);
    loc->ApplyTextSettings(name, true);
  }
  ThemeTextStyleApplier::Apply(text, ThemeTextSlotKey::DialogueText, SKIN_LANGUAGE);
  ThemeTextStyleApplier::Apply(name, ThemeTextSlotKey::ActorName, SKIN_LANGUAGE);
  ApplyReadabilityStyle(text);
  _typeTarget = text;

  PlayBubbleEffect(bubble, text, icon);
  SetupBadges(clip, storyData);
  ApplyCloudSprites();
}

void ZB_MessageElement::SetupNarration(const StoryClip& clip, const StoryCreatorData* storyData) {
  _printStyle = PrintStyle::Narration;
  DestroyNode(panelPlayer);
  DestroyNode(panelNPC);
  if (narrationText) narrationText->SetText("");
  // FindLocalization also fills _loc, which ResolveText reads below; without an earlier call the
  // card would be judged by the clip's untranslated text.
  if (LocalizationManager* loc = FindLocalization()) loc->ApplyTextSettings(narrationText.Get(), true);
  // A beat that only hosts badges (a picked option's price and outcome) shows them alone: an empty card would draw a
  // bare bubble over the chat.
  if (narrationBG) narrationBG->SetActive(!IsBlank(ResolveText(clip)));
  ThemeTextStyleApplier::Apply(narrationText.Get(), ThemeTextSlotKey::NarrationText, SKIN_LANGUAGE);
  _typeTarget = narrationText;
  SetupBadges(clip, storyData);
  ApplyCloudSprites();
  PlayNarrationEffect();
}

bool ZB_MessageElement::IsVisuallyEmpty() const {
  // SetupBadges leaves the row active only when at least one change is on show, so its state tells
  // whether badges are visible.
  const bool badgesShown = varBadgesParent && varBadgesParent->ActiveSelf();
  return IsBlank(_clip ? ResolveText(*_clip) : std::string()) && !badgesShown;
}

void ZB_MessageElement::DestroySelf() { GetNode().Destroy(); }

LocalizationManager* ZB_MessageElement::FindLocalization() {
  if (auto* found = DependencyResolver::Resolve<LocalizationManager>()) _loc = *found;
  return _loc.Get();
}

// ---- Text

std::string ZB_MessageElement::ResolveText(const StoryClip& clip) const {
  std::string text;
  if (LocalizationManager* loc = _loc.Get()) {
    // A title takes the place of the text. If the clip has a title but its translation is blank,
    // the translated text stands in; without a localization manager the clip's own title or text
    // is used.
    if (!IsBlank(clip.title)) {
      std::string title = loc->GetTitle(&clip);
      text = IsBlank(title) ? loc->GetText(&clip) : std::move(title);
    } else {
      text = loc->GetText(&clip);
    }
  } else {
    text = IsBlank(clip.title) ? clip.text : clip.title;
  }
  return ZB_EmojiText::ToSpriteTags(text);
}

void ZB_MessageElement::ShowTextWithReveal(const std::function<void()>& onComplete) {
  if (_typeTarget && _clip) {
    LocalizationManager* loc = FindLocalization();
    // The text goes in before the styles and the reveal, because the reveal works on the
    // characters the label then holds.
    _typeTarget->SetText(ResolveText(*_clip));
    if (loc) loc->ApplyTextSettings(_typeTarget.Get(), true);
  }
  ApplyAllCloudTextStyles();
  if (_typeTarget) PlayTypewriterReveal(*_typeTarget);
  // The reveal has started: the spawner's job is done, though the text is still typing.
  if (onComplete) onComplete();
}

PrintSettings ZB_MessageElement::GetPrintSettings() const {
  switch (_printStyle) {
    case PrintStyle::Player:
      return {PLAYER_CHARACTERS_PER_SECOND, PLAYER_INITIAL_VISIBLE_FRACTION, PLAYER_SHORT_PAUSE_MULTIPLIER,
              PLAYER_LONG_PAUSE_MULTIPLIER};
    case PrintStyle::Npc:
      return {NPC_CHARACTERS_PER_SECOND, NPC_INITIAL_VISIBLE_FRACTION, NPC_SHORT_PAUSE_MULTIPLIER,
              NPC_LONG_PAUSE_MULTIPLIER};
    default:
      return {NARRATION_CHARACTERS_PER_SECOND, NARRATION_INITIAL_VISIBLE_FRACTION, NARRATION_SHORT_PAUSE_MULTIPLIER,
              NARRATION_LONG_PAUSE_MULTIPLIER};
  }
}

void ZB_MessageElement::PlayTypewriterReveal(Label& label) {
  if (label.Text().empty()) return;
  // A text can be non-empty and still have no countable characters; there is nothing to type, so
  // the limit is lifted at once.
  if (label.CharacterCount() == 0) {
    label.SetMaxVisibleCharacters(INT_MAX);
    return;
  }
  const PrintSettings settings = GetPrintSettings();
  label.GetNode().GetOrAdd<ZB_TextMotion>().PlayPrintReveal(
      settings.charactersPerSecond, settings.initialVisibleFraction, settings.shortPauseMultiplier,
      settings.longPauseMultiplier, POP_DURATION);
}

void ZB_MessageElement::CompleteReveal() {
  if (!_typeTarget) return;
  // The motion is stopped before the limit is lifted, so that it cannot set a lower limit again.
  // The limit is lifted even where no motion was ever added.
  if (auto* motion = _typeTarget->GetNode().Get<ZB_TextMotion>()) motion->StopAndShowAll();
  _typeTarget->SetMaxVisibleCharacters(INT_MAX);
}

// ---- Badges

void ZB_MessageElement::SetupBadges(const StoryClip& clip, const StoryCreatorData* storyData) {
  if (varBadgesParent) varBadgesParent->SetActive(false);
  for (const ZB_VarBadge& badge : varBadges) {
    if (badge.root) badge.root->SetActive(false);
  }
  auto* variables = DependencyResolver::Resolve<ZB_VariableSystem>();
  // Both queues are read before any return, whatever clip is being shown, so a price or outcome
  // left by a pick can appear on the message set up next.
  const std::vector<VarDelta> costs =
      variables ? variables->DrainVisualCosts().value_or(std::vector<VarDelta>{}) : std::vector<VarDelta>{};
  const std::vector<VarDelta> outcomes =
      variables ? variables->DrainVisualOutcomes().value_or(std::vector<VarDelta>{}) : std::vector<VarDelta>{};
  const bool nothingPending = costs.empty() && outcomes.empty();
  if (clip.varDeltas.empty() && nothingPending) return;
  for (ZB_VarBadge& badge : varBadges) {
    badge.currentDelta = 0;
    badge.deliversCount = false;
  }
  // A clip whose changes were applied before does not show them again. It goes on only for pending
  // costs or outcomes, and its own changes are then left out of the list below.
  const bool replayed = variables && !clip.id.empty() && variables->IsClipAlreadyApplied(clip.id);
  if (!clip.varDeltas.empty() && replayed && nothingPending) return;
  if (!storyData) return;

  enum class Source { Cost, Outcome, Own };
  struct Change {
    const std::string* varId;
    float delta;
    Source source;
  };
  std::vector<Change> changes;
  // The queue holds what the pick was charged (ChoicePrice's rule), so the price shows as queued, as a loss.
  for (const VarDelta& cost : costs) {
    if (!ApproximatelyZero(cost.delta)) changes.push_back({&cost.varId, -cost.delta, Source::Cost});
  }
  for (const VarDelta& outcome : outcomes) {
    if (!ApproximatelyZero(outcome.delta)) changes.push_back({&outcome.varId, outcome.delta, Source::Outcome});
  }
  // Costs come first, then outcomes, then the clip's own changes; the order settles where badges
  // stand and which value remains when one stat changes more than once.
  if (!replayed) {
    for (const VarDelta& own : clip.varDeltas) changes.push_back({&own.varId, own.delta, Source::Own});
  }

  LocalizationManager* loc = FindLocalization();
  int shown = 0;
  for (const Change& change : changes) {
    if (change.delta == 0) continue;
    const StoryVariable* variable = storyData->GetVariable(*change.varId);
    if (!variable) continue;
    auto found = std::find_if(varBadges.begin(), varBadges.end(), [&](const ZB_VarBadge& badge) {
      return EqualsIgnoringCase(badge.variableName, variable->name);
    });
    if (found == varBadges.end()) continue;
    ZB_VarBadge& badge = *found;
    // Every change moves its badge on, so a stat changed again stands after the changes shown in between.
    if (badge.root) {
      badge.root->SetActive(true);
      // shown counts changes rather than badges. With gold -10, health +5 and gold +3, gold takes
      // place 0, health 1, then gold moves to 2 and reads +3.
      badge.root->SetSiblingIndex(shown++);
    }
    if (badge.valueText) {
      if (loc) loc->ApplyTextSettings(badge.valueText.Get(), true);
      // The minus comes with the number itself, so only a gain needs a sign added: 2.5 reads +2.5
      // and -3 stays -3.
      std::string value = (change.delta > 0 ? "+" : "") + ShortestText(change.delta);
      // A signed number reads sign first in every language; a right-to-left line would put the sign after it.
      if (badge.valueText->RightToLeft()) value.insert(0, LEFT_TO_RIGHT_MARK);
      badge.valueText->SetText(value);
    }
    if (loc) loc->ApplyTextSettings(badge.nameLabel.Get(), true);
    ThemeTextStyleApplier::Apply(badge.nameLabel.Get(), ThemeTextSlotKey::MessageVariableBadgeTitle, SKIN_LANGUAGE);
    ThemeTextStyleApplier::Apply(badge.valueText.Get(), ThemeTextSlotKey::MessageVariableBadgeValue, SKIN_LANGUAGE);
    // The label keeps the fraction but the HUD is given whole units: a change of 0.3 reads +0.3
    // and rounds to 0, so it sets off no HUD feedback.
    badge.currentDelta = RoundToInt(change.delta);
    badge.deliversCount = false;
    if (badge.currentDelta <= 0) continue;
    // A picked option's outcome reaches the HUD through the count the story holds for it; a hold started here for
    // it would count the outcome a second time once that hold had run out. Only the beat's own change, which the
    // story applies after this message appears, is held here.
    if (change.source == Source::Outcome) {
      badge.deliversCount = true;
    } else if (change.source == Source::Own) {
      // The HUD is held at its present value until ReleaseCount adds the change. At 40 with +5 it
      // stays at 40 while the emoji fly and then gets the 5. A count already under way is joined,
      // not restarted.
      if (auto* display = ZB_VariableDisplay::FindByStat(badge.variableName)) {
        if (!display->IsExternallyDriven()) display->BeginExternalCount(display->LogicalValue());
        badge.deliversCount = true;
      }
    }
  }
  if (shown == 0) return;
  varBadgesParent->SetActive(true);
  PlayBadgesEffect();
}

void ZB_MessageElement::PlayBadgesEffect() {
  int index = 0;
  for (size_t badgeIndex = 0; badgeIndex < varBadges.size(); ++badgeIndex) {
    const ZB_VarBadge& badge = varBadges[badgeIndex];
    if (!badge.root || !badge.root->ActiveSelf()) continue;
    // index counts only visible badges, so hidden ones leave no gap. The third visible one pops at
    // 0.5 + 2 * 0.14 = 0.78 seconds and hands over its change at 1.29.
    const float delay = BADGE_FIRST_DELAY + BADGE_STAGGER * static_cast<float>(index++);
    PopIn(*badge.root, delay);
    if (badge.currentDelta == 0) continue;
    Sequence::Create(*this)
        .AppendInterval(delay + BADGE_COLLECT_AFTER_POP)
        .AppendCallback([this, badgeIndex] { FireCollectFromBadge(badgeIndex); })
        .Unscaled();
  }
}

void ZB_MessageElement::FireCollectFromBadge(size_t badgeIndex) {
  if (badgeIndex >= varBadges.size()) return;
  const ZB_VarBadge& badge = varBadges[badgeIndex];
  // Checked again because time has passed since scheduling: the badge may have been hidden or its
  // change reset.
  if (!badge.root || !badge.root->ActiveSelf() || badge.currentDelta == 0) return;
  // A loss sends nothing flying and releases nothing, since SetupBadges marks a count for delivery
  // only on gains.
  if (badge.currentDelta < 0) {
    ZB_StatFeedbackFx::PlayHudImpactOnly(badge.variableName, static_cast<float>(badge.currentDelta));
    return;
  }
  // The emoji fly from the badge into the HUD; the held count goes on when the last of them has landed.
  auto delta = static_cast<float>(badge.currentDelta);
  // Used when there is no bridge or its estimate is not positive, so a held count is still
  // released after 0.05 seconds.
  float releaseDelay = MINIMUM_RELEASE_DELAY;
  if (ZB_LocalHudFeedbackBridge* bridge = ZB_LocalHudFeedbackBridge::Find()) {
    bridge->PlayStatFeedback(badge.variableName, delta, *badge.root);
    float estimate = bridge->EstimateStatFeedbackDuration(badge.variableName, delta);
    if (estimate > 0) releaseDelay = estimate;
  }
  Sequence::Create(*this)
      .AppendInterval(releaseDelay)
      .AppendCallback([this, badgeIndex] { ReleaseCount(badgeIndex); })
      .Unscaled();
}

void ZB_MessageElement::ReleaseCount(size_t badgeIndex) {
  // Takes an index already checked by FireCollectFromBadge; varBadges must not shrink while a
  // release is waiting.
  const ZB_VarBadge& badge = varBadges[badgeIndex];
  if (!badge.deliversCount) return;
  auto* display = ZB_VariableDisplay::FindByStat(badge.variableName);
  if (!display || !display->IsExternallyDriven()) return;
  // The amount is added while the hold still stands, and only then is the hold ended.
  display->ExternalIncrement(badge.currentDelta);
  display->EndExternalCount();
}

// ---- Effects

void ZB_MessageElement::PopIn(Node& target, float delay) { lorimend::PopIn(*this, target).Delay(delay); }

void ZB_MessageElement::PlayBubbleEffect(Image* bubble, Label* text, Image* portrait) {
  if (portrait) PopIn(portrait->GetNode(), 0);
  if (bubble) PopIn(bubble->GetNode(), BUBBLE_DELAY);
  if (!text) return;
  auto& group = text->GetNode().GetOrAdd<CanvasGroup>();
  // Alpha is set to 0 now, so the text is already hidden during the 0.44 second delay. The fade
  // has its own group on the text node, so the bubble is not faded with it.
  group.SetAlpha(0);
  TweenAlpha(group, 1, TEXT_FADE_SECONDS).Delay(BUBBLE_TEXT_DELAY).Ease(OutQuad).Unscaled().Owner(*this);
}

void ZB_MessageElement::PlayNarrationEffect() {
  if (panelNarration) {
    panelNarration->SetPivot({0.5f, 0.5f});
    PopIn(*panelNarration, 0);
  }
  if (!narrationText) return;
  auto& group = narrationText->GetNode().GetOrAdd<CanvasGroup>();
  group.SetAlpha(0);
  TweenAlpha(group, 1, TEXT_FADE_SECONDS).Delay(NARRATION_TEXT_DELAY).Ease(OutQuad).Unscaled().Owner(*this);
}

// ---- Skin and actor colours

void ZB_MessageElement::ApplyAllCloudTextStyles() {
  const std::array<std::pair<Label*, ThemeTextSlotKey>, 5> labels{{
      {playerText.Get(), ThemeTextSlotKey::DialogueText},
      {npcText.Get(), ThemeTextSlotKey::DialogueText},
      {playerName.Get(), ThemeTextSlotKey::ActorName},
      {npcName.Get(), ThemeTextSlotKey::ActorName},
      {narrationText.Get(), ThemeTextSlotKey::NarrationText},
  }};
  LocalizationManager* loc = _loc.Get();
  if (loc) {
    for (const auto& [label, slot] : labels) loc->ApplyTextSettings(label, true);
  }
  for (const auto& [label, slot] : labels) ThemeTextStyleApplier::Apply(label, slot, SKIN_LANGUAGE);
  for (const ZB_VarBadge& badge : varBadges) {
    if (loc) {
      loc->ApplyTextSettings(badge.nameLabel.Get(), true);
      loc->ApplyTextSettings(badge.valueText.Get(), true);
    }
    ThemeTextStyleApplier::Apply(badge.nameLabel.Get(), ThemeTextSlotKey::MessageVariableBadgeTitle, SKIN_LANGUAGE);
    ThemeTextStyleApplier::Apply(badge.valueText.Get(), ThemeTextSlotKey::MessageVariableBadgeValue, SKIN_LANGUAGE);
  }
  // These come after the theme styles, which would otherwise take back the white dialogue text and
  // the actor's name colour.
  ApplyReadabilityStyle(playerText.Get());
  ApplyReadabilityStyle(npcText.Get());
  ApplyActorColor();
}

void ZB_MessageElement::ApplyReadabilityStyle(Label* label) {
  if (!label || !useWhiteOutlinedDialogueText) return;
  label->SetColor(Color::White());
  label->SetOutline({dialogueOutlineWidth, dialogueOutlineColor});
}

void ZB_MessageElement::ApplyActorColor() {
  if (!_actor) return;
  const std::optional<Color> actorColor = Color::Parse(_actor->color);
  // An actor colour that cannot be parsed leaves the theme's name colour and the portrait rings as
  // they are.
  if (!actorColor) return;
  // The name is chosen for contrast with the actor's colour itself, because ApplyActorVisualColor
  // paints the name plate in that colour.
  const Color nameColor = GetReadableNameColor(*actorColor);
  for (Label* name : {playerName.Get(), npcName.Get()}) {
    if (name) name->SetColor(nameColor);
  }
  const Color accent = LightenTowardsWhite(*actorColor, actorAccentLightenAmount);
  for (Image* ring : {playerIconOutline.Get(), npcIconOutline.Get()}) {
    if (!ring) continue;
    // The ring's outline is read first so that only its colour changes; an image without one
    // starts from the default outline.
    Image::Outline outline = ring->GetOutline().value_or(Image::Outline{});
    outline.color = accent;
    ring->SetOutline(outline);
  }
}

void ZB_MessageElement::ApplyActorVisualColor() {
  if (!_actor) return;
  const std::optional<Color> actorColor = Color::Parse(_actor->color);
  if (!actorColor) return;
  const bool player = _actor->isPlayer;
  if (Image* plate = player ? playerPortraitBG.Get() : npcPortraitBG.Get()) plate->SetColor(*actorColor);
  for (Image* tinted : {player ? playerFade.Get() : npcFade.Get(), player ? playerPointer.Get() : npcPointer.Get()}) {
    // The hue follows the actor while the image's own alpha stays, so a half-clear fade remains
    // half clear.
    if (tinted) tinted->SetColor(actorColor->WithAlpha(tinted->GetColor().a));
  }
}

void ZB_MessageElement::ApplyCloudSprites() {
  // The application under way is stopped, not left to finish: it would write the older skin's pictures and colours
  // over the newer one's.
  _skinApply.Stop();
  _spriteTargets.clear();
  auto add = [this](Image* image, ThemeSpriteSlotKey slot) {
    // Images in a panel that setup has just destroyed can still be reached until the frame ends,
    // and are left out. Each target also records the sprite the image has at this moment.
    if (image && !IsGoing(image->GetNode())) _spriteTargets.push_back({*image, slot, image->GetSprite()});
  };
  add(playerBubbleBG.Get(), ThemeSpriteSlotKey::PlayerDialogueBubble);
  add(playerPortraitBG.Get(), ThemeSpriteSlotKey::PlayerNamePanelBG);
  add(playerPointer.Get(), ThemeSpriteSlotKey::PlayerDialoguePointer);
  add(ImageAt(panelPlayer, THOUGHT_BUBBLE_PATH), ThemeSpriteSlotKey::PlayerThoughtBubble);
  add(ImageAt(panelPlayer, THOUGHT_POINTER_PATH), ThemeSpriteSlotKey::PlayerThoughtPointer);
  add(ImageAt(panelPlayer, PORTRAIT_FRAME_PATH), ThemeSpriteSlotKey::PlayerPortraitBG);
  add(npcBubbleBG.Get(), ThemeSpriteSlotKey::NpcDialogueBubble);
  add(npcPortraitBG.Get(), ThemeSpriteSlotKey::NpcNamePanelBG);
  add(npcPointer.Get(), ThemeSpriteSlotKey::NpcDialoguePointer);
  add(ImageAt(panelNPC, THOUGHT_BUBBLE_PATH), ThemeSpriteSlotKey::NpcThoughtBubble);
  add(ImageAt(panelNPC, THOUGHT_POINTER_PATH), ThemeSpriteSlotKey::NpcThoughtPointer);
  add(ImageAt(panelNPC, PORTRAIT_FRAME_PATH), ThemeSpriteSlotKey::NpcPortraitBG);
  add(ImageAt(panelNarration, NARRATION_BG_PATH), ThemeSpriteSlotKey::NarrationBubbleBG);
  add(ImageAt(panelNarration, NARRATION_POINTER_PATH), ThemeSpriteSlotKey::NarrationPointer);
  for (const ZB_VarBadge& badge : varBadges) add(badge.background.Get(), ThemeSpriteSlotKey::DialogueVariableBadgeBG);
  // With no image to skin there is no task to wait for, so the actor's colours go on at once.
  if (_spriteTargets.empty()) {
    ApplyActorVisualColor();
    return;
  }
  Task<> applying = ThemeSpriteApplier::ApplyActiveSkinAsync(_spriteTargets);
  // Kept before the task is moved on, so that the next skin change or OnDestroy can stop it.
  _skinApply = applying;
  std::ignore = Run(ApplySkin(std::move(applying)));
}

// Stopping the application stops this too, so only the newest one colours the images after the actor.
Task<> ZB_MessageElement::ApplySkin(Task<> applying) {
  co_await applying;
  // The colouring waits for the skin, since it must land on top of whatever the skin application
  // wrote to these images.
  ApplyActorVisualColor();
}

// ---- Following language and skin

void ZB_MessageElement::Subscribe() {
  // Each flag is set once its handler is connected, so a repeated Setup adds no second one. If no
  // localization manager is found, the flag stays false and a later Setup tries again.
  if (!_subscribed) {
    if (LocalizationManager* loc = FindLocalization()) {
      Keep(loc->OnLanguageChanged([this] { OnLanguageChanged(); }));
      _subscribed = true;
    }
  }
  if (!_skinSubscribed) {
    ThemeService::ActiveThemeChanged().Connect(*this, [this] { OnSkinChanged(); });
    _skinSubscribed = true;
  }
}

void ZB_MessageElement::OnLanguageChanged() {
  LocalizationManager* loc = _loc.Get();
  if (!_clip || !loc) return;
  // The typing is ended first: its progress belongs to the old text, and the new one, perhaps
  // longer, is shown whole at once.
  CompleteReveal();
  if (_typeTarget) {
    _typeTarget->SetText(ResolveText(*_clip));
    _typeTarget->SetMaxVisibleCharacters(INT_MAX);
    loc->ApplyTextSettings(_typeTarget.Get(), true);
  }
  if (_storyData) {
    for (const ZB_VarBadge& badge : varBadges) {
      auto variable = std::ranges::find_if(_storyData->variables, [&](const StoryVariable& candidate) {
        return EqualsIgnoringCase(candidate.name, badge.variableName);
      });
      if (badge.nameLabel && variable != _storyData->variables.end())
        badge.nameLabel->SetText(loc->GetVariableName(&*variable));
    }
  }
  ApplyAllCloudTextStyles();
}

void ZB_MessageElement::OnSkinChanged() {
  ApplyAllCloudTextStyles();
  ApplyCloudSprites();
}

void ZB_MessageElement::OnDestroy() {
  // Stopped before the images are restored, so a running application cannot write over the
  // restored ones.
  _skinApply.Stop();
  CompleteReveal();
  ThemeSpriteApplier::RestoreTargets(_spriteTargets);
}

// ---- Colour arithmetic

float ZB_MessageElement::Linearize(float channel) {
  // Turns an sRGB channel between 0 and 1 into linear light: 0.02 takes the straight part and
  // gives about 0.0015, 0.5 takes the curve and gives about 0.214.
  return channel <= LINEAR_KNEE ? channel / LINEAR_SLOPE
                                : std::pow((channel + GAMMA_OFFSET) / (1 + GAMMA_OFFSET), GAMMA);
}

float ZB_MessageElement::RelativeLuminance(const Color& color) {
  return LUMINANCE_R * Linearize(color.r) + LUMINANCE_G * Linearize(color.g) + LUMINANCE_B * Linearize(color.b);
}

float ZB_MessageElement::ContrastRatio(const Color& a, const Color& b) {
  const float la = RelativeLuminance(a);
  const float lb = RelativeLuminance(b);
  // Larger over smaller, so the order of the arguments does not matter. Equal colours give 1 and
  // black against white gives 1.05 / 0.05 = 21; the added flare also keeps the divisor above zero.
  return (std::max(la, lb) + CONTRAST_FLARE) / (std::min(la, lb) + CONTRAST_FLARE);
}

Color ZB_MessageElement::GetReadableNameColor(const Color& actorColor) {
  const Color lighter = MoveTowards(actorColor, 1, NAME_LIGHTEN);
  const Color darker = MoveTowards(actorColor, 0, NAME_DARKEN);
  // For a mid grey of 0.5 the candidates are 0.675 and 0.225, with contrasts of about 1.8 and 2.9,
  // so the darker wins. Black can only be lightened and white only darkened, and a tie goes to the
  // lighter.
  return ContrastRatio(darker, actorColor) > ContrastRatio(lighter, actorColor) ? darker : lighter;
}

Color ZB_MessageElement::LightenTowardsWhite(const Color& color, float amount) {
  // Clamped because a share above 1 would carry channels past white, and one below 0 would darken
  // the colour.
  return MoveTowards(color, 1, std::clamp(amount, 0.f, 1.f));
}

}  // namespace lorimend
