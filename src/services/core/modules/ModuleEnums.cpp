/*
 * Turns the shared enumerations into text: every NameOf overload hands its value and its own table
 * to MemberName, which uses the number as an index. The tables and the enums in the header are
 * tied only by position, so a member added, removed or moved there needs the same change here.
 */
#include "services/core/modules/ModuleEnums.h"

#include <array>
#include <string_view>
#include <type_traits>

namespace lorimend::services {
namespace {

// Members are numbered from 0 without gaps, so a member's name is found by its value.
template <typename Enum, size_t Count>
std::string MemberName(Enum value, const std::array<std::string_view, Count>& names) {
  // The underlying type is signed, so the lower bound needs its own test before the cast to
  // size_t. AdFormat 1 gives "Rewarded"; 7 is past the table and gives "7".
  auto index = static_cast<std::underlying_type_t<Enum>>(value);
  if (index >= 0 && static_cast<size_t>(index) < Count) return std::string(names[static_cast<size_t>(index)]);
  return std::to_string(index);
}

constexpr std::array<std::string_view, 3> AD_FORMATS{"Interstitial", "Rewarded", "Banner"};
constexpr std::array<std::string_view, 2> BANNER_POSITIONS{"Top", "Bottom"};
constexpr std::array<std::string_view, 5> ATT_STATUSES{"NotDetermined", "Restricted", "Denied", "Authorized",
                                                       "NotApplicable"};
// Order matters even where names recur: "Denied" is 4 here but 2 in ATT_STATUSES. A table with too
// few names still compiles and answers empty text for the rest.
constexpr std::array<std::string_view, 5> GDPR_STATUSES{"Unknown", "Required", "NotRequired", "Granted", "Denied"};
constexpr std::array<std::string_view, 5> ERROR_SEVERITIES{"Debug", "Info", "Warning", "Error", "Critical"};
constexpr std::array<std::string_view, 3> PRODUCT_KINDS{"Consumable", "NonConsumable", "Subscription"};
constexpr std::array<std::string_view, 3> SKAN_COARSE_VALUES{"Low", "Medium", "High"};
constexpr std::array<std::string_view, 4> BANNER_LAYOUTS{"Full", "Sheet", "PopupBottom", "PopupCenter"};

}  // namespace

std::string NameOf(AdFormat value) { return MemberName(value, AD_FORMATS); }
std::string NameOf(BannerPosition value) { return MemberName(value, BANNER_POSITIONS); }
std::string NameOf(AttStatus value) { return MemberName(value, ATT_STATUSES); }
std::string NameOf(GdprStatus value) { return MemberName(value, GDPR_STATUSES); }
std::string NameOf(ErrorSeverity value) { return MemberName(value, ERROR_SEVERITIES); }
std::string NameOf(ProductKind value) { return MemberName(value, PRODUCT_KINDS); }
std::string NameOf(SkanCoarseValue value) { return MemberName(value, SKAN_COARSE_VALUES); }
std::string NameOf(ConsentBannerLayout value) { return MemberName(value, BANNER_LAYOUTS); }

}  // namespace lorimend::services
