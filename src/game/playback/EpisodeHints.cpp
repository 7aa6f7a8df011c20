/*
 * Points a hand at the control the player seems to miss, and tells others which text the beat on
 * screen carries. Once a frame two separate idle timers run against the same limit, one while the
 * gate waits for a tap and one while it is hidden for a choice. Each timer brings up its hand and
 * then rests; the end of its wait hides the hand and sets the timer back to zero.
 */
#include "game/playback/EpisodeHints.h"

#include "engine/core/DependencyResolver.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "game/hud/HandTutorialAnimationChoice.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/FtuePanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/GameManager.h"
#include "story/StoryClip.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace lorimend {

namespace {

// Empty text counts as blank, since all_of holds over nothing. The cast is needed because isspace
// is undefined for negative values, which a plain char can have for bytes beyond ASCII.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

EpisodeHints::EpisodeHints(ZB_EpisodePlayer& player) : _player(player) {}

float EpisodeHints::IdleHandSeconds() const {
  auto* game = DependencyResolver::Resolve<GameManager>();
  return game ? game->IdleHandSeconds() : DEFAULT_IDLE_HAND_SECONDS;
}

void EpisodeHints::Update(float unscaledDeltaSeconds) {
  UpdateTapHint(unscaledDeltaSeconds);
  UpdateChoiceHint(unscaledDeltaSeconds);
}

void EpisodeHints::UpdateTapHint(float deltaSeconds) {
  if (!_player._gate.IsWaitingForUserTap()) {
    _idleHandTimer = 0;
    _idleHandShown = false;
    HideHand();
    return;
  }
  if (_idleHandShown) return;
  _idleHandTimer += deltaSeconds;
  if (_idleHandTimer < IdleHandSeconds()) return;
  ShowHand();
  _idleHandShown = true;
}

void EpisodeHints::UpdateChoiceHint(float deltaSeconds) {
  HandTutorialAnimationChoice* hand = _player.choiceHand.Get();
  if (!_player._gate.IsHiddenForChoice() || !hand) {
    _choiceIdleTimer = 0;
    if (_choiceHandShown) {
      // Stop is called just once after a Play made here, and only while the hand still exists; the
      // flag drops in both cases, so a later choice starts afresh.
      if (hand) hand->Stop();
      _choiceHandShown = false;
    }
    return;
  }
  if (_choiceHandShown) return;
  _choiceIdleTimer += deltaSeconds;
  if (_choiceIdleTimer < IdleHandSeconds()) return;
  hand->Play();
  _choiceHandShown = true;
}

void EpisodeHints::ShowHand() {
  if (FtuePanel::AnyVisible()) {
    HideHand();
    return;
  }
  const bool autoPlay = _player._gate.IsAutoPlayActive();
  // The other mode's hand is hidden first, so a change of advance mode cannot leave both on
  // screen.
  SetHandShown(!autoPlay, false);
  SetHandShown(autoPlay, true);
}

void EpisodeHints::HideHand() {
  SetHandShown(false, false);
  SetHandShown(true, false);
}

void EpisodeHints::SetHandShown(bool autoPlayHand, bool shown) {
  Node* hand = autoPlayHand ? _player.handTutorialAutoPlay.Get() : _player.handTutorial.Get();
  if (!hand) return;
  if (!shown) {
    if (hand->ActiveSelf()) hand->SetActive(false);
    return;
  }
  if (!hand->ActiveSelf()) hand->SetActive(true);
  Ref<CanvasGroup>& group = autoPlayHand ? _handAutoCg : _handCg;
  if (!group) group = &hand->GetOrAdd<CanvasGroup>();
  // Taps go through the hand to the control it points at.
  group->SetAlpha(1);
  group->SetInteractable(false);
  group->SetBlocksRaycasts(false);
}

std::string EpisodeHints::CurrentBeatDisplayText() const {
  const StoryClip* beat = _player._currentBeatClip;
  if (!beat) return {};
  if (auto* loc = DependencyResolver::Resolve<LocalizationManager>()) {
    std::string title = loc->GetTitle(beat);
    return IsBlank(title) ? loc->GetText(beat) : title;
  }
  return IsBlank(beat->title) ? beat->text : beat->title;
}

}  // namespace lorimend
