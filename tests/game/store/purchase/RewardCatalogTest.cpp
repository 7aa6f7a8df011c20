/*
 * Checks what the reward list answers for a product id, what a grant then adds to the save, and
 * how product look-ups behave with and without a row. Tests place small catalogs under the active
 * scene's root and ask through the static services, which find the placed holder themselves. The
 * last test loads the shipped settings and compares the product list with the reward list.
 */
#include "game/store/purchase/RewardCatalog.h"

#include "engine/io/Settings.h"
#include "game/state/SaveFixture.h"
#include "game/store/purchase/IapProducts.h"
#include "game/store/purchase/RewardService.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

using services::IapCatalog;
using services::IapProductEntry;
using services::ProductKind;

// Short builders for catalog rows. The amount is not checked, so tests can write zero and negative
// rows on purpose.
constexpr RewardGrant Diamond(int32_t amount) { return {RewardKind::Diamond, amount}; }
constexpr RewardGrant Tickets(int32_t amount) { return {RewardKind::Ticket, amount}; }
constexpr RewardGrant RemoveAds() { return {RewardKind::RemoveAds, 1}; }

class RewardCatalogTest : public testing::SaveFixture {
 protected:
  // A holder with these entries, placed beside the save of the launch.
  RewardCatalog& PlaceCatalog(std::vector<RewardEntry> entries) {
    // Added inactive and activated after the entries are in, so the catalog does not wake with an
    // empty list.
    Node& node = SceneManager::Get().Active()->Root().AddChild("Rewards", false);
    auto& catalog = node.Add<RewardCatalog>();
    // Replaces the component's whole list; passing {} gives an empty catalog ready for
    // LoadShipped.
    catalog.entries = std::move(entries);
    node.SetActive(true);
    return catalog;
  }

  void PlaceProducts(std::vector<IapProductEntry> rows) {
    Node& node = SceneManager::Get().Active()->Root().AddChild("Products", false);
    // The holder that IapProducts reads from. Until it is placed, look-ups answer as if there were
    // no row.
    node.Add<Containers>().iapCatalog = IapCatalog(std::move(rows));
    node.SetActive(true);
  }
};

// Amount adds up the rows of one kind, negative ones included: 50 + 25 - 5 = 70. A later entry
// with the same id replaces the earlier one whole, so "bundle" gives 3 tickets and none of its
// first 10 diamonds.
TEST_F(RewardCatalogTest, LooksIdsUpIgnoringCaseAndBlanksAndTheLaterEntryWins) {
  RewardCatalog& catalog = PlaceCatalog({
      {"diamondpack1", {Diamond(50), Diamond(25), Diamond(-5)}},
      {"bundle", {Diamond(10)}},
      {" BUNDLE ", {Tickets(3), RemoveAds()}},
      {"  ", {Diamond(99)}},
  });

  struct Case {
    const char* id;
    int32_t diamonds, tickets;
    bool removesAds;
  };
  // The empty id must give 0 and not the 99 of the blank entry, which would match it once blanks
  // are trimmed.
  for (auto [id, diamonds, tickets, removesAds] : {Case{" DiamondPack1 ", 70, 0, false}, Case{"bundle", 0, 3, true},
                                                   Case{"", 0, 0, false}, Case{"nothing", 0, 0, false}}) {
    EXPECT_EQ(catalog.Amount(id, RewardKind::Diamond), diamonds) << id;
    EXPECT_EQ(RewardService::Diamonds(id), diamonds) << id;
    EXPECT_EQ(RewardService::Tickets(id), tickets) << id;
    EXPECT_EQ(RewardService::RemovesAds(id), removesAds) << id;
  }
  EXPECT_TRUE(catalog.Grants("  ").empty());
}

// The list is public: rows edited after a look-up, without a reload, must never be read through a stale index.
TEST_F(RewardCatalogTest, EditingTheListAfterALookUpIsSafe) {
  RewardCatalog& catalog = PlaceCatalog({{"first", {Diamond(1)}}, {"last", {Diamond(2)}}});
  // This first look-up matters: it makes the catalog build whatever it keeps for finding ids,
  // which the edits below then put out of date.
  ASSERT_EQ(catalog.Amount("last", RewardKind::Diamond), 2);

  // Moved to fresh storage, then shortened.
  catalog.entries.reserve(catalog.entries.capacity() * 2 + 1);
  EXPECT_EQ(catalog.Amount("last", RewardKind::Diamond), 2);
  // "last" is now past the end of the list, while its memory still exists. An index that was not
  // refreshed could still answer 2 here.
  catalog.entries.pop_back();
  EXPECT_EQ(catalog.Amount("last", RewardKind::Diamond), 0);
  EXPECT_EQ(catalog.Amount("first", RewardKind::Diamond), 1);

  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  ASSERT_TRUE(catalog.LoadShipped());
  // Loading the shipped list replaces the hand-made entries instead of adding to them.
  EXPECT_EQ(catalog.Amount("first", RewardKind::Diamond), 0);
  EXPECT_GT(catalog.Amount("diamondpack1", RewardKind::Diamond), 0);
}

