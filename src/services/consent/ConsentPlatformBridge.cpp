/*
 * Turns the handler-style consent platform into requests that can be awaited. Each call packs its
 * callback, layout and completion into one shared Request, checks that the platform can be used,
 * and then gives it handlers that hold that Request. Whichever handler answers first goes through
 * Request::Finish, which runs the update callback and then completes the awaited result. The early
 * exits go through Finish too, so the callback hears of them as well.
 */
#include "services/consent/ConsentPlatformBridge.h"

#include "services/consent/ConsentBridgeRegistry.h"
#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Wait.h"
#include "vendors/ConsentPlatform.h"
#include "vendors/Vendors.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = "Consent";

// One request from its call to its answer; the platform's handlers share it.
struct Request {
  // May be empty; Finish then skips it and still completes the request.
  IUsercentricsBridge::UpdateCallback onUpdate;
  bool verbose = false;
  UsercentricsBannerLayout layout = UsercentricsBannerLayout::PopupBottom;
  // Completed from the const Finish, since the handlers share the Request as const. Both public
  // requests end by waiting on it.
  Completion<GdprStatus> done;

  void Info(std::string_view message) const {
    if (verbose) TarsidoLog::Info(TAG, message);
  }
  // A second answer, from a platform that calls more than one handler, changes nothing.
  void Finish(GdprStatus status, const std::vector<GdprServiceConsent>& consents) const {
    if (done.IsCompleted()) return;
    // The callback runs before the completion, so whoever awaits the request finds the new consent
    // already in place on resuming. TarsidoConsentModule relies on this order when it reads its
    // own status after the await.
    if (onUpdate) onUpdate(status, consents);
    done.Complete(status);
  }
  // To be called from inside a catch block only: the message comes from the exception being
  // handled, and outside one there is none to describe.
  void Fail(std::string_view step) const {
    TarsidoLog::Error(TAG, "Consent platform: {} failed: {}. No popup will show.", step,
                      DescribeError(std::current_exception()));
    Finish(GdprStatus::Unknown, {});
  }
};
using SharedRequest = std::shared_ptr<const Request>;

// PopupBottom leaves the switch for the shared return, so a value outside the enumerators also
// gives the bottom popup.
ConsentLayout LayoutOf(UsercentricsBannerLayout layout) {
  switch (layout) {
    case UsercentricsBannerLayout::Full:
      return ConsentLayout::Full;
    case UsercentricsBannerLayout::Sheet:
      return ConsentLayout::Sheet;
    case UsercentricsBannerLayout::PopupCenter:
      return ConsentLayout::PopupCenter;
    case UsercentricsBannerLayout::PopupBottom:
      break;
  }
  return ConsentLayout::PopupBottom;
}

// The last return covers a value outside the enumerators, so the log line still has a name to
// print.
std::string_view NameOf(ConsentInteraction interaction) {
  switch (interaction) {
    case ConsentInteraction::NoInteraction:
      return "NoInteraction";
    case ConsentInteraction::AcceptAll:
      return "AcceptAll";
    case ConsentInteraction::DenyAll:
      return "DenyAll";
    case ConsentInteraction::Granular:
      return "Granular";
  }
  return "Unknown";
}

// Carries over just the template id and the decision, in the platform's order, so that the consent
// module needs none of the platform's own types.
std::vector<GdprServiceConsent> ConsentsOf(const std::vector<ServiceConsent>& consents) {
  std::vector<GdprServiceConsent> converted;
  converted.reserve(consents.size());
  for (const ServiceConsent& consent : consents) converted.push_back({consent.templateId, consent.granted});
  return converted;
}

// False for an empty list, so a Granular answer without services counts as Denied. StatusOfStored
// tests for an empty list before it calls this.
bool AnyGranted(const std::vector<ServiceConsent>& consents) {
  return std::ranges::any_of(consents, &ServiceConsent::granted);
}

// AcceptAll and DenyAll decide without a look at the list. Granular depends on it: with one
// service granted out of ten the status is Granted, with none out of ten it is Denied.
GdprStatus StatusOfAnswer(const ConsentResponse& response) {
  switch (response.interaction) {
    case ConsentInteraction::AcceptAll:
      return GdprStatus::Granted;
    case ConsentInteraction::DenyAll:
      return GdprStatus::Denied;
    case ConsentInteraction::Granular:
      return AnyGranted(response.consents) ? GdprStatus::Granted : GdprStatus::Denied;
    case ConsentInteraction::NoInteraction:
      break;
  }
  // Unknown carries no answer, so the consent module keeps the one it has.
  TarsidoLog::Warn(TAG,
                   "Consent platform: unexpected user interaction {}; no new GDPR answer, the earlier one is kept.",
                   NameOf(response.interaction));
  return GdprStatus::Unknown;
}

