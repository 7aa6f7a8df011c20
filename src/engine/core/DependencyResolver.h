#pragma once
// The process-wide registry through which components find each other by type. A component registers itself under
// its own type when it is created; others resolve that exact type (never a base) when they need it. Entries live for
// the process: a destroyed component's entry resolves to null until a new one of its type registers. A type can also
// be mapped to an implementation that is built on first use, its constructor's dependencies resolved the same way.
// Main thread only.

#include "engine/core/Object.h"

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace lorimend {

class DependencyResolver {
 public:
  // Registers a live object; a later registration under the same type replaces it.
  template <typename T>
    requires std::derived_from<T, Object>
  static void Register(T& object) {
    Entries()[typeid(T)] = Entry{Ref<Object>(object), &object, {}, nullptr};
  }

  // Registers a plain value, kept as a copy.
  template <typename T>
    requires(!std::derived_from<T, Object>)
  static void Register(T value) {
    Entries()[typeid(T)] = Entry{{}, nullptr, std::any(std::move(value)), nullptr};
  }

  // Maps T to an implementation built on first use from the resolved dependencies (null where one is absent).
  template <typename T, typename Implementation = T, typename... Dependencies>
    requires std::derived_from<Implementation, T>
  static void Register() {
    Factories()[typeid(T)] = [] {
      std::shared_ptr<T> built = std::make_shared<Implementation>(Resolve<Dependencies>()...);
      return std::pair<std::shared_ptr<void>, void*>(built, built.get());
    };
  }

  // The live object registered or built for exactly T, or null.
  template <typename T>
    requires std::derived_from<T, Object>
  static T* Resolve() {
    if (auto* entry = Find(typeid(T))) return entry->owned || entry->ref ? static_cast<T*>(entry->pointer) : nullptr;
    return static_cast<T*>(Build(typeid(T)));
  }

  // A copy of the plain value registered for T.
  template <typename T>
    requires(!std::derived_from<T, Object>)
  static std::optional<T> ResolveValue() {
    auto* entry = Find(typeid(T));
    if (!entry || !entry->value.has_value()) return std::nullopt;
    return std::any_cast<T>(entry->value);
  }

  template <typename T>
  static void Unregister() {
    Entries().erase(typeid(T));
    Factories().erase(typeid(T));
  }

 private:
  struct Entry {
    Ref<Object> ref;
    void* pointer;
    std::any value;
    std::shared_ptr<void> owned;
  };
  // Builds the object; answers its owner and its address as a pointer to the requested type.
  using Factory = std::function<std::pair<std::shared_ptr<void>, void*>()>;

  static std::unordered_map<std::type_index, Entry>& Entries();
  static std::unordered_map<std::type_index, Factory>& Factories();
  static Entry* Find(std::type_index type);
  // Builds a mapped type and keeps it; null when unmapped or when its dependencies form a cycle.
  static void* Build(std::type_index type);
};

}  // namespace lorimend
