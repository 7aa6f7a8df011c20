/*
 * The button moves between a loading state and an armed state. The Show methods arm it with a
 * callback, a short delay then makes it tappable, and a tap consumes the callback and plays the
 * click effect. Fade handles the loading, disabled and text groups, while _isLoadingState keeps
 * progress reports from enabling a button that has not been armed. Language and theme listeners
 * last from enable to disable, and both end in restyling parts of the button.
 */
#include "game/hud/NextButton.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Wait.h"
#include "engine/motion/Easing.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/locale/LocalizationManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/GameData.h"
#include "game/state/save/UserDataManager.h"
#include "game/themes/ThemeBinding.h"
#include "game/themes/ThemeManifest.h"
#include "game/themes/ThemeService.h"
#include "game/themes/ThemeSlotKeys.h"
#include "game/themes/ThemeTextStyleApplier.h"

#include <algorithm>
#include <cmath>

namespace lorimend {

namespace {

// A fade to nothing that ended this close to 0 switches its object off.
constexpr float FADED_OUT_ALPHA = 0.001f;
constexpr float FULL_PROGRESS_PERCENT = 100;
// The label's style is authored once, for every language.
constexpr std::string_view THEME_LANGUAGE = "en";

// Adds the canvas group when the node lacks one; a missing node gives null, which Fade accepts.
CanvasGroup* GroupOf(Node* node) { return node ? &node->GetOrAdd<CanvasGroup>() : nullptr; }

}  // namespace

// False during the ready delay, when a callback is already set but the button does not yet take
// taps.
bool NextButton::IsAwaitingTap() const { return button && button->Interactable() && static_cast<bool>(_tapCallback); }

void NextButton::ShowStart(std::function<void()> onTap) { Arm(std::move(onTap), true); }
void NextButton::ShowNext(std::function<void()> onTap) { Arm(std::move(onTap)); }
void NextButton::ShowNextScene(std::function<void()> onTap) { Arm(std::move(onTap)); }
void NextButton::ShowEndEpisode(std::function<void()> onTap) { Arm(std::move(onTap)); }

void NextButton::OnCreate() {
  _loadingCg = GroupOf(LoadingAnim.Get());
  _disabledCg = GroupOf(disabledImage ? &disabledImage->GetNode() : nullptr);
  _textCg = GroupOf(buttonText.Get());
  if (buttonText) _textLabel = buttonText->FindInChildren<Label>(true);
  if (startLook) _startLabel = startLook->FindInChildren<Label>(true);
  _fxTf = button ? &button->GetNode() : &GetNode();
  // The resting scale, read before any click effect has changed it.
  _fxScale = _fxTf->Scale();
  if (button) button->Clicked.Connect(*this, [this] { HandleTap(); });
  EnterLoadingState();
}

void NextButton::OnEnable() {
  if (!enabledImage) enabledImage = GetNode().Get<Image>();
  // A second try for a label that was not found among the children at creation.
  if (buttonText && !_textLabel) _textLabel = buttonText->FindInChildren<Label>(true);
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (_loc && !_locSubscribed) {
    _languageConnection = _loc->OnLanguageChanged([this] { ApplyLabelStyle(); });
    _locSubscribed = true;
  }
  ApplyLabelStyle();
  ThemeBinding::For(this)
      .Text(_textLabel.Get(), ThemeTextSlotKey::NextButtonText, THEME_LANGUAGE)
      .Text(_startLabel.Get(), ThemeTextSlotKey::NextButtonText, THEME_LANGUAGE)
      .Sprite(enabledImage.Get(), ThemeSpriteSlotKey::NextButtonEnabled)
      .Sprite(disabledImage.Get(), ThemeSpriteSlotKey::NextButtonDisabled);
  _themeConnection = ThemeService::ActiveThemeChanged().Connect([this] { ApplyThemeTint(); });
  // The connection above reports later changes, so the theme already active has to be applied
  // here.
  ApplyThemeTint();
}

void NextButton::OnDisable() {
  CancelReadyDelay();
  // Killing the sequence also puts the resting scale back, so the button does not return half
  // squashed.
  KillClickEffect();
  _loadingFadeTween.Kill();
  _disabledFadeTween.Kill();
  _textFadeTween.Kill();
  ThemeBinding::Release(this);
  _languageConnection.Disconnect();
  _themeConnection.Disconnect();
  _locSubscribed = false;
}

void NextButton::SetVisible(bool visible) {
  if (canvasGroup) {
    canvasGroup->SetAlpha(visible ? 1 : 0);
    canvasGroup->SetInteractable(visible);
    canvasGroup->SetBlocksRaycasts(visible);
  }
  // Showing restores the canvas group and nothing else. Hiding also drops the callback, so the
  // button needs arming again before a tap can lead anywhere.
  if (visible) return;
  CancelReadyDelay();
  _tapCallback = nullptr;
  SetButtonInteractable(false);
}

// Gives the same look as the loading state but leaves _isLoadingState as it was, so
// ShowProgressFill may still act on the button afterwards.
void NextButton::Hide() {
  CancelReadyDelay();
  _tapCallback = nullptr;
  SetButtonInteractable(false);
  Fade(_textFadeTween, _textCg, 0);
  Fade(_loadingFadeTween, _loadingCg, 1);
  Fade(_disabledFadeTween, _disabledCg, 1);
  ApplyLabelStyle();
}

void NextButton::ShowProgressFill(float pct) {
  // In the loading state no callback has been armed yet, so progress must not bring up the text or
  // enable the button.
  if (_isLoadingState) return;
  Fade(_textFadeTween, _textCg, 1);
  ApplyLabelStyle();
  // Partial progress keeps the button disabled: 99 gives 0.99, and 100 or more is clamped to 1 and
  // enables it.
  SetButtonInteractable(std::clamp(pct / FULL_PROGRESS_PERCENT, 0.f, 1.f) >= 1);
}

void NextButton::HideProgress() { EnterLoadingState(); }

void NextButton::HandleTap() {
  if (button && !button->Interactable()) return;
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->PlayNextButtonClick(HapticCue::RigidImpact);
  if (auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>())
    AnalyticsLocal::NextPressed(player->CurrentChapter(), player->CurrentSceneIndex());
  // The callback is taken out and the button disabled before the call, because the callback may
  // arm the button again. Clearing afterwards would wipe the new callback, and a second tap would
  // otherwise run the old one twice.
  auto callback = std::exchange(_tapCallback, nullptr);
  SetButtonInteractable(false);
  if (callback) callback();
  if (clickParticles) {
    clickParticles->Stop(ParticleStop::EmittingAndClear);
    clickParticles->Play();
  }
  PlayClickEffect();
}

void NextButton::Arm(std::function<void()> onTap, bool startsSegment) {
  _tapCallback = std::move(onTap);
  // The next look gives way to the start look if there is one; without a start look, a segment
  // start shows the next look.
  if (nextLook) nextLook->SetActive(!startsSegment || !startLook);
  if (startLook) startLook->SetActive(startsSegment);
  _isLoadingState = false;
  // A delay left from an earlier arming would enable the button too early for this one.
  CancelReadyDelay();
  SetButtonInteractable(false);
  Fade(_loadingFadeTween, _loadingCg, 0);
  Fade(_disabledFadeTween, _disabledCg, 0);
  Fade(_textFadeTween, _textCg, 1);
  ApplyLabelStyle();
  _readyDelay = Run(ReadyLater());
}

// The hand is offered after the button takes taps, so it does not point at a button that ignores
// them. Hiding, disabling or arming again within READY_DELAY cancels both steps.
Task<> NextButton::ReadyLater() {
  co_await RealSeconds(READY_DELAY);
  SetButtonInteractable(true);
  OfferTutorialHand();
}

void NextButton::EnterLoadingState() {
  CancelReadyDelay();
  // Stays set until Arm clears it.
  _isLoadingState = true;
  SetButtonInteractable(false);
  Fade(_textFadeTween, _textCg, 0);
  Fade(_loadingFadeTween, _loadingCg, 1);
  Fade(_disabledFadeTween, _disabledCg, 1);
  ApplyLabelStyle();
}

void NextButton::ApplyLabelStyle() {
  for (const Ref<Label>& label : {_textLabel, _startLabel}) {
    if (!label) continue;
    if (_loc) _loc->ApplyTextSettings(label.Get(), true);
    // Applied after the language settings, so the theme has the last word on whatever both of them
    // set.
    ThemeTextStyleApplier::Apply(label.Get(), ThemeTextSlotKey::NextButtonText, THEME_LANGUAGE);
  }
}

void NextButton::ApplyThemeTint() {
  const auto style = ThemeService::FindTextStyle(ThemeTextSlotKey::NextButtonText);
  // Without a colour override the images keep the colour they have, including a tint from an
  // earlier theme.
  if (!style || !style->hasColorOverride) return;
  const Color tint = style->ParsedColor(Color::White());
  for (const Ref<Image>& image : tintImages)
    if (image) image->SetColor(tint);
}

void NextButton::Fade(Tween& tween, const Ref<CanvasGroup>& group, float target) {
  // The previous fade is killed first, so two tweens never pull the same alpha in different
  // directions.
  tween.Kill();
  if (!group) return;
  Node& node = group->GetNode();
  // An earlier fade-out may have switched the object off, and it has to be active to be seen
  // fading in.
  if (target > 0 && !node.ActiveSelf()) node.SetActive(true);
  tween = TweenAlpha(*group, target, TRANSITION_DUR).Ease(OutSine);
  if (target > 0) return;
  tween = tween.OnComplete([faded = group] {
    // The alpha is checked again on completion so that a group made visible in the meantime is not
    // switched off. The captured Ref covers a group destroyed during the fade.
    if (faded && faded->Alpha() <= FADED_OUT_ALPHA) faded->GetNode().SetActive(false);
  });
}

void NextButton::CancelReadyDelay() {
  _readyDelay.Stop();
  _readyDelay = {};
}

void NextButton::SetButtonInteractable(bool interactable) {
  if (button) button->SetInteractable(interactable);
}

void NextButton::OfferTutorialHand() {
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  // Without save data the count reads as 0, so the hand is offered without being recorded. With a
  // limit of 3, stored counts 0, 1 and 2 offer it and 3 does not.
  const int shown = save ? save->Data().firstTime.nextHandShownCount : 0;
  if (shown >= handMaxShowCount) return;
  if (auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>()) player->ShowHand();
  if (!save) return;
  save->Data().firstTime.nextHandShownCount = shown + 1;
  save->SaveData();
}

void NextButton::PlayClickEffect() {
  // Killing first restores the resting scale through OnKill. Otherwise a tap during the squash
  // would record the squashed size as the new resting scale, and the button would drift with each
  // quick tap.
  KillClickEffect();
  if (!_fxTf) return;
  Node& node = *_fxTf;
  _fxScale = node.Scale();
  const Vec2 base = _fxScale;
  _clickSeq =
      Sequence::Create(*this)
          .Unscaled()
          .KillWhenInactive(GetNode())
          .Append(TweenScale(node, {base.x * CLICK_SQUASH_X, base.y * CLICK_SQUASH_Y}, CLICK_SQUASH_DUR).Ease(OutQuad))
          .Append(TweenScale(node, {base.x * CLICK_POP_X, base.y * CLICK_POP_Y}, CLICK_POP_DUR).Ease(OutQuad))
          .Append(TweenScale(node, base, CLICK_SETTLE_DUR).Ease(OutBack{CLICK_OVERSHOOT}))
          .OnKill([this] {
            // Reads _fxScale when the sequence is killed, so an interrupted effect ends at the
            // resting scale and not at a midway size.
            if (_fxTf) _fxTf->SetScale(_fxScale);
          });
}

void NextButton::KillClickEffect() { _clickSeq.Kill(); }

}  // namespace lorimend
