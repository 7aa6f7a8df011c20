/*
 * Compares the schema's string constants with text derived from their own identifiers, so that a
 * mistyped value shows up without a second list of literals. NAMED pairs an identifier with its
 * value, SnakeCase turns the identifier into the expected text, and the two tests loop over such
 * pairs. Names that break the rule are handled openly: events through a small map of exceptions,
 * parameters by cutting a prefix first. A constant is checked only if it has a row here, so a new
 * one needs its own NAMED line.
 */
#include "services/core/schema/TarsidoEvents.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

// A constant's name split before each capital and each run of digits, lower-cased and joined with "_".
std::string SnakeCase(std::string_view name) {
  // "LevelEnd10" becomes "level_end_10": the E and the 1 open new parts, while the 0 continues the
  // run of digits. Capitals in a row are split one by one, so "USD" would give "u_s_d". An empty
  // name gives an empty text.
  std::string text;
  for (size_t at = 0; at < name.size(); ++at) {
    char c = name[at];
    // The character functions take an int that must fit an unsigned char, and a plain char may be
    // negative; hence the casts.
    bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    // The test for position 0 comes first, so the character before the start is not read.
    bool startsDigits = digit && (at == 0 || !std::isdigit(static_cast<unsigned char>(name[at - 1])));
    // The check on the position keeps the leading capital from producing an underscore at the
    // front.
    if (at > 0 && (std::isupper(static_cast<unsigned char>(c)) || startsDigits)) text += '_';
    text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// The name views the string literal made by NAMED, which lives as long as the program, so nothing
// is copied.
struct Named {
  std::string_view name, value;
};
// Only the constant is made into text, not its group: NAMED(TarsidoEvents, GameStart) yields
// "GameStart" beside TarsidoEvents::GameStart. Since both come from one token, the name and the
// value cannot be paired wrongly.
#define NAMED(group, constant) \
  Named { #constant, group::constant }

TEST(TarsidoEvents, EachNameReadsAsItsConstantInSnakeCaseSaveTheKnownExceptions) {
  // By the rule the first would read "product_analytics_rv_shown". The keys must match the
  // identifiers exactly, or the row falls back to the rule and fails.
  std::map<std::string_view, std::string_view> exceptions{{"ProductAnalyticsRvShown", "tarsido_rv_shown"},
                                                          {"ProductAnalyticsIntShown", "tarsido_int_shown"},
                                                          {"ProductAnalyticsAdImpression", "ad_impression"}};
  for (auto [name, value] : {
           NAMED(TarsidoEvents, SngTutorialComplete),
           NAMED(TarsidoEvents, SngLevelAchieved),
           NAMED(TarsidoEvents, SngEcommercePurchase),
           NAMED(TarsidoEvents, SngSubscribe),
           NAMED(TarsidoEvents, SngStartTrial),
           NAMED(TarsidoEvents, SngCheckoutInitiated),
           NAMED(TarsidoEvents, SngLogin),
           NAMED(TarsidoEvents, SngCompleteRegistration),
           NAMED(TarsidoEvents, SngAchievementUnlocked),
           NAMED(TarsidoEvents, SngRate),
           NAMED(TarsidoEvents, SngSpentCredits),
           NAMED(TarsidoEvents, SngBook),
           NAMED(TarsidoEvents, SngContentView),
           NAMED(TarsidoEvents, SngContentViewList),
           NAMED(TarsidoEvents, SngInvite),
           NAMED(TarsidoEvents, SngShare),
           NAMED(TarsidoEvents, SngSubmitApplication),
           NAMED(TarsidoEvents, SngUpdate),
           NAMED(TarsidoEvents, SngViewCart),
           NAMED(TarsidoEvents, SngAddPaymentInfo),
           NAMED(TarsidoEvents, SngAddToCart),
           NAMED(TarsidoEvents, SngAddToWishlist),
           NAMED(TarsidoEvents, SngSearch),
           NAMED(TarsidoEvents, GameStart),
           NAMED(TarsidoEvents, FirstOpen),
           NAMED(TarsidoEvents, ChapterStart),
           NAMED(TarsidoEvents, ChapterComplete),
           NAMED(TarsidoEvents, TimerHit),
           NAMED(TarsidoEvents, WaitSkipped),
           NAMED(TarsidoEvents, Day2Retained),
           NAMED(TarsidoEvents, Day7Retained),
           NAMED(TarsidoEvents, RvCompleted),
           NAMED(TarsidoEvents, TutorialBegin),
           NAMED(TarsidoEvents, TutorialComplete),
           NAMED(TarsidoEvents, LevelStart),
           NAMED(TarsidoEvents, LevelEnd),
           NAMED(TarsidoEvents, LevelFail),
           NAMED(TarsidoEvents, LevelEnd3),
           NAMED(TarsidoEvents, LevelEnd5),
           NAMED(TarsidoEvents, LevelEnd10),
           NAMED(TarsidoEvents, LevelEnd15),
           NAMED(TarsidoEvents, RvShown),
           NAMED(TarsidoEvents, RvWatch),
           NAMED(TarsidoEvents, IntShown),
           NAMED(TarsidoEvents, IntClosed),
           NAMED(TarsidoEvents, AdClick),
           NAMED(TarsidoEvents, ProductAnalyticsRvShown),
           NAMED(TarsidoEvents, ProductAnalyticsIntShown),
           NAMED(TarsidoEvents, FbIapCustom),
           NAMED(TarsidoEvents, ProductAnalyticsAdImpression),
       }) {
    auto exception = exceptions.find(name);
    // The copy into std::string gives both branches one type that owns its text. The name is
    // streamed so that a failure tells which row it was.
    EXPECT_EQ(value, exception != exceptions.end() ? std::string(exception->second) : SnakeCase(name)) << name;
  }
}

// For example, ProductAnalyticsAdUnitName is cut to AdUnitName and expected as "ad_unit_name",
// whereas AfRevenue is taken whole and expected as "af_revenue".
TEST(TarsidoEventParams, EachNameReadsAsItsConstantInSnakeCaseAndProductAnalyticsNamesDropThatPrefix) {
  for (auto [name, value] : {
           NAMED(TarsidoEventParams, AfRevenue),
           NAMED(TarsidoEventParams, AfCurrency),
           NAMED(TarsidoEventParams, AfContentId),
           NAMED(TarsidoEventParams, AfContentType),
           NAMED(TarsidoEventParams, AfQuantity),
           NAMED(TarsidoEventParams, AfOrderId),
           NAMED(TarsidoEventParams, AfReceiptId),
           NAMED(TarsidoEventParams, AfLevel),
           NAMED(TarsidoEventParams, AfChapter),
           NAMED(TarsidoEventParams, AdFormat),
           NAMED(TarsidoEventParams, AdNetwork),
           NAMED(TarsidoEventParams, CreativeId),
           NAMED(TarsidoEventParams, SngAttrLevel),
           NAMED(TarsidoEventParams, SngAttrSuccess),
           NAMED(TarsidoEventParams, SngAttrContentId),
           NAMED(TarsidoEventParams, SngAttrContentType),
           NAMED(TarsidoEventParams, SngAttrSubscriptionId),
           NAMED(TarsidoEventParams, SngAttrTransactionId),
           NAMED(TarsidoEventParams, SngAttrTutorialId),
           NAMED(TarsidoEventParams, SngAttrItemDescription),
           NAMED(TarsidoEventParams, SngAttrQuantity),
           NAMED(TarsidoEventParams, SngAttrScore),
           NAMED(TarsidoEventParams, SngAttrAchievementId),
           NAMED(TarsidoEventParams, SngAttrRegistrationMethod),
           NAMED(TarsidoEventParams, SngAttrSearchString),
           NAMED(TarsidoEventParams, SngAttrPaymentInfoAvailable),
           NAMED(TarsidoEventParams, SngAttrDeepLink),
           NAMED(TarsidoEventParams, SngAttrItemPrice),
           NAMED(TarsidoEventParams, SngAttrRating),
           NAMED(TarsidoEventParams, SngAttrNewVersion),
           NAMED(TarsidoEventParams, ProductAnalyticsAdPlatform),
           NAMED(TarsidoEventParams, ProductAnalyticsAdSource),
           NAMED(TarsidoEventParams, ProductAnalyticsAdUnitName),
           NAMED(TarsidoEventParams, ProductAnalyticsValue),
           NAMED(TarsidoEventParams, ProductAnalyticsCurrency),
       }) {
    // Both branches are views into the same literal. The length to cut is taken from the prefix
    // text itself, so the two uses of the prefix have to be changed together.
    std::string_view base =
        name.starts_with("ProductAnalytics") ? name.substr(std::string_view("ProductAnalytics").size()) : name;
    EXPECT_EQ(value, SnakeCase(base)) << name;
  }
  // Checked apart because the constant holds a currency code rather than a key; the rule would ask
  // for "currency_usd".
  EXPECT_EQ(TarsidoEventParams::CurrencyUsd, "USD");
}

}  // namespace
}  // namespace lorimend::services
