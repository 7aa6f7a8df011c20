// Kills of the driver program on one data folder, at random moments, purchases included: it is driven by the seeded
// monkey, killed outright, started again, and each time the save must load, progress must not go back past what was
// saved before the kill, and every paid order must end granted exactly once.

#include "journeys/StoryJourney.h"
#include "soak/Monkey.h"
#include "soak/PlaytestProcess.h"
#include "soak/SoakRun.h"

#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/purchase/RewardEntry.h"
#include "services/iap/TransactionDedupe.h"
#include "vendors/sandbox/StoreLedger.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace lorimend::testing {
namespace {

// The suite's short run: a handful of kills.
constexpr SoakRun SHORT_RUN{.seed = 1, .kills = 5};
// Where the monkey's taps go half the time when one shows: the shop, the store's sheet, the packs, rewarded ads and
// the options, paid ones among them.
const std::vector<std::string> PURCHASE_PATHS{"shopButton", "storeBuyButton", "diamond",    "ticket",
                                              "starter",    "removeAds",      "weekly",     "Rv",
                                              "rv",         "hoice",          "popupButton"};
// The moves before a kill, at most; none kills the launch itself.
constexpr uint64_t MAX_MOVES_BEFORE_KILL = 40;
// One kill in this many lands while the game starts.
constexpr uint64_t LAUNCH_KILL_ODDS = 6;
// A kill in the middle of a command lands this far into it, in real time, at most: the moment is the one thing of a
// run that its seed does not fix.
constexpr uint64_t MAX_MILLISECONDS_BEFORE_KILL = 1500;
constexpr std::string_view KILL_STEP = "step 60";
// A relaunch runs this long untouched before it is read: long enough for the store to hand over what it holds.
constexpr std::string_view SETTLE_STEP = "step 12";
// A log line of the program that means the run is broken, whatever the state it leaves.
constexpr std::array<std::string_view, 5> BROKEN{"save data corrupt", "is unreadable", "Sanitizer",
                                                 "runtime error:", "ERROR:"};

// What the shipped catalogs say a product gives, by store id.
struct Gives {
  float diamonds = 0, tickets = 0;
};
struct CatalogRow {
  std::string localId, androidProductId;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("localId", localId);
    v("androidProductId", androidProductId);
  }
};
struct IapCatalogFile {
  std::vector<CatalogRow> products;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("products", products);
  }
};
struct RewardCatalogFile {
  std::vector<RewardEntry> entries;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("entries", entries);
  }
};

std::map<std::string, Gives> ShippedGrants() {
  const char* assets = std::getenv("LORIMEND_ASSETS");
  if (!assets) {
    ADD_FAILURE() << "LORIMEND_ASSETS names no assets folder";
    return {};
  }
  const std::filesystem::path settings = std::filesystem::path(assets) / "settings";
  const auto iap = ParseJson<IapCatalogFile>(Files::Read(settings / "iap_catalog.json").value_or(""));
  const auto rewards = ParseJson<RewardCatalogFile>(Files::Read(settings / "reward_catalog.json").value_or(""));
  EXPECT_TRUE(iap && rewards);
  std::map<std::string, Gives> byStoreId;
  if (!iap || !rewards) return byStoreId;
  for (const CatalogRow& row : iap->products) {
    Gives& gives = byStoreId[row.androidProductId];
    for (const RewardEntry& entry : rewards->entries) {
      if (entry.productId != row.localId) continue;
      for (const RewardGrant& grant : entry.grants) {
        if (grant.amount <= 0) continue;
        if (grant.kind == RewardKind::Diamond) gives.diamonds += static_cast<float>(grant.amount);
        if (grant.kind == RewardKind::Ticket) gives.tickets += static_cast<float>(grant.amount);
      }
    }
  }
  return byStoreId;
}

