/*
 * Holds the two registries, live entries and factories, and turns a factory into an entry the
 * first time its type is resolved. A factory resolves its dependencies through the same path, so
 * Build can nest.
 */
#include "engine/core/DependencyResolver.h"

#include "engine/core/Log.h"

namespace lorimend {

std::unordered_map<std::type_index, DependencyResolver::Entry>& DependencyResolver::Entries() {
  static std::unordered_map<std::type_index, Entry> entries;
  return entries;
}

std::unordered_map<std::type_index, DependencyResolver::Factory>& DependencyResolver::Factories() {
  static std::unordered_map<std::type_index, Factory> factories;
  return factories;
}

DependencyResolver::Entry* DependencyResolver::Find(std::type_index type) {
  auto& entries = Entries();
  auto found = entries.find(type);
  return found == entries.end() ? nullptr : &found->second;
}

void* DependencyResolver::Build(std::type_index type) {
  static std::unordered_set<std::type_index> building;
  auto factory = Factories().find(type);
  if (factory == Factories().end()) return nullptr;
  // A type still in the set is being built further up the call stack, so its constructor's
  // dependencies have led back to it.
  if (!building.insert(type).second) {
    Log::Error("[DependencyResolver] {} depends on itself through its constructor", type.name());
    return nullptr;
  }
  std::pair<std::shared_ptr<void>, void*> built;
  try {
    built = factory->second();
  } catch (...) {
    // Left marked, the type would be reported as a cycle on each later attempt.
    building.erase(type);
    throw;
  }
  building.erase(type);
  Entries()[type] = Entry{{}, built.second, {}, std::move(built.first)};
  return built.second;
}

}  // namespace lorimend
