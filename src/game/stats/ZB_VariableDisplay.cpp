/*
 * Shows one stat and keeps two numbers for it: the logical value, which follows every matching
 * change, and the displayed value, which is where the label is or is counting to. Normally a
 * change moves both and starts a count. During an external count only the logical value follows,
 * and the caller moves the displayed one until EndExternalCount brings them together. A shared
 * registry finds widgets by stat name, and the theme and language signals restyle the texts and
 * the pill.
 */
#include "game/stats/ZB_VariableDisplay.h"

#include "engine/core/Color.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/locale/LocalizationManager.h"
#include "game/stats/StatNames.h"
#include "game/stats/ZB_VariableSystem.h"
#include "game/themes/ThemeService.h"
#include "game/themes/ThemeTextStyleApplier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>
#include <tuple>

namespace lorimend {
namespace {

// A count lasts 0.12 s times the square root of the distance, within the two limits below: 25
// steps take 0.6 s, up to 8 steps take the minimum of 0.35 s, and 57 or more take 0.9 s.
constexpr float COUNT_SECONDS_PER_ROOT_STEP = 0.12f;
constexpr float MIN_COUNT_SECONDS = 0.35f;
constexpr float MAX_COUNT_SECONDS = 0.9f;
constexpr float PULSE_LOOPS_PER_SECOND = 8;
constexpr int MIN_PULSE_LOOPS = 4;
constexpr int MAX_PULSE_LOOPS = 12;
constexpr float PULSE_SCALE = 1.22f;
constexpr float SHAKE_SECONDS = 0.4f;
constexpr float SHAKE_STRENGTH = 5;
constexpr int SHAKE_VIBRATO = 10;
constexpr float SHAKE_RANDOMNESS = 90;
constexpr std::string_view THEME_LANGUAGE = "en";

// A cache in front of the scene search in FindByStat. The Refs do not keep an entry valid by
// themselves, so lookups check it again.
std::map<std::string, Ref<ZB_VariableDisplay>, StatNameLess>& Registry() {
  static std::map<std::string, Ref<ZB_VariableDisplay>, StatNameLess> registry;
  return registry;
}

// Destroyed itself or under a node on its way out; either stays in the scene until the frame ends.
bool Leaving(const ZB_VariableDisplay& widget) {
  if (widget.IsDestroying()) return true;
  for (const Node* node = &widget.GetNode(); node; node = node->Parent()) {
    if (node->IsDestroying()) return true;
  }
  return false;
}

}  // namespace

ZB_VariableDisplay* ZB_VariableDisplay::FindByStat(std::string_view name) {
  if (name.empty()) return nullptr;
  auto& registry = Registry();
  auto entry = registry.find(name);
  if (entry != registry.end()) {
    ZB_VariableDisplay* widget = entry->second.Get();
    // The name is compared again because variableName is a public field and may have changed since
    // the widget was registered.
    if (widget && !Leaving(*widget) && SameStatName(widget->variableName, name)) return widget;
  }
  for (ZB_VariableDisplay* widget : SceneManager::Get().FindAll<ZB_VariableDisplay>(true)) {
    if (Leaving(*widget) || !SameStatName(widget->variableName, name)) continue;
    registry.insert_or_assign(std::string(name), Ref<ZB_VariableDisplay>(widget));
    return widget;
  }
  // Neither the cache nor the scene has a usable widget, so the stale entry goes. The iterator is
  // still valid here, as the loop returns right after it inserts.
  if (entry != registry.end()) registry.erase(entry);
  return nullptr;
}

void ZB_VariableDisplay::Register() {
  // With two widgets for one stat, the one registered last takes the entry.
  if (!variableName.empty()) Registry().insert_or_assign(variableName, Ref<ZB_VariableDisplay>(this));
}

void ZB_VariableDisplay::Unregister() {
  auto& registry = Registry();
  auto entry = registry.find(variableName);
  // Removes only its own entry, so a widget that goes away does not unregister another that has
  // since taken over the name.
  if (entry != registry.end() && entry->second.Get() == this) registry.erase(entry);
}

LocalizationManager* ZB_VariableDisplay::Localization() {
  // Resolved on demand and asked for again until it exists, since the manager may be registered
  // later than this widget.
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  return _loc.Get();
}

// ---- Lifecycle

void ZB_VariableDisplay::OnEnable() {
  _changeConnection = ZB_VariableSystem::OnVariableChanged.Connect(
      [this](const std::string& name, int32_t oldValue, int32_t newValue) { OnChanged(name, oldValue, newValue); });
  _skinConnection = ThemeService::ActiveThemeChanged().Connect([this] {
    ApplyStatTextStyles();
    ApplyCloudSprites();
  });
  if (LocalizationManager* loc = Localization()) {
    _locConnection = loc->OnLanguageChanged([this] { ApplyStatTextStyles(); });
  }
  Register();
  ApplyCloudSprites();
}

void ZB_VariableDisplay::OnStart() {
  // Second attempt for the case that no localization manager could be resolved in OnEnable.
  if (!_locConnection.Connected()) {
    if (LocalizationManager* loc = Localization()) {
      _locConnection = loc->OnLanguageChanged([this] { ApplyStatTextStyles(); });
    }
  }
  ZB_VariableSystem* variables = DependencyResolver::Resolve<ZB_VariableSystem>();
  if (!variables) return;
  // Both values are set together, so the first number appears without a count. An unknown name
  // reads as 0.
  _logicalValue = _displayedValue = variables->Get(variableName);
  Refresh(_displayedValue);
  const StoryVariable* definition = variables->Data(variableName);
  _vd = definition ? std::optional<StoryVariable>(*definition) : std::nullopt;
  if (definition && !definition->color.empty()) _variableColor = definition->color;
  ApplyStatTextStyles();
  ApplyCloudSprites();
}

void ZB_VariableDisplay::OnDisable() {
  _changeConnection.Disconnect();
  ++_skinApplyGeneration;
  // Stopped before the restore below; an application still running could put its themed sprite
  // back afterwards.
  _skinApply.Stop();
  RestoreCloudSprites();
  _skinConnection.Disconnect();
  _locConnection.Disconnect();
  Unregister();
}

void ZB_VariableDisplay::OnDestroy() { Unregister(); }

// ---- Binding and texts

void ZB_VariableDisplay::Configure(const StoryVariable& variable) {
  // Must come before the name changes, because the registry entry is looked up under the current
  // variableName.
  Unregister();
  variableName = variable.name;
  _variableColor = variable.color;
  _vd = variable;
  RefreshLocalizedName();
  if (iconImage && variable.icon) iconImage->SetSprite(variable.icon);
  ApplyStatTextStyles();
  Register();
  if (ZB_VariableSystem* variables = DependencyResolver::Resolve<ZB_VariableSystem>()) {
    _logicalValue = _displayedValue = variables->Get(variableName);
    Refresh(_displayedValue);
  }
}

void ZB_VariableDisplay::RefreshLocalizedName() {
  if (!nameText) return;
  // A widget that was not configured fetches its definition from the variable system and keeps a
  // copy. While the system doesn't know the name, the label keeps its text.
  if (!_vd) {
    ZB_VariableSystem* variables = DependencyResolver::Resolve<ZB_VariableSystem>();
    const StoryVariable* definition = variables ? variables->Data(variableName) : nullptr;
    if (!definition) return;
    _vd = *definition;
  }
  LocalizationManager* loc = Localization();
  nameText->SetText(loc ? loc->GetVariableName(&*_vd) : _vd->name);
}

void ZB_VariableDisplay::ApplyStatTextStyles() {
  if (nameText) {
    // A colour string that does not parse leaves the label's colour as it is.
    if (std::optional<Color> color = Color::Parse(_variableColor)) nameText->SetColor(*color);
  }
  ThemeTextStyleApplier::Apply(nameText.Get(), ThemeTextSlotKey::StatTitle, THEME_LANGUAGE);
  ThemeTextStyleApplier::Apply(valueText.Get(), ThemeTextSlotKey::StatValue, THEME_LANGUAGE);
  if (LocalizationManager* loc = Localization()) {
    if (nameText) loc->ApplyTextSettings(nameText.Get(), true);
    if (valueText) loc->ApplyTextSettings(valueText.Get(), true);
  }
  RefreshLocalizedName();
}

void ZB_VariableDisplay::Refresh(int32_t value) {
  if (valueText) valueText->SetText(std::to_string(value));
  ApplyStatTextStyles();
}

std::shared_ptr<Sprite> ZB_VariableDisplay::CurrentIconSprite() const {
  return iconImage ? iconImage->GetSprite() : nullptr;
}

bool ZB_VariableDisplay::EnsureIconSprite(std::shared_ptr<Sprite> fallback) {
  if (!iconImage) return false;
  if (!iconImage->GetSprite() && fallback) iconImage->SetSprite(std::move(fallback));
  return iconImage->GetSprite() != nullptr;
}

Node& ZB_VariableDisplay::IconTarget() const {
  if (iconTarget) return *iconTarget;
  if (shakeTarget) return *shakeTarget;
  return GetNode();
}

std::string ZB_VariableDisplay::DebugInfo() const {
  return (variableName.empty() ? std::string("?") : variableName) + "->'" +
         (nameText ? nameText->Text() : std::string("<null nameText>")) + "'";
}

// ---- Counting

void ZB_VariableDisplay::OnChanged(const std::string& name, int32_t oldValue, int32_t newValue) {
  if (!SameStatName(name, variableName)) return;
  // Updated even during an external count, so that EndExternalCount knows where the number has to
  // end up.
  int32_t previous = std::exchange(_logicalValue, newValue);
  if (_externallyDriven) return;
  if (newValue == _displayedValue) {
    Refresh(newValue);
    return;
  }
  // Starts from the previous target, not from the digits on screen: if 25 arrives during a count
  // from 10 to 20, the label goes on from 20 to 25.
  AnimateValueTransition(_displayedValue, newValue);
  _displayedValue = newValue;
  if (newValue < previous) AnimateShake();
}

void ZB_VariableDisplay::StopCount() {
  _countTween.Kill();
  _pulseTween.Kill();
  // A pulse killed halfway would otherwise leave the label enlarged.
  if (valueText) valueText->GetNode().SetScale(1);
}

void ZB_VariableDisplay::AnimateValueTransition(int32_t from, int32_t to) {
  if (!valueText) {
    Refresh(to);
    return;
  }
  StopCount();
  // Subtracted in double because the distance between two int32 values can exceed the int32 range.
  double steps = std::fabs(static_cast<double>(to) - static_cast<double>(from));
  float seconds = std::clamp(static_cast<float>(COUNT_SECONDS_PER_ROOT_STEP * std::sqrt(steps)), MIN_COUNT_SECONDS,
                             MAX_COUNT_SECONDS);
  // Counted in double, so that values past float precision still land on their exact digits.
  _countTween = TweenFloat(*this, 0, 1, seconds,
                           [this, from, to](float progress) {
                             double value = from + (static_cast<double>(to) - from) * progress;
                             if (valueText) valueText->SetText(std::to_string(RoundToInt(value)));
                           })
                    .Ease(OutCubic)
                    .Unscaled();

  int loops = std::clamp(RoundToInt(seconds * PULSE_LOOPS_PER_SECOND), MIN_PULSE_LOOPS, MAX_PULSE_LOOPS);
  // With yoyo, only an even number of loops ends at the starting scale. A count of 0.6 s gives
  // 4.8, rounded to 5 and raised to 6 loops of 0.1 s, so pulse and count end together.
  if (loops % 2 != 0) ++loops;
  Node& label = valueText->GetNode();
  _pulseTween = TweenScale(label, PULSE_SCALE, seconds / static_cast<float>(loops))
                    .Ease(InOutSine)
                    .Loops(loops, LoopType::Yoyo)
                    .Unscaled()
                    .Owner(*this)
                    .OnComplete([this] {
                      if (valueText) valueText->GetNode().SetScale(1);
                    });
}

void ZB_VariableDisplay::AnimateShake() {
  Node& target = shakeTarget ? *shakeTarget : GetNode();
  // Ends a shake still running, so that two decreases in quick succession don't move the node with
  // two tweens at once.
  KillTweensOf(target);
  std::ignore = ShakePosition(target, Vec2(SHAKE_STRENGTH, 0), SHAKE_SECONDS, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true)
                    .Unscaled()
                    .Owner(*this);
}

void ZB_VariableDisplay::BeginExternalCount(int32_t snapBack) {
  StopCount();
  _externallyDriven = true;
  _displayedValue = snapBack;
  Refresh(snapBack);
  // Beginning again during a hold restarts the full timeout instead of keeping the older deadline.
  _externalSafetyTimeout.Kill();
  // A tween used purely as a timer: it writes nothing and only its completion counts. If no one
  // ends the hold in time, the widget returns to the logical value by itself.
  _externalSafetyTimeout =
      TweenFloat(*this, 0, 1, EXTERNAL_SAFETY_SECONDS, [](float) {}).Ease(Linear).Unscaled().OnComplete([this] {
        if (_externallyDriven) EndExternalCount();
      });
}

void ZB_VariableDisplay::ExternalIncrement(int32_t delta) {
  if (delta == 0) return;
  // Added in 64 bits and clamped, so a sum beyond the int32 range stops at its limit instead of
  // overflowing. Successive increments build on each other: 10, then +2 and +3, gives 12 and 15.
  int32_t target =
      static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(_displayedValue) + delta, INT32_MIN, INT32_MAX));
  AnimateValueTransition(_displayedValue, target);
  _displayedValue = target;
}

