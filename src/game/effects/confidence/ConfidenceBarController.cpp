#include "game/effects/confidence/ConfidenceBarController.h"

#include "engine/core/Approximately.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/motion/TweenTargets.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "services/core/ServicePreferences.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace lorimend {
namespace {

constexpr float HALF_RANGE = ConfidenceBarController::MID_VALUE - ConfidenceBarController::MIN_VALUE;
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

float ClampValue(float value) {
  return std::clamp(value, ConfidenceBarController::MIN_VALUE, ConfidenceBarController::MAX_VALUE);
}

// The store the program handed over at start; none in a program that runs without one.
Preferences* Store() {
  try {
    return &services::ServicePreferences::Get();
  } catch (const std::logic_error&) {
    return nullptr;
  }
}

Vec2 WorldPosition(const Node& node) { return Apply(node.LocalToWorld(), {0, 0}); }

// The anchored position that puts the node's pivot on a point of the world as things stand now.
Vec2 AnchoredTarget(const Node& node, Vec2 world) {
  const Node* parent = node.Parent();
  if (!parent) return node.AnchoredPosition();
  const Affine toParent = parent->WorldToLocal();
  return node.AnchoredPosition() + (Apply(toParent, world) - Apply(toParent, WorldPosition(node)));
}

void SetWorldPosition(Node& node, Vec2 world) { node.SetAnchoredPosition(AnchoredTarget(node, world)); }

}  // namespace

// ---- Value and storage

void ConfidenceBarController::SetFillProgress(float value) { SetFillProgress(value, true, true); }

void ConfidenceBarController::SetFillProgress(float value, bool animate) { SetFillProgress(value, animate, true); }

void ConfidenceBarController::SetFillProgress(float value, bool animate, bool persistValue) {
  if (std::isnan(value)) {
    Log::Error("[ConfidenceBarController] Ignored a confidence value that is not a number; the bar keeps {}.",
               ShortestText(fillProgress));
    return;
  }
  _valueSetByCaller = true;
  fillProgress = ClampValue(value);
  ApplyFillProgress(fillProgress, animate);
  if (persistValue) SaveFillProgress(fillProgress);
}

void ConfidenceBarController::SetStorageKey(std::string_view key, bool reloadSavedValue) {
  if (IsBlank(key)) return;
  storageKey = std::string(key);
  if (reloadSavedValue) RefreshFromSavedValue();
}

void ConfidenceBarController::RefreshFromSavedValue() {
  _valueSetByCaller = true;
  fillProgress = LoadSavedProgress();
  ApplyFillProgress(fillProgress, false);
}

float ConfidenceBarController::LoadSavedProgress() const {
  Preferences* store = Store();
  if (IsBlank(storageKey) || !store) return ClampValue(defaultSavedValue);
  const float stored = store->GetFloat(storageKey, defaultSavedValue);
  return ClampValue(std::isnan(stored) ? defaultSavedValue : stored);
}

void ConfidenceBarController::SaveFillProgress(float value) {
  Preferences* store = Store();
  if (IsBlank(storageKey) || !store) return;
  store->SetFloat(storageKey, ClampValue(value));
  store->Flush();
}

// ---- Lifecycle

void ConfidenceBarController::OnEnable() {
  _tickerBaseScale = ResolveTickerBaseScale();
  if (tickerToMove) tickerToMove->SetScale(_tickerBaseScale);
  _widgetBaseScale = GetNode().Scale();
  SetUpdatingIndicatorVisible(false);
  ApplyFillProgress(fillProgress, false);
}

void ConfidenceBarController::OnStart() {
  // A value handed over before the first frame (the tracker's, which lives in the save) stands; the bar's own copy
  // is only the starting point of a bar nobody drives.
  if (_valueSetByCaller) return;
  fillProgress = LoadSavedProgress();
  ApplyFillProgress(fillProgress, false);
}

