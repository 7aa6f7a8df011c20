/*
 * Each frame moves the bar towards a target drawn from the start-up pipeline, the download signal
 * and a timed creep, and starts the fade once an end was seen and the bar is full. Signals and the
 * public hook only set fields; Update acts on them. _videoStarted doubles as the general end mark,
 * since stalls and panels set it too. A second instance destroys its node in OnCreate, and its
 * other callbacks return early.
 */
#include "game/boot/BootLoadingProgress.h"

#include "engine/core/Clock.h"
#include "engine/motion/Easing.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"
#include "game/playback/ZB_EpisodePlayer.h"

#include <algorithm>

namespace lorimend {
namespace {

constexpr float BG_BREATH_SCALE = 1.08f;
constexpr float BG_BREATH_SECONDS = 8;
constexpr float TEXT_DIM_ALPHA = 0.55f;
constexpr float TEXT_PULSE_SECONDS = 0.9f;
constexpr float FULL_FILL = 0.999f;
constexpr float FADE_DELAY_SECONDS = 0.15f;
constexpr float FADE_SECONDS = 0.3f;
constexpr int FOREVER = -1;

bool NoInternetShown() { return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<NoInternet>(); }

bool EndPanelShown() {
  auto& shown = BootLoadingProgress::endPanelShown;
  return shown && shown();
}

}  // namespace

void BootLoadingProgress::OnCreate() {
  if (_instance && _instance.Get() != this) {
    // The later callbacks check this flag, because a duplicate returns before _cg and the other
    // pointers are set.
    _duplicate = true;
    GetNode().Destroy();
    return;
  }
  _instance = *this;
  SceneManager::Get().KeepAcrossScenes(GetNode());
  if (auto* canvas = GetNode().Get<Canvas>()) canvas->SetSortOrder(SORT_ORDER);
  _cg = &GetNode().GetOrAdd<CanvasGroup>();
  _cg->SetAlpha(1);
  _cg->SetBlocksRaycasts(true);
  _bg = GetNode().FindDescendant("BG", true);
  if (Node* text = GetNode().FindDescendant("LoadingText", true)) _loadingTextCg = &text->GetOrAdd<CanvasGroup>();
  ChapterBundleManager::OnFetchProgress().Connect(*this, [this](float progress) { OnFetchProgress(progress); });
  ZB_EpisodePlayer::OnVideoPlaying.Connect(*this, [this](float) { _videoStarted = true; });
}

void BootLoadingProgress::OnEnable() {
  if (_duplicate) return;
  _shown = 0;
  if (fillImage) fillImage->SetFillAmount(0);
  if (_bg) {
    KillTweensOf(*_bg);
    _bgBaseScale = _bg->Scale();
    TweenScale(*_bg, _bgBaseScale * BG_BREATH_SCALE, BG_BREATH_SECONDS)
        .Ease(InOutSine)
        .Loops(FOREVER, LoopType::Yoyo)
        .Unscaled()
        .Owner(GetNode());
  }
  if (_loadingTextCg) {
    KillTweensOf(*_loadingTextCg);
    _loadingTextCg->SetAlpha(1);
    TweenAlpha(*_loadingTextCg, TEXT_DIM_ALPHA, TEXT_PULSE_SECONDS)
        .Ease(InOutSine)
        .Loops(FOREVER, LoopType::Yoyo)
        .Unscaled()
        .Owner(GetNode());
  }
}

void BootLoadingProgress::OnFetchProgress(float progress) {
  progress = std::clamp(progress, 0.f, 1.f);
  // Only a rise counts, so repeated or falling reports neither move the bar back nor put off the
  // stall timeout.
  if (progress <= _fetch) return;
  _fetch = progress;
  _lastFetchTime = Clock::Get().RealSeconds();
}

float BootLoadingProgress::Target(double now) {
  if (_videoStarted) return 1;
  if (!LibraryBootPrep::IsReady()) return LibraryBootPrep::Progress() * BootShare;
  // The first pass after the pipeline is ready starts the stall clock, so time spent in the
  // pipeline does not count.
  if (_readyAt < 0) {
    _readyAt = now;
    if (_lastFetchTime < 0) _lastFetchTime = now;
  }
  // With the pipeline ready at 90 s and the last rise at 100 s, the stall is seen after 145 s.
  if (EndPanelShown() || now - std::max(_readyAt, _lastFetchTime) > StallTimeoutSeconds || NoInternetShown()) {
    _videoStarted = true;
    return 1;
  }
  // The creep gains 0.04 per second up to 0.95, so alone it holds the bar at 0.985, below the full
  // mark. A fetch of 0.5 with a creep of 0.2 gives a target of 0.85.
  _creep = std::min(_creep + FrameTime::UnscaledDelta() * CreepSpeed, CreepCap);
  return BootShare + (1 - BootShare) * std::max(_fetch, _creep);
}

void BootLoadingProgress::Update() {
  if (_duplicate || _hiding) return;
  float target = Target(Clock::Get().RealSeconds());
  float step = FrameTime::UnscaledDelta() * FillSpeed;
  // Lands on the target once it is within one step, since a full step would overshoot and make the
  // bar jitter. At 0.9 per second an empty bar fills in about 1.1 s.
  _shown = std::abs(target - _shown) <= step ? target : _shown + (target > _shown ? step : -step);
  if (fillImage) fillImage->SetFillAmount(_shown);
  if (_videoStarted && _shown >= FULL_FILL) BeginHiding();
}

void BootLoadingProgress::BeginHiding() {
  _hiding = true;
  // Stops blocking input at once, before the delayed fade has run.
  _cg->SetBlocksRaycasts(false);
  KillTweensOf(*_cg);
  TweenAlpha(*_cg, 0, FADE_SECONDS)
      .Ease(InQuad)
      .Delay(FADE_DELAY_SECONDS)
      .Unscaled()
      .Owner(GetNode())
      .OnComplete([this] { GetNode().Destroy(); });
}

void BootLoadingProgress::OnDestroy() {
  if (_duplicate) return;
  if (_instance.Get() == this) _instance = nullptr;
  if (_bg) KillTweensOf(*_bg);
  if (_loadingTextCg) KillTweensOf(*_loadingTextCg);
  if (_cg) KillTweensOf(*_cg);
}

}  // namespace lorimend
