/*
 * Fills a pre-wired two-response panel from a clip and turns clicks on it into pick callbacks.
 * Setup drives the work: it checks its input, drops the previous click listeners, stores the clip,
 * then writes the question, builds each response with its cost badge and starts the label waves.
 * The stored clip is shared by the click listeners and the language refresh, which both look
 * options up by index. Building the badges also records which stat each response shows, and the
 * flight target lookup later reads that record.
 */
#include "game/choices/ZB_ChoiceIconPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextCase.h"
#include "engine/ui/widgets/Button.h"
#include "game/choices/ChoicePrice.h"
#include "game/choices/ChoiceStory.h"
#include "game/effects/ZB_TextMotion.h"
#include "game/hud/ButtonHaptics.h"
#include "game/locale/LocalizationManager.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"

#include <algorithm>

namespace lorimend {
namespace {

constexpr float WAVE_SECONDS = 1.8f;
constexpr float WAVE_AMPLITUDE_EM = 0.075f;
constexpr float RESPONSE_WAVE_STAGGER = 0.12f;

// An empty text counts as blank too, since the search then finds nothing.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Sets both the node and the component, so an image left off at either level still appears when
// shown.
void ShowImage(Image* image, bool shown) {
  if (!image) return;
  image->GetNode().SetActive(shown);
  image->SetEnabled(shown);
}

}  // namespace

bool ZB_ChoiceIconPanel::SupportsClip(const StoryClip* clip) {
  return clip && clip->choicesWithIcon && clip->options.size() == SUPPORTED_OPTION_COUNT;
}

// The Connected test keeps a repeated enable from subscribing twice. Without a localization
// service there is no subscription, and texts fall back to the clip's own.
void ZB_ChoiceIconPanel::OnEnable() {
  if (!_locSubscribed.Connected()) {
    if (LocalizationManager* loc = Localization())
      _locSubscribed = loc->OnLanguageChanged([this] { RefreshAllText(); });
  }
}

// Stops running waves along with the subscription. Enabling again does not restart them; the next
// Setup or click does.
void ZB_ChoiceIconPanel::OnDisable() {
  _locSubscribed.Disconnect();
  for (auto& [label, motion] : _textMotions) {
    if (motion) motion->StopAndShowAll();
  }
}

// Looks the service up on first need and retries while none is found. The refresh methods read the
// cached reference directly, so Setup calls this before writing any text.
LocalizationManager* ZB_ChoiceIconPanel::Localization() {
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  return _loc.Get();
}

void ZB_ChoiceIconPanel::Setup(std::shared_ptr<const StoryClip> clip, OnPick onPick) {
  Localization();
  // A refused setup leaves the panel as it was: its listeners keep reading the clip they were built for.
  if (!clip) {
    Log::Error("[ChoiceIcons] Setup called with a null clip / options.");
    return;
  }
  if (clip->options.size() != SUPPORTED_OPTION_COUNT) {
    Log::Error(
        "[ChoiceIcons] This layout supports exactly {0} options, but the clip has {1}. ZB_ChoiceHandler should have "
        "fallen back to the classic buttons.",
        SUPPORTED_OPTION_COUNT, clip->options.size());
    return;
  }
  // Extra slots are accepted, but those past the second are not filled from the clip.
  if (responses.size() < SUPPORTED_OPTION_COUNT) {
    Log::Error("[ChoiceIcons] The panel has {0} response slot(s) but needs {1}.", responses.size(),
               SUPPORTED_OPTION_COUNT);
    return;
  }
  // Dropping the connections first means clicks from an earlier Setup cannot reach the new clip or
  // callback, and one click does not report twice.
  _clicks.clear();
  _clip = std::move(clip);
  _onPick = std::move(onPick);
  _statCostByRoot.clear();
  RefreshQuestion();
  const ChoiceStory story = ChoiceStory::Current();
  for (int index = 0; index < SUPPORTED_OPTION_COUNT; ++index) {
    BuildResponse(responses[static_cast<size_t>(index)], _clip->options[static_cast<size_t>(index)], index,
                  story.data.get());
  }
  PlayResponseWaves();
}

void ZB_ChoiceIconPanel::RefreshAllText() {
  if (!_clip) return;
  RefreshQuestion();
  // The smallest of the three counts bounds the loop, as the slot list is public and may have been
  // resized since Setup.
  const size_t count = std::min({_clip->options.size(), responses.size(), size_t{SUPPORTED_OPTION_COUNT}});
  for (size_t index = 0; index < count; ++index) RefreshResponseLabel(responses[index], static_cast<int>(index));
}

void ZB_ChoiceIconPanel::RefreshQuestion() {
  if (!questionText || !_clip) return;
  if (LocalizationManager* loc = _loc.Get()) {
    questionText->SetText(loc->GetField(_clip->id, TranslationKeys::TITLE, _clip->title));
    loc->ApplyTextSettings(questionText.Get(), true);
  } else {
    questionText->SetText(_clip->title);
  }
}

void ZB_ChoiceIconPanel::RefreshResponseLabel(const ResponseSlot& slot, int index) {
  if (!slot.choiceText || !_clip) return;
  if (LocalizationManager* loc = _loc.Get()) {
    slot.choiceText->SetText(loc->GetOptionLabel(_clip.get(), index));
    loc->ApplyTextSettings(slot.choiceText.Get(), true);
  } else {
    slot.choiceText->SetText(_clip->options[static_cast<size_t>(index)].label);
  }
}

void ZB_ChoiceIconPanel::BuildResponse(const ResponseSlot& slot, const ChoiceOption& option, int index,
                                       const StoryCreatorData* chapter) {
  if (slot.root && !slot.root->ActiveSelf()) slot.root->SetActive(true);
  if (slot.choiceIcon) {
    slot.choiceIcon->SetSprite(option.icon);
    slot.choiceIcon->SetEnabled(option.icon != nullptr);
  }
  if (!option.icon) Log::Warning("[ChoiceIcons] Option {0} ('{1}') has no icon assigned.", index + 1, option.label);
  RefreshResponseLabel(slot, index);
  ApplyCost(slot, option, chapter);
  if (!slot.button) return;
  slot.button->SetInteractable(true);
  // A slot without a root reports its button's node instead. ApplyCost picks its key the same way,
  // so the reported object also finds the stat record.
  Ref<Node> root = slot.root ? slot.root : Ref<Node>(slot.button->GetNode());
  Ref<Button> button = slot.button;
  Ref<Label> text = slot.choiceText;
  // The listener keeps the index, not the option reference, and reads the option from the held
  // clip at click time. The root is tested again because it may be gone by then. The callback runs
  // last, so nothing of the panel is touched after it.
  _clicks.push_back(slot.button->Clicked.Connect([this, root, button, text, index] {
    if (!root || !_clip || static_cast<size_t>(index) >= _clip->options.size()) return;
    ButtonHaptics::Play(HapticCue::Selection, button.Get());
    PlayWave(text.Get(), 0);
    if (_onPick) _onPick(*root, _clip->options[static_cast<size_t>(index)]);
  }));
}

// Shows one price, chosen in the order ad, diamonds, stat. An option with 30 gems and a stat cost
// of 5 shows 30 and records no stat, so GetStatCostTarget returns none for it. Without a chapter,
// stat costs are not shown.
void ZB_ChoiceIconPanel::ApplyCost(const ResponseSlot& slot, const ChoiceOption& option,
                                   const StoryCreatorData* chapter) {
  const Node* key = slot.root ? slot.root.Get() : (slot.button ? &slot.button->GetNode() : nullptr);
  _statCostByRoot.erase(key);
  std::optional<StatCost> statCost;
  if (!option.isRv && option.gems <= 0 && chapter) {
    // The first cost that takes points: one that rounds to nothing would show a badge reading 0.
    for (const StatCost& cost : ChoicePrice::ChargedStatCosts(option, *chapter)) {
      // With required values 0 and then 3, the badge reads 3.
      if (cost.required > 0) {
        statCost = cost;
        break;
      }
    }
  }
  const bool rv = option.isRv;
  const bool gems = !rv && option.gems > 0;
  // Past this return, an option that is neither rewarded nor priced in gems must have a stat cost,
  // which makes the dereference in the text choice below valid.
  if (!rv && !gems && !statCost) {
    if (slot.costBg) slot.costBg->SetActive(false);
    if (slot.rvIcon) slot.rvIcon->SetActive(false);
    return;
  }
  if (slot.costBg) slot.costBg->SetActive(true);
  if (slot.rvIcon) slot.rvIcon->SetActive(rv);
  ShowImage(slot.gemsIcon.Get(), gems);
  ShowImage(slot.skillIcon.Get(), statCost.has_value());
  if (statCost && slot.skillIcon) slot.skillIcon->SetSprite(statCost->variable->icon);
  if (slot.costCountText) {
    slot.costCountText->SetText(rv     ? LocGet(FREE_KEY)
                                : gems ? std::to_string(option.gems)
                                       : std::to_string(statCost->required));
    if (LocalizationManager* loc = _loc.Get()) loc->ApplyTextSettings(slot.costCountText.Get(), true);
  }
  // The name is stored as a copy, so the record does not depend on the chapter staying alive after
  // Setup.
  if (statCost && !IsBlank(statCost->variable->name)) _statCostByRoot[key] = statCost->variable->name;
}

void ZB_ChoiceIconPanel::PlayResponseWaves() {
  for (size_t index = 0; index < responses.size(); ++index) {
    // The first label starts at 0 s and the second at 0.12 s.
    PlayWave(responses[index].choiceText.Get(), RESPONSE_WAVE_STAGGER * static_cast<float>(index));
  }
}

void ZB_ChoiceIconPanel::PlayWave(Label* target, float delay) {
  if (!target || target->Text().empty()) return;
  // One motion is kept per label and reused; the lookup adds an empty entry that the next line
  // fills, and refills if the component has gone.
  Ref<ZB_TextMotion>& motion = _textMotions[target];
  if (!motion) motion = &target->GetNode().GetOrAdd<ZB_TextMotion>();
  motion->PlayWaveOnce(WAVE_SECONDS, WAVE_AMPLITUDE_EM, delay);
}

// The key doubles as the fallback text, with or without the service.
std::string ZB_ChoiceIconPanel::LocGet(std::string_view key) const {
  const LocalizationManager* loc = _loc.Get();
  return loc ? loc->GetCommon(key, key) : std::string(key);
}

// Unwired roots are skipped, so a position in the result can differ from the slot index.
std::vector<Node*> ZB_ChoiceIconPanel::GetResponseRoots() const {
  std::vector<Node*> roots;
  for (const ResponseSlot& slot : responses) {
    if (slot.root) roots.push_back(slot.root.Get());
  }
  return roots;
}

void ZB_ChoiceIconPanel::SetInteractable(bool interactable) {
  for (const ResponseSlot& slot : responses) {
    if (slot.button) slot.button->SetInteractable(interactable);
  }
}

const ResponseSlot* ZB_ChoiceIconPanel::FindSlot(const Node* object) const {
  // Without this test, null would match a slot whose root is unset.
  if (!object) return nullptr;
  for (const ResponseSlot& slot : responses) {
    if (slot.root.Get() == object || (slot.button && &slot.button->GetNode() == object)) return &slot;
  }
  return nullptr;
}

Node* ZB_ChoiceIconPanel::GetGemSourceRect(Node* responseRoot) const {
  const ResponseSlot* slot = FindSlot(responseRoot);
  if (!slot) return nullptr;
  // The hierarchy test matters because ApplyCost leaves the icon's own state alone when it hides
  // the badge.
  if (slot->gemsIcon && slot->gemsIcon->GetNode().ActiveInHierarchy()) return &slot->gemsIcon->GetNode();
  if (slot->costBg && slot->costBg->ActiveInHierarchy()) return slot->costBg.Get();
  return responseRoot;
}

// The object must be the one reported by the click: where a slot has a root, its button's node
// finds no record here, although FindSlot accepts both. Names match regardless of case, so
// "Courage" finds "courage".
Node* ZB_ChoiceIconPanel::GetStatCostTarget(Node* responseRoot, std::string_view statName) const {
  if (!responseRoot || IsBlank(statName)) return nullptr;
  auto found = _statCostByRoot.find(responseRoot);
  if (found == _statCostByRoot.end() || ToLower(found->second) != ToLower(statName)) return nullptr;
  const ResponseSlot* slot = FindSlot(responseRoot);
  return slot && slot->skillIcon ? &slot->skillIcon->GetNode() : nullptr;
}

}  // namespace lorimend
