/*
 * Gives event names and parameter keys as compile-time text in two structs of static members, so
 * callers need no object and no order of calls. An event name can go to IUaModule::LogEvent
 * together with a ParameterMap keyed by the parameter constants. The identifiers matter to the
 * code alone, while the quoted text is what is sent: changing it makes a different event or key
 * for whoever receives it.
 */
#pragma once
// The names of the events and parameters that the service modules send to analytics and attribution. Every module
// takes them from here, so that one event reads the same at every backend.

#include <string_view>

namespace lorimend::services {

// Static constexpr members are implicitly inline, so many sources can include them without a
// definition elsewhere. A misspelt member fails to compile, whereas a misspelt literal at the call
// would go out as a new event.
struct TarsidoEvents {
  // From here to SngSearch the texts start with "sng_". The prefix keeps them apart from similar
  // names below: "sng_tutorial_complete" and "tutorial_complete" are two events.
  static constexpr std::string_view SngTutorialComplete = "sng_tutorial_complete";
  static constexpr std::string_view SngLevelAchieved = "sng_level_achieved";
  static constexpr std::string_view SngEcommercePurchase = "sng_ecommerce_purchase";
  static constexpr std::string_view SngSubscribe = "sng_subscribe";
  static constexpr std::string_view SngStartTrial = "sng_start_trial";
  static constexpr std::string_view SngCheckoutInitiated = "sng_checkout_initiated";
  static constexpr std::string_view SngLogin = "sng_login";
  static constexpr std::string_view SngCompleteRegistration = "sng_complete_registration";
  static constexpr std::string_view SngAchievementUnlocked = "sng_achievement_unlocked";
  static constexpr std::string_view SngRate = "sng_rate";
  static constexpr std::string_view SngSpentCredits = "sng_spent_credits";
  static constexpr std::string_view SngBook = "sng_book";
  static constexpr std::string_view SngContentView = "sng_content_view";
  static constexpr std::string_view SngContentViewList = "sng_content_view_list";
  static constexpr std::string_view SngInvite = "sng_invite";
  static constexpr std::string_view SngShare = "sng_share";
  static constexpr std::string_view SngSubmitApplication = "sng_submit_application";
  static constexpr std::string_view SngUpdate = "sng_update";
  static constexpr std::string_view SngViewCart = "sng_view_cart";
  static constexpr std::string_view SngAddPaymentInfo = "sng_add_payment_info";
  static constexpr std::string_view SngAddToCart = "sng_add_to_cart";
  static constexpr std::string_view SngAddToWishlist = "sng_add_to_wishlist";
  static constexpr std::string_view SngSearch = "sng_search";
  static constexpr std::string_view GameStart = "game_start";
  static constexpr std::string_view FirstOpen = "first_open";
  static constexpr std::string_view ChapterStart = "chapter_start";
  static constexpr std::string_view ChapterComplete = "chapter_complete";
  static constexpr std::string_view TimerHit = "timer_hit";
  static constexpr std::string_view WaitSkipped = "wait_skipped";
  static constexpr std::string_view Day2Retained = "day_2_retained";
  static constexpr std::string_view Day7Retained = "day_7_retained";
  static constexpr std::string_view RvCompleted = "rv_completed";
  static constexpr std::string_view TutorialBegin = "tutorial_begin";
  static constexpr std::string_view TutorialComplete = "tutorial_complete";
  static constexpr std::string_view LevelStart = "level_start";
  static constexpr std::string_view LevelEnd = "level_end";
  static constexpr std::string_view LevelFail = "level_fail";
  // The number is part of the fixed text, and only 3, 5, 10 and 15 have a constant.
  static constexpr std::string_view LevelEnd3 = "level_end_3";
  static constexpr std::string_view LevelEnd5 = "level_end_5";
  static constexpr std::string_view LevelEnd10 = "level_end_10";
  static constexpr std::string_view LevelEnd15 = "level_end_15";
  static constexpr std::string_view RvShown = "rv_shown";
  // RvShown, RvWatch and RvCompleted are separate texts, so sending one does not stand in for
  // another.
  static constexpr std::string_view RvWatch = "rv_watch";
  static constexpr std::string_view IntShown = "int_shown";
  static constexpr std::string_view IntClosed = "int_closed";
  static constexpr std::string_view AdClick = "ad_click";
  // Differs from RvShown only by its prefix, "tarsido_rv_shown" against "rv_shown". Both have the
  // same type, so the compiler does not notice when one is used for the other.
  static constexpr std::string_view ProductAnalyticsRvShown = "tarsido_rv_shown";
  static constexpr std::string_view ProductAnalyticsIntShown = "tarsido_int_shown";
  static constexpr std::string_view FbIapCustom = "fb_iap_custom";
  // Unlike the two ProductAnalytics names above, this text has no "tarsido_" prefix.
  static constexpr std::string_view ProductAnalyticsAdImpression = "ad_impression";
};

// ParameterMap copies a key and compares it exactly, letter case included, so setting the same
// constant twice replaces the value instead of sending two.
struct TarsidoEventParams {
  // Keys with different prefixes do not collide: "af_content_id" and "sng_attr_content_id" can
  // stand side by side in one map.
  static constexpr std::string_view AfRevenue = "af_revenue";
  static constexpr std::string_view AfCurrency = "af_currency";
  static constexpr std::string_view AfContentId = "af_content_id";
  static constexpr std::string_view AfContentType = "af_content_type";
  static constexpr std::string_view AfQuantity = "af_quantity";
  static constexpr std::string_view AfOrderId = "af_order_id";
  static constexpr std::string_view AfReceiptId = "af_receipt_id";
  static constexpr std::string_view AfLevel = "af_level";
  static constexpr std::string_view AfChapter = "af_chapter";
  // Inside this struct the name hides the AdFormat enumeration. Outside it,
  // TarsidoEventParams::AdFormat is the key, and NameOf(AdFormat::Rewarded), "Rewarded", can be
  // its value.
  static constexpr std::string_view AdFormat = "ad_format";
  static constexpr std::string_view AdNetwork = "ad_network";
  static constexpr std::string_view CreativeId = "creative_id";
  static constexpr std::string_view SngAttrLevel = "sng_attr_level";
  static constexpr std::string_view SngAttrSuccess = "sng_attr_success";
  static constexpr std::string_view SngAttrContentId = "sng_attr_content_id";
  static constexpr std::string_view SngAttrContentType = "sng_attr_content_type";
  static constexpr std::string_view SngAttrSubscriptionId = "sng_attr_subscription_id";
  static constexpr std::string_view SngAttrTransactionId = "sng_attr_transaction_id";
  static constexpr std::string_view SngAttrTutorialId = "sng_attr_tutorial_id";
  static constexpr std::string_view SngAttrItemDescription = "sng_attr_item_description";
  static constexpr std::string_view SngAttrQuantity = "sng_attr_quantity";
  static constexpr std::string_view SngAttrScore = "sng_attr_score";
  static constexpr std::string_view SngAttrAchievementId = "sng_attr_achievement_id";
  static constexpr std::string_view SngAttrRegistrationMethod = "sng_attr_registration_method";
  static constexpr std::string_view SngAttrSearchString = "sng_attr_search_string";
  static constexpr std::string_view SngAttrPaymentInfoAvailable = "sng_attr_payment_info_available";
  static constexpr std::string_view SngAttrDeepLink = "sng_attr_deep_link";
  static constexpr std::string_view SngAttrItemPrice = "sng_attr_item_price";
  static constexpr std::string_view SngAttrRating = "sng_attr_rating";
  static constexpr std::string_view SngAttrNewVersion = "sng_attr_new_version";
  // A value, not a key: it can be set under AfCurrency or ProductAnalyticsCurrency, and fits only
  // amounts that are in dollars.
  static constexpr std::string_view CurrencyUsd = "USD";
  static constexpr std::string_view ProductAnalyticsAdPlatform = "ad_platform";
  static constexpr std::string_view ProductAnalyticsAdSource = "ad_source";
  static constexpr std::string_view ProductAnalyticsAdUnitName = "ad_unit_name";
  // The prefix is in the identifier only; the key sent is plain "value", just as the next one is
  // "currency" and not "af_currency".
  static constexpr std::string_view ProductAnalyticsValue = "value";
  static constexpr std::string_view ProductAnalyticsCurrency = "currency";
};

}  // namespace lorimend::services
