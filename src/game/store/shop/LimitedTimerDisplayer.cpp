/*
 * Runs a countdown badge from episode signals and saved offer data. StartUp waits for the save
 * data, then either sets _blocked or loads the settings and the deadline and sets _ready. Each
 * episode start launches Flow, which waits for one of those two flags, so an episode that begins
 * early is held rather than lost. Flow then waits, slides the badge in, keeps it up and slides it
 * out; an episode end or a switch-off cuts it short. _isVisible tells the slides, the taps and
 * StopFlow which state the badge is in.
 */
#include "game/store/shop/LimitedTimerDisplayer.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Wait.h"
#include "engine/motion/Easing.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/hud/ButtonHaptics.h"
#include "game/panels/UIManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/shop/LimitedTimeOffersPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

namespace lorimend {

namespace {

constexpr int64_t SECONDS_PER_DAY = 86'400;
constexpr int64_t SECONDS_PER_HOUR = 3600;
constexpr int64_t SECONDS_PER_MINUTE = 60;

}  // namespace

// Shows the two largest units and drops the rest: 93784 gives "1d 2h", 7384 gives "2h 03m" and 184
// gives "3m 04s". A negative count is raised to zero and gives "0m 00s".
std::string LimitedTimerDisplayer::FormatCompact(int64_t seconds) {
  int64_t remaining = std::max<int64_t>(0, seconds);
  int64_t days = remaining / SECONDS_PER_DAY;
  int64_t hours = (remaining % SECONDS_PER_DAY) / SECONDS_PER_HOUR;
  int64_t minutes = (remaining % SECONDS_PER_HOUR) / SECONDS_PER_MINUTE;
  int64_t secs = remaining % SECONDS_PER_MINUTE;
  if (remaining >= SECONDS_PER_DAY) return fmt::format("{}d {}h", days, hours);
  if (remaining >= SECONDS_PER_HOUR) return fmt::format("{}h {:02}m", hours, minutes);
  return fmt::format("{}m {:02}s", minutes, secs);
}

void LimitedTimerDisplayer::OnCreate() {
  // One badge is enough: a copy placed under another one stands aside for good.
  for (Node* above = GetNode().Parent(); above; above = above->Parent()) {
    // The search begins at the parent, so the badge never takes itself for the other copy.
    if (above->Get<LimitedTimerDisplayer>()) {
      // Set before the switch-off, because OnEnable, OnStart and OnDisable each test it to leave a
      // duplicate alone.
      _disabledAsDuplicate = true;
      SetEnabled(false);
      return;
    }
  }
  if (button) button->Clicked.Connect(*this, [this] { OnTapped(); });
  _rt = GetNode();
  // Both slides return early without a canvas group, so one is added when none was assigned.
  if (!canvasGroup) canvasGroup = &GetNode().GetOrAdd<CanvasGroup>();
  HideAtOnce();
}

void LimitedTimerDisplayer::OnEnable() {
  if (_disabledAsDuplicate) return;
  _started = ZB_EpisodePlayer::OnEpisodeStarted.Connect([this](float) {
    if (_blocked) return;
    // The old flow is stopped first, so two flows never run together and the appear delay starts
    // over with the new episode.
    StopFlow();
    StartFlow();
  });
  _ended = ZB_EpisodePlayer::OnEpisodeEnded.Connect([this](float) { StopFlow(); });
}

void LimitedTimerDisplayer::OnStart() {
  if (!_disabledAsDuplicate) std::ignore = Run(StartUp());
}

void LimitedTimerDisplayer::OnDisable() {
  // Dropping both connections keeps an episode signal from starting a flow on a badge that is
  // switched off.
  _started = {};
  _ended = {};
  // Tasks outlive a switch-off; a flow left waiting would slide the badge back on by itself.
  _flowRoutine.Stop();
  _flowRoutine = {};
  // Killed mid-slide, the badge would stay frozen half on screen; it rests hidden instead.
  _slideTween.Kill();
  if (!_disabledAsDuplicate) HideAtOnce();
}

void LimitedTimerDisplayer::Update() {
  // Before _ready the deadline is still 0, and a refresh would roll one before the configured
  // offer hours are known. Unscaled time keeps the countdown moving whatever the time scale is.
  if (!_ready || FrameTime::UnscaledTime() < _nextTick) return;
  _nextTick = FrameTime::UnscaledTime() + TICK_SECONDS;
  RefreshTimer();
}

// Polls until the user data manager exists and its data is loaded, since both the launch count and
// the deadline come from it.
Task<> LimitedTimerDisplayer::StartUp() {
  co_await Until([this] {
    if (!_udm) _udm = DependencyResolver::Resolve<UserDataManager>();
    return _udm && _udm->IsDataReady();
  });
  if (_udm->LaunchCount() < MIN_LAUNCH_TO_SHOW) {
    // Ends the wait of a flow that is already pending and keeps later episodes from starting one.
    // With a minimum of 2, a launch count of 1 ends here.
    _blocked = true;
    GetNode().SetActive(false);
    co_return;
  }
  GetNode().SetActive(true);
  auto* holder = DependencyResolver::Resolve<Containers>();
  _cfg = holder ? holder->GetConfigContainer() : nullptr;
  // The deadline needs _cfg for its offer hours, so it comes after the lookup. _ready is set last,
  // because Update and Flow go to work as soon as they see it.
  RollDeadline();
  RefreshTimer();
  _nextTick = FrameTime::UnscaledTime() + TICK_SECONDS;
  _ready = true;
}

int LimitedTimerDisplayer::OfferHours() const { return _cfg ? _cfg->LimitedOfferHours() : FALLBACK_OFFER_HOURS; }

float LimitedTimerDisplayer::AppearDelay() const {
  return _cfg ? _cfg->LimitedOfferAppearDelay() : FALLBACK_APPEAR_DELAY;
}

float LimitedTimerDisplayer::StayDuration() const {
  return _cfg ? _cfg->LimitedOfferStayDuration() : FALLBACK_STAY_DURATION;
}

void LimitedTimerDisplayer::RollDeadline() {
  if (!_udm) _udm = DependencyResolver::Resolve<UserDataManager>();
  if (_udm) _deadlineUnix = _udm->GetOrRollLimitedOfferDeadline(OfferHours());
  // Without a positive deadline from the user data, one is counted from now: the fallback of 72
  // hours gives 259200 seconds. The hours are widened before the multiplication so that it runs in
  // 64 bits.
  if (_deadlineUnix <= 0) _deadlineUnix = UnixNow() + static_cast<int64_t>(OfferHours()) * SECONDS_PER_HOUR;
}

void LimitedTimerDisplayer::RefreshTimer() {
  if (!timerText) return;
  int64_t remaining = _deadlineUnix - UnixNow();
  // An offer that has run out is rolled over before the text is written, so the label goes
  // straight to the new countdown.
  if (remaining < 1) {
    RollDeadline();
    remaining = std::max<int64_t>(0, _deadlineUnix - UnixNow());
  }
  timerText->SetText(FormatCompact(remaining));
}

void LimitedTimerDisplayer::StartFlow() { _flowRoutine = Run(Flow()); }

// With the fallback times the badge slides in 45 seconds after the flow gets past its first wait
// and starts to leave 15 seconds later.
Task<> LimitedTimerDisplayer::Flow() {
  co_await Until([this] { return _ready || _blocked; });
  if (_blocked) co_return;
  co_await Seconds(AppearDelay());
  // Update writes the text only every half second, so it is brought up to date just before the
  // badge appears.
  RefreshTimer();
  SlideIn();
  co_await Seconds(StayDuration());
  if (_isVisible) SlideOut();
  _flowRoutine = {};
}

void LimitedTimerDisplayer::StopFlow() {
  _flowRoutine.Stop();
  _flowRoutine = {};
  _slideTween.Kill();
  // A visible badge leaves with its normal slide; otherwise it is put straight into the hidden
  // state.
  if (_isVisible) {
    SlideOut();
  } else {
    // A slide-out cut short would leave the badge half visible.
    HideAtOnce();
  }
}

// Only x moves, so the height set in the layout is kept. Raycasts go off with the alpha, or the
// transparent badge would still catch taps.
void LimitedTimerDisplayer::HideAtOnce() {
  _isVisible = false;
  if (_rt) _rt->SetAnchoredPosition({hiddenX, _rt->AnchoredPosition().y});
  if (canvasGroup) {
    canvasGroup->SetAlpha(0);
    canvasGroup->SetBlocksRaycasts(false);
  }
}

void LimitedTimerDisplayer::SlideIn() {
  if (_isVisible || !_rt || !canvasGroup) return;
  _isVisible = true;
  // A slide-out may still be running; it must end before the start position and alpha are written,
  // or it would go on changing them.
  _slideTween.Kill();
  GetNode().SetActive(true);
  _rt->SetAnchoredPosition({hiddenX, _rt->AnchoredPosition().y});
  canvasGroup->SetAlpha(0);
  canvasGroup->SetBlocksRaycasts(true);
  if (button) button->SetInteractable(true);
  // The fade runs beside the slide and ends first: 0.7 of a 0.7 second slide is 0.49 seconds.
  _slideTween = Sequence::Create(*this)
                    .Unscaled()
                    .Append(TweenX(*_rt, visibleX, slideDuration).Ease(OutBack{SLIDE_IN_OVERSHOOT}))
                    .Join(TweenAlpha(*canvasGroup, 1, FADE_SHARE * slideDuration).Ease(OutSine));
}

void LimitedTimerDisplayer::SlideOut() {
  if (!_isVisible || !_rt || !canvasGroup) return;
  // Cleared when the slide begins, not when it ends, so a badge on its way out no longer reacts to
  // taps and can be called back by SlideIn.
  _isVisible = false;
  _slideTween.Kill();
  canvasGroup->SetBlocksRaycasts(false);
  _slideTween = Sequence::Create(*this)
                    .Unscaled()
                    .Append(TweenX(*_rt, hiddenX, slideDuration).Ease(InBack{SLIDE_OUT_OVERSHOOT}))
                    .Join(TweenAlpha(*canvasGroup, 0, FADE_SHARE * slideDuration).Ease(InSine));
}

void LimitedTimerDisplayer::OnTapped() {
  if (!_isVisible) return;
  ButtonHaptics::Play(HapticCue::Selection, button.Get());
  if (!UIManager::HasInstance()) return;
  UIManager& manager = UIManager::Instance();
  if (!manager.IsPanelActive<LimitedTimeOffersPanel>()) manager.ShowPanel<LimitedTimeOffersPanel>();
}

}  // namespace lorimend
