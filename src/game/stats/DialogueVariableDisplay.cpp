/*
 * Keeps a label in step with one value that lives elsewhere, a currency or a story variable.
 * Changes asked for here go to the owner, and the owner's change signal brings the new number
 * back, redraws the label and plays the feedback; a value without an owner is changed in place.
 * The kind of binding is settled in OnCreate, signals are connected in OnEnable and the owners are
 * resolved in OnStart, so until then the value counts as untracked. A counter of suppressed events
 * links UpdateValue to the handler its change sets off.
 */
#include "game/stats/DialogueVariableDisplay.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/locale/LocalizationManager.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/stats/StatNames.h"
#include "game/stats/ZB_VariableSystem.h"
#include "game/themes/ThemeService.h"
#include "game/themes/ThemeTextStyleApplier.h"

#include <cstdlib>
#include <tuple>

namespace lorimend {
namespace {

constexpr std::string_view THEME_LANGUAGE = "en";
constexpr Color SHAKE_COLOR{1, 0, 0, 1};
constexpr float SHAKE_COLOR_SECONDS = 0.5f;
constexpr float SHAKE_SECONDS = 1;
constexpr float SHAKE_STRENGTH = 5;
constexpr int SHAKE_VIBRATO = 20;
constexpr float SHAKE_RANDOMNESS = 90;
constexpr float SHAKE_FEEDBACK_DELTA = -1;

}  // namespace

// The match is case-sensitive, unlike story variable names: "cash" is taken as a story variable
// id.
std::optional<CurrencyType> DialogueVariableDisplay::TryGetCurrencyType(std::string_view valueId) {
  if (valueId == TICKET_ID) return CurrencyType::Ticket;
  if (valueId == DIAMOND_ID) return CurrencyType::Diamond;
  return std::nullopt;
}

std::string DialogueVariableDisplay::FormatValue(int32_t value) {
  // 1500 / 1000 gives "1.5K" and 999 stays "999". Negative values never reach the threshold, so
  // -2500 is written in full.
  if (value >= THOUSAND) return FixedText(static_cast<float>(value) / static_cast<float>(THOUSAND), 1) + "K";
  return std::to_string(value);
}

void DialogueVariableDisplay::OnCreate() {
  if (!valueFeedback) valueFeedback = GetNode().GetOrAdd<UIValueChangeFeedback>();
  std::optional<CurrencyType> currency = TryGetCurrencyType(id);
  // The kind is fixed here. Changing id later can point the display at another story variable, but
  // not switch it between variable and currency.
  _isCurrencyBound = currency.has_value();
  if (currency) _currencyType = *currency;
}

void DialogueVariableDisplay::OnEnable() {
  if (_isCurrencyBound) {
    _currencyConnection = CurrencyManager::OnCurrencyChanged.Connect(
        [this](CurrencyType type, float oldValue, float newValue) { OnCurrencyChanged(type, oldValue, newValue); });
  }
  _variableConnection =
      ZB_VariableSystem::OnVariableChanged.Connect([this](const std::string& name, int32_t oldValue, int32_t newValue) {
        OnVariableChanged(name, oldValue, newValue);
      });
  _skinConnection = ThemeService::ActiveThemeChanged().Connect([this] { ApplyTextStyle(); });
  ConnectLanguage();
  ApplyTextStyle();
}

void DialogueVariableDisplay::OnStart() {
  _currencyManager = DependencyResolver::Resolve<CurrencyManager>();
  _variableSystem = DependencyResolver::Resolve<ZB_VariableSystem>();
  ConnectLanguage();
  RefreshWithoutEffects();
  if (!startVisible) {
    // Only the alpha is zero: the component stays connected and keeps its number current until
    // Show fades it in.
    if (canvasGroup) canvasGroup->SetAlpha(0);
    return;
  }
  RefreshWithoutEffects();
  if (canvasGroup) std::ignore = TweenAlpha(*canvasGroup, 1, FADE_SECONDS).Owner(*this);
}

void DialogueVariableDisplay::OnDisable() {
  _currencyConnection.Disconnect();
  _variableConnection.Disconnect();
  _skinConnection.Disconnect();
  _locConnection.Disconnect();
}

void DialogueVariableDisplay::ConnectLanguage() {
  // Called from both OnEnable and OnStart because the manager may not resolve at the first try;
  // this check keeps a second call from connecting again.
  if (_locConnection.Connected()) return;
  if (LocalizationManager* loc = Localization()) _locConnection = loc->OnLanguageChanged([this] { ApplyTextStyle(); });
}

LocalizationManager* DialogueVariableDisplay::Localization() {
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  return _loc.Get();
}

void DialogueVariableDisplay::UpdateDisplay() {
  if (valueText) valueText->SetText(FormatValue(currentValue));
  ApplyTextStyle();
}

void DialogueVariableDisplay::ApplyTextStyle() {
  if (!valueText) return;
  if (LocalizationManager* loc = Localization()) loc->ApplyTextSettings(valueText.Get(), true);
  // Applied after the language settings, so the theme wins wherever both set the same property.
  ThemeTextStyleApplier::Apply(valueText.Get(), ThemeTextSlotKey::DialogueVariableValue, THEME_LANGUAGE);
}

bool DialogueVariableDisplay::IsTracked() {
  if (_isCurrencyBound) return _currencyManager.Get() != nullptr;
  // A system alone is not enough for a variable: it must also hold data under this id, else the
  // display keeps its own value.
  return _variableSystem && _variableSystem->Data(id) != nullptr;
}

void DialogueVariableDisplay::RefreshWithoutEffects() {
  // Without an owner neither branch runs, and the authored or last value is simply redrawn.
  if (_isCurrencyBound && _currencyManager) {
    currentValue = RoundToInt(_currencyManager->GetCurrency(_currencyType));
  } else if (!_isCurrencyBound && _variableSystem && _variableSystem->Data(id)) {
    currentValue = _variableSystem->Get(id);
  }
  UpdateDisplay();
}

void DialogueVariableDisplay::UpdateValue(int32_t delta, bool playFeedback) {
  if (delta == 0) return;
  if (!IsTracked()) {
    // Added as double, which holds the sum of two int32 values exactly: 2147483647 + 1 does not
    // wrap before SaturatingInt converts it.
    currentValue = SaturatingInt(static_cast<double>(currentValue) + delta);
    UpdateDisplay();
    if (playFeedback && valueFeedback) valueFeedback->PlayChange(static_cast<float>(delta));
    return;
  }
  int32_t suppressedBefore = _suppressedFeedbackEvents;
  // Raised before the owner is called, because the handler must find it when the change is
  // announced during that call. From 0 it goes to 1, and FollowChange takes it back to 0.
  if (!playFeedback) ++_suppressedFeedbackEvents;
  if (_isCurrencyBound) {
    if (delta > 0) {
      _currencyManager->AddCurrency(_currencyType, static_cast<float>(delta));
    } else {
      // Widened first, since the absolute value of -2147483648 does not fit in int32.
      _currencyManager->SpendCurrency(_currencyType, static_cast<float>(std::abs(static_cast<int64_t>(delta))));
    }
  } else {
    _variableSystem->Add(id, delta);
  }
  // A refused spend, or an add that changed nothing, announces no change: the suppression it asked for must not
  // swallow the feedback of whatever change comes next.
  if (_suppressedFeedbackEvents > suppressedBefore) _suppressedFeedbackEvents = suppressedBefore;
}

void DialogueVariableDisplay::SetValueDirect(int32_t value) {
  // Nothing is suppressed here, so a change the owner announces plays its feedback, while the
  // untracked branch only redraws.
  if (_isCurrencyBound && _currencyManager) {
    _currencyManager->SetCurrency(_currencyType, static_cast<float>(value));
  } else if (!_isCurrencyBound && _variableSystem && _variableSystem->Data(id)) {
    // The step between two far apart values may not fit; the variable system saturates from there.
    _variableSystem->Add(id, SaturatingInt(static_cast<double>(value) - _variableSystem->Get(id)));
  } else {
    currentValue = value;
    UpdateDisplay();
  }
}

void DialogueVariableDisplay::PreviewFeedback(float signedDelta) {
  if (valueFeedback) valueFeedback->PlayChange(signedDelta);
}

void DialogueVariableDisplay::OnCurrencyChanged(CurrencyType type, float oldValue, float newValue) {
  if (!_isCurrencyBound || type != _currencyType) return;
  currentValue = RoundToInt(newValue);
  UpdateDisplay();
  FollowChange(newValue - oldValue);
}

void DialogueVariableDisplay::OnVariableChanged(const std::string& name, int32_t oldValue, int32_t newValue) {
  if (_isCurrencyBound || !SameStatName(name, id)) return;
  currentValue = newValue;
  UpdateDisplay();
  // Subtracted in 64 bits: going from -2000000000 to 2000000000 is a step of 4000000000, too large
  // for int32.
  FollowChange(static_cast<float>(static_cast<int64_t>(newValue) - oldValue));
}

void DialogueVariableDisplay::FollowChange(float delta) {
  // One suppressed event uses up one count. The caller has already redrawn the label, so only the
  // effect is skipped.
  if (_suppressedFeedbackEvents > 0) {
    --_suppressedFeedbackEvents;
    return;
  }
  if (valueFeedback) valueFeedback->PlayChange(delta);
}

void DialogueVariableDisplay::Show() {
  RefreshWithoutEffects();
  if (canvasGroup) std::ignore = TweenAlpha(*canvasGroup, 1, FADE_SECONDS).Owner(*this);
}

void DialogueVariableDisplay::Hide() {
  if (canvasGroup) std::ignore = TweenAlpha(*canvasGroup, 0, FADE_SECONDS).Owner(*this);
}

void DialogueVariableDisplay::ShakeFx(bool playFeedback) {
  if (valueText) {
    Label& label = *valueText;
    // The tween ends on red, so the style is applied again on completion to take the flash off.
    std::ignore =
        TweenColor(label, SHAKE_COLOR, SHAKE_COLOR_SECONDS).Owner(*this).OnComplete([this] { ApplyTextStyle(); });
    std::ignore =
        ShakePosition(label.GetNode(), Vec2(SHAKE_STRENGTH), SHAKE_SECONDS, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true)
            .Owner(*this);
  }
  if (playFeedback && valueFeedback) valueFeedback->PlayChange(SHAKE_FEEDBACK_DELTA);
}

}  // namespace lorimend
