#pragma once
// Events. A handler is connected either for the life of an owner (it ends with the owner, so it may capture the
// owner's this), or through a ScopedConnection that disconnects when dropped. Handlers may connect and disconnect
// while the signal is being emitted.

#include <sigc++/connection.h>
#include <sigc++/signal.h>

#include <utility>

namespace lorimend {

class Object;
class ScopedConnection;

namespace detail {
void KeepConnection(Object& owner, ScopedConnection connection);
}  // namespace detail

class ScopedConnection {
 public:
  ScopedConnection() = default;
  explicit ScopedConnection(const sigc::connection& connection) : _connection(connection) {}
  ScopedConnection(ScopedConnection&& other) noexcept : _connection(std::exchange(other._connection, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      _connection = std::exchange(other._connection, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { Disconnect(); }

  void Disconnect() { _connection.disconnect(); }
  bool Connected() const { return _connection.connected(); }
  // Hands the connection over; nothing disconnects it any more.
  sigc::connection Release() { return std::exchange(_connection, {}); }

 private:
  sigc::connection _connection;
};

template <typename... Args>
class Signal {
 public:
  // Connected until the owner ends.
  template <typename Handler>
  void Connect(Object& owner, Handler&& handler) {
    detail::KeepConnection(owner, ScopedConnection(_signal.connect(std::forward<Handler>(handler))));
  }

  template <typename Handler>
  [[nodiscard]] ScopedConnection Connect(Handler&& handler) {
    return ScopedConnection(_signal.connect(std::forward<Handler>(handler)));
  }

  void Emit(Args... args) const { _signal.emit(args...); }
  void operator()(Args... args) const { _signal.emit(args...); }
  bool Empty() const { return _signal.empty(); }
  size_t Size() const { return _signal.size(); }
  void Clear() { _signal.clear(); }

 private:
  mutable sigc::signal<void(Args...)> _signal;
};

}  // namespace lorimend