TEST_F(RewardCatalogTest, AGrantAddsEachPositiveRowAndARestoreOnlyRemovesAdsAgain) {
  UserDataManager& save = Launch();
  PlaceCatalog({{"pack", {Diamond(50), Diamond(25), Tickets(-5), Tickets(0), RemoveAds()}}});
  std::vector<std::string> added;
  // Records the type and amount of each currency event, which shows how many additions were made
  // and not just their sum.
  ScopedConnection watch = CurrencyManager::OnCurrencyAdded.Connect(
      [&](CurrencyType type, float amount) { added.push_back(fmt::format("{} {}", static_cast<int>(type), amount)); });
  const PlayerCurrency before = save.Data().currency;

  // With true the call is a restore: ads are removed again, but no currency is paid out a second
  // time.
  RewardService::Grant("pack", true);
  EXPECT_TRUE(added.empty());
  EXPECT_TRUE(Stored().iap.isAdRemoved);

  // Cleared so that the later check proves the full grant sets the flag itself.
  save.SetAdRemoved(false);
  RewardService::Grant(" PACK", false);
  // Two events, one per positive row, and none for the ticket rows of -5 and 0. Amount would count
  // the -5, but a grant skips it, so the balance rises by 75 diamonds and tickets stay as they
  // were.
  EXPECT_EQ(added, (std::vector<std::string>{"1 50", "1 25"}));
  EXPECT_EQ(Stored().currency.diamond, before.diamond + 75);
  EXPECT_EQ(Stored().currency.ticket, before.ticket);
  EXPECT_TRUE(Stored().iap.isAdRemoved);
}

TEST_F(RewardCatalogTest, ProductLookUpsAreExactAndNeutralWithoutARow) {
  EXPECT_EQ(IapProducts::Get("removeads"), nullptr) << "before the catalog's holder is there";
  PlaceProducts({
      {"removeads", "ios.removeads", "", ProductKind::NonConsumable, "", 3.99},
      {"vantor.weeklysub", "ios.weekly", "android.weekly", ProductKind::Subscription, "", 4.99},
      {"", "ios.blank", "", ProductKind::Subscription, "", 1},
      {"vantor.weeklysubpro", "ios.pro", "android.pro", ProductKind::Subscription, "", 9.99},
  });

  // This row has no android id, so the ios one is answered; the next check finds a row by its
  // android id.
  EXPECT_EQ(IapProducts::StoreId("removeads"), "ios.removeads");
  EXPECT_EQ(IapProducts::LocalIdOfStoreId("android.pro"), "vantor.weeklysubpro");
  EXPECT_EQ(IapProducts::DefaultPriceUsd("removeads"), 3.99);
  EXPECT_EQ(IapProducts::SubDurationDays("vantor.weeklysub"), IapProducts::SUBSCRIPTION_DAYS);
  EXPECT_EQ(IapProducts::SubDurationDays("removeads"), 0);
  // The row with a blank local id is a subscription too, but it is left out. The rest keep the
  // catalog's order.
  EXPECT_EQ(IapProducts::AllSubscriptionIds(), (std::vector<std::string>{"vantor.weeklysub", "vantor.weeklysubpro"}));
  EXPECT_EQ(IapProducts::AllNonConsumableIds(), (std::vector<std::string>{"removeads"}));
  // "RemoveAds" differs from the row in case alone and must still miss, unlike the reward list,
  // which ignores case. A miss counts as a consumable with price 0, so callers must ask Exists to
  // tell it from a real one.
  for (const char* missing : {"", "RemoveAds", "nothing"}) {
    EXPECT_FALSE(IapProducts::Exists(missing)) << missing;
    EXPECT_EQ(IapProducts::StoreId(missing), std::nullopt) << missing;
    EXPECT_EQ(IapProducts::Kind(missing), ProductKind::Consumable) << missing;
    EXPECT_TRUE(IapProducts::IsConsumable(missing)) << missing;
    EXPECT_FALSE(IapProducts::IsSubscription(missing)) << missing;
    EXPECT_EQ(IapProducts::DefaultPriceUsd(missing), 0) << missing;
  }
}

// The shipped lists are authored by hand, so every product sold must give what its kind promises.
TEST_F(RewardCatalogTest, EveryShippedProductGivesWhatItsKindPromises) {
  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  IapCatalog products;
  ASSERT_TRUE(Settings::Read("iap_catalog", products));
  RewardCatalog& rewards = PlaceCatalog({});
  ASSERT_TRUE(rewards.LoadShipped());
  // A fixed count, so a product added to or dropped from the shipped list makes this test fail
  // until it is updated with it.
  ASSERT_EQ(products.Products().size(), 17u);

  for (const IapProductEntry& product : products.Products()) {
    const std::string& id = product.localId;
    int32_t diamonds = rewards.Amount(id, RewardKind::Diamond);
    int32_t tickets = rewards.Amount(id, RewardKind::Ticket);
    bool removesAds = rewards.Has(id, RewardKind::RemoveAds);
    // The id prefixes are tested before the kind. What is left among the consumables is taken for
    // a bundle and must give both currencies; anything else must remove ads and give no currency.
    if (id.starts_with("diamondpack")) {
      EXPECT_TRUE(diamonds > 0 && tickets == 0 && !removesAds) << id;
    } else if (id.starts_with("ticketpack")) {
      EXPECT_TRUE(tickets > 0 && diamonds == 0 && !removesAds) << id;
    } else if (product.kind == ProductKind::Consumable) {
      EXPECT_TRUE(diamonds > 0 && tickets > 0 && !removesAds) << id;
    } else {
      EXPECT_TRUE(removesAds && diamonds == 0 && tickets == 0) << id;
    }
  }
}

}  // namespace
}  // namespace lorimend
