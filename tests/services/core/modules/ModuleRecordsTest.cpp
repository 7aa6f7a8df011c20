/*
 * Checks how the small records of the services layer read once turned into text or analytics
 * calls. The table-driven tests walk over local Case rows, so a further case is one more row. The
 * event mapping tests hand a FakeAnalytics to the code under test and compare the lines it leaves
 * in a Trace. The revenue gate is set through static calls, so its state outlasts a row and has to
 * be put back at the end of its test.
 */
#include "services/core/modules/AnalyticsEventMapping.h"
#include "services/core/modules/ModuleEnums.h"
#include "services/core/modules/ParameterMap.h"
#include "services/core/modules/RevenueReportingGate.h"

#include "services/FakeModules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using testing::Describe;
using testing::FakeAnalytics;
using testing::Trace;

TEST(ModuleEnums, ValuesReadAsTheirMemberNamesAndStrayValuesAsNumbers) {
  struct Case {
    std::string name, expected;
  };
  // The last two rows cast numbers that match no member, and the text expected is then the number
  // with its sign: 7 gives "7" and -1 gives "-1".
  for (const auto& [name, expected] : {
           Case{NameOf(AdFormat::Rewarded), "Rewarded"},
           Case{NameOf(AdFormat::Banner), "Banner"},
           Case{NameOf(BannerPosition::Bottom), "Bottom"},
           Case{NameOf(AttStatus::NotDetermined), "NotDetermined"},
           Case{NameOf(AttStatus::NotApplicable), "NotApplicable"},
           Case{NameOf(GdprStatus::Denied), "Denied"},
           Case{NameOf(GdprStatus::NotRequired), "NotRequired"},
           Case{NameOf(ErrorSeverity::Critical), "Critical"},
           Case{NameOf(ProductKind::NonConsumable), "NonConsumable"},
           Case{NameOf(SkanCoarseValue::Medium), "Medium"},
           Case{NameOf(ConsentBannerLayout::PopupCenter), "PopupCenter"},
           Case{NameOf(static_cast<AdFormat>(7)), "7"},
           Case{NameOf(static_cast<GdprStatus>(-1)), "-1"},
       }) {
    EXPECT_EQ(name, expected);
  }
}

TEST(ParameterMap, KeepsFirstPlacesAndLastValuesAndEachValuesType) {
  // The second "a" replaces both the value and the type of the first, yet keeps its place ahead of
  // "b"; hence a=2.50 comes first below.
  ParameterMap parameters{{"a", "text"}, {"b", 1}, {"a", 2.5}};
  parameters.Set("c", true);
  parameters.Set("b", std::string_view("replaced"));

  EXPECT_EQ(Describe(parameters), R"({a=2.50, b="replaced", c=true})");
  // An ASSERT, as the next line dereferences the pointer.
  ASSERT_NE(parameters.Find("c"), nullptr);
  // std::get throws on another type, so this also shows that true was not stored as a number.
  EXPECT_EQ(std::get<bool>(parameters.Find("c")->Value()), true);
  EXPECT_EQ(parameters.Find("missing"), nullptr);
  EXPECT_TRUE(ParameterMap().Empty());
}

TEST(RevenueReportingGate, ATargetIsEnabledWhenItSharesAFlagWithTheEnabledOnes) {
  struct Case {
    RevenueTarget enabled, target;
    bool expected;
  };
  using enum RevenueTarget;
  // One shared bit is enough, so a target of two flags passes when either is enabled. None has no
  // bit to share and is refused even under All.
  for (auto [enabled, target, expected] : {
           Case{All, Attribution, true},
           Case{All, None, false},
           Case{None, None, false},
           Case{None, ProductAnalytics, false},
           Case{ProductAnalytics | GameMetrics, GameMetrics, true},
           Case{ProductAnalytics | GameMetrics, Attribution, false},
           Case{Attribution, ProductAnalytics | Attribution, true},
       }) {
    RevenueReportingGate::SetEnabled(enabled);
    EXPECT_EQ(RevenueReportingGate::IsEnabled(target), expected)
        << static_cast<int>(enabled) << " " << static_cast<int>(target);
  }
  // Without this, later tests in the same process would run with the last row's Attribution alone.
  RevenueReportingGate::SetEnabled(All);
}

TEST(AnalyticsEventMapping, AnImpressionIsRevenueFromAdImpressions) {
  Trace trace;
  FakeAnalytics analytics("Analytics", trace);

  // The 0.25 becomes the revenue amount and is not repeated among the parameters; "unit" does not
  // appear in the expected line.
  AnalyticsEventMapping::LogAdImpression(analytics,
                                         AdImpressionEvent{"unit", AdFormat::Banner, "net", 0.25, "hud", "c7"});

  EXPECT_EQ(trace, Trace{R"(Analytics LogRevenue 0.25 ad_impression {ad_format="Banner", ad_network="net", )"
                         R"(placement="hud", creative_id="c7"})"});
}

TEST(AnalyticsEventMapping, APurchaseIsRevenueUnlessItStartsAFreeTrial) {
  struct Case {
    bool isSubscription, isFreeTrial;
    std::string expected;
  };
  // The trial row carries the same 4.99 as the others, but is expected as a plain event without
  // any amount.
  for (const auto& [isSubscription, isFreeTrial, expected] : {
           Case{false, false,
                R"(Analytics LogRevenue 4.99 purchase {product_id="gems", transaction_id="t1", )"
                R"(currency_original="EUR", local_price=4.99, local_currency="EUR", is_subscription=false})"},
           Case{true, false,
                R"(Analytics LogRevenue 4.99 subscribe {product_id="gems", transaction_id="t1", )"
                R"(currency_original="EUR", local_price=4.99, local_currency="EUR", is_subscription=true})"},
           Case{true, true, R"(Analytics LogEvent iap_trial_start {product_id="gems", local_currency="EUR"})"},
       }) {
    Trace trace;
    FakeAnalytics analytics("Analytics", trace);
    AnalyticsEventMapping::LogPurchase(
        analytics, IapPurchasedEvent{"gems", "t1", 4.99, "EUR", isSubscription, isFreeTrial, 4.99, "EUR", {}});
    EXPECT_EQ(trace, Trace{expected});
  }
}

}  // namespace
}  // namespace lorimend::services
