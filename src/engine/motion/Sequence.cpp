/*
 * Builds timelines by turning chained calls into entries nested through TweenManager, which does
 * the timing and playback. A Sequence holds only an index and a generation, so its copies steer
 * the same entry, and a call on one that has ended has no effect. An item's place comes from two
 * marks on the entry: duration, where the latest-ending item or interval stops, and lastInsert,
 * where the item added last begins.
 */
#include "engine/motion/Sequence.h"

#include "engine/core/Log.h"
#include "engine/motion/TweenManager.h"

namespace lorimend {
namespace {

detail::TweenEntry* EntryOf(uint32_t index, uint32_t generation) {
  return generation == 0 ? nullptr : TweenManager::Get().Find(index, generation);
}

}  // namespace

Sequence Sequence::Create(Object& owner) { return TweenManager::Get().MakeSequence(owner); }

// With items ending at 0.6 and 0.2 seconds, in whichever order they were added, the next one
// starts at 0.6.
Sequence Sequence::Append(const TweenHandle& tween) const {
  auto* entry = EntryOf(_index, _generation);
  auto* child = EntryOf(tween._index, tween._generation);
  if (entry && child) TweenManager::Get().Nest(*entry, child->index, entry->duration);
  return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) const {
  auto* entry = EntryOf(_index, _generation);
  auto* child = EntryOf(tween._index, tween._generation);
  if (entry && child) TweenManager::Get().Nest(*entry, child->index, entry->lastInsert);
  return *this;
}

Sequence Sequence::Insert(float atSeconds, const TweenHandle& tween) const {
  auto* entry = EntryOf(_index, _generation);
  auto* child = EntryOf(tween._index, tween._generation);
  if (entry && child) TweenManager::Get().Nest(*entry, child->index, atSeconds);
  return *this;
}

// The interval moves duration but not lastInsert, so a Join after it still lines up with the item
// before the interval.
Sequence Sequence::AppendInterval(float seconds) const {
  auto* entry = EntryOf(_index, _generation);
  if (!entry) return *this;
  if (entry->time >= 0)
    Log::Error("[Tween] a sequence that has started takes no more items");
  else
    entry->duration += TweenManager::ValidSeconds(seconds);
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  if (auto* entry = EntryOf(_index, _generation)) InsertCallback(entry->duration, std::move(callback));
  return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
  if (auto* entry = EntryOf(_index, _generation))
    TweenManager::Get().InsertCallback(*entry, std::move(callback), atSeconds);
  return *this;
}

float Sequence::Duration() const {
  auto* entry = EntryOf(_index, _generation);
  return entry ? static_cast<float>(TweenManager::FullDuration(*entry)) : 0.f;
}

}  // namespace lorimend
