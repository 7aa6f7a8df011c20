#pragma once
// The shop: one modal panel holding a vertical list of sections (rewarded diamonds, diamond packs, ticket packs,
// bundles, subscriptions). While it is open it holds one game pause request; it refreshes its texts on every change
// of language, and it can be scrolled to a section by the callers that open it there.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/motion/Tween.h"
#include "game/panels/UIPanel.h"
#include "game/state/GamePause.h"

namespace lorimend {

class LocalizationManager;
class ScrollView;

class ShopPanel : public UIPanel {
 public:
  // Where the shortcuts land: 0 is the top of the list, 1 its bottom.
  static constexpr float DIAMONDS_POSITION = 0.48f;
  static constexpr float TICKETS_POSITION = 0.75f;
  // The shortcuts wait this long (unscaled) after opening before they scroll, so the list has laid out.
  static constexpr float SHORTCUT_SCROLL_DELAY = 0.2f;
  static constexpr float SCROLL_SECONDS = 0.8f;
  // Late store prices change the rows' widths; the layout settles once more after this long.
  static constexpr float LATE_LAYOUT_DELAY = 1.5f;

  // The list's scroll view; found among the children, inactive ones included, at first use when unset.
  Ref<ScrollView> scrollRect;

  // Tweens the list so that position (clamped to [0, 1]) is reached; nothing without a scroll view.
  void ScrollTo(float position);
  // The close button: the click sound with its haptic cue, then the hide.
  void CloseUIPanel();

  // Opens the shop through the panel manager and, after the shortcut delay, scrolls the open shop to position.
  static Task<> OpenAt(float position);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ScrollView* ScrollRect();
  void RefreshTexts();
  Task<> SettleLateLayout();
  LocalizationManager* Loc();

  Tween _scrollTween;
  Ref<LocalizationManager> _loc;
  bool _locSubscribed = false;
  ScopedConnection _locConnection;
  GamePause::Hold _pause;
  TaskHandle _settle;
};

}  // namespace lorimend
