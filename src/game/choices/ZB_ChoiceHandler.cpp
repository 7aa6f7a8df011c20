/*
 * Shows a choice as classic buttons or an icon panel and carries a tap from price check to
 * reported pick. Show spawns the views, locked until the entry sequence ends; a tap then runs
 * HandleChoiceSelected, which plays an ad or pays, and CommitSelection, whose exit sequence calls
 * _onPicked. _showId marks one showing, so a tap, ad or wait from an earlier one is recognised and
 * dropped, while _selecting holds off taps during an ad or after a commit. _clip is the story's
 * own clip and gives the reported option; _shownClip is a copy at current prices for display and
 * charging.
 */
#include "game/choices/ZB_ChoiceHandler.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/motion/PopIn.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/choices/ChoicePrice.h"
#include "game/choices/ChoiceStory.h"
#include "game/choices/ZB_ChoiceButton.h"
#include "game/choices/ZB_ChoiceIconPanel.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/effects/particles/ChoiceClickFxSpawner.h"
#include "game/effects/polish/BtnClickEffect.h"
#include "game/panels/UIManager.h"
#include "game/panels/gates/NotEnoughStatsPanel.h"
#include "game/panels/gates/OutOfDiamondPanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "game/stats/ZB_LocalHudFeedbackBridge.h"
#include "game/stats/ZB_StatFeedbackFx.h"
#include "game/stats/ZB_VariableSystem.h"
#include "game/store/ads/RvCooldown.h"
#include "services/bootstrap/TarsidoGame.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"

#include <algorithm>
#include <optional>