void ConfidenceBarController::Update() {
  // A move whose ticker went away dies without completing: what its end would have undone is undone here.
  if (_moveRunning && !_moveTween.IsActive()) SettleInterruptedMove();
  // Not a number never compares as applied, and would restart the move every frame.
  if (std::isnan(fillProgress)) fillProgress = _lastAppliedFill < 0 ? ClampValue(defaultSavedValue) : _lastAppliedFill;
  // Compared as it would be applied: a value written outside 0..100 would otherwise restart the move every frame.
  if (!Approximately(ClampValue(fillProgress), _lastAppliedFill)) ApplyFillProgress(fillProgress, true);
}

void ConfidenceBarController::OnDisable() {
  KillTweens();
  _glowLit = false;
  if (_screenFeedback) _screenFeedback->End();
  SetUpdatingIndicatorVisible(false);
  RestoreRestScales();
}

void ConfidenceBarController::OnDestroy() {
  KillTweens();
  RestoreRestScales();
}

// ---- Applying a value

Vec2 ConfidenceBarController::TargetFor(float value) const {
  const bool lowerHalf = value <= MID_VALUE;
  const Vec2 from = WorldPosition(lowerHalf ? *leftPoint : *middlePoint);
  const Vec2 to = WorldPosition(lowerHalf ? *middlePoint : *rightPoint);
  const float fraction = std::clamp(lowerHalf ? value / HALF_RANGE : (value - MID_VALUE) / HALF_RANGE, 0.0f, 1.0f);
  return from + (to - from) * fraction;
}

void ConfidenceBarController::ApplyFillProgress(float value, bool animate) {
  if (!tickerToMove || !leftPoint || !middlePoint || !rightPoint) {
    if (_moveRunning || _glowLit || IsFeedbackPending()) SettleInterruptedMove();
    return;
  }
  const float previous = _lastAppliedFill;
  _lastAppliedFill = ClampValue(value);
  const Vec2 target = TargetFor(_lastAppliedFill);
  Node& ticker = *tickerToMove;
  // Taken now, while the points and the ticker stand as the target was measured: a swell in progress is undone
  // below.
  const Vec2 anchoredTarget = AnchoredTarget(ticker, target);
  const float distance = glm::length(target - WorldPosition(ticker));
  const bool immediate = !animate || Approximately(distance, 0);

  KillTweens();
  RestoreRestScales();

  if (immediate) {
    // A glow this bar lit belongs to the move just cut short; left alone it would pulse with nothing to end it. A new
    // move keeps it, and its own end puts it out.
    EndOwnGlow();
    ticker.SetAnchoredPosition(anchoredTarget);
    RestoreRestScales();
    SyncUpdatingIndicatorToTicker();
    SetUpdatingIndicatorVisible(false);
    UpdateLabelColors();
    return;
  }

  const bool isIncreasing = previous < 0 || _lastAppliedFill >= previous;
  BeginMoveFeedbackWithTicker(isIncreasing);
  SyncUpdatingIndicatorToTicker();
  SetUpdatingIndicatorVisible(true);
  _scaleTween = TweenScale(GetNode(), _widgetBaseScale * widgetScaleMultiplier, scaleUpDuration)
                    .Delay(animationStartDelay)
                    .Ease(scaleUpEase)
                    .Owner(*this);
  // The move runs in the ticker's own parent space: the swell scales the widget around it meanwhile, and a move
  // toward a point fixed in the world would leave the ticker short of its value once the widget settles.
  _moveTween = TweenAnchoredPosition(ticker, anchoredTarget, moveDuration)
                   .Owner(*this)
                   .Delay(animationStartDelay)
                   .Ease(moveEase)
                   .OnUpdate([this] {
                     SyncUpdatingIndicatorToTicker();
                     UpdateLabelColors();
                   })
                   .OnComplete([this] { OnMoveComplete(); });
  _moveRunning = true;
}

void ConfidenceBarController::OnMoveComplete() {
  _moveRunning = false;
  _scaleTween.Kill();
  _scaleTween =
      TweenScale(GetNode(), _widgetBaseScale, scaleDownDuration).Ease(scaleDownEase).Owner(*this).OnComplete([this] {
        SetUpdatingIndicatorVisible(false);
      });
  _glowLit = false;
  if (_screenFeedback) _screenFeedback->End();
  SyncUpdatingIndicatorToTicker();
  UpdateLabelColors();
}

