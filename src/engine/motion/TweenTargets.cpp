/*
 * Builds tweens by filling in entries that the manager owns. Each function has MakeTween create an
 * entry for a target, property and duration, writes the goal and any extra settings into it, and
 * returns a handle for chaining. No value is read or moved here: getters and setters are only
 * stored, and the manager's later steps use them. Numbers, vectors and colours all travel as the
 * same four floats, so the slot order used here has to match what reads the entry.
 */
#include "engine/motion/TweenTargets.h"

#include "engine/motion/TweenManager.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace lorimend {
namespace {

using detail::TweenEntry;
using detail::TweenMotion;
using detail::TweenProperty;
using detail::TweenValues;

// The shared route for plain tweens to a goal. A list shorter than four leaves the other slots at
// zero, so {to} is stored as {to, 0, 0, 0}.
Tween To(Object& target, TweenProperty property, TweenValues to, float duration) {
  TweenEntry& entry = TweenManager::Get().MakeTween(target, property, duration);
  entry.given = to;
  // The handle carries the entry's index and generation, not its address, because entries are
  // reused after their tween ends.
  return TweenManager::HandleOf(entry);
}

// For a punch, given holds how far to swing from the start, not a value to end on. The ease set
// here replaces the default one, and a caller can still change it through the returned handle.
Tween Punch(Node& node, TweenProperty property, TweenValues punch, float duration, int vibrato, float elasticity) {
  TweenEntry& entry = TweenManager::Get().MakeTween(node, property, duration);
  entry.motion = TweenMotion::Punch;
  entry.ease = Linear;
  entry.given = punch;
  // A count of 0 or less becomes one swing.
  entry.vibrato = std::max(vibrato, 1);
  // Elasticity is kept as a fraction: 1.5 becomes 1 and -0.2 becomes 0.
  entry.spread = std::clamp(elasticity, 0.f, 1.f);
  return TweenManager::HandleOf(entry);
}

// Uses the same fields as Punch with other meanings: given is the reach of the offsets and spread
// is an angle in degrees, not a fraction.
Tween Shake(Node& node, TweenProperty property, TweenValues strength, float duration, int vibrato, float randomness,
            bool fadeOut) {
  TweenEntry& entry = TweenManager::Get().MakeTween(node, property, duration);
  entry.motion = TweenMotion::Shake;
  entry.ease = Linear;
  entry.given = strength;
  entry.vibrato = std::max(vibrato, 1);
  // Each turn is half a circle give or take this angle, so 180 already allows every direction; 200
  // is cut to 180.
  entry.spread = std::clamp(randomness, 0.f, 180.f);
  entry.fadeOut = fadeOut;
  return TweenManager::HandleOf(entry);
}

}  // namespace

Tween TweenAnchoredPosition(Node& node, Vec2 to, float duration) {
  return To(node, TweenProperty::AnchoredPosition, {to.x, to.y}, duration);
}
Tween TweenX(Node& node, float to, float duration) { return To(node, TweenProperty::AnchoredX, {to}, duration); }
// The y goal sits in the first slot, as for the other single-number properties, and not in the
// second, where the whole position keeps its y.
Tween TweenY(Node& node, float to, float duration) { return To(node, TweenProperty::AnchoredY, {to}, duration); }
Tween TweenScale(Node& node, Vec2 to, float duration) { return To(node, TweenProperty::Scale, {to.x, to.y}, duration); }
Tween TweenScale(Node& node, float to, float duration) { return TweenScale(node, Vec2(to), duration); }
Tween TweenScaleX(Node& node, float to, float duration) { return To(node, TweenProperty::ScaleX, {to}, duration); }
Tween TweenScaleY(Node& node, float to, float duration) { return To(node, TweenProperty::ScaleY, {to}, duration); }
Tween TweenRotation(Node& node, float degrees, float duration) {
  return To(node, TweenProperty::Rotation, {degrees}, duration);
}
Tween TweenSizeDelta(Node& node, Vec2 to, float duration) {
  return To(node, TweenProperty::SizeDelta, {to.x, to.y}, duration);
}
// The only built-in property here that fills all four slots, in the order r, g, b, a.
Tween TweenColor(Graphic& graphic, Color to, float duration) {
  return To(graphic, TweenProperty::GraphicColor, {to.r, to.g, to.b, to.a}, duration);
}
Tween TweenAlpha(Graphic& graphic, float to, float duration) {
  return To(graphic, TweenProperty::GraphicAlpha, {to}, duration);
}
Tween TweenAlpha(CanvasGroup& group, float to, float duration) {
  return To(group, TweenProperty::GroupAlpha, {to}, duration);
}

