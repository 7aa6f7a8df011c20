#pragma once
// The preference store in which the service modules keep their own records: lifetime statistics, recent
// transactions, owned items and milestones. The program hands its store over at start-up, before the services start.

#include "engine/io/Preferences.h"

namespace lorimend::services {

class ServicePreferences {
 public:
  ServicePreferences() = delete;

  // The store must outlive its use; null takes it back.
  static void Use(Preferences* store);
  // Refuses with std::logic_error when no store was handed over, as a record written nowhere would be lost unseen.
  static Preferences& Get();

 private:
  static inline Preferences* _store = nullptr;
};

}  // namespace lorimend::services