void ZB_VariableDisplay::EndExternalCount() {
  _externalSafetyTimeout.Kill();
  _externalSafetyTimeout = {};
  _externallyDriven = false;
  // Returns without stopping anything, so a count just begun by ExternalIncrement plays to its
  // end. If the increments did not add up to the logical value, the count below covers the
  // difference.
  if (_logicalValue == _displayedValue) return;
  AnimateValueTransition(_displayedValue, _logicalValue);
  _displayedValue = _logicalValue;
}

// ---- Themed pill

void ZB_VariableDisplay::ApplyCloudSprites() {
  if (!statValuePillBg) return;
  ++_skinApplyGeneration;
  // The application under way is stopped, not left to finish: it would write its sprite over the newer one's, and
  // finding itself superseded it would start yet another.
  _skinApply.Stop();
  _spriteTargets.clear();
  _spriteTargets.push_back({statValuePillBg, ThemeSpriteSlotKey::StatValuePillBg, statValuePillBg->GetSprite()});
  Task<> applying = ThemeSpriteApplier::ApplyActiveSkinAsync(_spriteTargets);
  // The handle is taken before the task is moved into the observer; it is what a later Stop acts
  // on.
  _skinApply = applying;
  std::ignore = Run(ObserveCloudSprites(std::move(applying)));
}

// Static and given the task by value, so the coroutine owns what it awaits and never touches the
// widget, which may be gone before the loading ends.
Task<> ZB_VariableDisplay::ObserveCloudSprites(Task<> applying) {
  try {
    co_await applying;
  } catch (const std::exception&) {
    // A theme picture that fails to load leaves the pill as it was; the theme service has said why.
    co_return;
  }
}

void ZB_VariableDisplay::RestoreCloudSprites() { ThemeSpriteApplier::RestoreTargets(_spriteTargets); }

}  // namespace lorimend
