/*
 * Builds a small product catalog in memory and checks how rows are looked up, how they become the
 * SDK's product list and how they are read from JSON. Most tests share one sample, built anew on
 * each call, so no state passes between them.
 */
#include "services/bootstrap/IapCatalog.h"

#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lorimend::services {
namespace {

// The rows cover both store ids, iOS only, Android only and neither, plus a second "gems" row for
// lookups with a repeated local id.
IapCatalog Sample() {
  return IapCatalog({
      {"gems", "ios.gems", "android.gems", ProductKind::Consumable, "", 4.99},
      {"no_ads", "ios.no_ads", "", ProductKind::NonConsumable, "", 2.99},
      {"weekly", "", "android.weekly", ProductKind::Subscription, "", 6.99},
      {"unlisted", "", "", ProductKind::Consumable, "", 1},
      {"gems", "ios.gems.second", "", ProductKind::Consumable, "", 9.99},
  });
}

TEST(IapCatalog, TheStoreIdIsTheAndroidIdWhenThereIsOneElseTheIosId) {
  IapCatalog catalog = Sample();
  EXPECT_EQ(catalog.GetStoreId("gems"), "android.gems");
  EXPECT_EQ(catalog.GetStoreId("no_ads"), "ios.no_ads");
  EXPECT_EQ(catalog.GetStoreId("weekly"), "android.weekly");
}

TEST(IapCatalog, FindsTheFirstRowWithTheLocalIdExactly) {
  IapCatalog catalog = Sample();
  ASSERT_NE(catalog.Find("gems"), nullptr);
  EXPECT_EQ(catalog.Find("gems")->defaultPriceUsd, 4.99);
  EXPECT_EQ(catalog.Find("Gems"), nullptr);
  EXPECT_EQ(catalog.Find("missing"), nullptr);
  try {
    (void)catalog.GetStoreId("missing");
    // Without this line a lookup that throws nothing would pass the test unnoticed.
    FAIL() << "an unknown local id gave a store id";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "IapCatalog: no product with LocalId 'missing'.");
  }
}

TEST(IapCatalog, ThePurchaseCatalogHoldsEveryRowWithAnIosIdInOrder) {
  // An iOS id decides whether a row is listed, yet the id listed is the store id: "gems" enters as
  // "android.gems", while "weekly" is left out. The repeated "gems" row stays in, though Find
  // stops at the first.
  EXPECT_EQ(Sample().ToSdkCatalog(), (std::vector<ProductDefinition>{
                                         {"android.gems", ProductKind::Consumable, 4.99},
                                         {"ios.no_ads", ProductKind::NonConsumable, 2.99},
                                         {"ios.gems.second", ProductKind::Consumable, 9.99},
                                     }));
  EXPECT_NE(Sample().Find("weekly"), nullptr);
  EXPECT_TRUE(IapCatalog().ToSdkCatalog().empty());
}

TEST(IapCatalog, ReadsItsRowsFromSettings) {
  auto catalog = ParseJson<IapCatalog>(R"({"products": [
    {"localId": "gems", "androidProductId": "android.gems", "kind": 2, "defaultPriceUsd": 1.5}]})");
  ASSERT_TRUE(catalog);
  ASSERT_EQ(catalog->Products().size(), 1u);
  const IapProductEntry& row = catalog->Products()[0];
  EXPECT_EQ(row.StoreProductId(), "android.gems");
  EXPECT_EQ(row.kind, ProductKind::Subscription);
  EXPECT_EQ(row.defaultPriceUsd, 1.5);
  EXPECT_EQ(row.iosProductId, "");
}

}  // namespace
}  // namespace lorimend::services
