#pragma once
// A value label of the scene showing one tracked value chosen by its id: "CASH" follows the ticket balance,
// "DIAMOND" the diamond balance, any other id the story variable of that name. It follows the owner's change events,
// writes large values as thousands ("1.5K"), plays the value-change feedback on every change unless asked not to,
// and can change its value through its owner, fade in and out and shake. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "game/playback/FeedbackPreviewTarget.h"
#include "game/state/currency/CurrencyType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class CanvasGroup;
class CurrencyManager;
class Label;
class LocalizationManager;
class UIValueChangeFeedback;
class ZB_VariableSystem;

class DialogueVariableDisplay final : public Component, public FeedbackPreviewTarget {
 public:
  static constexpr std::string_view TICKET_ID = "CASH";
  static constexpr std::string_view DIAMOND_ID = "DIAMOND";
  static constexpr std::string_view TEXT_SLOT = "DialogueVariableValue";
  static constexpr float FADE_SECONDS = 0.5f;
  static constexpr int32_t THOUSAND = 1000;

  // ---- Authored
  std::string id;
  int32_t currentValue = 0;
  Ref<Label> valueText;
  Ref<CanvasGroup> canvasGroup;
  bool startVisible = true;
  Ref<UIValueChangeFeedback> valueFeedback;

  const std::string& ValueId() const { return id; }
  // The currency an id binds to: exactly "CASH" or "DIAMOND"; none for a story variable id.
  static std::optional<CurrencyType> TryGetCurrencyType(std::string_view valueId);
  // "1.5K" from 1000 on, the plain number below.
  static std::string FormatValue(int32_t value);

  // Changes the value through its owner; without feedback, the change it causes plays none.
  void UpdateValue(int32_t delta, bool playFeedback);
  void SetValueDirect(int32_t value);
  // Plays the feedback of a change without touching any value.
  void PreviewFeedback(float signedDelta) override;
  void Show();
  void Hide();
  // A red flash and a shake of the value; with feedback, a change of -1 plays too.
  void ShakeFx(bool playFeedback);

  int32_t SuppressedFeedbackEvents() const { return _suppressedFeedbackEvents; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  void UpdateDisplay();
  void ApplyTextStyle();
  void RefreshWithoutEffects();
  bool IsTracked();
  void OnCurrencyChanged(CurrencyType type, float oldValue, float newValue);
  void OnVariableChanged(const std::string& name, int32_t oldValue, int32_t newValue);
  void FollowChange(float delta);
  void ConnectLanguage();
  LocalizationManager* Localization();

  Ref<CurrencyManager> _currencyManager;
  Ref<ZB_VariableSystem> _variableSystem;
  bool _isCurrencyBound = false;
  CurrencyType _currencyType = CurrencyType::Ticket;
  int32_t _suppressedFeedbackEvents = 0;
  Ref<LocalizationManager> _loc;
  ScopedConnection _currencyConnection;
  ScopedConnection _variableConnection;
  ScopedConnection _skinConnection;
  ScopedConnection _locConnection;
};

}  // namespace lorimend
