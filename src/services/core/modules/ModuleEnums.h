#pragma once
// The enumerations shared by the service modules and the game. Where a value becomes text (analytics parameters,
// log lines) it is written as its member's name, "Rewarded" or "Denied"; a value outside the members as its number.

#include <cstdint>
#include <string>

namespace lorimend::services {

enum class AdFormat : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2 };
enum class BannerPosition : int32_t { Top = 0, Bottom = 1 };
// The platform's app-tracking permission.
enum class AttStatus : int32_t { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3, NotApplicable = 4 };
enum class GdprStatus : int32_t { Unknown = 0, Required = 1, NotRequired = 2, Granted = 3, Denied = 4 };
enum class ErrorSeverity : int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Critical = 4 };
enum class ProductKind : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };
// The coarse conversion value of install attribution on the platform's ad network.
enum class SkanCoarseValue : int32_t { Low = 0, Medium = 1, High = 2 };
// How the consent platform's first screen is laid out.
enum class ConsentBannerLayout : int32_t { Full = 0, Sheet = 1, PopupBottom = 2, PopupCenter = 3 };

std::string NameOf(AdFormat value);
std::string NameOf(BannerPosition value);
std::string NameOf(AttStatus value);
std::string NameOf(GdprStatus value);
std::string NameOf(ErrorSeverity value);
std::string NameOf(ProductKind value);
std::string NameOf(SkanCoarseValue value);
std::string NameOf(ConsentBannerLayout value);

}  // namespace lorimend::services
