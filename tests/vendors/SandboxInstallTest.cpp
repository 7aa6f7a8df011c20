/*
 * Checks that a single Install call gives each of the eight vendor interfaces an implementation.
 */
#include "SandboxFixture.h"
#include "vendors/AdNetwork.h"
#include "vendors/AppEvents.h"
#include "vendors/AppStore.h"
#include "vendors/Attribution.h"
#include "vendors/ConsentPlatform.h"
#include "vendors/GameMetrics.h"
#include "vendors/ProductAnalytics.h"
#include "vendors/RemoteConfigService.h"
#include "vendors/Vendors.h"
#include "vendors/sandbox/Sandbox.h"
#include "vendors/sandbox/SandboxSettings.h"

namespace lorimend {
namespace {

using SandboxInstall = testing::SandboxFixture;

TEST_F(SandboxInstall, FillsEverySlotThatWasEmpty) {
  // Shows that the call below is what fills the slot; the other slots are not checked beforehand.
  EXPECT_FALSE(Vendor<ConsentPlatform>::Get());
  // Default settings are enough here, since the test asks only whether a vendor is present and not
  // how it behaves.
  Sandbox::Install(SandboxSettings{});
  EXPECT_TRUE(Vendor<AdNetwork>::Get());
  EXPECT_TRUE(Vendor<AppStore>::Get());
  EXPECT_TRUE(Vendor<ConsentPlatform>::Get());
  EXPECT_TRUE(Vendor<AppEvents>::Get());
  EXPECT_TRUE(Vendor<ProductAnalytics>::Get());
  EXPECT_TRUE(Vendor<GameMetrics>::Get());
  EXPECT_TRUE(Vendor<Attribution>::Get());
  EXPECT_TRUE(Vendor<RemoteConfigService>::Get());
}

}  // namespace
}  // namespace lorimend
