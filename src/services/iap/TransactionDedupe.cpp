/*
 * Remembers accepted transaction ids with their time of acceptance, in a map mirrored to one
 * preferences string. The string is read on first use, lookups drop expired entries from memory,
 * and accepting a new id rewrites it. Saving to disk is left to the caller, as MarkGranted does
 * with its flush.
 */
#include "services/iap/TransactionDedupe.h"

#include "services/core/ServicePreferences.h"

#include "engine/core/Format.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <ranges>

namespace lorimend::services {
namespace {

constexpr char ENTRY_SEPARATOR = '|';
constexpr char TICKS_SEPARATOR = '=';

struct Memory {
  std::map<std::string, int64_t, std::less<>> cache;
  bool loaded = false;
};

Memory& State() {
  static Memory memory;
  return memory;
}

void Load(Memory& memory) {
  // Set first, so that a missing key is not looked up again.
  memory.loaded = true;
  Preferences& store = ServicePreferences::Get();
  if (!store.Has(TransactionDedupe::PREFS_KEY)) return;
  std::string text = store.GetString(TransactionDedupe::PREFS_KEY);
  for (auto piece : text | std::views::split(ENTRY_SEPARATOR)) {
    std::string_view entry(piece.begin(), piece.end());
    if (entry.empty()) continue;
    size_t separator = entry.find(TICKS_SEPARATOR);
    // "A1=500" is kept, while "A1", "A=1=500" and, further down, "A1=5x" are skipped without
    // losing the other entries.
    if (separator == std::string_view::npos || entry.find(TICKS_SEPARATOR, separator + 1) != std::string_view::npos) {
      continue;
    }
    std::string_view ticksText = entry.substr(separator + 1);
    int64_t ticks = 0;
    auto [end, error] = std::from_chars(ticksText.data(), ticksText.data() + ticksText.size(), ticks);
    if (error != std::errc() || end != ticksText.data() + ticksText.size()) continue;
    memory.cache.insert_or_assign(std::string(entry.substr(0, separator)), ticks);
  }
}

// Loaded and pruned to the window ending now.
Memory& Current(int64_t now) {
  Memory& memory = State();
  if (!memory.loaded) Load(memory);
  // With a window of 300 and now at 1000, an entry from 700 stays and one from 699 goes.
  std::erase_if(memory.cache,
                [now](const auto& entry) { return entry.second < now - TransactionDedupe::WINDOW_TICKS; });
  return memory;
}

void Write(const Memory& memory) {
  std::string text;
  for (const auto& [id, ticks] : memory.cache) {
    if (!text.empty()) text += ENTRY_SEPARATOR;
    text += fmt::format("{}{}{}", id, TICKS_SEPARATOR, ticks);
  }
  ServicePreferences::Get().SetString(TransactionDedupe::PREFS_KEY, std::move(text));
}

}  // namespace

bool TransactionDedupe::WasAccepted(std::string_view transactionId) {
  if (transactionId.empty()) return false;
  return Current(UtcTicksNow()).cache.contains(transactionId);
}

bool TransactionDedupe::TryAccept(std::string_view transactionId) {
  // Accepted but not stored, so orders without an id never block one another.
  if (transactionId.empty()) return true;
  int64_t now = UtcTicksNow();
  Memory& memory = Current(now);
  // A repeated id keeps its first time, so repeats do not extend its window.
  if (memory.cache.contains(transactionId)) return false;
  memory.cache.emplace(std::string(transactionId), now);
  Write(memory);
  return true;
}

}  // namespace lorimend::services