namespace lorimend {
namespace {

using services::TarsidoGame;

// ---- Entry: the buttons pop in one after another, as the messages do.
constexpr float ENTRY_FIRST_DELAY = 0.06f;
// Three buttons start at 0.06, 0.22 and 0.38 s.
constexpr float ENTRY_STAGGER = 0.16f;

// ---- Classic exit: the pick swells and holds while the others pop and fold away, then it settles back.
constexpr Vec2 HOLD_SQUASH_SCALE{1.06f, 0.92f};
constexpr float HOLD_SQUASH_SECONDS = 0.08f;
constexpr float HOLD_SWELL_SECONDS = 0.18f;
constexpr float HOLD_SWELL_OVERSHOOT = 3;
constexpr float HOLD_INTERVAL = 0.42f;
constexpr float OUTLINE_ALPHA_SECONDS = 0.2f;
constexpr float OUTLINE_WIDTH_SECONDS = 0.22f;
constexpr float OUTLINE_WIDTH_FACTOR = 1.8f;
constexpr float OTHERS_FIRST_AT = 0.64f;
constexpr float OTHERS_STAGGER = 0.1f;
constexpr float OTHERS_POP_SCALE = 1.07f;
constexpr float OTHERS_POP_SECONDS = 0.1f;
constexpr Vec2 OTHERS_FOLD_SCALE{0.75f, 0.5f};
constexpr float OTHERS_FOLD_SECONDS = 0.2f;
constexpr float OTHERS_FOLD_OVERSHOOT = 2.2f;
// Counted from the button's own start, as the pop is: the fade runs from 0.18 to 0.32 s, while pop
// and fold end at 0.3 s.
constexpr float OTHERS_FADE_AT = 0.18f;
constexpr float OTHERS_FADE_SECONDS = 0.14f;
constexpr float RETURN_INTERVAL = 0.18f;
constexpr float RETURN_SECONDS = 0.22f;

constexpr std::string_view ICON_TEMPLATE_MISSING =
    "[Choice] No icon-layout template is assigned to the choice handler; the classic buttons are used.";

// The image on the button that carries an outline, else on its first child that has one.
Image* OutlinedImage(Node& button) {
  if (auto* image = button.Get<Image>(); image && image->GetOutline()) return image;
  for (size_t index = 0; index < button.ChildCount(); ++index) {
    if (auto* image = button.Child(index).Get<Image>(); image && image->GetOutline()) return image;
  }
  return nullptr;
}

// Raises the outline to full opacity and 1.8 times its width, so a width of 2 grows to 3.6. The
// exit does not set it back, so the pick that stays in the chat stays outlined.
void ApplySelectedOutlineEffect(Node& clicked) {
  Image* image = OutlinedImage(clicked);
  if (!image) return;
  const Image::Outline start = *image->GetOutline();
  Ref<Image> target = image;
  TweenFloat(*image, start.color.a, 1, OUTLINE_ALPHA_SECONDS,
             [target](float alpha) {
               // Two tweens change the same outline at once, so each reads the current one and
               // writes back only its own part; writing the starting copy would undo the other.
               if (!target || !target->GetOutline()) return;
               Image::Outline outline = *target->GetOutline();
               outline.color = outline.color.WithAlpha(alpha);
               target->SetOutline(outline);
             })
      .Ease(OutSine)
      .Unscaled();
  TweenFloat(*image, start.width, start.width * OUTLINE_WIDTH_FACTOR, OUTLINE_WIDTH_SECONDS,
             [target](float width) {
               if (!target || !target->GetOutline()) return;
               Image::Outline outline = *target->GetOutline();
               outline.width = width;
               target->SetOutline(outline);
             })
      .Ease(OutExpo)
      .Unscaled();
}

}  // namespace

void ZB_ChoiceHandler::OnEnable() {
  _episodeStarted =
      ZB_EpisodePlayer::OnEpisodeStarted.Connect([this](float chapter) { OnEpisodeStartedHandler(chapter); });
}

void ZB_ChoiceHandler::OnDisable() { _episodeStarted.Disconnect(); }

void ZB_ChoiceHandler::OnEpisodeStartedHandler(float chapter) {
  _choiceCounter = 0;
  _lastTrackedEpisode = chapter;
}

std::vector<Node*> ZB_ChoiceHandler::SpawnedButtons() const {
  std::vector<Node*> buttons;
  for (const Ref<Node>& button : _spawnedButtons) {
    if (button) buttons.push_back(button.Get());
  }
  return buttons;
}

const ChoiceOption* ZB_ChoiceHandler::OptionAt(int optionIndex) const {
  if (!_clip || optionIndex < 0 || optionIndex >= static_cast<int>(_clip->options.size())) return nullptr;
  return &_clip->options[static_cast<size_t>(optionIndex)];
}

std::string ZB_ChoiceHandler::RvUnlockKey(int optionIndex) const {
  // Clip ids repeat across chapters and stories; an unlock earned in one must not open the same id elsewhere.
  return fmt::format("{}|{}|{}|{}", _chapter ? _chapter->storyId : std::string(), ShortestText(_shownChapter),
                     _clip ? _clip->id : std::string(), optionIndex);
}

// The clip is kept by pointer and its options are handed to onPicked, so it has to outlive the
// showing, until the pick is reported or the choice withdrawn.
void ZB_ChoiceHandler::Show(const StoryClip& clip, OnPicked onPicked) {
  ClearButtons();
  // From here on taps and waits that carry the old number are ignored. _selecting is reset because
  // an ad of the earlier choice may still have it set.
  ++_showId;
  _selecting = false;
  const ChoiceStory story = ChoiceStory::Current();
  // The first choice of a chapter gets number 1 on both paths: after a start event the counter
  // goes from 0 to 1, and a chapter change seen here without one sets it directly.
  if (story.chapter != _lastTrackedEpisode) {
    _lastTrackedEpisode = story.chapter;
    _choiceCounter = 1;
  } else {
    ++_choiceCounter;
  }
  _currentChoiceIndex = _choiceCounter;
  _clip = &clip;
  _shownClip = PricedCopy(clip);
  _chapter = story.data;
  _shownChapter = story.chapter;
  _onPicked = std::move(onPicked);

  // Nothing on screen could ever be picked: the story would wait for ever, at every resume.
  if (clip.options.empty() || !choiceParent || !choiceTemplate) {
    Log::Error("[Choice] The choice '{}' cannot be shown ({}); the story goes on without a pick.", clip.id,
               clip.options.empty() ? "it has no options" : "the handler has no parent or button template");
    static_cast<void>(Run(PassWithoutPick(_showId)));
    return;
  }
  if (ZB_ChoiceIconPanel::SupportsClip(&clip)) {
    if (choiceWithIconTemplate) {
      ShowWithIcons(clip);
      return;
    }
    Log::Warning(ICON_TEMPLATE_MISSING);
  } else if (clip.choicesWithIcon) {
    Log::Warning(
        "[Choice] Choices_With_Icon is on but the clip has {0} option(s); the icon layout supports exactly {1}. Using "
        "the classic buttons.",
        clip.options.size(), ZB_ChoiceIconPanel::SUPPORTED_OPTION_COUNT);
  }
  for (size_t index = 0; index < clip.options.size(); ++index) {
    ZB_ChoiceButton& button = choiceTemplate(*choiceParent);
    Node& node = button.GetNode();
    node.SetActive(true);
    // One entry per option in the same order: SpawnEntryBurst uses the position as the option
    // index.
    _spawnedButtons.emplace_back(node);
    const int optionIndex = static_cast<int>(index);
    const uint64_t showId = _showId;
    // The buttons live under the chat's content, which outlives the handler: a tap after it has gone does nothing.
    Ref<ZB_ChoiceHandler> self(*this);
    // The option passed by the button belongs to the priced copy, so it is ignored and the index
    // is used instead.
    button.Setup(_shownClip, optionIndex, [self, optionIndex, showId](Node& clicked, const ChoiceOption&) {
      if (!self) return;
      static_cast<void>(self->Run(self->HandleChoiceSelected(Ref<Node>(clicked), optionIndex, showId)));
    });
    // After Setup, because Setup makes the button interactable and the entry needs it locked.
    PrepareButtonForEntry(node);
  }
  PlayEntrySequence();
}

void ZB_ChoiceHandler::ShowWithIcons(const StoryClip& clip) {
  ZB_ChoiceIconPanel& panel = choiceWithIconTemplate(*choiceParent);
  _spawnedPanel = panel.GetNode();
  _iconPanel = panel;
  panel.GetNode().SetActive(true);
  const uint64_t showId = _showId;
  const StoryClip* source = &clip;
  // The panel lives under the chat's content, which outlives the handler: a tap after it has gone does nothing.
  Ref<ZB_ChoiceHandler> self(*this);
  panel.Setup(_shownClip, [self, showId, source](Node& responseRoot, const ChoiceOption& option) {
    // Tested before _shownClip is touched, because Withdraw empties it and raises the show number.
    if (!self || showId != self->_showId || self->_clip != source) return;
    // The panel shows the copy; the pick is reported by its place in the story's own clip.
    const auto index = &option - self->_shownClip->options.data();
    if (index < 0 || index >= static_cast<ptrdiff_t>(source->options.size())) return;
    static_cast<void>(self->Run(self->HandleChoiceSelected(Ref<Node>(responseRoot), static_cast<int>(index), showId)));
  });
  // The response roots stand in for buttons, so entry, exit and cleanup work from the same list in
  // both layouts.
  for (Node* root : panel.GetResponseRoots()) {
    _spawnedButtons.emplace_back(*root);
    PrepareButtonForEntry(*root);
  }
  PlayEntrySequence();
}

Task<> ZB_ChoiceHandler::PassWithoutPick(uint64_t showId) {
  co_await NextFrame();
  if (showId != _showId) co_return;
  // Emptied before the call, so a callback that shows the next choice can store its own without
  // losing it.
  OnPicked onPicked = std::exchange(_onPicked, nullptr);
  if (onPicked) onPicked(nullptr);
}

// Sequences stop first, since their callbacks work on the nodes destroyed here. A classic pick
// kept from an earlier choice is no longer in the list and survives; an icon panel does not.
void ZB_ChoiceHandler::ClearButtons() {
  _entrySequence.Kill();
  _exitSequence.Kill();
  if (_spawnedPanel) _spawnedPanel->Destroy();
  _spawnedPanel = nullptr;
  _iconPanel = nullptr;
  for (const Ref<Node>& button : _spawnedButtons) {
    if (button) button->Destroy();
  }
  _spawnedButtons.clear();
}

// Besides the current choice this removes all children of the parent, so the picks kept as a
// record go as well.
void ZB_ChoiceHandler::HardClear() {
  Withdraw();
  if (!choiceParent) return;
  for (size_t index = choiceParent->ChildCount(); index-- > 0;) choiceParent->Child(index).Destroy();
}

// Ends the choice without reporting anything: the callback is dropped, and the raised number makes
// a running ad or a pending pass find itself out of date.
void ZB_ChoiceHandler::Withdraw() {
  ClearButtons();
  ++_showId;
  _selecting = false;
  _onPicked = nullptr;
  _clip = nullptr;
  _shownClip.reset();
  _chapter.reset();
}

void ZB_ChoiceHandler::DisableAllButtons() { SetButtonsInteractable(false); }

// Leaves the node invisible and locked; PlayEntrySequence has to follow to bring it in and unlock
// it.
void ZB_ChoiceHandler::PrepareButtonForEntry(Node& object) {
  object.SetScale(0);
  object.GetOrAdd<CanvasGroup>().SetAlpha(0);
  SetInteractableFor(object, false);
}

void ZB_ChoiceHandler::SetInteractableFor(Node& object, bool interactable) {
  if (auto* button = object.Get<ZB_ChoiceButton>()) {
    button->SetInteractable(interactable);
  } else if (auto* plain = object.Get<Button>()) {
    plain->SetInteractable(interactable);
  }
}

void ZB_ChoiceHandler::SetButtonsInteractable(bool interactable) {
  if (_iconPanel) {
    _iconPanel->SetInteractable(interactable);
    return;
  }
  for (const Ref<Node>& button : _spawnedButtons) {
    if (button) SetInteractableFor(*button, interactable);
  }
}

void ZB_ChoiceHandler::PlayEntrySequence() {
  _entrySequence.Kill();
  _entrySequence = Sequence::Create(*this).Unscaled();
  // The delay follows the position in the list, so a destroyed node leaves its gap in time. The
  // burst callback looks its node up again because it may be gone by then.
  for (size_t index = 0; index < _spawnedButtons.size(); ++index) {
    Node* node = _spawnedButtons[index].Get();
    if (!node) continue;
    const float at = ENTRY_FIRST_DELAY + ENTRY_STAGGER * static_cast<float>(index);
    _entrySequence.InsertCallback(at, [this, index] { SpawnEntryBurst(index); });
    _entrySequence.Insert(at, PopIn(*this, *node));
  }
  // No option can be picked before the last button has landed.
  _entrySequence.OnComplete([this] { SetButtonsInteractable(true); });
}

void ZB_ChoiceHandler::SpawnEntryBurst(size_t index) {
  Node* button = index < _spawnedButtons.size() ? _spawnedButtons[index].Get() : nullptr;
  if (!button) return;
  if (choiceClickFxSpawner) choiceClickFxSpawner->SpawnAtReference();
  // A diamond-priced option adds its own burst at the button, over the one every button gets.
  const ChoiceOption* option = OptionAt(static_cast<int>(index));
  if (option && ChoicePrice::ChoiceType(option) == "premium" && premiumChoiceClickFxSpawner) {
    premiumChoiceClickFxSpawner->SpawnAt(button);
  }
}

// Takes a tap from either layout through to the commit, or returns with the choice still on
// screen. clicked is a Ref because the node can be destroyed while an ad plays.
Task<> ZB_ChoiceHandler::HandleChoiceSelected(Ref<Node> clicked, int optionIndex, uint64_t showId) {
  // _selecting covers the time the coroutine waits for an ad as well as the whole exit after a
  // commit, so a second tap cannot pay twice.
  if (showId != _showId || _selecting) co_return;
  const ChoiceOption* option = OptionAt(optionIndex);
  if (!option) {
    CommitSelection(clicked.Get(), nullptr, optionIndex + 1);
    co_return;
  }
  if (option->isRv) {
    // Built before the ad, while _clip and _chapter still belong to this choice; the later insert
    // needs this same key.
    const std::string unlockKey = RvUnlockKey(optionIndex);
    // Erase gives 1 when an unlock was kept, which uses it up and skips the ad, and 0 when the ad
    // is still owed.
    if (_grantedRvUnlocks.erase(unlockKey) == 0) {
      if (!TarsidoGame::Ads::IsRewardedReady()) {
        Log::Info("[Choice] No rewarded ad is ready for option {}; the choice stays.", optionIndex + 1);
        co_return;
      }
      _selecting = true;
      SetButtonsInteractable(false);
      const bool granted = co_await TarsidoGame::Ads::ShowRewardedAsync(std::string(RV_PLACEMENT));
      // Counted before the show check: the ad was watched even if its choice has gone.
      if (granted) {
        RvCooldown::Stamp();
        AnalyticsLocal::RvWatched(RV_PLACEMENT);
      }
      // Nothing of the current choice may be touched from here, as _selecting and the buttons now
      // belong to another showing or to none.
      if (showId != _showId) {
        // The choice went while the ad played; the player earned the unlock, so the same option is free when that
        // choice comes back.
        if (granted) {
          _grantedRvUnlocks.insert(unlockKey);
          Log::Warning(
              "[Choice] The rewarded unlock of option {} arrived after its choice had gone; it is kept for "
              "when that choice shows again.",
              optionIndex + 1);
        }
        co_return;
      }
      _selecting = false;
      if (!granted) {
        SetButtonsInteractable(true);
        co_return;
      }
    }
    CommitSelection(clicked.Get(), OptionAt(optionIndex), optionIndex + 1);
    co_return;
  }
  // The price the button shows: none for an option already paid for in this chapter.
  const ChoiceOption& price = _shownClip->options[static_cast<size_t>(optionIndex)];
  // Diamonds are tested before Pay takes any stat, so a refusal here has charged nothing. A
  // missing manager counts as not enough.
  if (price.gems > 0) {
    auto* currency = DependencyResolver::Resolve<CurrencyManager>();
    if (!currency || !currency->HasEnough(CurrencyType::Diamond, static_cast<float>(price.gems))) {
      Log::Info("[Choice] Not enough diamonds for option {} ({} needed); the choice stays.", optionIndex + 1,
                price.gems);
      if (UIManager::HasInstance()) UIManager::Instance().ShowPanel<OutOfDiamondPanel>();
      co_return;
    }
  }
  if (!Pay(price, optionIndex, clicked.Get())) co_return;
  // The story's own option is reported, not the priced copy, which goes with the next Show or a
  // Withdraw.
  CommitSelection(clicked.Get(), option, optionIndex + 1);
}

// Options keep their positions, so an index means the same in both clips. An option of 20 gems and
// a stat cost comes out with neither once Pay has marked it, so picking it again takes nothing;
// without the variable system only rewarded options are cleared.
std::shared_ptr<const StoryClip> ZB_ChoiceHandler::PricedCopy(const StoryClip& clip) {
  auto copy = std::make_shared<StoryClip>(clip);
  auto* variables = DependencyResolver::Resolve<ZB_VariableSystem>();
  for (size_t index = 0; index < copy->options.size(); ++index) {
    ChoiceOption& option = copy->options[index];
    // A watched ad is the whole price of a rewarded option: a diamond badge or stat chips beside its marker would
    // ask for what the pick never takes.
    const bool paid = variables && variables->IsClipAlreadyApplied(
                                       ZB_VariableSystem::PaidOptionClipId(clip.id, static_cast<int>(index)));
    if (!option.isRv && !paid) continue;
    option.gems = 0;
    option.varCosts.clear();
  }
  return copy;
}

// Returns false only when a stat is short, before anything has been taken. A free option returns
// at once and gets no paid mark.
bool ZB_ChoiceHandler::Pay(const ChoiceOption& price, int optionIndex, Node* clicked) {
  if (price.gems <= 0 && price.varCosts.empty()) return true;
  // The payment and the mark that it was made reach the disk in one commit: a kill leaves both or neither.
  std::optional<UserDataManager::SaveHold> hold;
  // hold has to live to the end of the function, so that the stat changes, the diamonds and the
  // mark all fall inside it.
  if (auto* save = DependencyResolver::Resolve<UserDataManager>()) hold.emplace(*save);
  if (!PayStatCosts(price, clicked)) return false;
  if (price.gems > 0) PayDiamonds(price, clicked);
  if (auto* variables = DependencyResolver::Resolve<ZB_VariableSystem>(); variables && _clip)
    variables->MarkClipApplied(ZB_VariableSystem::PaidOptionClipId(_clip->id, optionIndex));
  return true;
}

bool ZB_ChoiceHandler::PayStatCosts(const ChoiceOption& option, Node* clicked) {
  if (option.varCosts.empty()) return true;
  auto* variables = DependencyResolver::Resolve<ZB_VariableSystem>();
  const ChoiceStory story = ChoiceStory::Current();
  if (!variables || !story.data) return true;
  const std::vector<StatCost> costs = ChoicePrice::ChargedStatCosts(option, *story.data);
  // All costs are checked before one is taken. With 5 and 3 needed and 5 and 2 at hand, the first
  // passes, as equal is enough, the second refuses, and the first stat keeps its 5.
  for (const StatCost& cost : costs) {
    const int current = variables->Get(cost.variable->name);
    if (current < cost.required) {
      Log::Info("[Choice] Not enough {} for this option ({} of {}); the choice stays.", cost.variable->name, current,
                cost.required);
      OfferStatRemedy(cost.variable->name, current, cost.required);
      return false;
    }
  }
  for (const StatCost& cost : costs) {
    PreviewLocalHudStatCost(cost.variable->name, -cost.required, clicked);
    variables->Add(cost.variable->name, -cost.required);
  }
  return true;
}

void ZB_ChoiceHandler::PreviewLocalHudStatCost(std::string_view name, int signedDelta, Node* clicked) const {
  if (name.empty() || signedDelta == 0) return;
  ZB_StatFeedbackFx::PlaySpendToChoice(name, static_cast<float>(signedDelta),
                                       ResolveStatCostFeedbackTarget(name, clicked));
}

void ZB_ChoiceHandler::OfferStatRemedy(const std::string& stat, int current, int required) {
  // Checked first, so the text area is not hidden when no panel could open to bring it back.
  if (!UIManager::HasInstance()) return;
  // The panel brings the text area back when it closes; the player then picks the option again.
  if (auto* spawner = DependencyResolver::Resolve<ZB_MessageSpawner>(); spawner && spawner->TextArea) {
    spawner->TextArea->SetActive(false);
  }
  if (auto* panel = UIManager::Instance().ShowPanel<NotEnoughStatsPanel>()) panel->Show(stat, current, required, {});
}

void ZB_ChoiceHandler::PayDiamonds(const ChoiceOption& option, Node* clicked) {
  // Registered before the balance changes, so that the counters' change news plays the flight.
  Node* source = ResolveDiamondFeedbackSource(clicked);
  CurrencyPurchaseFxRouter::RegisterPendingSpendFlight(CurrencyType::Diamond, source);
  PlayLocalDiamondPulse(source);
  auto* currency = DependencyResolver::Resolve<CurrencyManager>();
  if (!currency) return;
  // A spend that fails after the check does not stop the pick.
  if (currency->SpendCurrency(CurrencyType::Diamond, static_cast<float>(option.gems))) {
    // Reported only for a spend that went through, with the balance left after it.
    AnalyticsLocal::GemSpend(GEM_SPEND_SOURCE, option.gems, SaturatingInt(currency->Diamond()));
  }
}

void ZB_ChoiceHandler::CommitSelection(Node* clicked, const ChoiceOption* option, int optionNumber) {
  const ChoiceStory story = ChoiceStory::Current();
  // Sent before the exit, while the list still has its full count.
  AnalyticsLocal::ChoiceSelected(story.chapter, _currentChoiceIndex, optionNumber, ChoicePrice::ChoiceType(option),
                                 static_cast<int>(_spawnedButtons.size()), story.sceneIndex, story.sceneName);
  // Stays set through the exit and after the pick; the next Show or a Withdraw clears it.
  _selecting = true;
  SetButtonsInteractable(false);
  _entrySequence.Kill();
  if (_iconPanel) {
    PlayIconExitSequence(clicked, option);
  } else {
    PlayExitSequence(clicked, option);
  }
}

void ZB_ChoiceHandler::PlayExitSequence(Node* clicked, const ChoiceOption* option) {
  _exitSequence.Kill();
  _exitSequence = Sequence::Create(*this).Unscaled();
  if (clicked) {
    KillTweensOf(*clicked);
    // The press effect's own pop would otherwise write the same scale while the pick squashes and swells.
    if (auto* press = clicked->Get<BtnClickEffect>()) press->CancelTransientScaleAnimation();
    _exitSequence.Append(Sequence::Create(*this)
                             .Append(TweenScale(*clicked, HOLD_SQUASH_SCALE, HOLD_SQUASH_SECONDS).Ease(OutQuad))
                             .Append(TweenScale(*clicked, SELECTED_CHOICE_HOLD_SCALE, HOLD_SWELL_SECONDS)
                                         .Ease(OutBack{HOLD_SWELL_OVERSHOOT})));
    ApplySelectedOutlineEffect(*clicked);
  } else {
    // Stands in for the squash and swell, 0.26 s, so the others keep their timing when there is no
    // node to animate.
    _exitSequence.AppendInterval(HOLD_SQUASH_SECONDS + HOLD_SWELL_SECONDS);
  }
  _exitSequence.AppendInterval(HOLD_INTERVAL);
  int order = 0;
  // Runs from the last button to the first and counts only the others. With three and the middle
  // one picked, the last starts at 0.64 s and the first at 0.74 s.
  for (size_t index = _spawnedButtons.size(); index-- > 0;) {
    Node* other = _spawnedButtons[index].Get();
    if (!other || other == clicked) continue;
    const float at = OTHERS_FIRST_AT + OTHERS_STAGGER * static_cast<float>(order++);
    _exitSequence.Insert(at, TweenScale(*other, OTHERS_POP_SCALE, OTHERS_POP_SECONDS).Ease(OutQuad))
        .Insert(at + OTHERS_POP_SECONDS,
                TweenScaleX(*other, OTHERS_FOLD_SCALE.x, OTHERS_FOLD_SECONDS).Ease(InBack{OTHERS_FOLD_OVERSHOOT}))
        .Insert(at + OTHERS_POP_SECONDS,
                TweenScaleY(*other, OTHERS_FOLD_SCALE.y, OTHERS_FOLD_SECONDS).Ease(InBack{OTHERS_FOLD_OVERSHOOT}))
        .Insert(at + OTHERS_FADE_AT, TweenAlpha(other->GetOrAdd<CanvasGroup>(), 0, OTHERS_FADE_SECONDS).Ease(InQuad));
  }
  _exitSequence.AppendInterval(RETURN_INTERVAL);
  if (clicked) _exitSequence.Append(TweenScale(*clicked, 1, RETURN_SECONDS).Ease(OutExpo));
  Ref<Node> keep = clicked;
  // Cleanup comes before the report: the callback may call Show, and a cleanup after that would
  // destroy the new buttons.
  _exitSequence.OnComplete([this, keep, option] {
    CleanupAfterSelection(keep.Get());
    OnPicked onPicked = std::exchange(_onPicked, nullptr);
    if (onPicked) onPicked(option);
  });
}

void ZB_ChoiceHandler::PlayIconExitSequence(Node* clicked, const ChoiceOption* option) {
  _exitSequence.Kill();
  _exitSequence = Sequence::Create(*this).Unscaled();
  // The others are shrunk and switched off rather than destroyed, because they are part of the
  // panel, which stays.
  for (const Ref<Node>& root : _spawnedButtons) {
    if (!root || root.Get() == clicked) continue;
    KillTweensOf(*root);
    _exitSequence.Insert(iconExitShrinkDelay, TweenScale(*root, 0, iconExitShrinkDuration).Ease(iconExitShrinkEase));
    Ref<Node> other = root;
    _exitSequence.InsertCallback(iconExitShrinkDelay + iconExitShrinkDuration + iconExitDisableDelay, [other] {
      if (other) other->SetActive(false);
    });
  }
  if (clicked) {
    KillTweensOf(*clicked);
    // The tweens killed above may have stopped part-way, so the pick is put in its resting pose
    // before the punches play on it.
    clicked->SetScale(1);
    clicked->SetRotation(0);
    if (iconSelectedPopScale > 0) {
      _exitSequence.Insert(0, PunchScale(*clicked, Vec2(iconSelectedPopScale), iconSelectedPopDuration,
                                         iconSelectedPopVibrato, iconSelectedPopElasticity));
    }
    if (iconSelectedWiggleAngle > 0) {
      _exitSequence.Insert(0, PunchRotation(*clicked, iconSelectedWiggleAngle, iconSelectedPopDuration,
                                            iconSelectedWiggleVibrato, iconSelectedWiggleElasticity));
    }
  }
  _exitSequence.AppendInterval(iconExitHold);
  Ref<Node> keep = clicked;
  _exitSequence.OnComplete([this, keep, option] {
    if (keep) {
      keep->SetScale(1);
      keep->SetRotation(0);
    }
    CleanupAfterSelection(keep.Get());
    OnPicked onPicked = std::exchange(_onPicked, nullptr);
    if (onPicked) onPicked(option);
  });
}

void ZB_ChoiceHandler::CleanupAfterSelection(Node* keep) {
  if (_iconPanel) {
    // The panel with the pick stays on screen until the next choice or a clear.
    _iconPanel->SetInteractable(false);
    _spawnedButtons.clear();
    return;
  }
  for (size_t index = _spawnedButtons.size(); index-- > 0;) {
    Node* button = _spawnedButtons[index].Get();
    if (button && button != keep) button->Destroy();
  }
  _spawnedButtons.clear();
  // The pick stays in the chat as a record of it, outside the list, until a clear.
  if (keep) {
    // Once off the list the pick is out of reach of SetButtonsInteractable, so it is locked here
    // directly.
    if (auto* button = keep->Get<ZB_ChoiceButton>()) button->SetInteractable(false);
  }
}

void ZB_ChoiceHandler::PlayLocalDiamondPulse(Node* source) {
  if (!source) return;
  if (ZB_LocalHudFeedbackBridge* bridge = ZB_LocalHudFeedbackBridge::Find()) bridge->PlayDiamondPulse(source);
}

// Tries the classic button's gem icon or badge, then the icon panel's gem, and settles for the
// clicked node, so only a missing node gives null.
Node* ZB_ChoiceHandler::ResolveDiamondFeedbackSource(Node* clicked) const {
  if (!clicked) return nullptr;
  if (auto* button = clicked->Get<ZB_ChoiceButton>()) {
    if (Node* gem = button->GemSourceRect()) return gem;
  }
  if (_iconPanel) {
    if (Node* gem = _iconPanel->GetGemSourceRect(clicked)) return gem;
  }
  return clicked;
}

Node* ZB_ChoiceHandler::ResolveStatCostFeedbackTarget(std::string_view name, Node* clicked) const {
  if (!clicked) return nullptr;
  if (auto* button = clicked->Get<ZB_ChoiceButton>()) {
    if (Node* chip = button->GetStatCostTarget(name)) return chip;
  }
  if (_iconPanel) {
    if (Node* icon = _iconPanel->GetStatCostTarget(clicked, name)) return icon;
  }
  return clicked;
}

}  // namespace lorimend
