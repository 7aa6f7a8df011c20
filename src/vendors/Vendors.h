#pragma once
// The one process-wide client of each outside service. The app installs them at start-up (the sandbox on this
// machine, a device's own clients in a phone build); the services layer reaches them only through here. A slot
// left empty reads as null: the service is not part of this build. Every client calls back on the main thread.

#include <memory>
#include <utility>

namespace lorimend {

template <typename Client>
class Vendor {
 public:
  static Client* Get() { return Slot().get(); }
  static void Install(std::shared_ptr<Client> client) { Slot() = std::move(client); }

 private:
  // Never destroyed: a client owns tasks and screens of the engine's singletons, which may already be gone when
  // statics are torn down at exit.
  static std::shared_ptr<Client>& Slot() {
    static auto* slot = new std::shared_ptr<Client>();
    return *slot;
  }
};

}  // namespace lorimend