// The two functions are moved into closures that live in the entry after this call returns, so
// whatever they capture must last as long as the tween. The closures adapt a single float to the
// four slots: a getter that returns 0.25 yields {0.25, 0, 0, 0}, and the setter sees only the
// first slot.
Tween TweenValue(Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  TweenEntry& entry = TweenManager::Get().MakeTween(owner, TweenProperty::Custom, duration);
  entry.given = {to};
  entry.get = [get = std::move(get)](TweenValues& values) { values = {get()}; };
  entry.set = [set = std::move(set)](const TweenValues& values) { set(values[0]); };
  return TweenManager::HandleOf(entry);
}

// As for a float, with x and y in the first two slots. The getter, the setter and given must agree
// on that order.
Tween TweenValue(Object& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration) {
  TweenEntry& entry = TweenManager::Get().MakeTween(owner, TweenProperty::Custom, duration);
  entry.given = {to.x, to.y};
  entry.get = [get = std::move(get)](TweenValues& values) {
    // Called once and kept, so x and y come from the same reading.
    Vec2 value = get();
    values = {value.x, value.y};
  };
  entry.set = [set = std::move(set)](const TweenValues& values) { set({values[0], values[1]}); };
  return TweenManager::HandleOf(entry);
}

// A colour needs every slot; red, green, blue and alpha keep this order in given, the getter and
// the setter.
Tween TweenValue(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
  TweenEntry& entry = TweenManager::Get().MakeTween(owner, TweenProperty::Custom, duration);
  entry.given = {to.r, to.g, to.b, to.a};
  entry.get = [get = std::move(get)](TweenValues& values) {
    Color value = get();
    values = {value.r, value.g, value.b, value.a};
  };
  entry.set = [set = std::move(set)](const TweenValues& values) { set({values[0], values[1], values[2], values[3]}); };
  return TweenManager::HandleOf(entry);
}

Tween TweenFloat(Object& owner, float from, float to, float duration, std::function<void(float)> onValue) {
  TweenEntry& entry = TweenManager::Get().MakeTween(owner, TweenProperty::Custom, duration);
  entry.given = {to};
  // The getter answers with the captured constant, so the start does not depend on anything
  // outside the tween. From 0 to 100, it yields {0, 0, 0, 0} against a given of {100, 0, 0, 0}.
  entry.get = [from](TweenValues& values) { values = {from}; };
  entry.set = [onValue = std::move(onValue)](const TweenValues& values) { onValue(values[0]); };
  return TweenManager::HandleOf(entry);
}

Tween PunchPosition(Node& node, Vec2 punch, float duration, int vibrato, float elasticity) {
  return Punch(node, TweenProperty::AnchoredPosition, {punch.x, punch.y}, duration, vibrato, elasticity);
}
Tween PunchScale(Node& node, Vec2 punch, float duration, int vibrato, float elasticity) {
  return Punch(node, TweenProperty::Scale, {punch.x, punch.y}, duration, vibrato, elasticity);
}
// One angle in the first slot, so the swing goes first towards the sign of degrees and then back.
Tween PunchRotation(Node& node, float degrees, float duration, int vibrato, float elasticity) {
  return Punch(node, TweenProperty::Rotation, {degrees}, duration, vibrato, elasticity);
}

// Strength is given per axis, so a zero in x or y asks for no reach along that axis.
Tween ShakePosition(Node& node, Vec2 strength, float duration, int vibrato, float randomness, bool fadeOut) {
  return Shake(node, TweenProperty::AnchoredPosition, {strength.x, strength.y}, duration, vibrato, randomness, fadeOut);
}
Tween ShakeScale(Node& node, Vec2 strength, float duration, int vibrato, float randomness, bool fadeOut) {
  return Shake(node, TweenProperty::Scale, {strength.x, strength.y}, duration, vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Node& node, float degrees, float duration, int vibrato, float randomness, bool fadeOut) {
  return Shake(node, TweenProperty::Rotation, {degrees}, duration, vibrato, randomness, fadeOut);
}

// The route is described by the points alone, so given is not written. They are taken by value and
// moved into the entry, which then owns them; the caller's vector is free to change or go away.
Tween TweenPath(Node& node, std::vector<Vec2> points, float duration, PathType type) {
  TweenEntry& entry = TweenManager::Get().MakeTween(node, TweenProperty::AnchoredPosition, duration);
  entry.motion = TweenMotion::Path;
  entry.path = std::move(points);
  entry.pathType = type;
  return TweenManager::HandleOf(entry);
}

}  // namespace lorimend
