/*
 * Keeps tweens, sequences and sequence callbacks as pooled entries and plays them from one hook in
 * the frame loop. Step adds the frame's time to running top-level entries and hands them to
 * Advance; Goto turns that time into a loop and a position, then either shows a value or, through
 * ShowChildren, sends the items to their own local times. Ending marks an entry dead at once, but
 * Compact reclaims it after the pass, so references stay valid while callbacks run. Generation
 * ties handles to entries, and version tells a running Goto that a callback has restarted,
 * completed or ended its root.
 */
#include "engine/motion/TweenManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/scene/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <numbers>

namespace lorimend {
namespace {

using detail::TweenEntry;
using detail::TweenKind;
using detail::TweenMotion;
using detail::TweenProperty;
using detail::TweenValues;

constexpr double ENDLESS = std::numeric_limits<double>::infinity();
constexpr float FULL_TURN = 360;
constexpr float HALF_TURN = 180;
constexpr float PI = std::numbers::pi_v<float>;

// Needs a live target whose property belongs to a node; Capture and Show check that the target is
// there before they read or write.
Node& NodeOf(const TweenEntry& entry) { return static_cast<Node&>(*entry.target.Get()); }

// How many of the four values a property uses. Custom claims all four, so its set function
// receives four interpolated values whether or not it needs them.
int Dimensions(TweenProperty property) {
  switch (property) {
    case TweenProperty::AnchoredPosition:
    case TweenProperty::Scale:
    case TweenProperty::SizeDelta:
      return 2;
    case TweenProperty::GraphicColor:
    case TweenProperty::Custom:
      return 4;
    default:
      return 1;
  }
}

void Read(const TweenEntry& entry, TweenValues& values) {
  switch (entry.property) {
    case TweenProperty::AnchoredPosition:
      values = {NodeOf(entry).AnchoredPosition().x, NodeOf(entry).AnchoredPosition().y, 0, 0};
      return;
    case TweenProperty::AnchoredX:
      values[0] = NodeOf(entry).AnchoredPosition().x;
      return;
    case TweenProperty::AnchoredY:
      values[0] = NodeOf(entry).AnchoredPosition().y;
      return;
    case TweenProperty::Scale:
      values = {NodeOf(entry).Scale().x, NodeOf(entry).Scale().y, 0, 0};
      return;
    case TweenProperty::ScaleX:
      values[0] = NodeOf(entry).Scale().x;
      return;
    case TweenProperty::ScaleY:
      values[0] = NodeOf(entry).Scale().y;
      return;
    case TweenProperty::Rotation:
      values[0] = NodeOf(entry).Rotation();
      return;
    case TweenProperty::SizeDelta:
      values = {NodeOf(entry).SizeDelta().x, NodeOf(entry).SizeDelta().y, 0, 0};
      return;
    case TweenProperty::GraphicColor: {
      const Color& color = static_cast<Graphic&>(*entry.target.Get()).GetColor();
      values = {color.r, color.g, color.b, color.a};
      return;
    }
    case TweenProperty::GraphicAlpha:
      values[0] = static_cast<Graphic&>(*entry.target.Get()).Alpha();
      return;
    case TweenProperty::GroupAlpha:
      values[0] = static_cast<CanvasGroup&>(*entry.target.Get()).Alpha();
      return;
    case TweenProperty::Custom:
      entry.get(values);
      return;
  }
}

void Write(const TweenEntry& entry, const TweenValues& values) {
  // Relies on the enum's order: the node properties come no later than SizeDelta. One placed after
  // it would find a null node in its case below.
  Node* node = entry.property <= TweenProperty::SizeDelta ? &NodeOf(entry) : nullptr;
  switch (entry.property) {
    case TweenProperty::AnchoredPosition:
      node->SetAnchoredPosition({values[0], values[1]});
      return;
    // The other axis is read back at the moment of writing, so an X and a Y tween can run on one
    // node together without undoing each other, as PopIn's two scale tweens do.
    case TweenProperty::AnchoredX:
      node->SetAnchoredPosition({values[0], node->AnchoredPosition().y});
      return;
    case TweenProperty::AnchoredY:
      node->SetAnchoredPosition({node->AnchoredPosition().x, values[0]});
      return;
    case TweenProperty::Scale:
      node->SetScale(Vec2(values[0], values[1]));
      return;
    case TweenProperty::ScaleX:
      node->SetScale(Vec2(values[0], node->Scale().y));
      return;
    case TweenProperty::ScaleY:
      node->SetScale(Vec2(node->Scale().x, values[0]));
      return;
    case TweenProperty::Rotation:
      node->SetRotation(values[0]);
      return;
    case TweenProperty::SizeDelta:
      node->SetSizeDelta({values[0], values[1]});
      return;
    case TweenProperty::GraphicColor:
      static_cast<Graphic&>(*entry.target.Get()).SetColor({values[0], values[1], values[2], values[3]});
      return;
    case TweenProperty::GraphicAlpha:
      static_cast<Graphic&>(*entry.target.Get()).SetAlpha(values[0]);
      return;
    case TweenProperty::GroupAlpha:
      static_cast<CanvasGroup&>(*entry.target.Get()).SetAlpha(values[0]);
      return;
    case TweenProperty::Custom:
      entry.set(values);
      return;
  }
}

// A number from 0 to 1 that depends only on the seed and the step, so a shake replays the same way.
float Noise(uint32_t seed, int step) {
  uint32_t x = seed * 0x9E3779B9u + static_cast<uint32_t>(step) * 0x85EBCA6Bu;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // Keeps the top 24 bits, as many as a float holds exactly, so the result cannot round up to 1.
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

// Swings past the start and back, each swing smaller, the backward swings scaled by the elasticity.
float PunchFactor(const TweenEntry& entry, float t) {
  // The wave has vibrato + 1 half swings. With vibrato 1 and spread 0.5, t = 0.25 gives 1 * 0.75 =
  // 0.75 and t = 0.75 gives -1 * 0.5 * 0.25 = -0.125. The factor 1 - t brings it to rest at the
  // end.
  float wave = std::sin(t * PI * static_cast<float>(std::max(entry.vibrato, 1) + 1));
  if (wave < 0) wave *= std::clamp(entry.spread, 0.f, 1.f);
  return wave * (1 - t);
}

// Jumps between random points around the start, vibrato of them, each turned from the last by about half a turn.
TweenValues ShakeOffset(const TweenEntry& entry, float t, int dimensions) {
  int points = std::max(entry.vibrato, 1);
  float along = t * static_cast<float>(points);
  // With 10 points, t = 0.25 gives along 2.5: step 2, blended halfway to point 3. The cap keeps t
  // = 1 in the last stretch, at its end.
  int step = std::min(static_cast<int>(along), points - 1);
  float blend = along - static_cast<float>(step);
  auto pointAt = [&](int index) -> Vec2 {
    // The first and last points are the start itself, so a shake leaves from it and comes back to
    // it. With 10 points, 1 to 9 are the displaced ones.
    if (index <= 0 || index >= points) return {0, 0};
    float angle = Noise(entry.seed, 0) * FULL_TURN;
    // Nothing is stored between frames, so the turns are added up again from the first point. Each
    // is 180 degrees give or take the spread: a spread of 90 turns by 90 to 270.
    for (int i = 1; i <= index; ++i) angle += HALF_TURN + (Noise(entry.seed, i) * 2 - 1) * entry.spread;
    float radians = angle * PI / HALF_TURN;
    // With 10 points, point 5 keeps half the strength and point 9 a tenth.
    float fade = entry.fadeOut ? 1 - static_cast<float>(index) / static_cast<float>(points) : 1;
    if (dimensions == 1) return {std::cos(radians) * fade, 0};
    return Vec2(std::cos(radians), std::sin(radians)) * fade;
  };
  Vec2 offset = pointAt(step) + (pointAt(step + 1) - pointAt(step)) * blend;
  return {offset.x * entry.given[0], offset.y * entry.given[dimensions == 1 ? 0 : 1], 0, 0};
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the way between them.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.f * p1) + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

// The point a fraction of the way along the path from the start through each point, by distance between points.
Vec2 PathPoint(const TweenEntry& entry, float t) {
  Vec2 origin{entry.start[0], entry.start[1]};
  const auto& path = entry.path;
  auto point = [&](int index) -> Vec2 {
    // Index -1 is the start value. Lower indices repeat it and indices past the end repeat the
    // last point, which gives the curve the outer neighbours it needs in its first and last
    // stretch.
    index = std::clamp(index, -1, static_cast<int>(path.size()) - 1);
    return index < 0 ? origin : path[static_cast<size_t>(index)];
  };
  float total = 0;
  for (int i = 0; i < static_cast<int>(path.size()); ++i) total += glm::length(point(i) - point(i - 1));
  // With no length to divide, because there are no points or they all lie on the start, the answer
  // is the final point.
  if (total <= 0) return path.empty() ? origin : path.back();
  // For stretches of length 3 and 1, t = 0.5 leaves 2 to travel, two thirds of the way along the
  // first. Lengths are straight distances, for curved paths too.
  float remaining = t * total;
  for (int i = 0; i < static_cast<int>(path.size()); ++i) {
    float length = glm::length(point(i) - point(i - 1));
    if (remaining <= length || i + 1 == static_cast<int>(path.size())) {
      // The clamp holds an ease that overshoots at the ends of the path. A stretch without length
      // counts as already travelled.
      float local = length > 0 ? std::clamp(remaining / length, 0.f, 1.f) : 1;
      if (entry.pathType == PathType::Linear) return point(i - 1) + (point(i) - point(i - 1)) * local;
      return CatmullRom(point(i - 2), point(i - 1), point(i), point(i + 1), local);
    }
    remaining -= length;
  }
  return path.back();
}

}  // namespace

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  return manager;
}

// The delay is counted once, not per loop: delay 0.1, duration 0.3 and 2 loops make 0.7 seconds.
double TweenManager::FullDuration(const TweenEntry& entry) {
  if (entry.loops < 0) return ENDLESS;
  return entry.delay + static_cast<double>(entry.duration) * std::max(entry.loops, 1);
}

// Infinite and NaN times are logged and become 0, since one would spoil every sum it entered;
// negative times become 0 without a message.
float TweenManager::ValidSeconds(float seconds) {
  if (!std::isfinite(seconds)) {
    Log::Error("[Tween] A time of {} seconds is taken as 0", seconds);
    return 0;
  }
  return std::max(seconds, 0.f);
}

// An entry is reused for later tweens, so the index alone is not enough: the generation has to
// match the one the handle was given.
TweenEntry* TweenManager::Find(uint32_t index, uint32_t generation) {
  if (index / BLOCK_SIZE >= _blocks.size()) return nullptr;
  TweenEntry& entry = At(index);
  return entry.alive && entry.generation == generation ? &entry : nullptr;
}

uint32_t TweenManager::Allocate(TweenKind kind) {
  // The hook is added with the first tween and stays, so Step is registered once.
  if (!_hooked) {
    _hooked = true;
    FrameLoop::Get().AddHook(FramePhase::Motion, [this] { Step(); });
  }
  if (_free.empty()) {
    auto first = static_cast<uint32_t>(_blocks.size() * BLOCK_SIZE);
    _blocks.push_back(std::make_unique<Block>());
    // Pushed from the highest index down, so that the lowest is taken from the back of the list
    // first.
    for (uint32_t index = BLOCK_SIZE; index-- > 0;) {
      _free.push_back(first + index);
      _blocks.back()->entries[index].index = first + index;
    }
  }
  uint32_t index = _free.back();
  _free.pop_back();
  TweenEntry& entry = At(index);
  entry.alive = true;
  entry.kind = kind;
  // Step compares this with the current frame, so that time from before the tween was made is not
  // added to it.
  entry.createdFrame = FrameTime::FrameCount();
  entry.seed = _nextSeed++;
  // Callbacks can make tweens while a pass over this list is running, and this push may move its
  // storage; the passes therefore go by position and hold no iterators.
  _active.push_back(index);
  return index;
}

TweenEntry& TweenManager::MakeTween(Object& target, TweenProperty property, float duration) {
  TweenEntry& entry = At(Allocate(TweenKind::Value));
  entry.property = property;
  entry.target = Ref<Object>(target);
  entry.duration = ValidSeconds(duration);
  return entry;
}

Sequence TweenManager::MakeSequence(Object& owner) {
  uint32_t index = Allocate(TweenKind::Sequence);
  TweenEntry& entry = At(index);
  // The owner takes the target's place, so the checks that end a tween with its target also end a
  // sequence with its owner.
  entry.target = Ref<Object>(owner);
  return Sequence(index, entry.generation);
}

void TweenManager::InsertCallback(TweenEntry& sequence, std::function<void()> callback, float at) {
  // Checked before Allocate, although Nest checks it as well, so that a refused callback does not
  // take up an entry.
  if (sequence.time >= 0) {
    Log::Error("[Tween] a sequence that has started takes no more items");
    return;
  }
  uint32_t index = Allocate(TweenKind::Callback);
  // A callback item uses the onComplete slot, which is the one Goto runs when the timeline reaches
  // it.
  At(index).onComplete = std::move(callback);
  Nest(sequence, index, at);
}

bool TweenManager::Nest(TweenEntry& sequence, uint32_t childIndex, float at) {
  TweenEntry& child = At(childIndex);
  const char* problem = nullptr;
  if (sequence.time >= 0)
    problem = "a sequence that has started takes no more items";
  else if (child.parent >= 0)
    problem = "a tween can be in one sequence only";
  else if (child.time >= 0)
    problem = "a tween that has started cannot join a sequence";
  else if (child.loops < 0)
    problem = "an endless tween cannot join a sequence";
  // Walks from the sequence up through its parents. Finding the child there would close a ring,
  // and walks over children would then not end.
  for (const TweenEntry* up = &sequence; !problem && up; up = up->parent >= 0 ? &At(up->parent) : nullptr) {
    if (up == &child) problem = "a sequence cannot contain itself";
  }
  if (problem) {
    Log::Error("[Tween] {}", problem);
    return false;
  }
  // From here on Step and Compact leave the child to its sequence: it is no longer stepped by
  // itself and is reached through the children list.
  child.parent = static_cast<int32_t>(sequence.index);
  child.insertTime = ValidSeconds(at);
  sequence.children.push_back(childIndex);
  sequence.lastInsert = child.insertTime;
  // An item of 0.18 seconds inserted at 0.33 stretches the sequence to 0.51; one that ends earlier
  // leaves the duration as it is.
  sequence.duration = std::max(sequence.duration, static_cast<float>(child.insertTime + FullDuration(child)));
  return true;
}

void TweenManager::Step() {
  int64_t frame = FrameTime::FrameCount();
  // The size is read again each time round, so tweens made by callbacks during the pass get their
  // turn in the same frame.
  for (size_t position = 0; position < _active.size(); ++position) {
    TweenEntry& entry = At(_active[position]);
    if (!entry.alive || entry.parent >= 0) continue;
    // The flags matter here: an empty owner or link counts as gone only if one was named. These
    // cases end without callbacks, unlike the inactive link below, which runs onKill.
    if (!entry.target || (entry.hasOwner && !entry.owner) || (entry.hasLink && !entry.link)) {
      End(entry, Ending::Died);
      continue;
    }
    if (entry.hasLink && !entry.link->ActiveInHierarchy()) {
      End(entry, Ending::Killed);
      continue;
    }
    if (entry.paused) continue;
    // A tween made this frame gets no time yet but is still advanced, so without a delay it starts
    // and shows its first value now.
    if (entry.createdFrame != frame) {
      entry.elapsed += entry.unscaled ? FrameTime::UnscaledDelta() : FrameTime::Delta();
    }
    Advance(entry);
  }
  // Entries are recycled after the loop, so those ended during it keep their memory until no step
  // further up still refers to them.
  Compact();
}

void TweenManager::Advance(TweenEntry& entry) {
  double full = FullDuration(entry);
  uint32_t version = entry.version;
  if (!Goto(entry, std::min(entry.elapsed, full), entry, version)) return;
  // Checked again after Goto, because a callback may have restarted or ended the tween; completing
  // it then would cut the new run short.
  if (entry.alive && entry.version == version && entry.elapsed >= full) End(entry, Ending::Completed);
}

void TweenManager::Call(std::function<void()>& callback) {
  if (!callback) return;
  // Held aside while it runs, so that a callback may replace itself without destroying the running function.
  std::function<void()> running;
  running.swap(callback);
  // An exception is logged and goes no further, so one failing callback does not stop the other
  // tweens of the frame.
  try {
    running();
  } catch (const std::exception& error) {
    Log::Error("[Tween] A callback threw: {}", error.what());
  } catch (...) {
    Log::Error("[Tween] A callback threw something that is not an exception");
  }
  // Put back unless the callback set a new one in its place, since updates and later loops call it
  // again.
  if (!callback) callback.swap(running);
}

// Answers whether the root is still in the run that began the call. On false the callers return
// without touching anything more, because the callback has already put the root in another state.
bool TweenManager::Invoke(std::function<void()>& callback, const TweenEntry& root, uint32_t version) {
  if (!callback) return true;
  Call(callback);
  return root.alive && root.version == version;
}

bool TweenManager::Goto(TweenEntry& entry, double time, const TweenEntry& root, uint32_t version) {
  // An item that has reached its end is sent the same time on later frames and stops here, so it
  // neither writes its value again nor repeats its callbacks.
  if (time == entry.time) return true;
  double previous = entry.time;
  entry.time = time;
  // A negative time means not reached. The callback runs on the first arrival and is then passed
  // over until Rewind sets the time back to -1.
  if (entry.kind == TweenKind::Callback) return previous >= 0 || Invoke(entry.onComplete, root, version);
  if (time < entry.delay) {
    // Back before the delay, as a looping sequence goes: show the start again.
    if (entry.started && previous > time) {
      if (entry.kind == TweenKind::Sequence) return ShowChildren(entry, 0, root, version);
      Show(entry, 0);
    }
    return true;
  }
  // Not cleared by a rewind, so later loops and restarts reuse the start values captured the first
  // time, and onStart does not run again.
  if (!entry.started) {
    entry.started = true;
    if (entry.kind == TweenKind::Value) Capture(entry);
    if (!Invoke(entry.onStart, root, version)) return false;
  }
  double local = time - entry.delay;
  int loops = entry.loops < 0 ? std::numeric_limits<int>::max() : std::max(entry.loops, 1);
  // Without a duration there is nothing to divide by, so the tween goes straight to its last loop.
  int loop = loops - 1;
  double inLoop = entry.duration;
  if (entry.duration > 0) {
    // With duration 0.5 and 3 loops, a local time of 1.2 is loop 2 at 0.2. At exactly 1.0 this
    // gives loop 2 at 0, which the next step turns into loop 1 at 0.5. The cap is applied before
    // the cast, so that a long endless run cannot overflow the int.
    loop = static_cast<int>(std::min(std::floor(local / entry.duration), static_cast<double>(loops)));
    inLoop = local - static_cast<double>(loop) * entry.duration;
    // The exact end of a loop shows that loop's end, not the next one's start.
    if (loop > 0 && inLoop <= 0) {
      --loop;
      inLoop = entry.duration;
    }
    // Rounding can leave a sliver of time past the last loop; it is shown as that loop's end.
    if (loop >= loops) {
      loop = loops - 1;
      inLoop = entry.duration;
    }
  }
  // Loops count from 0, so the first runs forwards and the second backwards.
  bool backwards = entry.loopType == LoopType::Yoyo && loop % 2 == 1;
  double position = backwards ? entry.duration - inLoop : inLoop;
  if (entry.kind == TweenKind::Sequence) {
    // A new loop puts the items back, the last first, which also readies their callbacks to run
    // again. Yoyo needs no such jump: ShowChildren follows the position back down.
    if (entry.loop >= 0 && loop != entry.loop && entry.loopType == LoopType::Restart) {
      for (size_t i = entry.children.size(); i-- > 0;) {
        if (!Rewind(At(entry.children[i]), root, version)) return false;
      }
    }
    entry.loop = loop;
    if (!ShowChildren(entry, position, root, version)) return false;
  } else {
    entry.loop = loop;
    Show(entry, entry.duration > 0 ? static_cast<float>(position / entry.duration) : backwards ? 0.f : 1.f);
  }
  if (!Invoke(entry.onUpdate, root, version)) return false;
  double full = FullDuration(entry);
  // Items complete here, as they cross their end; a top-level entry completes through End. The
  // test on previous keeps an item that is already past its end from completing twice.
  if (entry.parent >= 0 && previous < full && time >= full) {
    if (!Invoke(entry.onComplete, root, version)) return false;
    WakeWaiters(entry, true);
  }
  return root.alive && root.version == version;
}

bool TweenManager::ShowChildren(TweenEntry& sequence, double position, const TweenEntry& root, uint32_t version) {
  // Items that now lie ahead go back to their start first, the latest first, so that earlier items have the last
  // word on what they share with later ones.
  for (size_t i = sequence.children.size(); i-- > 0;) {
    TweenEntry& child = At(sequence.children[i]);
    if (position < child.insertTime && child.time >= 0 && !Rewind(child, root, version)) return false;
  }
  for (size_t i = 0; i < sequence.children.size(); ++i) {
    TweenEntry& child = At(sequence.children[i]);
    if (position < child.insertTime) continue;
    // Capped at the item's end, so a long frame skips nothing. When PopIn goes from 0.19 to 0.35
    // seconds, the stretch finishes at 0.2, the squash finishes at 0.13 and the settle is at 0.02,
    // each capturing what the one before left.
    double local = std::min(position - child.insertTime, FullDuration(child));
    if (!Goto(child, local, root, version)) return false;
  }
  return true;
}

// Puts an entry back to time 0, items before their sequence. An entry that was not reached has
// changed nothing and is left alone.
bool TweenManager::Rewind(TweenEntry& entry, const TweenEntry& root, uint32_t version) {
  if (entry.kind == TweenKind::Callback) {
    entry.time = -1;
    return true;
  }
  if (entry.time < 0) return true;
  if (entry.kind == TweenKind::Sequence) {
    for (size_t i = entry.children.size(); i-- > 0;) {
      if (!Rewind(At(entry.children[i]), root, version)) return false;
    }
  }
  return Goto(entry, 0, root, version);
}

void TweenManager::Capture(TweenEntry& entry) {
  if (!entry.target) return;  // a tween inside a sequence whose target has gone shows nothing
  TweenValues current{};
  Read(entry, current);
  entry.start = current;
  // Punch, shake and path work from the start value and what was given on every frame, so they
  // need no end value.
  if (entry.motion != TweenMotion::Lerp) return;
  int dimensions = Dimensions(entry.property);
  for (int i = 0; i < dimensions; ++i) {
    float value = entry.relative ? current[i] + entry.given[i] : entry.given[i];
    // With a current value of 40 and 100 given, From runs from 100 to 40; if also relative, from
    // 140 to 40.
    if (entry.from) {
      entry.start[i] = value;
      entry.end[i] = current[i];
    } else {
      entry.end[i] = value;
    }
  }
  if (entry.property == TweenProperty::Rotation && !entry.relative) {
    // Turns the short way and ends exactly on the angle asked for.
    float turn = std::remainder(entry.end[0] - entry.start[0], FULL_TURN);
    // From 350 to 10 the turn is 20, so the start becomes -10 and the node turns 20 degrees
    // forwards instead of 340 back.
    entry.start[0] = entry.end[0] - turn;
  }
}

void TweenManager::Show(TweenEntry& entry, float fraction) {
  if (!entry.target) return;
  // An ease may leave the range 0 to 1, and the value then passes its end, as PopIn's settle does.
  float eased = entry.useCurve ? entry.curve.Evaluate(fraction) : EaseValue(entry.ease, fraction);
  int dimensions = Dimensions(entry.property);
  // Values are rebuilt from the start each time and not added to the last shown, so errors do not
  // pile up and any moment can be shown directly.
  TweenValues values = entry.start;
  switch (entry.motion) {
    case TweenMotion::Lerp:
      for (int i = 0; i < dimensions; ++i) values[i] += (entry.end[i] - entry.start[i]) * eased;
      break;
    case TweenMotion::Punch: {
      float factor = PunchFactor(entry, eased);
      for (int i = 0; i < dimensions; ++i) values[i] += entry.given[i] * factor;
      break;
    }
    case TweenMotion::Shake: {
      TweenValues offset = ShakeOffset(entry, eased, dimensions);
      for (int i = 0; i < dimensions; ++i) values[i] += offset[i];
      break;
    }
    case TweenMotion::Path: {
      Vec2 point = PathPoint(entry, eased);
      values[0] = point.x;
      values[1] = point.y;
      break;
    }
  }
  Write(entry, values);
}

void TweenManager::WakeWaiters(TweenEntry& entry, bool completed) {
  // The result is stored on every waiter before the first one wakes, because a resumed task reads
  // it at once and may go on to do other work.
  for (auto* waiter = entry.waiters.Front(); waiter; waiter = detail::WaiterList::Next(*waiter)) {
    static_cast<detail::TweenAwaiter*>(waiter)->_completed = completed;
  }
  entry.waiters.WakeAll();
}

// Items end with their sequence without onKill or onComplete. Tasks still waiting on them get
// false; those waiting on an item that completed were already woken with true.
void TweenManager::EndChildren(TweenEntry& entry) {
  for (uint32_t childIndex : entry.children) {
    TweenEntry& child = At(childIndex);
    if (!child.alive) continue;
    child.alive = false;
    ++child.generation;
    ++child.version;
    _ended.push_back(childIndex);
    EndChildren(child);
    WakeWaiters(child, false);
  }
}

void TweenManager::End(TweenEntry& entry, Ending ending) {
  if (!entry.alive) return;
  // Dead before any callback runs, so a callback that kills or completes it again does nothing.
  entry.alive = false;
  // Handles stop matching from here on, so a callback or task run below can no longer reach this
  // tween.
  ++entry.generation;
  ++entry.version;
  _ended.push_back(entry.index);
  EndChildren(entry);
  // The callback runs before waiting tasks resume, so they see what it did.
  if (ending != Ending::Died) Call(ending == Ending::Completed ? entry.onComplete : entry.onKill);
  WakeWaiters(entry, ending == Ending::Completed);
}

void TweenManager::Kill(TweenEntry& entry, bool complete) {
  if (entry.parent >= 0) {
    Log::Error("[Tween] A tween inside a sequence is stopped through its sequence");
    return;
  }
  if (complete)
    Complete(entry);
  else
    End(entry, Ending::Killed);
}

void TweenManager::Complete(TweenEntry& entry) {
  if (entry.parent >= 0) {
    Log::Error("[Tween] A tween inside a sequence is completed through its sequence");
    return;
  }
  // An endless tween has no last end, so the end of its current loop serves: in loop 2 with
  // duration 1 that is 3 seconds after the delay. Before its first loop it is the end of that one.
  double full = entry.loops < 0 ? entry.delay + static_cast<double>(entry.duration) * (std::max(entry.loop, 0) + 1)
                                : FullDuration(entry);
  // Raised first, so that when a callback of this tween calls Complete, the Goto that was running
  // the callback stops when it returns.
  uint32_t version = ++entry.version;
  entry.paused = false;
  entry.elapsed = full;
  if (Goto(entry, full, entry, version) && entry.alive && entry.version == version) End(entry, Ending::Completed);
}

void TweenManager::Restart(TweenEntry& entry) {
  if (entry.parent >= 0) {
    Log::Error("[Tween] A tween inside a sequence is restarted through its sequence");
    return;
  }
  // As in Complete, a Goto already under way gives up instead of carrying on with the old time.
  uint32_t version = ++entry.version;
  entry.paused = false;
  entry.elapsed = 0;
  // Rewinding puts every item of a sequence back, so its callbacks run again.
  if (entry.time >= 0) Rewind(entry, entry, version);
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
  int count = 0;
  // Tweens that kill callbacks make are spared, so that a callback that makes one cannot keep this going.
  size_t running = _active.size();
  for (size_t position = 0; position < running; ++position) {
    TweenEntry& entry = At(_active[position]);
    if (!entry.alive || entry.parent >= 0) continue;
    // A sequence matches through its target, which holds its owner.
    if (entry.target.Get() != &target && !(entry.hasOwner && entry.owner.Get() == &target)) continue;
    Kill(entry, complete);
    ++count;
  }
  return count;
}

void TweenManager::KillAll(bool complete) {
  size_t running = _active.size();
  for (size_t position = 0; position < running; ++position) {
    TweenEntry& entry = At(_active[position]);
    if (entry.alive && entry.parent < 0) Kill(entry, complete);
  }
}

int TweenManager::RunningCount() const {
  int count = 0;
  for (uint32_t index : _active) {
    const TweenEntry& entry = _blocks[index / BLOCK_SIZE]->entries[index % BLOCK_SIZE];
    // Ended and nested entries stay listed until the next Compact, so they are left out here;
    // paused ones count.
    if (entry.alive && entry.parent < 0) ++count;
  }
  return count;
}

void TweenManager::Compact() {
  // Only the listing of a nested entry is dropped; the entry itself lives on in its sequence's
  // children.
  std::erase_if(_active, [this](uint32_t index) {
    const TweenEntry& entry = At(index);
    return !entry.alive || entry.parent >= 0;
  });
  // Dropping a callback may run destructors that end other tweens; those wait for the next step.
  _recycling.swap(_ended);
  for (uint32_t index : _recycling) {
    TweenEntry& entry = At(index);
    // Carried over to the next tween in this entry. If a handle holds generation 3, ending made it
    // 4, and a reset would let old handles match again.
    uint32_t generation = entry.generation;
    uint32_t version = entry.version;
    // Clearing rather than replacing keeps the lists' storage for the next tween.
    std::vector<uint32_t> children = std::move(entry.children);
    std::vector<Vec2> path = std::move(entry.path);
    children.clear();
    path.clear();
    // Rebuilding in place returns every field to its default, so no setting or callback leaks into
    // the next tween, and drops whatever the callbacks held.
    entry.~TweenEntry();
    new (&entry) TweenEntry();
    entry.index = index;
    entry.generation = generation;
    entry.version = version;
    entry.children = std::move(children);
    entry.path = std::move(path);
    // Offered for reuse only once it is fully rebuilt.
    _free.push_back(index);
  }
  _recycling.clear();
}

}  // namespace lorimend
