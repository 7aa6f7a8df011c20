/*
 * Keeps the shop's texts, layout and scroll position in order while the panel is enabled. OnEnable
 * takes the pause, listens for language changes and starts one delayed layout pass; OnDisable
 * undoes all of this and kills a running scroll. OpenAt shows the panel through the manager,
 * waits, then looks the panel up again and hands the position to ScrollTo.
 */
#include "game/store/shop/ShopPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Wait.h"
#include "engine/motion/Easing.h"
#include "engine/motion/TweenTargets.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/ScrollView.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/locale/LocalizationManager.h"
#include "game/locale/LocalizedText.h"
#include "game/panels/UIManager.h"

#include <algorithm>

namespace lorimend {

void ShopPanel::OnEnable() {
  _pause.Take();
  AnalyticsLocal::ShopOpened();
  // The flag is set only once a localization manager was found, so a failed lookup is tried again
  // at the next enabling.
  if (!_locSubscribed) {
    if (LocalizationManager* loc = Loc()) {
      _locConnection = loc->OnLanguageChanged([this] { RefreshTexts(); });
      _locSubscribed = true;
    }
  }
  RefreshTexts();
  _settle.Stop();
  _settle = Run(SettleLateLayout());
}

void ShopPanel::OnDisable() {
  _locConnection = {};
  _locSubscribed = false;
  _settle.Stop();
  _scrollTween.Kill();
  _pause.Release();
}

LocalizationManager* ShopPanel::Loc() {
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  return _loc.Get();
}

void ShopPanel::RefreshTexts() {
  for (LocalizedText* text : GetNode().FindAllInChildren<LocalizedText>(true)) text->Refresh();
  LocalizationManager* loc = Loc();
  if (!loc) return;
  // This pass covers labels without a LocalizedText too, and runs after the refresh so that it
  // works on the new texts.
  for (Label* label : GetNode().FindAllInChildren<Label>(true)) loc->ApplyTextSettings(label, true);
}

Task<> ShopPanel::SettleLateLayout() {
  co_await RealSeconds(LATE_LAYOUT_DELAY);
  Layout::ForceRebuild(GetNode());
}

ScrollView* ShopPanel::ScrollRect() {
  if (!scrollRect) scrollRect = GetNode().FindInChildren<ScrollView>(true);
  return scrollRect.Get();
}

// The position is turned over for the scroll view: 0.75 becomes a target of 0.25, and 1.5 is
// clamped to 0, the bottom.
void ShopPanel::ScrollTo(float position) {
  ScrollView* scroll = ScrollRect();
  if (!scroll) return;
  // Waiting layout work is done first, so the scroll starts from the list's current size.
  Layout::RunPending();
  _scrollTween.Kill();
  // The scroll view counts 1 at the top, the shortcuts count from the top.
  float target = std::clamp(1 - position, 0.f, 1.f);
  // The tween's callbacks hold this reference and test it at each step, since the view may be gone
  // before the scroll ends.
  Ref<ScrollView> view = scroll;
  _scrollTween = TweenValue(
                     *this, [view] { return view ? view->NormalizedPosition().y : 0.f; },
                     [view](float value) {
                       if (view) view->SetVerticalNormalized(value);
                     },
                     target, SCROLL_SECONDS)
                     .Ease(OutQuint)
                     .Unscaled()
                     .KillWhenInactive(GetNode());
}

void ShopPanel::CloseUIPanel() {
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->PlayButtonClick(1, HapticCue::RigidImpact);
  UIPanel::CloseUIPanel();
}

Task<> ShopPanel::OpenAt(float position) {
  if (!UIManager::HasInstance()) co_return;
  UIManager::Instance().ShowPanel<ShopPanel>();
  co_await RealSeconds(SHORTCUT_SCROLL_DELAY);
  // The manager or the panel may have gone during the wait, so both are looked up again.
  if (!UIManager::HasInstance()) co_return;
  if (auto* shop = UIManager::Instance().GetActivePanel<ShopPanel>()) shop->ScrollTo(position);
}

}  // namespace lorimend
