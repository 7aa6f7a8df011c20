#pragma once
// The analytics services of the sandbox, started and installed, on a fresh data folder with the real preference
// store, an empty scene and the stepped clock; and readers of what each service wrote to its journal.

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/content/LibraryRouter.h"
#include "services/core/ServicePreferences.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "vendors/Vendors.h"
#include "vendors/sandbox/SandboxAnalytics.h"
#include "vendors/sandbox/SandboxAttribution.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace lorimend::testing {

// One line of a journal: the call and its details as JSON text.
struct Received {
  std::string call;
  JsonValue details;

  std::string Text(std::string_view key) const { return details.Get(key)->AsString().value_or("?"); }
  std::string Json(std::string_view key) const { return details.Get(key)->Write(); }
};

class AnalyticsFixture : public ::testing::Test {
 protected:
  static constexpr const char* STORY = "s1";

  AnalyticsFixture() {
    Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
    SceneManager::Get().Register("game", [](Scene&) {});
    SceneManager::Get().LoadNow("game");
    OpenStore();
    metrics = std::make_shared<SandboxGameMetrics>(GameMetricsSandboxSettings{});
    product = std::make_shared<SandboxProductAnalytics>(ProductAnalyticsSandboxSettings{});
    attribution = std::make_shared<SandboxAttribution>(AttributionSandboxSettings{});
    Vendor<GameMetrics>::Install(metrics);
    Vendor<ProductAnalytics>::Install(product);
    Vendor<Attribution>::Install(attribution);
    LibraryRouter::SetActiveStoryId(std::string(STORY));
  }
  ~AnalyticsFixture() override {
    services::ServicePreferences::Use(nullptr);
    Vendor<GameMetrics>::Install(nullptr);
    Vendor<ProductAnalytics>::Install(nullptr);
    Vendor<Attribution>::Install(nullptr);
  }

  void StartServices() {
    metrics->Initialize();
    std::ignore = product->CheckAndFixDependencies();
    attribution->Start();
  }

  // As a new launch would: whatever was not flushed is lost.
  void OpenStore() {
    services::ServicePreferences::Use(nullptr);
    store.reset();
    store.emplace(folder.Path() / "persistent" / std::string(Preferences::FILE_NAME));
    services::ServicePreferences::Use(&*store);
  }

  std::vector<Received> Journal(const char* fileName, std::string_view call) const {
    std::vector<Received> lines;
    std::istringstream text(ReadFile(folder.Path() / "persistent" / "sandbox" / fileName));
    for (std::string line; std::getline(text, line);) {
      auto entry = JsonValue::Parse(line);
      if (entry && entry->Get("call")->AsString() == call) lines.push_back({std::string(call), *entry->Get("details")});
    }
    return lines;
  }
  // Product-analytics events by name, each as its parameters' JSON text.
  std::vector<std::string> Events(std::string_view name) const {
    std::vector<std::string> found;
    for (const Received& event : Journal(SandboxProductAnalytics::FILE_NAME, "LogEvent")) {
      if (event.Text("name") == name) found.push_back(event.Json("parameters"));
    }
    return found;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const Received& event : Journal(SandboxProductAnalytics::FILE_NAME, "LogEvent")) {
      names.push_back(event.Text("name"));
    }
    return names;
  }
  // Game-metrics design events as "id" or "id=value".
  std::vector<std::string> Designs() const {
    std::vector<std::string> found;
    for (const Received& event : Journal(SandboxGameMetrics::FILE_NAME, "AddDesignEvent")) {
      std::string text = event.Text("eventId");
      if (auto value = event.details.Get("value")->AsDouble()) text += "=" + ShortestText(*value);
      found.push_back(text);
    }
    return found;
  }
  std::vector<Received> Progressions() const { return Journal(SandboxGameMetrics::FILE_NAME, "AddProgressionEvent"); }

  TempFolder folder;
  SteppedFrames frames;
  std::optional<Preferences> store;
  std::shared_ptr<SandboxGameMetrics> metrics;
  std::shared_ptr<SandboxProductAnalytics> product;
  std::shared_ptr<SandboxAttribution> attribution;
};

}  // namespace lorimend::testing
