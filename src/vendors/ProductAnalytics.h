#pragma once
// The client of the product-analytics service: named events with typed parameters, user properties and a user id.
// Collection follows its collection switch and the consent state of its analytics storage.

#include "engine/core/Task.h"
#include "vendors/PlatformDependencies.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lorimend {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };

class ProductAnalytics {
 public:
  virtual ~ProductAnalytics() = default;

  virtual Task<DependencyStatus> CheckAndFixDependencies() = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetConsent(std::map<ConsentType, ConsentStatus> consent) = 0;
  virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetUserId(std::string_view id) = 0;
};

}  // namespace lorimend
