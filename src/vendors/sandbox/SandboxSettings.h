#pragma once
// What the sandbox services do, one plain record per service, read from assets/settings/sandbox.json. The shipped
// file takes the happy paths; each unhappy path (no fill, a failed show, a declined or deferred payment, an
// unavailable store, consent not required, a failed start) is one switch. Keys, secrets and unit ids are fake.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

struct AdsSandboxSettings {
  std::string sdkKey = "sandbox-ads-key-0000";
  bool failInitialization = false;
  bool noFill = false;
  bool failShow = false;
  float initializeSeconds = 0.2f;
  float loadSeconds = 0.5f;
  float rewardSeconds = 3;
  std::string rewardLabel = "reward";
  int rewardAmount = 1;
  std::string networkName = "SandboxNetwork";
  double revenueUsd = 0.01;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("sdkKey", sdkKey);
    v("failInitialization", failInitialization);
    v("noFill", noFill);
    v("failShow", failShow);
    v("initializeSeconds", initializeSeconds);
    v("loadSeconds", loadSeconds);
    v("rewardSeconds", rewardSeconds);
    v("rewardLabel", rewardLabel);
    v("rewardAmount", rewardAmount);
    v("networkName", networkName);
    v("revenueUsd", revenueUsd);
  }
};

struct SandboxProduct {
  std::string id;
  std::string title;
  double price = 0.99;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("title", title);
    v("price", price);
  }
};

struct StoreSandboxSettings {
  bool storeUnavailable = false;
  bool declinePayments = false;
  // Payments wait for approval, which comes at the next launch.
  bool deferPayments = false;
  std::string currency = "USD";
  double defaultPrice = 1.99;
  int subscriptionDays = 7;
  // Titles and prices of the products the store is asked about; others get the default price.
  std::vector<SandboxProduct> products;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("storeUnavailable", storeUnavailable);
    v("declinePayments", declinePayments);
    v("deferPayments", deferPayments);
    v("currency", currency);
    v("defaultPrice", defaultPrice);
    v("subscriptionDays", subscriptionDays);
    v("products", products);
  }
};

struct SandboxConsentService {
  std::string templateId;
  std::string name;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("templateId", templateId);
    v("name", name);
  }
};

struct ConsentSandboxSettings {
  // Off: the platform does not serve this device, as where no consent is needed.
  bool consentRequired = true;
  bool failInitialization = false;
  std::string settingsId = "sandbox-settings-0000";
  std::string rulesetId;
  std::vector<SandboxConsentService> services{
      {"sandbox-ads", "Ads"},
      {"sandbox-app-events", "App events"},
      {"sandbox-product-analytics", "Product analytics"},
      {"sandbox-game-metrics", "Game metrics"},
      {"sandbox-attribution", "Attribution"},
  };

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("consentRequired", consentRequired);
    v("failInitialization", failInitialization);
    v("settingsId", settingsId);
    v("rulesetId", rulesetId);
    v("services", services);
  }
};

// Shared by the three analytics services and attribution: what each writes down.
struct JournalSandboxSettings {
  int maxFileBytes = 256 * 1024;
  // Events received before the service started, kept for it; older ones go first.
  int maxHeldEvents = 200;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("maxFileBytes", maxFileBytes);
    v("maxHeldEvents", maxHeldEvents);
  }
};

struct AppEventsSandboxSettings {
  std::string appId = "sandbox-app-0000";
  bool failInitialization = false;
  JournalSandboxSettings journal;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("appId", appId);
    v("failInitialization", failInitialization);
    v("journal", journal);
  }
};

struct ProductAnalyticsSandboxSettings {
  std::string projectId = "sandbox-project-0000";
  // The platform's dependency check fails; analytics and remote configuration share it.
  bool failInitialization = false;
  JournalSandboxSettings journal;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("projectId", projectId);
    v("failInitialization", failInitialization);
    v("journal", journal);
  }
};

struct GameMetricsSandboxSettings {
  std::string gameKey = "sandbox-game-key-0000";
  std::string secretKey = "sandbox-secret-0000";
  bool failInitialization = false;
  // The remote configs the service serves once started.
  std::map<std::string, std::string> remoteConfigs;
  JournalSandboxSettings journal;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("gameKey", gameKey);
    v("secretKey", secretKey);
    v("failInitialization", failInitialization);
    v("remoteConfigs", remoteConfigs);
    v("journal", journal);
  }
};

struct SandboxDeepLink {
  std::string url;
  std::string passthrough;
  bool deferred = false;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("url", url);
    v("passthrough", passthrough);
    v("deferred", deferred);
  }
};

struct AttributionSandboxSettings {
  std::string sdkKey = "sandbox-attribution-key-0000";
  std::string sdkSecret = "sandbox-attribution-secret-0000";
  bool failInitialization = false;
  // Resolved once the service has started, as if the app had been opened through it.
  std::optional<SandboxDeepLink> deepLink;
  float linkDelaySeconds = 1;
  JournalSandboxSettings journal;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("sdkKey", sdkKey);
    v("sdkSecret", sdkSecret);
    v("failInitialization", failInitialization);
    v("deepLink", deepLink);
    v("linkDelaySeconds", linkDelaySeconds);
    v("journal", journal);
  }
};

struct RemoteConfigSandboxSettings {
  // The content server's base URL; the values are URL/remote_config.json. The app fills it in.
  std::string contentUrl;
  // What a fetch time-out of 0 stands for.
  float defaultFetchTimeoutSeconds = 60;
  bool failInitialization = false;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("contentUrl", contentUrl);
    v("defaultFetchTimeoutSeconds", defaultFetchTimeoutSeconds);
    v("failInitialization", failInitialization);
  }
};

struct SandboxSettings {
  AdsSandboxSettings ads;
  StoreSandboxSettings store;
  ConsentSandboxSettings consent;
  AppEventsSandboxSettings appEvents;
  ProductAnalyticsSandboxSettings productAnalytics;
  GameMetricsSandboxSettings gameMetrics;
  AttributionSandboxSettings attribution;
  RemoteConfigSandboxSettings remoteConfig;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("ads", ads);
    v("store", store);
    v("consent", consent);
    v("appEvents", appEvents);
    v("productAnalytics", productAnalytics);
    v("gameMetrics", gameMetrics);
    v("attribution", attribution);
    v("remoteConfig", remoteConfig);
  }
};

}  // namespace lorimend