void ConfidenceBarController::KillTweens() {
  _moveRunning = false;
  _moveTween.Kill();
  _scaleTween.Kill();
  _screenFeedbackStartTween.Kill();
}

void ConfidenceBarController::SettleInterruptedMove() {
  KillTweens();
  EndOwnGlow();
  SetUpdatingIndicatorVisible(false);
  RestoreRestScales();
}

void ConfidenceBarController::EndOwnGlow() {
  if (!std::exchange(_glowLit, false)) return;
  if (_screenFeedback) _screenFeedback->End();
}

void ConfidenceBarController::RestoreRestScales() {
  GetNode().SetScale(_widgetBaseScale);
  if (tickerToMove) tickerToMove->SetScale(_tickerBaseScale);
}

Vec2 ConfidenceBarController::ResolveTickerBaseScale() const {
  for (const Ref<Node>& source : {middlePoint, leftPoint, rightPoint, tickerToMove}) {
    if (source) return source->Scale();
  }
  return {1, 1};
}

// ---- Indicator and labels

void ConfidenceBarController::SetUpdatingIndicatorVisible(bool visible) {
  if (sliderValueUpdating && sliderValueUpdating->ActiveSelf() != visible) sliderValueUpdating->SetActive(visible);
}

void ConfidenceBarController::SyncUpdatingIndicatorToTicker() {
  if (sliderValueUpdating && tickerToMove) SetWorldPosition(*sliderValueUpdating, WorldPosition(*tickerToMove));
}

float ConfidenceBarController::GetDistanceToLabel(const Label* label) const {
  if (!label || !tickerToMove) return std::numeric_limits<float>::max();
  return glm::length(WorldPosition(label->GetNode()) - WorldPosition(*tickerToMove));
}

Label* ConfidenceBarController::GetClosestLabel() const {
  if (!tickerToMove) return nullptr;
  const float left = GetDistanceToLabel(leftText.Get());
  const float middle = GetDistanceToLabel(middleText.Get());
  Label* closest = middle < left ? middleText.Get() : leftText.Get();
  const float closestDistance = std::min(middle, left);
  return GetDistanceToLabel(rightText.Get()) < closestDistance ? rightText.Get() : closest;
}

void ConfidenceBarController::UpdateLabelColors() {
  const Label* closest = GetClosestLabel();
  for (Label* label : {leftText.Get(), middleText.Get(), rightText.Get()}) {
    if (label) SetLabelColor(label, label == closest ? activeTextColor : inactiveTextColor);
  }
}

void ConfidenceBarController::SetLabelColor(Label* label, const Color& color) {
  if (label) label->SetColor(color);
}

// ---- The glow

ConfidenceScreenFeedback* ConfidenceBarController::ResolveScreenFeedback() {
  if (!_screenFeedback) _screenFeedback = SceneManager::Get().FindFirst<ConfidenceScreenFeedback>(true);
  return _screenFeedback.Get();
}

void ConfidenceBarController::BeginMoveFeedbackWithTicker(bool isIncreasing) {
  ResolveScreenFeedback();
  _screenFeedbackStartTween = Sequence::Create(*this)
                                  .AppendInterval(animationStartDelay)
                                  .AppendCallback([this, isIncreasing] {
                                    if (!TryClaimSharedMoveFeedback()) return;
                                    PlayMoveFeedback(isIncreasing);
                                    if (!_screenFeedback) return;
                                    _glowLit = true;
                                    _screenFeedback->Begin(isIncreasing);
                                  })
                                  .Unscaled()
                                  .KillWhenInactive(GetNode());
}

void ConfidenceBarController::PlayMoveFeedback(bool isIncreasing) { OnMoveFeedback.Emit(isIncreasing); }

bool ConfidenceBarController::TryClaimSharedMoveFeedback() {
  const double now = FrameTime::UnscaledTime();
  if (now - _lastMoveFeedbackTime < SHARED_FEEDBACK_THROTTLE_SECONDS) return false;
  _lastMoveFeedbackTime = now;
  return true;
}

}  // namespace lorimend
