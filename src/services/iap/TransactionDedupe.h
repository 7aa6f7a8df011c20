#pragma once
// Remembers the transaction ids of the last 24 hours whose purchases were granted, in the preference store, so that
// a store that delivers one order twice (again at the next launch, or once per device it is seen on) grants it once.
//
// The preference holds "id=ticks" entries joined by "|", ticks being the UTC time of acceptance in 100-nanosecond
// steps since 0001-01-01; an entry that does not read so is dropped. Read once per process. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace lorimend::services {

class TransactionDedupe {
 public:
  static constexpr std::string_view PREFS_KEY = "tarsido.iap.tx.recent";
  static constexpr int64_t WINDOW_TICKS = 24LL * 60 * 60 * 10'000'000;

  TransactionDedupe() = delete;

  // Whether an id was accepted within the last 24 hours; an empty id never was.
  static bool WasAccepted(std::string_view transactionId);
  // Whether a delivery with this id is new; a new one is remembered from now on. An empty id is always new and never
  // remembered. The preference is written but not flushed: it is committed with the store's next flush.
  static bool TryAccept(std::string_view transactionId);
};

}  // namespace lorimend::services
