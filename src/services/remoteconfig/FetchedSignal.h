#pragma once
// The "values were fetched" event of a remote configuration module. A listener that throws is logged under the
// module's tag and never fails the fetch that raised it.

#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Signal.h"
#include "engine/core/Task.h"

#include <exception>
#include <string_view>

namespace lorimend::services {

class FetchedSignal {
 public:
  Signal<>& Get() { return _signal; }

  void Raise(std::string_view tag) const {
    try {
      _signal.Emit();
    } catch (...) {
      TarsidoLog::Error(tag, "OnFetched threw: {}", DescribeError(std::current_exception()));
    }
  }

 private:
  Signal<> _signal;
};

}  // namespace lorimend::services
