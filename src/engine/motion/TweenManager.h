#pragma once
// Owns and steps every tween and sequence, once a frame in the motion phase (it joins the frame loop when the first
// tween is made). Tweens live in fixed blocks that are reused, so handles are an index and a generation, and a frame
// of running tweens allocates nothing. A tween that ends mid-frame is recycled only after the step, so callbacks
// may kill, complete or make tweens freely. Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/motion/AnimationCurve.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lorimend {

namespace detail {

enum class TweenKind : uint8_t { Value, Sequence, Callback };
// What a value tween drives; Custom goes through the entry's getter and setter.
enum class TweenProperty : uint8_t {
  AnchoredPosition,
  AnchoredX,
  AnchoredY,
  Scale,
  ScaleX,
  ScaleY,
  Rotation,
  SizeDelta,
  GraphicColor,
  GraphicAlpha,
  GroupAlpha,
  Custom,
};
enum class TweenMotion : uint8_t { Lerp, Punch, Shake, Path };

using TweenValues = std::array<float, 4>;

struct TweenEntry {
  uint32_t index = 0;
  uint32_t generation = 1;
  bool alive = false;
  TweenKind kind = TweenKind::Value;
  TweenProperty property = TweenProperty::Custom;
  TweenMotion motion = TweenMotion::Lerp;
  LoopType loopType = LoopType::Restart;
  bool started = false;
  bool paused = false;
  bool unscaled = false;
  bool relative = false;
  bool from = false;
  bool hasOwner = false;
  bool hasLink = false;
  bool useCurve = false;
  bool fadeOut = true;
  PathType pathType = PathType::CatmullRom;
  int32_t parent = -1;
  int loops = 1;
  int loop = -1;
  int vibrato = 0;
  float delay = 0;
  float duration = 0;
  float insertTime = 0;
  // Punch: how far it swings back past the start (0..1). Shake: how far each shake turns from the last (degrees).
  float spread = 0;
  uint32_t seed = 0;
  uint32_t version = 0;
  int64_t createdFrame = 0;
  double elapsed = 0;
  double time = -1;  // the local time last shown; -1 before the first
  Ref<Object> target;
  Ref<Object> owner;
  Ref<Node> link;
  Easing ease;
  AnimationCurve curve;
  TweenValues start{};
  TweenValues end{};
  TweenValues given{};
  std::vector<Vec2> path;
  std::function<void()> onStart, onUpdate, onComplete, onKill;
  std::function<void(TweenValues&)> get;
  std::function<void(const TweenValues&)> set;
  // Sequences: items in the order they were added; lastInsert is where Join places the next one.
  std::vector<uint32_t> children;
  float lastInsert = 0;
  WaiterList waiters;
};

}  // namespace detail

class TweenManager {
 public:
  static TweenManager& Get();

  void Step();
  int KillTweensOf(const Object& target, bool complete);
  void KillAll(bool complete);
  int RunningCount() const;

  // ---- For the tween handles and the target functions.
  detail::TweenEntry* Find(uint32_t index, uint32_t generation);
  // A new tween, timed from the next step, that ends with its target.
  detail::TweenEntry& MakeTween(Object& target, detail::TweenProperty property, float duration);
  static Tween HandleOf(const detail::TweenEntry& entry) { return Tween(entry.index, entry.generation); }
  Sequence MakeSequence(Object& owner);
  void Kill(detail::TweenEntry& entry, bool complete);
  void Complete(detail::TweenEntry& entry);
  void Restart(detail::TweenEntry& entry);
  // Places an item on a sequence's timeline; false (logged) when it may not go there.
  bool Nest(detail::TweenEntry& sequence, uint32_t childIndex, float at);
  void InsertCallback(detail::TweenEntry& sequence, std::function<void()> callback, float at);
  static double FullDuration(const detail::TweenEntry& entry);
  // Seconds as given when finite and not negative; otherwise 0, and an error for what is not a finite number.
  static float ValidSeconds(float seconds);

 private:
  static constexpr size_t BLOCK_SIZE = 128;
  enum class Ending { Completed, Killed, Died };
  struct Block {
    std::array<detail::TweenEntry, BLOCK_SIZE> entries;
  };

  TweenManager() = default;
  detail::TweenEntry& At(uint32_t index) { return _blocks[index / BLOCK_SIZE]->entries[index % BLOCK_SIZE]; }
  uint32_t Allocate(detail::TweenKind kind);
  void Advance(detail::TweenEntry& entry);
  bool Goto(detail::TweenEntry& entry, double time, const detail::TweenEntry& root, uint32_t version);
  bool ShowChildren(detail::TweenEntry& sequence, double position, const detail::TweenEntry& root, uint32_t version);
  bool Rewind(detail::TweenEntry& entry, const detail::TweenEntry& root, uint32_t version);
  void Capture(detail::TweenEntry& entry);
  void Show(detail::TweenEntry& entry, float fraction);
  void End(detail::TweenEntry& entry, Ending ending);
  void EndChildren(detail::TweenEntry& entry);
  static void WakeWaiters(detail::TweenEntry& entry, bool completed);
  // Runs a callback, logging what it throws.
  static void Call(std::function<void()>& callback);
  // Calls, then answers whether the root still plays as it did.
  static bool Invoke(std::function<void()>& callback, const detail::TweenEntry& root, uint32_t version);
  void Compact();

  std::vector<std::unique_ptr<Block>> _blocks;
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _active;  // top-level entries, in the order they were made
  std::vector<uint32_t> _ended;   // entries to recycle after the step
  std::vector<uint32_t> _recycling;
  uint32_t _nextSeed = 1;
  bool _hooked = false;
};

}  // namespace lorimend
