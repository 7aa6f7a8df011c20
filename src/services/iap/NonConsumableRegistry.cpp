/*
 * Answers ownership by searching one stored string for the id between separators, so "gold" is not
 * found in "|gold_pack|".
 */
#include "services/iap/NonConsumableRegistry.h"

#include "services/core/ServicePreferences.h"

#include <fmt/format.h>

#include <string>

namespace lorimend::services {
namespace {

constexpr std::string_view SEPARATOR = "|";

std::string Enclosed(std::string_view productId) { return fmt::format("{}{}{}", SEPARATOR, productId, SEPARATOR); }

}  // namespace

bool NonConsumableRegistry::IsPurchased(std::string_view productId) {
  return ServicePreferences::Get().GetString(PREF_KEY).find(Enclosed(productId)) != std::string::npos;
}

void NonConsumableRegistry::Register(std::string_view productId) {
  Preferences& store = ServicePreferences::Get();
  // The lone separator as default opens the list: registering "a" first stores "|a|", then "b"
  // gives "|a|b|".
  std::string owned = store.GetString(PREF_KEY, std::string(SEPARATOR));
  // An id already listed causes no second entry and no write.
  if (owned.find(Enclosed(productId)) != std::string::npos) return;
  store.SetString(PREF_KEY, fmt::format("{}{}{}", owned, productId, SEPARATOR));
  store.Flush();
}

void NonConsumableRegistry::Clear() { ServicePreferences::Get().Delete(PREF_KEY); }

}  // namespace lorimend::services
