#pragma once
// Counts the program's heap allocations, so a benchmark can show that a steady frame allocates nothing.

#include <cstdint>

namespace lorimend::bench {

uint64_t AllocationCount();

}  // namespace lorimend::bench