// What the driver's answer to `screen` lists.
std::vector<playtest::ScreenItem> ScreenItems(const std::string& answer) {
  std::vector<playtest::ScreenItem> items;
  const auto parsed = nlohmann::json::parse(answer, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("items")) return items;
  for (const auto& item : parsed["items"]) {
    const auto& rect = item["rect"];
    items.push_back({item["path"].get<std::string>(), item["text"].get<std::string>(), rect[0].get<float>(),
                     rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>(), item["tappable"].get<bool>()});
  }
  return items;
}

// The data folder as the next launch reads it.
struct Observed {
  std::optional<GameData> save;
  std::vector<LedgerOrder> orders;
  // The orders whose grant is committed with the save.
  std::set<std::string> granted;

  std::tuple<float, int32_t> Progress() const {
    return save ? std::tuple{save->progress.lastEpisode, save->progress.lastSceneIndex} : std::tuple{0.f, 0};
  }
};

class SoakKills : public StoryJourney {
 protected:
  void SetUp() override {
    StoryJourney::SetUp();
    UseSampleStory();
    ChooseServedStory(folder.Path(), tree);
    for (const auto& [path, body] : tree) server.Serve(path, body);
    // The privacy page and the support mail open nothing on the machine the run is on.
    const std::filesystem::path opener = folder.Path() / "bin" / "xdg-open";
    std::filesystem::create_directories(opener.parent_path());
    ASSERT_TRUE(Files::WriteAtomically(opener, "#!/bin/sh\nexit 0\n"));
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  }

  std::unique_ptr<PlaytestProcess> Start(const std::string& name) {
    _logs.push_back(folder.Path() / (name + ".log"));
    return std::make_unique<PlaytestProcess>(
        LORIMEND_PLAYTEST_PROGRAM,
        std::vector<std::string>{"--data-dir", folder.Path().string(), "--content-url", server.BaseUrl()}, _logs.back(),
        folder.Path() / "bin");
  }

  Observed Observe() const {
    Observed observed;
    Preferences store(folder.Path() / "persistent" / Preferences::FILE_NAME);
    const std::string text = store.GetString(UserDataManager::SAVE_KEY);
    // Killed before its first save, a first launch leaves none; what it left must read.
    if (!text.empty()) {
      std::string error;
      observed.save = ParseJson<GameData>(text, &error);
      EXPECT_TRUE(observed.save) << "the save does not read: " << error;
    }
    const std::string accepted = store.GetString(services::TransactionDedupe::PREFS_KEY);
    for (size_t start = 0; start < accepted.size();) {
      size_t end = accepted.find('|', start);
      if (end == std::string::npos) end = accepted.size();
      const std::string entry = accepted.substr(start, end - start);
      observed.granted.insert(entry.substr(0, entry.find('=')));
      start = end + 1;
    }
    observed.orders = StoreLedger(folder.Path() / "persistent" / "sandbox" / StoreLedger::FILE_NAME).Orders();
    return observed;
  }

  // The launch's log holds no line that means the run is broken.
  void ExpectCleanLog() const {
    const std::string log = Files::Read(_logs.back()).value_or("");
    for (std::string_view broken : BROKEN)
      EXPECT_EQ(log.find(broken), std::string::npos) << _logs.back() << " logs \"" << broken << "\"";
  }

