#pragma once
// A flag that asks long background work to stop early. Copies share the one flag, so the main thread keeps a copy
// and the worker polls another; any thread may cancel it.

#include <atomic>
#include <memory>

namespace lorimend {

class CancelToken {
 public:
  CancelToken() : _flag(std::make_shared<std::atomic<bool>>(false)) {}

  void Cancel() const { _flag->store(true); }
  bool IsCancelled() const { return _flag->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> _flag;
};

}  // namespace lorimend
