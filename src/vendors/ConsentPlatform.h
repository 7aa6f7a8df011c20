#pragma once
// The client of the consent-management platform: it decides whether consent must be asked, shows its first layer
// (the banner) or its second layer (the per-service settings), and remembers the player's answers across launches.
// Handlers run on the main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

struct ServiceConsent {
  std::string templateId;
  bool granted = false;
};

enum class ConsentInteraction { NoInteraction, AcceptAll, DenyAll, Granular };

struct ConsentReadyStatus {
  // False when the answers on record still hold (or none are needed).
  bool shouldCollectConsent = true;
  // The stored answers; empty when none were ever given.
  std::vector<ServiceConsent> consents;
};

struct ConsentResponse {
  ConsentInteraction interaction = ConsentInteraction::NoInteraction;
  std::vector<ServiceConsent> consents;
};

enum class ConsentLayout { Full, Sheet, PopupBottom, PopupCenter };

struct ConsentFirstLayerStyle {
  ConsentLayout layout = ConsentLayout::PopupBottom;
};

struct ConsentSecondLayerStyle {
  bool showCloseButton = true;
};

struct ConsentBannerSettings {
  std::optional<ConsentFirstLayerStyle> firstLayer;
  std::optional<ConsentSecondLayerStyle> secondLayer;
  std::string variantName;
};

class ConsentPlatform {
 public:
  virtual ~ConsentPlatform() = default;

  // False on a device the platform cannot serve; nothing is shown there.
  virtual bool IsSupported() const = 0;
  virtual const std::string& SettingsId() const = 0;
  virtual void SetSettingsId(std::string id) = 0;
  virtual const std::string& RulesetId() const = 0;
  virtual bool IsInitialized() const = 0;

  // Exactly one handler runs. May throw when the platform cannot even begin.
  virtual void Initialize(std::function<void(ConsentReadyStatus)> onReady,
                          std::function<void(std::string error)> onError) = 0;
  // The handler runs when the player dismisses the layer. May throw when the layer cannot be shown.
  virtual void ShowFirstLayer(ConsentBannerSettings settings, std::function<void(ConsentResponse)> onDismiss) = 0;
  virtual void ShowSecondLayer(ConsentBannerSettings settings, std::function<void(ConsentResponse)> onDismiss) = 0;
};

}  // namespace lorimend
