/*
 * Forwards calls on handles to the entries that TweenManager keeps. Each call looks its entry up
 * anew by index and generation, so a handle whose tween has ended finds nothing and the call has
 * no effect. Settings are written straight into the entry, while ending, completing and restarting
 * go through the manager, which has callbacks to run and waiters to wake.
 */
#include "engine/motion/Tween.h"

#include "engine/core/Log.h"
#include "engine/motion/TweenManager.h"

namespace lorimend {
namespace {

// A default-made handle has generation 0 and is turned away here, so the index 0 it carries names
// no entry.
detail::TweenEntry* EntryOf(uint32_t index, uint32_t generation) {
  return generation == 0 ? nullptr : TweenManager::Get().Find(index, generation);
}

// Timing decides where later items of a sequence go, so it is fixed once a tween is inside one.
detail::TweenEntry* TimingOf(uint32_t index, uint32_t generation) {
  auto* entry = EntryOf(index, generation);
  if (entry && entry->parent >= 0) {
    Log::Error("[Tween] The timing of a tween inside a sequence is set before it joins");
    return nullptr;
  }
  return entry;
}

}  // namespace

namespace detail {

// A tween that has already ended does not suspend the task; await_resume then answers false, its
// initial value.
bool TweenAwaiter::await_ready() const { return EntryOf(_index, _generation) == nullptr; }

bool TweenAwaiter::Attach() {
  auto* entry = EntryOf(_index, _generation);
  if (entry) entry->waiters.PushBack(*this);
  return entry != nullptr;
}

}  // namespace detail

bool TweenHandle::IsActive() const { return EntryOf(_index, _generation) != nullptr; }

bool TweenHandle::IsPlaying() const {
  auto* entry = EntryOf(_index, _generation);
  return entry && !entry->paused;
}

void TweenHandle::Kill(bool complete) const {
  if (auto* entry = EntryOf(_index, _generation)) TweenManager::Get().Kill(*entry, complete);
}

void TweenHandle::Complete() const {
  if (auto* entry = EntryOf(_index, _generation)) TweenManager::Get().Complete(*entry);
}

// Only a flag: Step passes over a paused entry, so elapsed stands still and Play goes on from the
// same point. Step reads it on top-level entries, so it does not hold back an item inside a
// sequence.
void TweenHandle::Pause() const {
  if (auto* entry = EntryOf(_index, _generation)) entry->paused = true;
}

void TweenHandle::Play() const {
  if (auto* entry = EntryOf(_index, _generation)) entry->paused = false;
}

void TweenHandle::Restart() const {
  if (auto* entry = EntryOf(_index, _generation)) TweenManager::Get().Restart(*entry);
}

void TweenHandle::SetDelay(float seconds) const {
  if (auto* entry = TimingOf(_index, _generation)) entry->delay = TweenManager::ValidSeconds(seconds);
}

void TweenHandle::SetLoops(int count, LoopType type) const {
  if (auto* entry = TimingOf(_index, _generation)) {
    // Any negative count becomes -1, which means endless, and 0 becomes 1, so a tween plays at
    // least once.
    entry->loops = count < 0 ? -1 : std::max(count, 1);
    entry->loopType = type;
  }
}

void TweenHandle::SetUnscaled(bool unscaled) const {
  if (auto* entry = EntryOf(_index, _generation)) entry->unscaled = unscaled;
}

void TweenHandle::SetOwner(Object& owner) const {
  if (auto* entry = EntryOf(_index, _generation)) {
    entry->owner = Ref<Object>(owner);
    // Kept apart from the reference, which turns empty when the owner goes: Step has to tell an
    // owner that has gone from none being named.
    entry->hasOwner = true;
  }
}

void TweenHandle::SetKillWhenInactive(Node& node) const {
  if (auto* entry = EntryOf(_index, _generation)) {
    entry->link = Ref<Node>(node);
    entry->hasLink = true;
  }
}

void TweenHandle::SetCallback(int which, std::function<void()> callback) const {
  auto* entry = EntryOf(_index, _generation);
  if (!entry) return;
  // The order must match ON_START to ON_KILL in TweenSettings, whose numbers index this array
  // without a check.
  std::function<void()>* slots[] = {&entry->onStart, &entry->onUpdate, &entry->onComplete, &entry->onKill};
  *slots[which] = std::move(callback);
}

Tween Tween::Ease(const Easing& easing) const {
  if (auto* entry = EntryOf(_index, _generation)) {
    entry->ease = easing;
    entry->useCurve = false;
  }
  return *this;
}

Tween Tween::Ease(const AnimationCurve& curve) const {
  if (auto* entry = EntryOf(_index, _generation)) {
    entry->curve = curve;
    entry->useCurve = true;
  }
  return *this;
}

Tween Tween::From() const {
  // Capture reads this once, when the tween starts; setting it later changes nothing.
  if (auto* entry = EntryOf(_index, _generation)) entry->from = true;
  return *this;
}

Tween Tween::Relative() const {
  if (auto* entry = EntryOf(_index, _generation)) entry->relative = true;
  return *this;
}

int KillTweensOf(const Object& target, bool complete) { return TweenManager::Get().KillTweensOf(target, complete); }

void KillAllTweens(bool complete) { TweenManager::Get().KillAll(complete); }

int RunningTweenCount() { return TweenManager::Get().RunningCount(); }

}  // namespace lorimend
