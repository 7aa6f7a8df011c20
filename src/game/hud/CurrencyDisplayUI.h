#pragma once
// A balance counter of the top bar. It follows the currency manager's balance of its currency and hands every change
// to the currency flight router, holding the old number while icons fly and counting to the balance when they land; a
// safety of a few seconds catches the number up when no landing comes. It always ends on the balance as it is then,
// and shows the current balance whenever it is enabled, so a counter never reopens or settles on a stale number.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/playback/FeedbackPreviewTarget.h"
#include "game/state/currency/CurrencyType.h"

#include <string_view>

namespace lorimend {

class CurrencyManager;
class Image;
class Label;
class Node;
class UIValueChangeFeedback;

class CurrencyDisplayUI : public Component, public FeedbackPreviewTarget {
 public:
  static constexpr double EXTERNAL_SAFETY_SECONDS = 5;
  // Changes this small count as none.
  static constexpr float ZERO_DELTA = 1e-4f;

  CurrencyType currencyType = CurrencyType::Diamond;
  Ref<Label> valueText;
  // The landing point of icon flights; found among the children at first need when unset.
  Ref<Image> iconImage;
  // The counter's value-change feedback; taken from its node, or added to it, at creation when unset.
  Ref<UIValueChangeFeedback> valueFeedback;

  CurrencyType Currency() const { return currencyType; }
  // The rectangle icon flights aim at.
  Node& PurchaseFxTarget() const { return GetNode(); }
  Image* GetPurchaseFxIcon();
  int DisplayedValue() const { return _displayedValue; }
  // Plays the value-change feedback for the change, leaving the balance and the number alone.
  void PreviewFeedback(float signedDelta) override;
  bool IsExternallyDriven() const { return _externallyDriven; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  // Whether an image or sprite of this name shows this counter's currency (the name in lower case).
  virtual bool IsIconName(std::string_view lowerName) const;
  virtual void ResolveDependencies();
  CurrencyManager* Manager();

 private:
  void OnBalanceChanged(CurrencyType type, float oldValue, float newValue);
  void BeginExternalCount(float oldValue);
  void OnFlightArrived(unsigned count, float delta);
  void EndExternalCount();
  void ShowValue(float value);
  void ShowBalance();
  Task<> SafetyTimeout(unsigned count);

  Ref<CurrencyManager> _currency;
  int _displayedValue = 0;
  bool _externallyDriven = false;
  // Which count a landing or a safety belongs to; a later change starts a new one.
  unsigned _count = 0;
  TaskHandle _externalSafetyTimeout;
  ScopedConnection _changed;
};

}  // namespace lorimend
