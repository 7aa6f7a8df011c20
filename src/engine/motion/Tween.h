#pragma once
// Handles to tweens. A tween moves one value of a target from the value it has when the tween starts (after its
// delay, not when it is made) to an end value. Time that passed before it was made does not count toward it. Tweens
// and sequences share these controls and are set up by chaining:
//
//   co_await TweenX(node, 100, 0.3f).Ease(OutBack{1.4f}).Unscaled();
//
// A tween ends with its target, and with its owner when it names one: then it stops silently, without callbacks.
// Kill stops it where it is and runs OnKill at once; it never completes unless asked to. Every control is safe inside
// any callback, the tween's own included, and is ignored on a handle whose tween has ended. A tween placed in a
// sequence is driven and ended by that sequence only.
//
// Awaiting a tween from a Task resumes the task when the tween ends, with true when it completed and false when it
// was killed or ended with its owner. Stopping the waiting task leaves the tween running.

#include "engine/core/Task.h"
#include "engine/core/WaiterList.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/motion/Easing.h"

#include <coroutine>
#include <cstdint>
#include <functional>

namespace lorimend {

class Node;
class Object;
class TweenManager;

enum class LoopType : uint8_t {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop runs backwards
};

enum class PathType : uint8_t {
  Linear,      // straight from point to point
  CatmullRom,  // a smooth curve through every point
};

namespace detail {

class TweenAwaiter final : public Waiter {
 public:
  TweenAwaiter(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
  bool await_ready() const;
  template <typename Promise>
  bool await_suspend(std::coroutine_handle<Promise> handle) {
    _awaiting = &CoreOf(handle);
    return Attach();
  }
  bool await_resume() const noexcept { return _completed; }

 protected:
  void Wake() override { _awaiting->Resume(); }

 private:
  friend class lorimend::TweenManager;
  // False when the tween has already ended, and the coroutine goes on at once.
  bool Attach();

  uint32_t _index;
  uint32_t _generation;
  TaskCore* _awaiting = nullptr;
  bool _completed = false;
};

}  // namespace detail

// What tweens and sequences share: state and playback controls.
class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Stops at once; OnKill runs, OnComplete does not. With complete set it jumps to the end and completes instead.
  void Kill(bool complete = false) const;
  // Jumps to the end (of the current loop, for endless loops) and completes.
  void Complete() const;
  void Pause() const;
  void Play() const;
  // Back to the start values and the beginning of the delay, playing.
  void Restart() const;

  detail::TweenAwaiter operator co_await() const { return {_index, _generation}; }

 protected:
  friend class TweenManager;
  friend class Sequence;
  TweenHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

  void SetDelay(float seconds) const;
  void SetLoops(int count, LoopType type) const;
  void SetUnscaled(bool unscaled) const;
  void SetOwner(Object& owner) const;
  void SetKillWhenInactive(Node& node) const;
  void SetCallback(int which, std::function<void()> callback) const;

  uint32_t _index = 0;
  uint32_t _generation = 0;
};

// The chained settings, returning the handle's own type.
template <typename Self>
class TweenSettings : public TweenHandle {
 public:
  Self Delay(float seconds) const {
    SetDelay(seconds);
    return self();
  }
  // count -1 loops for ever (not inside a sequence).
  Self Loops(int count, LoopType type = LoopType::Restart) const {
    SetLoops(count, type);
    return self();
  }
  // Runs on unscaled time, as interface motion does, so that it plays while the game is paused. Items of a sequence
  // follow their sequence's time.
  Self Unscaled(bool unscaled = true) const {
    SetUnscaled(unscaled);
    return self();
  }
  // Ends silently with this object too; KillTweensOf(owner) kills it.
  Self Owner(Object& owner) const {
    SetOwner(owner);
    return self();
  }
  // Killed (OnKill runs) once the node is no longer active in the hierarchy; ends silently with it.
  Self KillWhenInactive(Node& node) const {
    SetKillWhenInactive(node);
    return self();
  }
  Self OnStart(std::function<void()> callback) const { return Set(ON_START, std::move(callback)); }
  Self OnUpdate(std::function<void()> callback) const { return Set(ON_UPDATE, std::move(callback)); }
  Self OnComplete(std::function<void()> callback) const { return Set(ON_COMPLETE, std::move(callback)); }
  Self OnKill(std::function<void()> callback) const { return Set(ON_KILL, std::move(callback)); }

 private:
  friend Self;
  TweenSettings() = default;
  TweenSettings(uint32_t index, uint32_t generation) : TweenHandle(index, generation) {}

  // The order TweenHandle::SetCallback keeps them in.
  static constexpr int ON_START = 0;
  static constexpr int ON_UPDATE = 1;
  static constexpr int ON_COMPLETE = 2;
  static constexpr int ON_KILL = 3;

  Self self() const { return static_cast<const Self&>(*this); }
  Self Set(int which, std::function<void()> callback) const {
    SetCallback(which, std::move(callback));
    return self();
  }
};

class Tween final : public TweenSettings<Tween> {
 public:
  Tween() = default;

  Tween Ease(const Easing& easing) const;
  Tween Ease(const AnimationCurve& curve) const;
  // Runs from the given value to the value the target has when it starts; during a delay the target keeps its value.
  Tween From() const;
  // The given value is an offset from the start value.
  Tween Relative() const;

 private:
  friend class TweenManager;
  Tween(uint32_t index, uint32_t generation) : TweenSettings(index, generation) {}
};

// Kills the running tweens and sequences whose target or owner is this object (OnKill runs), or completes them.
// Tweens inside a sequence are spared: their sequence decides. Answers how many it stopped.
int KillTweensOf(const Object& target, bool complete = false);
void KillAllTweens(bool complete = false);
// Tweens and sequences running at the top level.
int RunningTweenCount();

}  // namespace lorimend
