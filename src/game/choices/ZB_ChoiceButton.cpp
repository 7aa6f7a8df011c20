/*
 * Turns one option of a shared clip into a working button and keeps it in step with language and
 * theme. Setup fills the labels and costs, stacks the costs, connects the tap, binds the theme and
 * starts the text reveal, in that order, because stacking needs the nodes sized and binding needs
 * the chips in place. Taps and language changes look the option up again through Option. Chips
 * live in a pool reused by each Setup, with _activeChipCount marking those in use. OnDisable
 * releases the bindings and stops the animations; OnEnable binds again.
 */
#include "game/choices/ZB_ChoiceButton.h"

#include "engine/core/Approximately.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextCase.h"
#include "engine/ui/widgets/Button.h"
#include "game/audio/AudioManager.h"
#include "game/choices/ChoiceStory.h"
#include "game/choices/CostChip.h"
#include "game/effects/ZB_TextMotion.h"
#include "game/hud/ButtonHaptics.h"
#include "game/locale/LocalizationManager.h"
#include "game/themes/ThemeBinding.h"
#include "game/themes/ThemeTextStyleApplier.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"

#include <climits>
#include <cmath>

namespace lorimend {
namespace {

constexpr float HIGHLIGHT_IN_SECONDS = 0.12f;
constexpr float HIGHLIGHT_HOLD_SECONDS = 0.55f;
constexpr float HIGHLIGHT_OUT_SECONDS = 0.25f;
constexpr float DESC_REVEAL_DELAY = 0.08f;
constexpr float WAVE_SECONDS = 1.8f;
constexpr float WAVE_AMPLITUDE_EM = 0.075f;
constexpr float INTRO_WAVE_DESC_DELAY = 0.12f;
constexpr float SELECTION_WAVE_DESC_DELAY = 0.08f;
constexpr std::string_view THEME_LANGUAGE = "en";
constexpr std::string_view GEM_ICON_PATH = "gem";
constexpr float CHIP_STACK_GAP = 8;

// Empty text counts as blank too, since the search then finds nothing either.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Case is ignored and a part of the name is enough: 'GemIcon' and 'icon_diamond' both match.
bool ContainsGemName(std::string_view name) {
  const std::string lower = ToLower(name);
  return lower.find("gem") != std::string::npos || lower.find("diamond") != std::string::npos;
}

// Centred on the button with the authored geometry, whatever the template left on it.
void Recentre(Node& node, Vec2 position, Vec2 size) {
  node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  node.SetPivot({0.5f, 0.5f});
  node.SetAnchoredPosition(position);
  // StackCosts reads the size set here as the node's height, and only rewrites y and scale
  // afterwards.
  node.SetSizeDelta(size);
  node.SetRotation(0);
  node.SetScale(1);
}

// Types the target's characters in over the duration by raising its visible limit from 0 to its
// count. The fraction is cut off, so with 10 characters half-way shows 5 and the last one appears
// only as the tween ends.
void AppendTextReveal(Object& owner, const Sequence& sequence, Label* target, float delay, float duration) {
  if (!target || target->Text().empty()) return;
  const int count = target->CharacterCount();
  if (count == 0) {
    target->SetMaxVisibleCharacters(INT_MAX);
    return;
  }
  target->SetMaxVisibleCharacters(0);
  Ref<Label> label = target;
  sequence.Insert(delay, TweenFloat(owner, 0, static_cast<float>(count), duration, [label](float visible) {
                           if (label) label->SetMaxVisibleCharacters(static_cast<int>(visible));
                         }).Ease(Linear));
}

}  // namespace

void ZB_ChoiceButton::OnCreate() {
  _cg = GetNode().Get<CanvasGroup>();
  if (HighLight) {
    _highlightCg = &HighLight->GetOrAdd<CanvasGroup>();
    _highlightCg->SetAlpha(0);
    HighLight->SetActive(false);
  }
}

void ZB_ChoiceButton::OnEnable() {
  // The check keeps a second enable from subscribing twice; without a manager the button stays
  // unsubscribed until the next enable.
  if (!_locSubscribed.Connected()) {
    if (LocalizationManager* loc = Localization()) _locSubscribed = loc->OnLanguageChanged([this] { RefreshLabels(); });
  }
  BindToTheme();
}

void ZB_ChoiceButton::OnDisable() {
  ThemeBinding::Release(this);
  _locSubscribed.Disconnect();
  // A stopped animation would leave text half shown or the highlight lit, so the finished state is
  // set by hand below.
  _highlightSequence.Kill();
  _textRevealSequence.Kill();
  if (_labelMotion) _labelMotion->StopAndShowAll();
  if (_descriptionMotion) _descriptionMotion->StopAndShowAll();
  if (label) label->SetMaxVisibleCharacters(INT_MAX);
  if (desc) desc->SetMaxVisibleCharacters(INT_MAX);
  if (_highlightCg) _highlightCg->SetAlpha(0);
  if (HighLight) HighLight->SetActive(false);
}

LocalizationManager* ZB_ChoiceButton::Localization() {
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  return _loc.Get();
}

// The pointer lies inside _clip and stays valid while the button holds that clip. Null before
// Setup, where the index is -1, and for an index past the options.
const ChoiceOption* ZB_ChoiceButton::Option() const {
  if (!_clip || _optionIndex < 0 || _optionIndex >= static_cast<int>(_clip->options.size())) return nullptr;
  return &_clip->options[static_cast<size_t>(_optionIndex)];
}

void ZB_ChoiceButton::Setup(std::shared_ptr<const StoryClip> clip, int optionIndex, OnPick onPick) {
  _clip = std::move(clip);
  _optionIndex = optionIndex;
  // Fills _loc, which RefreshLabels and StyleChipValueText read directly without resolving it.
  Localization();
  const ChoiceOption* option = Option();
  if (!option) {
    Log::Error("[ZB_ChoiceButton] '{}' was given option {} of a choice that does not have it.", GetNode().Name(),
               optionIndex);
    // The bad index stays stored, so Option keeps returning null and a tap on an earlier
    // connection does nothing.
    return;
  }
  RefreshLabels();
  SetupGemBadge(*option);
  SetupRv(*option);
  SetupChips(*option);
  StackCosts();
  SetupClickHandler(*option, std::move(onPick));
  BindToTheme();
  SyncDescriptionColorToLabel();
  PlayTextReveal();
}

// Runs from Setup and again at each language change. Without a manager the label shows the
// option's own text.
void ZB_ChoiceButton::RefreshLabels() {
  const ChoiceOption* option = Option();
  if (!option) return;
  LocalizationManager* loc = _loc.Get();
  if (label) {
    label->SetText(loc ? loc->GetOptionLabel(_clip.get(), _optionIndex) : option->label);
    if (loc) loc->ApplyTextSettings(label.Get(), true);
  }
  if (desc) {
    // The second line stays hidden: the button's look has no room for it.
    desc->GetNode().SetActive(false);
    desc->SetText(IsBlank(option->desc) ? std::string_view{} : std::string_view(option->desc));
    if (loc) loc->ApplyTextSettings(desc.Get(), true);
  }
  SyncDescriptionColorToLabel();
  for (CostChip* chip : ActiveChips()) {
    if (loc && chip->ValueText()) loc->ApplyTextSettings(chip->ValueText(), true);
  }
}

void ZB_ChoiceButton::SyncDescriptionColorToLabel() {
  // The description takes the label's colour, so this has to follow whatever restyles the label;
  // BindToTheme therefore ends with it.
  if (label && desc) desc->SetColor(label->GetColor());
}

void ZB_ChoiceButton::SetupGemBadge(const ChoiceOption& option) {
  if (!gemBadgeRoot) return;
  // The handler's priced copy carries 0 gems for an option already paid, so such a button shows no
  // badge. Hidden, the badge keeps its last number.
  const bool premium = option.gems > 0;
  gemBadgeRoot->SetActive(premium);
  if (premium && gemCostText) gemCostText->SetText(std::to_string(option.gems));
  Recentre(*gemBadgeRoot, runtimeGemBadgeAnchoredPosition, runtimeGemBadgeSize);
}

void ZB_ChoiceButton::SetupRv(const ChoiceOption& option) {
  if (!rvIcon) return;
  rvIcon->SetActive(option.isRv);
  Recentre(*rvIcon, runtimeRvAnchoredPosition, runtimeRvSize);
}

void ZB_ChoiceButton::SetupChips(const ChoiceOption& option) {
  // Chips already under the container before the pool has one would show beside the pooled ones,
  // so they go first. Counting down keeps the indices of the children still to visit valid when
  // one is removed.
  if (_chipPool.empty() && chipContainer) {
    for (size_t index = chipContainer->ChildCount(); index-- > 0;) {
      Node& child = chipContainer->Child(index);
      if (child.Get<CostChip>()) child.Destroy();
    }
  }
  // The pool is hidden and the count reset before the early returns, so an option without costs
  // shows none of the previous chips.
  for (const Ref<CostChip>& chip : _chipPool) {
    if (chip) chip->GetNode().SetActive(false);
  }
  _statCostChips.clear();
  _activeChipCount = 0;
  if (!chipTemplate || !chipContainer || option.varCosts.empty()) return;
  const ChoiceStory story = ChoiceStory::Current();
  if (!story.data) return;
  for (const VarDelta& cost : option.varCosts) {
    // Deltas this close to zero are rounding noise of the authoring tools, not costs.
    if (ApproximatelyZero(cost.delta)) continue;
    const StoryVariable* variable = story.data->GetVariable(cost.varId);
    if (!variable) continue;
    CostChip& chip = AcquireChip();
    chip.SetStatCost(variable->icon, std::to_string(RoundToInt(cost.delta)));
    StyleChipValueText(chip);
    // Costs without a usable name still get a chip but cannot be found by GetStatCostTarget; of
    // two with the same name the later wins.
    if (!IsBlank(variable->name)) _statCostChips[ToLower(variable->name)] = chip;
  }
}

void ZB_ChoiceButton::StackCosts() {
  // The badge, the marker and the chips one above the other, each at its own x: a price of several parts laid on one
  // spot would hide all but the last. A stack taller than the button shrinks as a whole.
  std::vector<Node*> shown;
  if (gemBadgeRoot && gemBadgeRoot->ActiveSelf()) shown.push_back(gemBadgeRoot.Get());
  if (rvIcon && rvIcon->ActiveSelf()) shown.push_back(rvIcon.Get());
  for (CostChip* chip : ActiveChips()) shown.push_back(&chip->GetNode());
  if (shown.empty()) return;
  // Two chips of 264 with one gap of 8 make 536. With a height limit of 268 the scale is 0.5, so
  // the top starts at 134, the first chip, now 132 high, sits at 68 and the second at -68. Without
  // a limit they sit at 136 and -136.
  float total = CHIP_STACK_GAP * static_cast<float>(shown.size() - 1);
  for (const Node* node : shown) total += node->SizeDelta().y;
  const float scale = runtimeCostsHeight > 0 && total > runtimeCostsHeight ? runtimeCostsHeight / total : 1;
  float top = total * scale / 2;
  for (Node* node : shown) {
    const float height = node->SizeDelta().y * scale;
    node->SetAnchoredPosition({node->AnchoredPosition().x, top - height / 2});
    node->SetScale(scale);
    top -= height + CHIP_STACK_GAP * scale;
  }
}

// SetupChips must have checked chipTemplate and chipContainer. The slot is at most the pool's
// size, so one new entry is enough.
CostChip& ZB_ChoiceButton::AcquireChip() {
  // Destroyed entries of the pool are made afresh in their place.
  const auto slot = static_cast<size_t>(_activeChipCount);
  if (slot >= _chipPool.size()) _chipPool.emplace_back();
  if (!_chipPool[slot]) _chipPool[slot] = chipTemplate(*chipContainer);
  CostChip& chip = *_chipPool[slot];
  Node& node = chip.GetNode();
  node.SetActive(true);
  node.SetSiblingIndex(_activeChipCount);
  Recentre(node, {runtimeChipAnchoredPosition.x, 0}, runtimeChipSize);
  // Several chips of one button share the spot, whatever layout the container has.
  node.SetIgnoreLayout(true);
  ++_activeChipCount;
  return chip;
}

void ZB_ChoiceButton::StyleChipValueText(CostChip& chip) {
  Label* value = chip.ValueText();
  if (!value) return;
  if (LocalizationManager* loc = _loc.Get()) loc->ApplyTextSettings(value, true);
  // Applied after the language settings, so the theme has the last word on anything both set.
  ThemeTextStyleApplier::Apply(value, ThemeTextSlotKey::ChoiceGateCostValue, THEME_LANGUAGE);
}

// Pool entries past the count are hidden spares. Destroyed chips are left out, so the list can be
// shorter than _activeChipCount.
std::vector<CostChip*> ZB_ChoiceButton::ActiveChips() const {
  std::vector<CostChip*> chips;
  for (int index = 0; index < _activeChipCount && index < static_cast<int>(_chipPool.size()); ++index) {
    if (CostChip* chip = _chipPool[static_cast<size_t>(index)].Get()) chips.push_back(chip);
  }
  return chips;
}

void ZB_ChoiceButton::SetupClickHandler(const ChoiceOption& option, OnPick onPick) {
  // Setup leaves the button open to taps; the handler locks it again for the entry, which is why
  // it does so after Setup.
  SetInteractable(true);
  if (premiumEffect) premiumEffect->Stop();
  _onPick = std::move(onPick);
  _clicked.Disconnect();
  if (button) _clicked = button->Clicked.Connect([this] { Tapped(); });
}

void ZB_ChoiceButton::Tapped() {
  const ChoiceOption* option = Option();
  if (!option) return;
  // The feedback plays before any price is tested, also when the pick is then refused.
  ButtonHaptics::Play(HapticCue::Selection, button.Get());
  PlayHighlightBlink();
  PlaySelectionWave();
  if (option->gems > 0) {
    if (premiumEffect) premiumEffect->Play();
    if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->PlayPremiumChoiceSound(1, HapticCue::None);
  }
  // Comes last and hands over the option of the clip given to Setup, which is the priced copy when
  // the handler made the button.
  if (_onPick) _onPick(GetNode(), *option);
}

void ZB_ChoiceButton::SetInteractable(bool interactable) {
  if (button) button->SetInteractable(interactable);
}

bool ZB_ChoiceButton::IsInteractable() const { return button && button->IsInteractable(); }

void ZB_ChoiceButton::PlayHighlightBlink() {
  if (!HighLight || !_highlightCg) return;
  // A second tap restarts the blink from dark. One blink lasts 0.12 + 0.55 + 0.25 = 0.92 s, after
  // which the node is switched off.
  _highlightSequence.Kill();
  HighLight->SetActive(true);
  _highlightCg->SetAlpha(0);
  _highlightSequence = Sequence::Create(*this)
                           .Unscaled()
                           .Append(TweenAlpha(*_highlightCg, 1, HIGHLIGHT_IN_SECONDS).Ease(OutQuad))
                           .AppendInterval(HIGHLIGHT_HOLD_SECONDS)
                           .Append(TweenAlpha(*_highlightCg, 0, HIGHLIGHT_OUT_SECONDS).Ease(InQuad))
                           .OnComplete([this] {
                             if (_highlightCg) _highlightCg->SetAlpha(0);
                             if (HighLight) HighLight->SetActive(false);
                           });
}

void ZB_ChoiceButton::PlayTextReveal() {
  _textRevealSequence.Kill();
  _textRevealSequence = Sequence::Create(*this).Unscaled();
  // With both texts present the label takes 0.45 s and the description runs from 0.08 to 0.43 s,
  // so the wave starts as the label finishes.
  AppendTextReveal(*this, _textRevealSequence, label.Get(), 0, OPTION_LABEL_REVEAL_DURATION);
  AppendTextReveal(*this, _textRevealSequence, desc.Get(), DESC_REVEAL_DELAY, OPTION_DESC_REVEAL_DURATION);
  _textRevealSequence.OnComplete([this] { PlayIntroWave(); });
}

void ZB_ChoiceButton::PlayIntroWave() {
  PlayWave(label.Get(), _labelMotion, 0);
  // RefreshLabels keeps the description inactive, so this wave plays only if something else shows
  // it.
  if (desc && desc->GetNode().ActiveInHierarchy()) PlayWave(desc.Get(), _descriptionMotion, INTRO_WAVE_DESC_DELAY);
}

void ZB_ChoiceButton::PlaySelectionWave() {
  PlayWave(label.Get(), _labelMotion, 0);
  if (desc && desc->GetNode().ActiveInHierarchy()) {
    PlayWave(desc.Get(), _descriptionMotion, SELECTION_WAVE_DESC_DELAY);
  }
}

// motion is the caller's member, taken by reference, so the effect found or added here is reused
// by later waves.
void ZB_ChoiceButton::PlayWave(Label* target, Ref<ZB_TextMotion>& motion, float delay) {
  if (!target || target->Text().empty()) return;
  if (!motion) motion = &target->GetNode().GetOrAdd<ZB_TextMotion>();
  motion->PlayWaveOnce(WAVE_SECONDS, WAVE_AMPLITUDE_EM, delay);
}

// Has to run again after SetupChips, because OnEnable binds only the chips in use at that moment.
// OnDisable releases by the same owner.
void ZB_ChoiceButton::BindToTheme() {
  ThemeBinding::Binder binder = ThemeBinding::For(this);
  binder.Text(label.Get(), ThemeTextSlotKey::ChoiceLabel, THEME_LANGUAGE)
      .Text(desc.Get(), ThemeTextSlotKey::ChoiceDescription, THEME_LANGUAGE)
      .Text(gemCostText.Get(), ThemeTextSlotKey::ChoiceGemCostText, THEME_LANGUAGE)
      .Sprite(GetNode().Get<Image>(), ThemeSpriteSlotKey::ResponseButtonBg)
      .Sprite(HighLight ? HighLight->Get<Image>() : nullptr, ThemeSpriteSlotKey::ResponseButtonHighlightBg)
      .Sprite(gemBadgeRoot ? gemBadgeRoot->Get<Image>() : nullptr, ThemeSpriteSlotKey::ResponseGemBadgeBg)
      .Sprite(FindGemIconImage(gemBadgeRoot.Get()), ThemeSpriteSlotKey::ResponseGemIcon);
  for (CostChip* chip : ActiveChips()) {
    binder.Sprite(chip->GetNode().Get<Image>(), ThemeSpriteSlotKey::ResponseCostChipBg)
        .Text(chip->ValueText(), ThemeTextSlotKey::ChoiceGateCostValue, THEME_LANGUAGE);
  }
  SyncDescriptionColorToLabel();
}

Node* ZB_ChoiceButton::GemSourceRect() const {
  if (!gemBadgeRoot || !gemBadgeRoot->ActiveInHierarchy()) return nullptr;
  Image* icon = FindGemIconImage(gemBadgeRoot.Get());
  return icon ? &icon->GetNode() : gemBadgeRoot.Get();
}

Node* ZB_ChoiceButton::GetStatCostTarget(std::string_view statName) const {
  if (IsBlank(statName)) return nullptr;
  auto found = _statCostChips.find(ToLower(statName));
  if (found == _statCostChips.end() || !found->second) return nullptr;
  return &found->second->IconRect();
}

void ZB_ChoiceButton::SetAlpha(float alpha) {
  if (_cg) _cg->SetAlpha(alpha);
}

Color ZB_ChoiceButton::ParseHex(std::string_view hex, const Color& fallback) {
  if (hex.empty()) return fallback;
  return Color::Parse(hex).value_or(fallback);
}

Image* ZB_ChoiceButton::FindGemIconImage(Node* root) {
  if (!root) return nullptr;
  // The child at the fixed path wins; only without an image there are names searched.
  if (Node* gem = root->FindChildPath(GEM_ICON_PATH)) {
    if (auto* image = gem->Get<Image>()) return image;
  }
  for (Image* image : root->FindAllInChildren<Image>(true)) {
    // The root's own image is the badge background, bound to another slot; a root named after gems
    // would otherwise be taken for the icon.
    if (&image->GetNode() == root) continue;
    const std::string spriteName = image->GetSprite() ? image->GetSprite()->Name() : std::string();
    if (ContainsGemName(image->GetNode().Name()) || ContainsGemName(spriteName)) return image;
  }
  return nullptr;
}

}  // namespace lorimend
