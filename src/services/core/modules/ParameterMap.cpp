/*
 * Keeps entries in one vector searched from the front by exact key, so lookups cost time in
 * proportion to the entries.
 */
#include "services/core/modules/ParameterMap.h"

#include <algorithm>

namespace lorimend::services {

ParameterMap::ParameterMap(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) Set(entry.key, entry.value);
}

void ParameterMap::Set(std::string_view key, ParameterValue value) {
  auto found = std::ranges::find(_entries, key, &Entry::key);
  if (found != _entries.end())
    found->value = std::move(value);
  else
    _entries.emplace_back(key, std::move(value));
}

// The pointer leads into the vector; a later Set that appends may leave it dangling.
const ParameterValue* ParameterMap::Find(std::string_view key) const {
  auto found = std::ranges::find(_entries, key, &Entry::key);
  return found == _entries.end() ? nullptr : &found->value;
}

}  // namespace lorimend::services