  // What a relaunch that settled may differ in from the kill before it: orders handed over once, and nothing lost.
  void ExpectPaidOnce(const Observed& killed, const Observed& settled) const {
    float diamonds = killed.save ? killed.save->currency.diamond : 0;
    float tickets = killed.save ? killed.save->currency.ticket : 0;
    for (const LedgerOrder& order : killed.orders)
      EXPECT_TRUE(std::ranges::any_of(settled.orders,
                                      [&](const auto& kept) { return kept.transactionId == order.transactionId; }))
          << "the ledger lost " << order.transactionId;
    for (const LedgerOrder& order : settled.orders) {
      if (order.state == OrderState::Deferred) continue;
      EXPECT_EQ(order.state, OrderState::Confirmed) << order.transactionId << " " << order.productId;
      const bool newlyGranted =
          settled.granted.contains(order.transactionId) && !killed.granted.contains(order.transactionId);
      if (!newlyGranted || order.type != StoreProductType::Consumable) continue;
      auto gives = _grants.find(order.productId);
      if (gives == _grants.end()) {
        ADD_FAILURE() << "the ledger holds an order of " << order.productId << ", which the catalog does not sell";
        continue;
      }
      diamonds += gives->second.diamonds;
      tickets += gives->second.tickets;
    }
    ASSERT_TRUE(settled.save);
    // Before the starter grant there is no balance to compare.
    if (!killed.save || !killed.save->firstTime.starterDiamondsGranted) return;
    EXPECT_EQ(settled.save->currency.diamond, diamonds);
    // Tickets also refill with time.
    EXPECT_GE(settled.save->currency.ticket, tickets);
    for (const LedgerOrder& order : settled.orders) {
      if (order.type != StoreProductType::NonConsumable || order.state != OrderState::Confirmed) continue;
      const auto& owned = settled.save->iap.purchasedNonConsumableIds;
      EXPECT_NE(std::ranges::find(owned, order.productId), owned.end()) << order.productId;
    }
  }

  const std::map<std::string, Gives> _grants = ShippedGrants();
  std::vector<std::filesystem::path> _logs;
};

TEST_F(SoakKills, AKillAtAnyMomentLosesNeitherTheSaveNorProgressNorAnythingPaid) {
  const SoakRun run = SoakRunFromEnvironment(SHORT_RUN);
  std::cout << "kill seed " << run.seed << ", " << run.kills << " kills\n";
  Monkey monkey(run.seed, PURCHASE_PATHS);
  Observed before = Observe();
  int midCommand = 0;
  for (int kill = 1; kill <= run.kills && !HasFatalFailure(); ++kill) {
    SCOPED_TRACE(fmt::format("seed {}, kill {}", run.seed, kill));
    std::unique_ptr<PlaytestProcess> game = Start(fmt::format("launch-{}", kill));
    // Some kills land while the game is still starting, before anything can be looked at.
    const bool duringLaunch = monkey.Below(LAUNCH_KILL_ODDS) == 0;
    if (kill > 1 && !duringLaunch) {
      ASSERT_TRUE(game->Send(std::string(SETTLE_STEP))) << _logs.back();
      const Observed settled = Observe();
      ExpectPaidOnce(before, settled);
      EXPECT_GE(settled.Progress(), before.Progress()) << "the relaunch went back";
      before = settled;
    }
    for (uint64_t moves = duringLaunch ? 0 : monkey.Below(MAX_MOVES_BEFORE_KILL); moves > 0 && game->Running();
         --moves) {
      auto screen = game->Send("screen");
      ASSERT_TRUE(screen) << _logs.back();
      for (const std::string& line : monkey.NextMove(ScreenItems(*screen))) ASSERT_TRUE(game->Send(line)) << line;
    }
    const std::chrono::milliseconds killAfter(monkey.Below(MAX_MILLISECONDS_BEFORE_KILL));
    if (game->SendAndKillAfter(std::string(KILL_STEP), killAfter)) ++midCommand;
    ExpectCleanLog();
    const Observed killed = Observe();
    EXPECT_GE(killed.Progress(), before.Progress()) << "the kill took progress back";
    before = killed;
  }
  std::unique_ptr<PlaytestProcess> last = Start("last");
  ASSERT_TRUE(last->Send(std::string(SETTLE_STEP)));
  EXPECT_EQ(last->Quit(), 0);
  ExpectCleanLog();
  ExpectPaidOnce(before, Observe());
  std::cout << run.kills << " kills, " << midCommand << " in the middle of a command, " << Observe().orders.size()
            << " orders\n";
}

}  // namespace
}  // namespace lorimend::testing
