#pragma once
// The tweens the interface uses: a node's rectangle (anchored position, x, y, scale, rotation, size delta), a
// graphic's colour and alpha, a canvas group's alpha, any value behind a getter and a setter, punches, shakes and
// paths. Each returns its Tween for chaining; the default ease is OutQuad.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"

#include <functional>
#include <vector>

namespace lorimend {

class CanvasGroup;
class Graphic;
class Node;
class Object;

Tween TweenAnchoredPosition(Node& node, Vec2 to, float duration);
Tween TweenX(Node& node, float to, float duration);
Tween TweenY(Node& node, float to, float duration);
Tween TweenScale(Node& node, Vec2 to, float duration);
Tween TweenScale(Node& node, float to, float duration);
Tween TweenScaleX(Node& node, float to, float duration);
Tween TweenScaleY(Node& node, float to, float duration);
// Degrees, the short way round, ending on exactly this angle; with Relative(), turns by exactly this much.
Tween TweenRotation(Node& node, float degrees, float duration);
Tween TweenSizeDelta(Node& node, Vec2 to, float duration);
Tween TweenColor(Graphic& graphic, Color to, float duration);
Tween TweenAlpha(Graphic& graphic, float to, float duration);
Tween TweenAlpha(CanvasGroup& group, float to, float duration);

// Any value, read when the tween starts and written every step; the tween belongs to the owner, whose this the
// functions may capture.
Tween TweenValue(Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween TweenValue(Object& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
Tween TweenValue(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
// A value that lives only in the tween, handed to onValue every step: from, to and everything between.
Tween TweenFloat(Object& owner, float from, float to, float duration, std::function<void(float)> onValue);

// Swings out by punch and back to the start, vibrato times, each swing smaller; elasticity (0..1) is how far the
// backward swings go past the start. Linear unless eased otherwise.
Tween PunchPosition(Node& node, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Node& node, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Node& node, float degrees, float duration, int vibrato = 10, float elasticity = 1);
// Jumps between vibrato random offsets up to strength, each turned from the last by half a turn give or take
// randomness degrees, and ends back at the start; fadeOut shrinks the offsets as it goes.
Tween ShakePosition(Node& node, Vec2 strength, float duration, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Node& node, Vec2 strength, float duration, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween ShakeRotation(Node& node, float degrees, float duration, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
// Moves the anchored position from where it is through each point, at an even pace by distance.
Tween TweenPath(Node& node, std::vector<Vec2> points, float duration, PathType type = PathType::CatmullRom);

}  // namespace lorimend
