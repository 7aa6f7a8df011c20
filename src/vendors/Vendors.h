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
  static std::shared_ptr<Client>& Slot() {
    static std::shared_ptr<Client> slot;
    return slot;
  }
};

}  // namespace lorimend
