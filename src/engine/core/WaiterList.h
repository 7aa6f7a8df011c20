#pragma once
// An intrusive list of suspended waiters. A waiter unlinks itself when destroyed, so a coroutine frame that is
// destroyed while it waits leaves nothing dangling behind.

namespace lorimend::detail {

class WaiterList;

class Waiter {
 public:
  Waiter() = default;
  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;
  virtual ~Waiter() { Unlink(); }

  bool IsLinked() const { return _list != nullptr; }
  void Unlink();

 protected:
  virtual void Wake() = 0;

 private:
  friend class WaiterList;
  WaiterList* _list = nullptr;
  Waiter* _prev = nullptr;
  Waiter* _next = nullptr;
};

class WaiterList {
 public:
  WaiterList() = default;
  WaiterList(const WaiterList&) = delete;
  WaiterList& operator=(const WaiterList&) = delete;
  ~WaiterList() {
    while (_head) _head->Unlink();
  }

  bool Empty() const { return _head == nullptr; }
  Waiter* Front() const { return _head; }
  static Waiter* Next(const Waiter& waiter) { return waiter._next; }

  void PushBack(Waiter& waiter) {
    waiter.Unlink();
    waiter._list = this;
    waiter._prev = _tail;
    waiter._next = nullptr;
    if (_tail)
      _tail->_next = &waiter;
    else
      _head = &waiter;
    _tail = &waiter;
  }

  // Wakes every waiter in order, each unlinked before it wakes. Waking may link or destroy others.
  void WakeAll() {
    while (_head) WakeOne(*_head);
  }

  static void WakeOne(Waiter& waiter) {
    waiter.Unlink();
    waiter.Wake();
  }

  // Moves every waiter for which predicate() is true to the end of another list.
  template <typename Predicate>
  void MoveIf(WaiterList& to, Predicate predicate) {
    for (Waiter* waiter = _head; waiter;) {
      Waiter* next = waiter->_next;
      if (predicate(*waiter)) to.PushBack(*waiter);
      waiter = next;
    }
  }

 private:
  friend class Waiter;
  Waiter* _head = nullptr;
  Waiter* _tail = nullptr;
};

inline void Waiter::Unlink() {
  if (!_list) return;
  if (_prev)
    _prev->_next = _next;
  else
    _list->_head = _next;
  if (_next)
    _next->_prev = _prev;
  else
    _list->_tail = _prev;
  _list = nullptr;
  _prev = _next = nullptr;
}

}  // namespace lorimend::detail