// Keeps an empty list apart from a list of refusals. No stored services give Unknown, which leaves
// the module's answer as it is, while two stored and refused services give Denied.
GdprStatus StatusOfStored(const ConsentReadyStatus& ready) {
  if (ready.consents.empty()) {
    TarsidoLog::Warn(TAG, "Consent platform: no consent needs collecting, yet none is stored; GDPR stays Unknown.");
    return GdprStatus::Unknown;
  }
  return AnyGranted(ready.consents) ? GdprStatus::Granted : GdprStatus::Denied;
}

// The second-layer style is set for the settings screen and left unset for the banner; the layout
// goes into the first-layer style in both cases.
ConsentBannerSettings BannerSettings(UsercentricsBannerLayout layout, bool secondLayer) {
  ConsentBannerSettings settings{ConsentFirstLayerStyle{LayoutOf(layout)}, std::nullopt, ""};
  if (secondLayer) settings.secondLayer = ConsentSecondLayerStyle{.showCloseButton = true};
  return settings;
}

// The platform slot is empty where the platform is not part of the build, and it may not serve this device.
ConsentPlatform* UsablePlatform(const Request& request) {
  ConsentPlatform* platform = Vendor<ConsentPlatform>::Get();
  if (!platform) {
    TarsidoLog::Warn(TAG, "Consent platform: the platform is missing from this build. No popup will show.");
  } else if (!platform->IsSupported()) {
    TarsidoLog::Warn(TAG, "Consent platform: not supported on this device. No popup will show; returning NotRequired.");
    platform = nullptr;
  }
  // Null tells the caller that the request has already been finished and its callback run, so the
  // caller only returns the same status.
  if (!platform) request.Finish(GdprStatus::NotRequired, {});
  return platform;
}

// An id that the platform already carries wins: with 'A' on the platform and 'B' passed in, 'A'
// stays. An empty id never overwrites anything.
void TakeSettingsId(ConsentPlatform& platform, const std::string& settingsId, const Request& request) {
  if (settingsId.empty() || !platform.SettingsId().empty()) return;
  platform.SetSettingsId(settingsId);
  request.Info(fmt::format("Consent platform: settings id '{}' applied to the platform.", settingsId));
}

// Looks only at what the platform itself carries, so it has to run after TakeSettingsId, or an id
// from the configuration would not count. Either id is enough.
bool IsConfigured(const ConsentPlatform& platform) {
  if (!platform.SettingsId().empty() || !platform.RulesetId().empty()) return true;
  TarsidoLog::Warn(TAG, "Consent platform: neither a settings id nor a ruleset id is configured. No popup will show.");
  return false;
}

// The handler's copy of the shared pointer keeps the Request alive for as long as the platform
// holds the handler, even after the request has ended.
std::function<void(std::string)> OnPlatformError(const SharedRequest& request) {
  return [request](const std::string& error) {
    TarsidoLog::Error(TAG, "Consent platform: initialisation failed: {}. No popup will show.", error);
    request->Finish(GdprStatus::Unknown, {});
  };
}

// The screen name is kept as a view, so its text must outlive the handler; the callers pass string
// literals.
std::function<void(ConsentResponse)> OnDismissed(const SharedRequest& request, std::string_view screen) {
  return [request, screen](const ConsentResponse& response) {
    GdprStatus status = StatusOfAnswer(response);
    TarsidoLog::Info(TAG, "Consent platform: {} dismissed. Interaction={} -> Gdpr={}", screen,
                     NameOf(response.interaction), services::NameOf(status));
    // Runs for an Unknown status too. Without it, a screen dismissed with no choice would leave
    // the caller waiting for good.
    request->Finish(status, ConsentsOf(response.consents));
  };
}

// Expects a platform that has been initialised: ShowSettingsAsync calls it directly when that is
// so, and otherwise from the ready handler.
void ShowSecondLayer(ConsentPlatform& platform, const SharedRequest& request) {
  request->Info(
      fmt::format("Consent platform: showing the settings screen (layout {}).", services::NameOf(request->layout)));
  // This can run inside the platform's ready handler. An exception let through would travel into
  // the platform's code and leave the request without an answer.
  try {
    platform.ShowSecondLayer(BannerSettings(request->layout, true), OnDismissed(request, "settings screen"));
  } catch (...) {
    request->Fail("showing the settings screen");
  }
}

