#pragma once
// Decides whether the game can really reach its content server, not only whether a network is attached: it probes
// with HEAD requests, more often while offline than online, keeps the answer in IsOnline, announces each change, and
// shows or closes the no-internet panel. The episode player asks for an immediate probe while it waits offline.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class InternetChecker : public Component {
 public:
  static constexpr std::string_view PROBE_FILE = "common.json";

  // The probe for a content server: its common texts, small and always published.
  static std::string ProbeUrl(std::string_view contentUrl);

  static InternetChecker* Instance() { return _instance.Get(); }
  // The last decided connectivity; true before any checker has run.
  static bool IsOnline() { return _isOnline; }
  static Signal<>& OnInternetLost();
  static Signal<>& OnInternetRegained();

  float initialDelay = 0.5f;
  float onlineCheckInterval = 5;
  float offlineCheckInterval = 1;
  int32_t requestTimeoutSeconds = 4;
  // Probed in order; the first that answers decides online. Without any, the platform's flag decides.
  std::vector<std::string> testUrls;

  // One probe now, unless one is running or the checker is not active and enabled.
  void ForceCheckNow();
  bool IsChecking() const { return _isChecking; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  Task<> CheckLoop();
  Task<> Probe();
  void Apply(bool online);

  static inline Ref<InternetChecker> _instance;
  static inline bool _isOnline = true;
  bool _isChecking = false;
};

}  // namespace lorimend