// Failure can arrive as an exception or through the error handler, and both end the request with
// Unknown. If both happen, the second Finish changes nothing.
void Initialize(ConsentPlatform& platform, const SharedRequest& request,
                std::function<void(ConsentReadyStatus)> onReady) {
  try {
    platform.Initialize(std::move(onReady), OnPlatformError(request));
  } catch (...) {
    request->Fail("initialisation");
  }
}

SharedRequest MakeRequest(IUsercentricsBridge::UpdateCallback onUpdate, bool verbose, UsercentricsBannerLayout layout) {
  return std::make_shared<const Request>(Request{std::move(onUpdate), verbose, layout, {}});
}

}  // namespace

void ConsentPlatformBridge::Register() {
  ConsentBridgeRegistry::RegisterUsercentrics(std::make_shared<ConsentPlatformBridge>());
}

// The settings id and the callback are taken by value, because the coroutine can go on after the
// caller's own arguments are gone.
Task<GdprStatus> ConsentPlatformBridge::RequestAsync(std::string settingsId, UpdateCallback onUpdate,
                                                     bool verboseLogging, UsercentricsBannerLayout layout) {
  SharedRequest request = MakeRequest(std::move(onUpdate), verboseLogging, layout);
  request->Info(fmt::format("Consent platform: RequestAsync called (settingsId param='{}').", settingsId));
  ConsentPlatform* platform = UsablePlatform(*request);
  if (!platform) co_return GdprStatus::NotRequired;
  request->Info(fmt::format("Consent platform: settings id '{}', ruleset id '{}'.", platform->SettingsId(),
                            platform->RulesetId()));
  TakeSettingsId(*platform, settingsId, *request);
  if (!IsConfigured(*platform)) {
    request->Finish(GdprStatus::Unknown, {});
    co_return GdprStatus::Unknown;
  }

  request->Info("Consent platform: initialising.");
  // The platform is captured as a plain pointer, so it must still exist when the ready handler
  // runs. The Request is held by the shared pointer.
  Initialize(*platform, request, [request, platform](const ConsentReadyStatus& ready) {
    // Nothing to collect means that the stored list is the answer: with three stored services, one
    // of them granted, the request ends as Granted and no screen appears.
    if (!ready.shouldCollectConsent) {
      GdprStatus status = StatusOfStored(ready);
      request->Info(fmt::format("Consent platform: stored consent holds; Gdpr={}.", services::NameOf(status)));
      request->Finish(status, ConsentsOf(ready.consents));
      return;
    }
    request->Info(fmt::format("Consent platform: showing the banner (layout {}).", services::NameOf(request->layout)));
    try {
      platform->ShowFirstLayer(BannerSettings(request->layout, false), OnDismissed(request, "banner"));
    } catch (...) {
      request->Fail("showing the banner");
    }
  });
  // If the platform answered or failed during Initialize, the completion is already set and this
  // gives its status at once.
  co_return co_await request->done;
}

// Differs from RequestAsync in two ways: a platform that is already initialised skips the
// configuration check, and the ready status is ignored, so the screen opens even when no consent
// needs collecting.
Task<GdprStatus> ConsentPlatformBridge::ShowSettingsAsync(std::string settingsId, UpdateCallback onUpdate,
                                                          bool verboseLogging, UsercentricsBannerLayout layout) {
  SharedRequest request = MakeRequest(std::move(onUpdate), verboseLogging, layout);
  request->Info(fmt::format("Consent platform: ShowSettingsAsync called (settingsId param='{}', layout={}).",
                            settingsId, services::NameOf(layout)));
  ConsentPlatform* platform = UsablePlatform(*request);
  if (!platform) co_return GdprStatus::NotRequired;
  TakeSettingsId(*platform, settingsId, *request);

  if (platform->IsInitialized()) {
    ShowSecondLayer(*platform, request);
  } else if (IsConfigured(*platform)) {
    request->Info("Consent platform: initialising before the settings screen.");
    Initialize(*platform, request,
               [request, platform](const ConsentReadyStatus&) { ShowSecondLayer(*platform, request); });
  } else {
    // Finished rather than returned, so that the await below serves all three branches.
    request->Finish(GdprStatus::Unknown, {});
  }
  co_return co_await request->done;
}

}  // namespace lorimend::services
